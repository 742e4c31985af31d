// The session against a real ngircd on loopback.
#include "session_harness.h"
#include "support/ngircd_server.h"

#include <QTcpSocket>
#include <gtest/gtest.h>

using namespace norvu;
using namespace norvu::test;

namespace {

// A second user on the server, over a plain socket.
class RawClient {
public:
    // Returns false when the TCP connect takes longer than 3 s, or when no 001 welcome arrives
    // within WaitFor's default of 5 s.
    bool Register(quint16 port, const QByteArray& nick) {
        socket_.connectToHost(QHostAddress::LocalHost, port);
        if (!socket_.waitForConnected(3000))
            return false;
        Send("NICK " + nick + "\r\nUSER raw 0 * :raw client\r\n");
        return WaitFor(" 001 ");
    }
    void Send(const QByteArray& bytes) {
        socket_.write(bytes);
        socket_.flush();
    }
    bool WaitFor(const QByteArray& text, int timeoutMs = 5000) {
        return WaitUntil(
            [&] {
                // Each poll adds whatever has arrived to received_, so the text matches even when
                // it is split across reads. Text seen by an earlier wait also still matches.
                received_.append(socket_.readAll());
                return received_.contains(text);
            },
            timeoutMs);
    }
    const QByteArray& Received() const { return received_; }

private:
    QTcpSocket socket_;
    QByteArray received_;
};

class SessionNgircdTest : public ::testing::Test {
protected:
    void SetUp() override { NORVU_REQUIRE_NGIRCD(); }
    bool ConnectAndWaitReady(NgircdServer& server) {
        const QString error =
            h.session->Connect("127.0.0.1", QString::number(server.Port()), "Test - Local");
        // Connect returns an error text, which is empty when the attempt started. Only then does
        // the test wait up to 8 s for the login to finish.
        return error.isEmpty() && h.WaitForStatus("Ready.", 8000);
    }

    SessionHarness h;
};

} // namespace

TEST_F(SessionNgircdTest, LogsInAndQuitsWithTheQuitMessage) {
    NgircdServer server;
    ASSERT_TRUE(server.Start()) << server.Error().toStdString();
    RawClient watcher;
    ASSERT_TRUE(watcher.Register(server.Port(), "watcher"));
    watcher.Send("JOIN #norvu\r\n");
    // 366 ends the NAMES reply to the JOIN, so the watcher is in #norvu before the session joins
    // it and sees the session's JOIN and QUIT.
    ASSERT_TRUE(watcher.WaitFor("366"));

    ASSERT_TRUE(ConnectAndWaitReady(server)) << h.status.Lines().join('|').toStdString();
    EXPECT_TRUE(h.StatusHas("Connected - Logging In..."));
    EXPECT_TRUE(h.StatusHas("You are now norvutest."));
    EXPECT_EQ(h.session->CurrentNick(), "norvutest");
    EXPECT_EQ(h.session->ServerPrefix(), ":irc.test.local");
    EXPECT_EQ(h.session->OwnAddress(), "127.0.0.1");
    EXPECT_TRUE(h.serverText.join('\n').contains("test motd"));
    EXPECT_TRUE(h.sent.contains("USER tester empty empty :Norvu Test"));
    EXPECT_TRUE(h.sent.contains("MODE norvutest -i"));

    h.session->SendServerLine("JOIN #norvu");
    ASSERT_TRUE(watcher.WaitFor("JOIN"));
    SessionSettings& s = h.session->Settings();
    s.xquit = true;
    // The test expects each U+0081 in the quit text to reach other users as byte 0x02, as the
    // check on the watcher's data below shows.
    s.quit = QString::fromUtf8("bye \u0081now\u0081");
    h.session->Disconnect();
    // The state changes right away, without waiting for the server to close the link.
    EXPECT_EQ(h.session->ConnectionState(), "disconnected");
    ASSERT_TRUE(watcher.WaitFor("QUIT")) << watcher.Received().constData();
    EXPECT_TRUE(watcher.Received().contains("bye \x02now\x02")) << watcher.Received().constData();

    // Reconnect at once on the same server.
    const qsizetype readies = h.status.Lines().count("Ready.");
    h.session->Connect("127.0.0.1", QString::number(server.Port()), "Test - Local");
    // Counting "Ready." lines before and after tells the new login apart from the first one, which
    // is still in the history.
    EXPECT_TRUE(WaitUntil([&] { return h.status.Lines().count("Ready.") == readies + 1; }, 8000));
}

TEST_F(SessionNgircdTest, ATakenNicknameWalksTheList) {
    NgircdServer server;
    ASSERT_TRUE(server.Start()) << server.Error().toStdString();
    RawClient squatter;
    // The squatter holds the first nickname in the list, so the session has to fall back to the
    // second, norvutest2.
    ASSERT_TRUE(squatter.Register(server.Port(), "norvutest"));
    ASSERT_TRUE(ConnectAndWaitReady(server)) << h.status.Lines().join('|').toStdString();
    EXPECT_TRUE(h.StatusHas("norvutest is already in use, trying norvutest2 instead..."));
    EXPECT_TRUE(h.StatusHas("You are now norvutest2."));
    EXPECT_EQ(h.session->CurrentNick(), "norvutest2");
}

TEST_F(SessionNgircdTest, AnswersTheServersPing) {
    // The short ping time-out makes the server send a PING soon after login, well within the 10 s
    // wait for the PONG.
    NgircdServer server("PingTimeout = 2\nPongTimeout = 3");
    ASSERT_TRUE(server.Start()) << server.Error().toStdString();
    ASSERT_TRUE(ConnectAndWaitReady(server));
    ASSERT_TRUE(h.WaitForSent("PONG :irc.test.local", 10000));
    EXPECT_TRUE(h.session->IsConnected());
}

TEST_F(SessionNgircdTest, ServerGoingAwayEndsTheSession) {
    NgircdServer server;
    ASSERT_TRUE(server.Start()) << server.Error().toStdString();
    ASSERT_TRUE(ConnectAndWaitReady(server));
    QStringList raised;
    // The listener is attached before the server stops, so it records the event raised when the
    // connection drops.
    h.events.Attach([&](const ProgramEvent& e) { raised.append(ProgramEventText(e.event)); });
    server.Stop();
    ASSERT_TRUE(WaitUntil([&] { return !h.session->IsConnected(); }));
    EXPECT_EQ(h.status.Last(), "Disconnected.");
    EXPECT_TRUE(raised.contains("You Disconnecting from Server"));
    // Losing the connection resets the login flag as well as the connected state.
    EXPECT_FALSE(h.session->LoginCompleted());
}
