#include "base/server_address.h"

namespace norvu {

namespace {

const QString kScheme = QStringLiteral("irc://");
const QString kTlsScheme = QStringLiteral("ircs://");

// The length of the scheme url starts with, 0 for none; tls tells which one.
qsizetype SchemeLength(const QString& url, bool* tls) {
    *tls = url.startsWith(kTlsScheme, Qt::CaseInsensitive);
    if (*tls)
        return kTlsScheme.size();
    return url.startsWith(kScheme, Qt::CaseInsensitive) ? kScheme.size() : 0;
}

bool IsSafeChannelName(const QByteArray& name) {
    // Needs a channel prefix plus at least one more byte, up to 200 bytes; control bytes, space,
    // comma and DEL are refused because space and comma separate parameters and lists in IRC.
    if (name.size() < 2 || name.size() > 200)
        return false;
    if (name[0] != '#' && name[0] != '&' && name[0] != '+' && name[0] != '!')
        return false;
    for (char c : name)
        if (static_cast<unsigned char>(c) <= ' ' || c == ',' || c == 0x7f)
            return false;
    return true;
}

bool IsSafeHost(const QString& host) {
    // Allows up to 253 characters, drawn from letters, digits, '.', '-', ':' and '_'; ':' lets an
    // IPv6 address through.
    if (host.isEmpty() || host.size() > 253)
        return false;
    for (QChar c : host)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('.') || c == QLatin1Char('-') ||
              c == QLatin1Char(':') || c == QLatin1Char('_')))
            return false;
    return true;
}

std::optional<IrcUrl> Fail(QString* error, const QString& text) {
    if (error)
        *error = text;
    return std::nullopt;
}

} // namespace

std::optional<quint16> ParsePort(QStringView text) {
    // Five digits at most keeps the sum small; "65536" and "0" pass the loop but are refused after
    // it.
    if (text.isEmpty() || text.size() > 5)
        return std::nullopt;
    uint port = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        port = port * 10 + (c.unicode() - u'0');
    }
    if (port == 0 || port > 65535)
        return std::nullopt;
    return quint16(port);
}

QString IrcPort::Text() const {
    return (tls ? QStringLiteral("+") : QString()) + QString::number(number);
}

std::optional<IrcPort> ParseServerPort(QStringView text) {
    const bool tls = text.startsWith(u'+');
    // "+6697" gives port 6697 with tls set; "+" alone gives no port.
    const std::optional<quint16> number = ParsePort(tls ? text.mid(1) : text);
    if (!number)
        return std::nullopt;
    return IrcPort(*number, tls);
}

std::optional<QList<IrcPort>> ParsePortList(const QString& portList) {
    QList<IrcPort> ports;
    for (QStringView part : QStringView(portList).split(u',')) {
        // Any non-digit after an optional "+" rejects the whole list, while an empty or
        // out-of-range part is skipped: "6667,,+6697" gives two ports, "6667,x" gives none.
        const QStringView digits = part.startsWith(u'+') ? part.mid(1) : part;
        for (QChar c : digits)
            if (c < u'0' || c > u'9')
                return std::nullopt;
        if (const std::optional<IrcPort> port = ParseServerPort(part))
            ports.append(*port);
    }
    if (ports.isEmpty())
        return std::nullopt;
    return ports;
}

std::optional<IrcUrl> ParseIrcUrl(const QString& url, QString* error) {
    bool tls = false;
    const qsizetype schemeLength = SchemeLength(url, &tls);
    if (schemeLength == 0)
        return Fail(error, QStringLiteral("Not an irc:// address: %1").arg(url));
    QString rest = url.mid(schemeLength);
    QString channelPart;
    const qsizetype slash = rest.indexOf(QLatin1Char('/'));
    if (slash >= 0) {
        channelPart = rest.mid(slash + 1);
        rest.truncate(slash);
    }

    IrcUrl out;
    out.tls = tls;
    // The port follows the scheme unless the URL names one.
    out.port = tls ? kDefaultIrcsPort : kDefaultIrcPort;
    QString host = rest;
    QString portText;
    bool portGiven = false;
    if (rest.startsWith(QLatin1Char('['))) { // [IPv6]:port
        // In "[::1]:6697" the host is "::1" and the port text "6697"; anything other than ':'
        // after ']' fails.
        const qsizetype close = rest.indexOf(QLatin1Char(']'));
        if (close < 0)
            return Fail(error, QStringLiteral("Bad host in %1").arg(url));
        host = rest.mid(1, close - 1);
        const QString after = rest.mid(close + 1);
        if (!after.isEmpty()) {
            if (!after.startsWith(QLatin1Char(':')))
                return Fail(error, QStringLiteral("Bad host in %1").arg(url));
            portText = after.mid(1);
            portGiven = true;
        }
    } else if (const qsizetype colon = rest.lastIndexOf(QLatin1Char(':')); colon >= 0) {
        host = rest.left(colon);
        portText = rest.mid(colon + 1);
        portGiven = true;
    }
    if (!IsSafeHost(host))
        return Fail(error, QStringLiteral("Bad host in %1").arg(url));
    out.host = host;
    if (portGiven) {
        const std::optional<quint16> port = ParsePort(portText);
        if (!port)
            return Fail(error, QStringLiteral("Bad port in %1 (1 to 65535)").arg(url));
        out.port = *port;
    }

    if (!channelPart.isEmpty()) {
        // The channel is percent-decoded to bytes: "%23chat" and "chat" both become "#chat", while
        // "#" alone fails.
        QByteArray channel = QByteArray::fromPercentEncoding(channelPart.toUtf8());
        if (!channel.isEmpty() && !IsSafeChannelName(channel) && !channel.startsWith('#'))
            channel.prepend('#');
        if (!IsSafeChannelName(channel))
            return Fail(error, QStringLiteral("Bad channel name in %1").arg(url));
        out.channel = channel;
    }
    return out;
}

std::pair<QString, QString> SplitServerField(const QString& text) {
    const QString trimmed = text.trimmed();
    bool tls = false;
    if (const qsizetype schemeLength = SchemeLength(trimmed, &tls); schemeLength > 0) {
        // A pasted address connects to its server; one that does not read as an address is
        // left to the host lookup, which says what is wrong with it.
        if (const std::optional<IrcUrl> url = ParseIrcUrl(trimmed))
            return {url->host, url->Port().Text()};
        // A scheme text that does not parse still yields its part up to the first slash, with the
        // scheme's default port, "+"-prefixed for ircs.
        return {trimmed.mid(schemeLength).section(QLatin1Char('/'), 0, 0),
                IrcPort(tls ? kDefaultIrcsPort : kDefaultIrcPort, tls).Text()};
    }
    // Without a scheme, the last colon splits host from port text, which is returned unchecked.
    const qsizetype colon = trimmed.lastIndexOf(QLatin1Char(':'));
    if (colon < 0)
        return {trimmed, QString::number(kDefaultIrcPort)};
    return {trimmed.left(colon), trimmed.mid(colon + 1)};
}

} // namespace norvu
