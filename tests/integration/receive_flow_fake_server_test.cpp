// The session's socket path against a scripted server on loopback: a connection reset right
// after the last lines, a server that sends faster than dispatch keeps up, and one that
// stops reading.
#include "session_harness.h"
#include "support/fake_irc_server.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace norvu;
using namespace norvu::test;

namespace {

class ReceiveFlowTest : public ::testing::Test {
protected:
    ReceiveFlowTest() {
        server.onLine = [this](const QByteArray& line) {
            if (line.startsWith("USER "))
                server.Send(":fake.server 001 norvutest :Welcome\r\n"
                            ":fake.server 376 norvutest :End of MOTD\r\n");
        };
        h.session->SetUserLineHandler([this](const QByteArray& line) { handled.append(line); });
    }
    bool LogIn() {
        h.session->Connect("127.0.0.1", QString::number(server.Port()), "Fake - Server");
        return h.WaitForStatus("Ready.");
    }
    static QByteArray Lines(int from, int count) {
        QByteArray lines;
        for (int i = from; i < from + count; ++i)
            lines += ":u!u@h PRIVMSG #c :line " + QByteArray::number(i) + " " +
                     QByteArray(100, 'x') + "\r\n";
        return lines;
    }

    FakeIrcServer server;
    SessionHarness h;
    QByteArrayList handled;
};

} // namespace

TEST_F(ReceiveFlowTest, LinesAndTheErrorBeforeAResetAreHandled) {
    ASSERT_TRUE(LogIn());
    const qsizetype mark = h.status.Lines().size();
    server.Send(Lines(0, 30) + "ERROR :Closing Link: norvutest[127.0.0.1] (Killed by oper)\r\n");
    server.ResetClient();
    ASSERT_TRUE(WaitUntil([&] { return !h.session->IsConnected(); }));
    EXPECT_EQ(handled.size(), 30);
    EXPECT_EQ(h.status.Lines().mid(mark),
              QStringList({"Killed by oper", "Disconnected.", "Disconnected."}));
}

TEST_F(ReceiveFlowTest, LinesBeforeAResetWithoutErrorAreHandledThenTheResetIsShown) {
    ASSERT_TRUE(LogIn());
    server.Send(Lines(0, 30));
    server.ResetClient();
    ASSERT_TRUE(WaitUntil([&] { return !h.session->IsConnected(); }));
    EXPECT_EQ(handled.size(), 30);
    const QStringList lines = h.status.Lines();
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines.at(lines.size() - 2).contains("Connection reset by peer"))
        << lines.at(lines.size() - 2).toStdString();
    EXPECT_EQ(lines.last(), "Disconnected.");
}

TEST_F(ReceiveFlowTest, AFastServerIsHeldBackByTcpWhileDispatchLags) {
    ASSERT_TRUE(LogIn());
    h.session->SetFramingSlice(0); // one line per turn of the event loop
    const int count = 40000;       // about 4.6 MB, more than the kernel buffers hold
    server.Send(Lines(0, count));
    qsizetype largest = 0;
    bool pushedBack = false;
    WaitUntil(
        [&] {
            largest = qMax(largest, h.session->ReceiveBacklog());
            pushedBack = pushedBack || (h.session->ReadingPaused() && server.Unsent() > 0);
            return false;
        },
        1500);
    EXPECT_TRUE(pushedBack) << "the server's writes should wait while we do not read";
    EXPECT_LE(largest, IrcSession::kReceiveBacklogLimit + 255);

    h.session->SetFramingSlice(5);
    ASSERT_TRUE(WaitUntil([&] { return handled.size() == count; }, 30000)) << handled.size();
    for (int i : {0, count / 2, count - 1})
        EXPECT_TRUE(handled.at(i).contains(" :line " + QByteArray::number(i) + " "));
    EXPECT_TRUE(h.session->IsConnected());
}

TEST_F(ReceiveFlowTest, AServerThatStopsReadingIsLeft) {
    ASSERT_TRUE(LogIn());
    server.StopReading();
    // Each PING earns a PONG that never waits for the pace: with nobody reading them they
    // pile up in the socket until the bound ends the session.
    const QByteArray token(400, 'p');
    QByteArray pings;
    for (int i = 0; i < 1000; ++i)
        pings += "PING :" + token + "\r\n";
    for (int round = 0; round < 100 && h.session->IsConnected(); ++round) {
        server.Send(pings);
        WaitUntil([&] { return !h.session->IsConnected(); }, 50);
    }
    ASSERT_FALSE(h.session->IsConnected());
    EXPECT_TRUE(h.StatusHas("The server has stopped reading what we send."));
    EXPECT_EQ(h.status.Last(), "Disconnected.");
}
