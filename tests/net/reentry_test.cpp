// Handlers that close, reopen or drop the very socket whose notice is running: the socket
// is on the call stack then, and must outlive the notice (run under ASan to see it).
#include "net/binary_server.h"
#include "net/client_socket.h"
#include "net/time_out_timer.h"
#include "net_test_support.h"
#include "support/closed_port.h"

#include <gtest/gtest.h>

using namespace norvu;
using norvu::test::ClosedPort;
using norvu::test::LoopbackPeer;
using norvu::test::WaitFor;

namespace {

// OnDisconnect for the refused attempt reopens the same component from inside its own handler. The
// test expects exactly one refusal followed by one connect.
TEST(Reentry, ReopenFromTheDisconnectOfARefusedAttempt) {
    LoopbackPeer peer;
    TBasicClientSocket client;
    client.Address = "127.0.0.1";
    const ClosedPort closed;
    client.Port = closed.Text();
    int refusals = 0;
    int connects = 0;
    client.OnDisconnect = [&](TBasicClientSocket& c, TStreamSocket*) {
        ++refusals;
        c.Port = peer.Port(); // the next port of the list
        c.Open();
    };
    client.OnConnect = [&](TBasicClientSocket&, TStreamSocket&) { ++connects; };
    client.Open();
    ASSERT_TRUE(WaitFor([&] { return connects == 1; }));
    EXPECT_EQ(refusals, 1);
}

// In the first part OnRead closes the client during its own read notice; two lines are sent, yet
// only one read may follow. In the second part OnTimeOut closes the client during a countdown
// tick.
TEST(Reentry, CloseFromOwnReadAndTimeOutHandlers) {
    LoopbackPeer peer;
    TBasicClientSocket client;
    client.Address = "127.0.0.1";
    client.Port = peer.Port();
    int reads = 0;
    client.OnRead = [&](TBasicClientSocket& c, TStreamSocket& s) {
        ++reads;
        s.ReadString();
        c.Close();
    };
    client.Open();
    ASSERT_TRUE(peer.WaitAccepted());
    // Waits until the connect has finished, so the peer's write reaches an established socket.
    ASSERT_TRUE(WaitFor([&] { return client.Socket() && !client.Socket()->IsConnecting(); }));
    peer.accepted->write("one\r\ntwo\r\n");
    ASSERT_TRUE(WaitFor([&] { return reads == 1 && !client.IsOpen(); }));
    // A short extra spin would catch a late second read notice.
    QTest::qWait(20);
    EXPECT_EQ(reads, 1);

    // A timeout of 1 fires on the first Tick, which is called by hand right after Open and before
    // the event loop can complete the connect.
    client.SetTimeOut(1);
    int timeOuts = 0;
    client.OnTimeOut = [&](TBasicClientSocket& c, TStreamSocket*) {
        ++timeOuts;
        c.Close();
    };
    client.Open();
    TimeOutTimer::Instance().Tick();
    EXPECT_EQ(timeOuts, 1);
    EXPECT_FALSE(client.IsOpen());
}

// On the server side, OnRead closes its own connection, and OnAccept for the second client closes
// the whole server while that accept notice is running.
TEST(Reentry, ServerConnectionsClosedFromTheirOwnHandlers) {
    TBinaryServer server;
    server.Address = "127.0.0.1";
    // Port "0" lets the system pick a free port, which BoundPort then reports.
    server.Port = "0";
    int reads = 0;
    server.OnRead = [&](TBinaryServer&, TBufferedSocket& s) {
        ++reads;
        s.Close();
    };
    int accepts = 0;
    server.OnAccept = [&](TBinaryServer& srv, TBufferedSocket&) {
        if (++accepts == 2)
            srv.Close();
    };
    server.Listen();
    QTcpSocket a;
    a.connectToHost(QHostAddress::LocalHost, server.BoundPort());
    ASSERT_TRUE(WaitFor([&] { return accepts == 1; }));
    a.write("x");
    ASSERT_TRUE(WaitFor([&] { return reads == 1 && server.Connections().empty(); }));
    QTcpSocket b;
    b.connectToHost(QHostAddress::LocalHost, server.BoundPort());
    ASSERT_TRUE(WaitFor([&] { return accepts == 2; }));
    EXPECT_FALSE(server.IsListening());
    EXPECT_TRUE(server.Connections().empty());
    // Runs the event loop once more so that notices still queued for the closed sockets are
    // handled while the test objects exist.
    QTest::qWait(20);
}

} // namespace
