// The ident responder against real sockets on loopback: what it answers, to whom, and how
// long it listens.
#include "base/status_history.h"
#include "session/ident_responder.h"
#include "session/raw_data.h"
#include "support/session_fixture.h"
#include "support/wait_until.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

#include <memory>

using namespace norvu;
using norvu::test::WaitUntil;

namespace {

// The connection the responder answers for: local port 40000 to server port 6667. The Reply cases
// accept this pair in either order.
const IdentConnection kConnection{QHostAddress::LocalHost, 40000, 6667};

// Members are built in the order they are declared, so status and raw exist before the responder
// that is handed both of them. Each test gets a fresh set.
class IdentTest : public ::testing::Test {
protected:
    // Port 0 lets the system choose a free port, which ServerPort reads back. The id is passed
    // with blanks around it, and every expected reply shows it trimmed to "norvu". The ASSERT only
    // leaves this helper, not the test.
    void Start(const IdentConnection& connection = kConnection) {
        ident.Start(0, "  norvu ", connection);
        ASSERT_TRUE(ident.IsListening());
    }
    // Each call opens a new client connection to the responder's port. Failing to connect within 3
    // s marks the test failed but still returns the socket.
    std::unique_ptr<QTcpSocket> Peer(const QHostAddress& to = QHostAddress::LocalHost) {
        auto peer = std::make_unique<QTcpSocket>();
        peer->connectToHost(to, ident.ServerPort());
        EXPECT_TRUE(peer->waitForConnected(3000)) << peer->errorString().toStdString();
        return peer;
    }
    // Sends a query and returns the answer line (empty when none came).
    QByteArray Ask(const QByteArray& query) {
        // A separate connection per query, so one answer says nothing about the state of another
        // peer. The returned line keeps its CRLF.
        std::unique_ptr<QTcpSocket> peer = Peer();
        peer->write(query);
        if (!WaitUntil([&] { return peer->canReadLine(); }))
            return {};
        return peer->readLine();
    }
    // True when the peer's connection ends within the time.
    static bool Closed(QTcpSocket& peer, int ms = 3000) {
        return WaitUntil([&] { return peer.state() == QAbstractSocket::UnconnectedState; }, ms);
    }

    StatusHistory status;
    RawData raw{status};
    IdentResponder ident{status, raw};
};

} // namespace

