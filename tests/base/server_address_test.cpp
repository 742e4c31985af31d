/*
 * Checks how server addresses are read. ParsePort takes a whole string of ASCII digits worth 1 to
 * 65535. ParsePortList reads comma lists in which an entry may carry one leading plus for TLS;
 * empty entries and zero ports are skipped, but a list with no port left, or with any malformed
 * entry, is refused as a whole. ParseIrcUrl reads irc and ircs URLs into host, port, channel and
 * TLS flag, with an error text on refusal. SplitServerField turns what the user types into a host
 * and a port list text.
 */
#include "base/server_address.h"

#include <gtest/gtest.h>

using namespace norvu;

TEST(ServerAddress, PortsAreAsciiDigitsFrom1To65535) {
    struct Case {
        const char16_t* text;
        // 0 doubles as "refused", since port 0 itself is refused.
        int port; // 0: not a port
    };
    // Leading zeros are accepted ("00080" is 80), but blanks, signs, hex, non-ASCII digits and
    // values past 65535 are not.
    const Case cases[] = {
        {u"6667", 6667}, {u"1", 1},    {u"65535", 65535}, {u"00080", 80}, {u"0", 0},
        {u"65536", 0},   {u"", 0},     {u" 6667", 0},     {u"+6667", 0},  {u"-1", 0},
        {u"6667 ", 0},   {u"0x1A", 0}, {u"١٢", 0},        {u"999999", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        // value_or(0) folds a refusal into the same 0 the table uses.
        const std::optional<quint16> port = ParsePort(QStringView(c.text));
        EXPECT_EQ(port.value_or(0), c.port);
    }
    EXPECT_EQ(ParsePortList(QStringLiteral("6667,6668")), (QList<IrcPort>{6667, 6668}));
    // Empty entries and the zero are passed over, and the remaining ports keep their order.
    EXPECT_EQ(ParsePortList(QStringLiteral("6667,,0,6668,")), (QList<IrcPort>{6667, 6668}));
    // Each of these leaves no port or holds a malformed entry: empty, a lone comma, a lone zero, a
    // trailing blank, a semicolon as separator.
    for (const QString& bad : {QStringLiteral(""), QStringLiteral(","), QStringLiteral("0"),
                               QStringLiteral("6667 "), QStringLiteral("6667;6668")}) {
        SCOPED_TRACE(bad.toStdString());
        EXPECT_FALSE(ParsePortList(bad).has_value());
    }
}

// What a port list reads as: "" is refused; else each port, "+" before a TLS one.
QString ReadPorts(const char* list) {
    const auto ports = ParsePortList(QString::fromLatin1(list));
    if (!ports)
        return {};
    QStringList out;
    // Text() writes a TLS port with a leading "+" and without leading zeros: "+00080" reads back
    // as "+80".
    for (const IrcPort& port : *ports)
        out << port.Text();
    return out.join(u',');
}

TEST(ServerAddress, TlsPortsAreWrittenWithOneLeadingPlus) {
    const struct {
        const char* list;
        const char* read; // "": refused
    } cases[] = {
        {"+6697", "+6697"},
        {"6667,+6697", "6667,+6697"},
        {"+6697,6667,+7000", "+6697,6667,+7000"},
        {"+00080", "+80"},
        {"+", ""},
        {"+0", ""},
        {"+65536", ""},
        {"6667,+", "6667"}, // an empty TLS entry is passed over like an empty one
        {"+0,+6697", "+6697"},
        {"++6697", ""},
        {"6667,++6697", ""}, // one bad entry refuses the list
        {"6+697", ""},
        {"6697+", ""},
        {"+ 6697", ""},
        {"-6697", ""},
        {"+6697,+6697", "+6697,+6697"},
    };
    // A zero TLS entry is skipped like a plain zero ("+0,+6697" gives "+6697"), and a repeated
    // port is kept twice.
    for (const auto& c : cases)
        EXPECT_EQ(ReadPorts(c.list), QString::fromLatin1(c.read)) << c.list;
    // ParseServerPort reads a single entry by the same plus rule.
    EXPECT_EQ(ParseServerPort(u"+6697"), IrcPort(6697, true));
    EXPECT_EQ(ParseServerPort(u"6697"), IrcPort(6697, false));
    EXPECT_FALSE(ParseServerPort(u"++6697").has_value());
}

TEST(ServerAddress, IrcUrls) {
    struct Case {
        const char* url;
        const char* host; // nullptr: refused
        int port;
        const char* channel;
        // Defaults to false, so the plain irc cases can leave it out.
        bool tls = false;
    };
    // Without a port, ircs means 6697 and irc 6667; a path without "#" gets one, "%23" decodes to
    // "#", and a decoded CR LF, a comma, a port list, an empty port, a blank in the host or an
    // unclosed bracket refuse the URL.
    const Case cases[] = {
        {"ircs://irc.libera.chat/#norvu", "irc.libera.chat", 6697, "#norvu", true},
        {"IRCS://irc.libera.chat:7000", "irc.libera.chat", 7000, "", true},
        {"ircs://[::1]:6697/#c", "::1", 6697, "#c", true},
        {"ircs://host:+6697", nullptr, 0, ""}, // the scheme says TLS; a "+" is no port
        {"ircs://host:0", nullptr, 0, ""},
        {"ircs:/host", nullptr, 0, ""},
        {"ircx://host", nullptr, 0, ""},
        {"irc://irc.libera.chat", "irc.libera.chat", 6667, ""},
        {"IRC://irc.libera.chat:7000/#norvu", "irc.libera.chat", 7000, "#norvu"},
        {"irc://host/norvu", "host", 6667, "#norvu"},
        {"irc://host/%23norvu", "host", 6667, "#norvu"},
        {"irc://[::1]:6697/#c", "::1", 6697, "#c"},
        {"irc://host:/#c", nullptr, 0, ""},
        {"irc://host:0", nullptr, 0, ""},
        {"irc://host:6667,6668", nullptr, 0, ""},
        {"irc://ho st", nullptr, 0, ""},
        {"irc://[::1", nullptr, 0, ""},
        {"irc://host/%23a%0D%0AQUIT", nullptr, 0, ""},
        {"irc://host/#a,#b", nullptr, 0, ""},
        {"http://host", nullptr, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        QString error;
        const std::optional<IrcUrl> url = ParseIrcUrl(QString::fromLatin1(c.url), &error);
        // A refused URL must also come with an error text, checked below.
        ASSERT_EQ(url.has_value(), c.host != nullptr) << error.toStdString();
        if (!url) {
            EXPECT_FALSE(error.isEmpty());
            continue;
        }
        // IPv6 hosts come back without their brackets.
        EXPECT_EQ(url->host, QString::fromLatin1(c.host));
        EXPECT_EQ(url->port, c.port);
        EXPECT_EQ(url->tls, c.tls);
        EXPECT_EQ(url->channel, QByteArray(c.channel));
    }
}

TEST(ServerAddress, ServerField) {
    struct Case {
        const char* text;
        const char* host;
        const char* ports;
    };
    const Case cases[] = {
        {"irc.example.org", "irc.example.org", "6667"},
        {"  irc.example.org:7000 ", "irc.example.org", "7000"},
        {"irc.example.org:6667,6668", "irc.example.org", "6667,6668"},
        {"irc://irc.example.org:7000/#chan", "irc.example.org", "7000"},
        {"irc://irc.example.org/#chan", "irc.example.org", "6667"},
        {"irc.example.org:+6697", "irc.example.org", "+6697"},
        {"irc.example.org:6667,+6697", "irc.example.org", "6667,+6697"},
        {"ircs://irc.example.org/#chan", "irc.example.org", "+6697"},
        {"ircs://irc.example.org:7000", "irc.example.org", "+7000"},
        {"ircs://bad host/#chan", "bad host", "+6697"}, // left to the lookup to refuse
        {"", "", "6667"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Surrounding blanks are trimmed; an ircs URL's port becomes a "+" entry, a URL's channel
        // is dropped, and an empty field still gets port 6667.
        const auto [host, ports] = SplitServerField(QString::fromLatin1(c.text));
        EXPECT_EQ(host, QString::fromLatin1(c.host));
        EXPECT_EQ(ports, QString::fromLatin1(c.ports));
    }
}
