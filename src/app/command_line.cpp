#include "app/command_line.h"

#include "base/log_categories.h"

namespace norvu {

namespace {

// A URL reaches us from links and shells; anything in it that could end or split a
// protocol line (CR, LF, NUL, blanks, commas) would let it send lines of its own.
bool IsSafeChannelName(const QByteArray& name) {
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
    if (host.isEmpty() || host.size() > 253)
        return false;
    for (QChar c : host)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('.') || c == QLatin1Char('-') ||
              c == QLatin1Char(':') || c == QLatin1Char('_')))
            return false;
    return true;
}

// irc://host[:port][/#channel]; also "/channel" (the "#" is added) and "%23channel".
bool ParseIrcUrl(const QString& url, CommandLine* out, QString* error) {
    static const QString scheme = QStringLiteral("irc://");
    if (!url.startsWith(scheme, Qt::CaseInsensitive)) {
        *error = QStringLiteral("Not an irc:// address: %1").arg(url);
        return false;
    }
    QString rest = url.mid(scheme.size());
    QString channelPart;
    const qsizetype slash = rest.indexOf(QLatin1Char('/'));
    if (slash >= 0) {
        channelPart = rest.mid(slash + 1);
        rest.truncate(slash);
    }

    QString host = rest;
    QString portText;
    if (rest.startsWith(QLatin1Char('['))) { // [IPv6]:port
        const qsizetype close = rest.indexOf(QLatin1Char(']'));
        if (close < 0) {
            *error = QStringLiteral("Bad host in %1").arg(url);
            return false;
        }
        host = rest.mid(1, close - 1);
        const QString after = rest.mid(close + 1);
        if (!after.isEmpty()) {
            if (!after.startsWith(QLatin1Char(':'))) {
                *error = QStringLiteral("Bad host in %1").arg(url);
                return false;
            }
            portText = after.mid(1);
        }
    } else if (const qsizetype colon = rest.lastIndexOf(QLatin1Char(':')); colon >= 0) {
        host = rest.left(colon);
        portText = rest.mid(colon + 1);
    }
    if (!IsSafeHost(host)) {
        *error = QStringLiteral("Bad host in %1").arg(url);
        return false;
    }
    out->host = host;
    out->port = 6667;
    if (rest.endsWith(QLatin1Char(':')) || !portText.isEmpty()) {
        bool numeric = !portText.isEmpty();
        for (QChar c : portText)
            numeric = numeric && c.isDigit() && c.unicode() < 128;
        const int port = numeric && portText.size() <= 5 ? portText.toInt() : 0;
        if (port < 1 || port > 65535) {
            *error = QStringLiteral("Bad port in %1 (1 to 65535)").arg(url);
            return false;
        }
        out->port = static_cast<quint16>(port);
    }

    if (!channelPart.isEmpty()) {
        QByteArray channel = QByteArray::fromPercentEncoding(channelPart.toUtf8());
        if (!channel.isEmpty() && !IsSafeChannelName(channel) && !channel.startsWith('#'))
            channel.prepend('#');
        if (!IsSafeChannelName(channel)) {
            *error = QStringLiteral("Bad channel name in %1").arg(url);
            return false;
        }
        out->channel = channel;
    }
    return true;
}

} // namespace

QString CommandLineUsage() {
    return QStringLiteral("usage: norvuirc [--home DIR] [--debug[=SUBSYSTEMS]] "
                          "[irc://host[:port][/#channel]]\n"
                          "  --home DIR   use DIR as the program folder\n"
                          "  --debug      write the developer log to stderr; =net,session,... "
                          "for some subsystems only (%1)\n"
                          "  irc://...    connect at once and join the channel after login\n")
        .arg(LogSubsystems().join(QLatin1Char(',')));
}

CommandLineResult ParseCommandLine(const QStringList& arguments) {
    CommandLineResult result;
    CommandLine& options = result.options;
    bool haveUrl = false;
    bool haveHome = false;

    const auto setHome = [&](const QString& dir) {
        if (haveHome) {
            result.error = QStringLiteral("--home given twice");
            return false;
        }
        if (dir.isEmpty()) {
            result.error = QStringLiteral("--home needs a folder");
            return false;
        }
        haveHome = true;
        options.home = dir;
        return true;
    };

    const auto setDebug = [&](const QString& list) {
        const QStringList names = list.split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (names.isEmpty()) {
            result.error = QStringLiteral("--debug= needs subsystems (%1)")
                               .arg(LogSubsystems().join(QLatin1Char(',')));
            return false;
        }
        for (const QString& name : names) {
            if (!LogSubsystems().contains(name)) {
                result.error = QStringLiteral("Unknown --debug subsystem: %1 (%2)")
                                   .arg(name, LogSubsystems().join(QLatin1Char(',')));
                return false;
            }
        }
        options.debug = true;
        options.debugSubsystems.append(names);
        return true;
    };

    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            options.showHelp = true;
        } else if (arg == QLatin1String("--home")) {
            if (i + 1 >= arguments.size()) {
                result.error = QStringLiteral("--home needs a folder");
                return result;
            }
            if (!setHome(arguments[++i]))
                return result;
        } else if (arg.startsWith(QLatin1String("--home="))) {
            if (!setHome(arg.mid(7)))
                return result;
        } else if (arg == QLatin1String("--debug")) {
            options.debug = true;
        } else if (arg.startsWith(QLatin1String("--debug="))) {
            if (!setDebug(arg.mid(8)))
                return result;
        } else if (arg.startsWith(QLatin1Char('-'))) {
            result.error = QStringLiteral("Unknown option: %1").arg(arg);
            return result;
        } else {
            if (haveUrl) {
                result.error = QStringLiteral("Only one irc:// address may be given");
                return result;
            }
            if (!ParseIrcUrl(arg, &options, &result.error))
                return result;
            haveUrl = true;
        }
    }
    result.ok = true;
    return result;
}

} // namespace norvu
