/*
 * Table-driven tests for ParseCommandLine. The first table lists accepted argument lists with the
 * options they yield: home folder, host, port, channel and TLS. The second lists rejected argument
 * lists with a fragment the error text must contain. Further tests cover the --debug switch with
 * its subsystem lists, and --help together with the usage text. Every case runs through the same
 * parse call and labels failures with its arguments joined by spaces.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

namespace norvu {
namespace {

TEST(CommandLineTest, AcceptedArguments) {
    struct Case {
        QStringList args;
        QString home, host;
        int port;
        QByteArray channel;
        bool tls = false;
    };
    const std::vector<Case> cases = {
        {{"ircs://irc.example.org/#norvu"}, "", "irc.example.org", 6697, "#norvu", true},
        {{"ircs://127.0.0.1:16697/#norvu"}, "", "127.0.0.1", 16697, "#norvu", true},
        {{}, "", "", 6667, ""},
        {{"--home", "/tmp/n"}, "/tmp/n", "", 6667, ""},
        {{"--home=/tmp/n"}, "/tmp/n", "", 6667, ""},
        {{"irc://irc.example.org"}, "", "irc.example.org", 6667, ""},
        {{"irc://irc.example.org/"}, "", "irc.example.org", 6667, ""},
        {{"irc://127.0.0.1:16667/#norvu"}, "", "127.0.0.1", 16667, "#norvu"},
        {{"IRC://host:7000/norvu"}, "", "host", 7000, "#norvu"},
        {{"irc://host/%23norvu"}, "", "host", 6667, "#norvu"},
        {{"irc://host/&local"}, "", "host", 6667, "&local"},
        {{"irc://[::1]:6697/#v6"}, "", "::1", 6697, "#v6"},
        {{"irc://host:65535", "--home", "h"}, "h", "host", 65535, ""},
    };
    for (const Case& c : cases) {
        const CommandLineResult r = ParseCommandLine(c.args);
        const std::string label = c.args.join(' ').toStdString();
        // The ASSERT ends the whole test at the first rejected case, so the cases after it go
        // unchecked.
        ASSERT_TRUE(r.ok) << label << ": " << r.error.toStdString();
        EXPECT_EQ(r.options.home, c.home) << label;
        EXPECT_EQ(r.options.host, c.host) << label;
        EXPECT_EQ(r.options.port, c.port) << label;
        EXPECT_EQ(r.options.channel, c.channel) << label;
        EXPECT_EQ(r.options.tls, c.tls) << label;
    }
}

TEST(CommandLineTest, RejectedArguments) {
    struct Case {
        QStringList args;
        const char* inError;
    };
    // Port checks reject empty, 0, 65536, non-digits and a leading '+'. The highest port accepted
    // in the other table is 65535.
    const std::vector<Case> cases = {
        {{"--home"}, "--home"},
        {{"--home="}, "--home"},
        {{"--home", "a", "--home", "b"}, "twice"},
        {{"--frobnicate"}, "Unknown option"},
        {{"http://example.org"}, "irc://"},
        {{"irc://"}, "host"},
        {{"irc://:6667"}, "host"},
        {{"irc://host:"}, "port"},
        {{"irc://host:0"}, "port"},
        {{"irc://host:65536"}, "port"},
        {{"irc://host:12ab"}, "port"},
        {{"irc://host:+80"}, "port"},
        {{"irc://ho st"}, "host"},
        {{"irc://a", "irc://b"}, "one"},
        // Anything that would end or split the JOIN line must not reach the server.
        {{"irc://host/%23a%0D%0AQUIT"}, "channel"},
        {{"irc://host/#a b"}, "channel"},
        {{"irc://host/#a,#b"}, "channel"},
        {{"irc://host/#"}, "channel"},
        {{"irc://host/#a%00"}, "channel"},
        {{"--debug="}, "subsystems"},
        {{"--debug=net,irc"}, "Unknown --debug subsystem: irc"},
        {{"--debug", "net"}, "irc://"}, // the list goes after "=", never as its own word
    };
    for (const Case& c : cases) {
        const CommandLineResult r = ParseCommandLine(c.args);
        const std::string label = c.args.join(' ').toStdString();
        EXPECT_FALSE(r.ok) << label;
        // Only a substring of the error is checked, so the wording around it can change.
        EXPECT_TRUE(r.error.contains(QLatin1String(c.inError)))
            << label << ": " << r.error.toStdString();
    }
}

TEST(CommandLineTest, DebugSwitchNamesSubsystemsOrAll) {
    struct Case {
        QStringList args;
        bool debug;
        QStringList subsystems;
    };
    // A bare --debug turns debugging on with an empty list. A trailing comma adds no empty name,
    // and repeated switches add their names in order.
    const std::vector<Case> cases = {
        {{}, false, {}},
        {{"--debug"}, true, {}},
        {{"--debug=net"}, true, {"net"}},
        {{"--debug=net,session,", "irc://host"}, true, {"net", "session"}},
        {{"--debug=net", "--debug=guard"}, true, {"net", "guard"}},
    };
    for (const Case& c : cases) {
        const CommandLineResult r = ParseCommandLine(c.args);
        const std::string label = c.args.join(' ').toStdString();
        ASSERT_TRUE(r.ok) << label << ": " << r.error.toStdString();
        EXPECT_EQ(r.options.debug, c.debug) << label;
        EXPECT_EQ(r.options.debugSubsystems, c.subsystems) << label;
    }
    // The usage text has to mention the switch so users can find it.
    EXPECT_TRUE(CommandLineUsage().contains("--debug"));
}

TEST(CommandLineTest, HelpIsRecognised) {
    const CommandLineResult r = ParseCommandLine({"--help"});
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.options.showHelp);
    EXPECT_TRUE(CommandLineUsage().contains("--home DIR"));
}

} // namespace
} // namespace norvu