// Reply is static and needs no socket. A pair naming our connection gets USERID with the trimmed
// id. A well-formed pair that is not ours is echoed, normalised to "a, b", with NO-USER. Anything
// malformed (trailing text, ports 0 or 99999, signs, an empty query) gets "0, 0", so no byte of
// the query comes back.
TEST(IdentReply, NamesTheUserOnlyForOurConnection) {
    const struct {
        QByteArray query;
        QByteArray reply;
    } cases[] = {
        {"40000, 6667", "40000, 6667 : USERID : UNIX : norvu"},
        {" 40000 ,6667 \r\n", "40000, 6667 : USERID : UNIX : norvu"},
        // The pair the other way round, as some servers send it.
        {"6667, 40000", "6667, 40000 : USERID : UNIX : norvu"},
        {"1234, 6667", "1234, 6667 : ERROR : NO-USER"},
        {"40000, 6668", "40000, 6668 : ERROR : NO-USER"},
        {"40000, 40000", "40000, 40000 : ERROR : NO-USER"},
        // Nothing else a peer sends comes back.
        {"40000, 6667\x1b[2J", "0, 0 : ERROR : NO-USER"},
        {"40000, 6667 : USERID : UNIX : root", "0, 0 : ERROR : NO-USER"},
        {"hello there", "0, 0 : ERROR : NO-USER"},
        {"40000, 6667, 1", "0, 0 : ERROR : NO-USER"},
        {"0, 6667", "0, 0 : ERROR : NO-USER"},
        {"99999, 6667", "0, 0 : ERROR : NO-USER"},
        {"-1, 6667", "0, 0 : ERROR : NO-USER"},
        {"+40000, 6667", "0, 0 : ERROR : NO-USER"},
        {"", "0, 0 : ERROR : NO-USER"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IdentResponder::Reply(c.query, "  norvu ", kConnection), c.reply)
            << c.query.data();
    // Without a known connection nothing is ours; the id never breaks the line.
    EXPECT_EQ(IdentResponder::Reply("40000, 6667", "norvu", {}), "40000, 6667 : ERROR : NO-USER");
    // CR and LF inside the id are removed, so the reply stays one line.
    EXPECT_EQ(IdentResponder::Reply("40000, 6667", "no\r\nrvu", kConnection),
              "40000, 6667 : USERID : UNIX : norvu");
}

TEST_F(IdentTest, StrangersQueriesNeitherAnswerNorCloseIt) {
    // With raw data shown, each exchange emits two LineShown signals, query then reply. Three asks
    // give six, and indexes 4 and 5 are the third exchange, shown without its CRLF.
    raw.SetShowRawData(true);
    QSignalSpy shown(&raw, &RawData::LineShown);
    Start();
    EXPECT_EQ(Ask("1234, 6667\r\n"), "1234, 6667 : ERROR : NO-USER\r\n");
    EXPECT_EQ(Ask("hello\r\n"), "0, 0 : ERROR : NO-USER\r\n");
    EXPECT_TRUE(ident.IsListening());
    EXPECT_EQ(Ask("40000, 6667\r\n"), "40000, 6667 : USERID : UNIX : norvu\r\n");
    ASSERT_EQ(shown.size(), 6);
    EXPECT_EQ(shown.at(4).at(0).toString(), "40000, 6667");
    EXPECT_EQ(shown.at(5).at(0).toString(), "40000, 6667 : USERID : UNIX : norvu");
    EXPECT_TRUE(shown.at(5).at(1).toBool());
}

TEST_F(IdentTest, ListensOnlyOnTheConnectionsAddress) {
    Start();
    EXPECT_EQ(ident.ServerPort() != 0, true);
    // 127.0.0.2 is loopback too: a responder on every interface would take it.
    QTcpSocket other;
    other.connectToHost(QHostAddress("127.0.0.2"), ident.ServerPort());
    EXPECT_FALSE(other.waitForConnected(1000));
    EXPECT_EQ(Ask("6667, 40000\r\n"), "6667, 40000 : USERID : UNIX : norvu\r\n");
    // Without an address it does not listen at all.
    ident.Start(0, "norvu", {QHostAddress(), 40000, 6667});
    EXPECT_FALSE(ident.IsListening());
    EXPECT_TRUE(status.Last().startsWith("Ident server not started"))
        << status.Last().toStdString();
}

TEST_F(IdentTest, IdlePeersAreDroppedAndDoNotKeepTheServerOut) {
    // The first value is the per-peer idle time, the second how long the responder listens at all.
    // Only kMaxPeers - 1 idle peers are opened, so the real query still has a free place.
    ident.SetTimeouts(300, 60'000);
    Start();
    std::vector<std::unique_ptr<QTcpSocket>> idle;
    for (int i = 0; i < IdentResponder::kMaxPeers - 1; ++i)
        idle.push_back(Peer());
    ASSERT_TRUE(WaitUntil([&] { return ident.PeerCount() == IdentResponder::kMaxPeers - 1; }));
    // The server's query still finds a place while strangers sit there.
    EXPECT_EQ(Ask("40000, 6667\r\n"), "40000, 6667 : USERID : UNIX : norvu\r\n");
    // A peer that trickles bytes without ending its line is dropped all the same.
    idle.front()->write("4");
    // Timing starts after the peers connected, so they may close before the full 300 ms. The 150
    // ms floor only shows they were not dropped at once, and that the byte "4" did not keep its
    // peer alive.
    QElapsedTimer clock;
    clock.start();
    for (auto& peer : idle)
        EXPECT_TRUE(Closed(*peer));
    EXPECT_GE(clock.elapsed(), 150);
    EXPECT_EQ(ident.PeerCount(), 0);
    EXPECT_TRUE(ident.IsListening());
}

// With kMaxPeers connections held open, one more is closed while the count stays at the limit.
TEST_F(IdentTest, TooManyPeersAtOnceAreTurnedAway) {
    Start();
    std::vector<std::unique_ptr<QTcpSocket>> peers;
    for (int i = 0; i < IdentResponder::kMaxPeers; ++i)
        peers.push_back(Peer());
    ASSERT_TRUE(WaitUntil([&] { return ident.PeerCount() == IdentResponder::kMaxPeers; }));
    std::unique_ptr<QTcpSocket> extra = Peer();
    EXPECT_TRUE(Closed(*extra));
    EXPECT_EQ(ident.PeerCount(), IdentResponder::kMaxPeers);
}

// 100,000 bytes with no LF get exactly one "0, 0" reply and then the connection is closed. The
// responder keeps listening.
TEST_F(IdentTest, AFloodOfBytesGetsOneShortAnswer) {
    Start();
    std::unique_ptr<QTcpSocket> peer = Peer();
    peer->write(QByteArray(100'000, 'A'));
    ASSERT_TRUE(WaitUntil([&] { return peer->canReadLine(); }));
    EXPECT_EQ(peer->readLine(), "0, 0 : ERROR : NO-USER\r\n");
    EXPECT_TRUE(Closed(*peer));
    EXPECT_TRUE(ident.IsListening());
}

TEST_F(IdentTest, StopsListeningAfterItsTime) {
    // A 200 ms lifetime. When it ends, listening stops and open peers are closed. A late client
    // either fails to connect or reads nothing within 300 ms.
    ident.SetTimeouts(IdentResponder::kIdleMs, 200);
    Start();
    std::unique_ptr<QTcpSocket> peer = Peer();
    EXPECT_TRUE(WaitUntil([&] { return !ident.IsListening(); }));
    EXPECT_TRUE(Closed(*peer));
    QTcpSocket late;
    late.connectToHost(QHostAddress::LocalHost, ident.ServerPort());
    EXPECT_FALSE(late.waitForConnected(500) && late.waitForReadyRead(300));
}

TEST_F(IdentTest, PortInUseGivesOneStatusLineAndNoAnswer) {
    QTcpServer occupant;
    ASSERT_TRUE(occupant.listen(QHostAddress::LocalHost, 0));
    // The port is already held by occupant, so Start fails, writing exactly one status line.
    ident.Start(occupant.serverPort(), "id", kConnection);
    EXPECT_FALSE(ident.IsListening());
    ASSERT_EQ(status.Lines().size(), 1);
    EXPECT_TRUE(status.Last().startsWith("Ident server not started"))
        << status.Last().toStdString();
    ident.Stop(); // harmless when not listening
}

// The session starts the responder for its live connection and stops it at login.
class SessionIdentTest : public norvu::test::SessionTest {};

// The session starts the responder with the link's ports (41000 local, 6697 server). The query's
// blank before the comma is normalised in the reply. Replies 001 and 376 complete the login, after
// which the responder no longer listens.
TEST_F(SessionIdentTest, AnswersForTheLiveConnectionUntilLogin) {
    link->localPort = 41000;
    link->serverPort = 6697;
    ConnectAndLogIn();
    IdentResponder& ident = session->Ident();
    ASSERT_TRUE(ident.IsListening());
    QTcpSocket peer;
    peer.connectToHost(QHostAddress::LocalHost, ident.ServerPort());
    ASSERT_TRUE(peer.waitForConnected(3000));
    peer.write("41000 , 6697\r\n");
    ASSERT_TRUE(WaitUntil([&] { return peer.canReadLine(); }));
    EXPECT_EQ(peer.readLine(), "41000, 6697 : USERID : UNIX : me\r\n");
    EXPECT_TRUE(ident.IsListening());
    Receive(":irc.example 001 b :Welcome\r\n:irc.example 376 b :End of MOTD\r\n");
    EXPECT_TRUE(session->LoginCompleted());
    EXPECT_FALSE(ident.IsListening());
}
