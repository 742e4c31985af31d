#include "base/server_address.h"
#include "session/port_choice.h"

#include <gtest/gtest.h>

using namespace norvu;

TEST(PortChoice, WalksTheListAndKeepsAConfirmedPort) {
    const QList<IrcPort> ports = *ParsePortList("6667,6668,7000");
    struct Case {
        const char* host;
        const char* lastHost;
        PortChoice last;
        quint16 chosen;
    };
    const Case cases[] = {
        {"irc.a", "irc.b", {6668, false}, 6667}, // another host: first port
        {"irc.a", "irc.a", {6667, false}, 6668}, // next in the list
        {"irc.a", "irc.a", {6668, false}, 7000}, //
        {"irc.a", "irc.a", {7000, false}, 6667}, // last wraps round
        {"irc.a", "irc.a", {6668, true}, 6668},  // confirmed: same port again
        {"irc.a", "irc.b", {6668, true}, 6667},  // confirmed elsewhere: first port
        {"irc.a", "irc.a", {6669, true}, 6667},  // confirmed, but not asked for: first port
        {"irc.a", "irc.a", {1234, false}, 6667}, // not in the list: first
        {"irc.a", "irc.a", {0, false}, 6667},    // nothing tried yet
        {"IRC.A", "irc.a", {6667, false}, 6667}, // host compared exactly
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChoosePort(c.host, ports, c.lastHost, c.last), c.chosen)
            << c.host << " after " << c.lastHost << ":" << c.last.port.Text().toStdString()
            << (c.last.confirmed ? " (confirmed)" : "");
}

TEST(PortChoice, FourFailedAttemptsWrapRound) {
    const QList<IrcPort> ports = *ParsePortList("6667,6668,7000");
    QList<IrcPort> used;
    PortChoice last;
    for (int i = 0; i < 4; ++i) {
        last.port = ChoosePort("h", ports, i == 0 ? QString() : QStringLiteral("h"), last);
        used.append(last.port);
    }
    EXPECT_EQ(used, (QList<IrcPort>{6667, 6668, 7000, 6667}));
}

TEST(PortChoice, ComparesWholePortsNotDigits) {
    // 6667 occurs as text inside 16667; it is still the list's last port.
    const QList<IrcPort> ports = *ParsePortList("16667,6667");
    EXPECT_EQ(ChoosePort("h", ports, "h", {6667, false}), 16667);
    EXPECT_EQ(ChoosePort("h", ports, "h", {16667, false}), 6667);
}

TEST(PortChoice, RejectsListsThatAreNotPorts) {
    for (const char* bad : {"66a7", "", ",", "70000", "0", "0,,99999", " 6667", "-1", "6667;7000"})
        EXPECT_FALSE(ParsePortList(bad).has_value()) << bad;
    EXPECT_EQ(*ParsePortList("6667"), QList<IrcPort>{6667});
    EXPECT_EQ(*ParsePortList("1,65535"), (QList<IrcPort>{1, 65535}));
}

TEST(PortChoice, ConnectsWithTheValidPortsOfAList) {
    struct Case {
        const char* list;
        QList<IrcPort> ports;
    };
    const Case cases[] = {
        {"6667,", {6667}},  {",6667", {6667}},      {"6667,,7000", {6667, 7000}},
        {"0,6667", {6667}}, {"70000,6668", {6668}}, {"6667,99999,7000", {6667, 7000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        const auto ports = ParsePortList(c.list);
        ASSERT_TRUE(ports.has_value());
        EXPECT_EQ(*ports, c.ports);
        // The walk through the list goes over the valid ports only.
        EXPECT_EQ(ChoosePort("h", *ports, "other", {}), c.ports.first());
    }
}

TEST(PortChoice, APortKeepsItsKindThroughTheWalk) {
    // The same number as a plain and as a TLS port: two entries, walked in turn.
    const QList<IrcPort> ports = *ParsePortList("6697,+6697,+7000");
    EXPECT_EQ(ChoosePort("h", ports, "other", {}), IrcPort(6697, false));
    EXPECT_EQ(ChoosePort("h", ports, "h", {{6697, false}, false}), IrcPort(6697, true));
    EXPECT_EQ(ChoosePort("h", ports, "h", {{6697, true}, false}), IrcPort(7000, true));
    EXPECT_EQ(ChoosePort("h", ports, "h", {{7000, true}, false}), IrcPort(6697, false));
    EXPECT_EQ(ChoosePort("h", ports, "h", {{7000, true}, true}), IrcPort(7000, true));
}
