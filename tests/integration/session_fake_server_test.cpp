// The session against a scripted server for what a real server will not do on demand.
#include "session_harness.h"
#include "support/closed_port.h"
#include "support/fake_irc_server.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace norvu;
using namespace norvu::test;

namespace {

// A scripted server that answers only what a test sends it, except for the login: every test here
// reaches "Ready." through the reply set up in the constructor.
class SessionFakeServerTest : public ::testing::Test {
protected:
    SessionFakeServerTest() {
        // The session counts as logged in once it sees 001 and 376, so the fake server answers the
        // USER line with exactly those two and nothing more.
        server.onLine = [this](const QByteArray& line) {
            if (line.startsWith("USER "))
                server.Send(":fake.server 001 norvutest :Welcome\r\n"
                            ":fake.server 376 norvutest :End of MOTD\r\n");
        };
    }
    void Connect() {
        h.session->Connect("127.0.0.1", QString::number(server.Port()), "Fake - Server");
    }

    FakeIrcServer server;
    SessionHarness h;
};

} // namespace

TEST_F(SessionFakeServerTest, ErrorWithAReason) {
    Connect();
    ASSERT_TRUE(h.WaitForStatus("Ready."));
    // Everything before the mark belongs to the login; the check after the ERROR compares only the
    // lines that come after it.
    const qsizetype mark = h.status.Lines().size();
    server.Send("ERROR :Closing Link: norvutest[127.0.0.1] (Ping timeout)\r\n");
    ASSERT_TRUE(WaitUntil([&] { return !h.session->IsConnected(); }));
    EXPECT_EQ(h.status.Lines().mid(mark),
              (QStringList{"Ping timeout", "Disconnected.", "Disconnected."}));
    // The server must also see the socket close, not just the session calling itself disconnected.
    EXPECT_TRUE(WaitUntil([&] { return !server.HasClient(); }));
}

TEST_F(SessionFakeServerTest, ServerClosingTheConnection) {
    Connect();
    ASSERT_TRUE(h.WaitForStatus("Ready."));
    server.DropClient();
    ASSERT_TRUE(WaitUntil([&] { return !h.session->IsConnected(); }));
    EXPECT_EQ(h.status.Last(), "Disconnected.");
    // and the next attempt works
    Connect();
    EXPECT_TRUE(WaitUntil([&] { return h.status.Lines().count("Ready.") == 2; }));
    // Each Connect opens a new connection to the server, so a working reconnect makes two.
    EXPECT_EQ(server.Connections(), 2);
}

TEST_F(SessionFakeServerTest, RefusedConnectionSaysWhy) {
    const ClosedPort closed;
    h.session->Connect("127.0.0.1", closed.Text(), "Nobody - Home");
    ASSERT_TRUE(h.WaitForStatus("Disconnected."));
    const QStringList lines = h.status.Lines();
    const qsizetype at = lines.indexOf("Disconnected.");
    // At least one line has to come before "Disconnected." so that at - 1 is a valid index for the
    // reason.
    ASSERT_GE(at, 1);
    EXPECT_EQ(lines.at(at - 1), "Connection refused");
    EXPECT_EQ(lines.count("Disconnected."), 1);
}

TEST_F(SessionFakeServerTest, SilentServerTimesOut) {
    // The 60-second time-out is driven by hand: 60 ticks right after the connect started,
    // before the event loop can report the connection.
    const auto lookupDone = h.link->events.lookupDone;
    // The wrapper keeps the original lookup handler and then calls it first. It then ticks the
    // socket 60 times in the same call, so the time-out runs out before the event loop can deliver
    // the connection.
    h.link->events.lookupDone = [&, lookupDone](int error, const QString& address) {
        lookupDone(error, address);
        for (int i = 0; i < 60; ++i)
            h.link->IrcSocket().Tick();
    };
    Connect();
    ASSERT_TRUE(h.WaitForStatus("Connection Timeout - Can't find Server"));
    EXPECT_EQ(h.status.Last(), "Disconnected.");
    EXPECT_FALSE(h.session->IsConnected());
}

TEST_F(SessionFakeServerTest, GarbageAndOverlongLinesDoNotStopTheSession) {
    Connect();
    ASSERT_TRUE(h.WaitForStatus("Ready."));
    QByteArray garbage;
    // A fixed seed gives the same 20000 bytes on every run, so a failure can be repeated.
    QRandomGenerator random(42);
    for (int i = 0; i < 20000; ++i)
        garbage.append(char(random.bounded(256)));
    garbage += "\r\n:\r\n: \r\n:fake.server\r\n:fake.server 433\r\n:fake.server 433 norvutest\r\n"
               "PING\r\nERROR\r\n:fake.server NOTICE\r\n\0\0\0\r\n";
    server.Send(garbage);
    server.Send(QByteArray(200 * 1024, 'x')); // no LF for 200 KiB
    // The leading CRLF ends the overlong line. The session only answers the PING that follows if
    // it still reads lines after that line.
    server.Send("\r\nPING :alive\r\n");
    ASSERT_TRUE(h.WaitForSent("PONG :alive", 10000));
    EXPECT_TRUE(h.session->IsConnected());
}
