/*
 * Tests TBinaryServer on loopback with real QTcpSocket clients as its peers. ServerProbe wires
 * every server callback into counters, a list of SocketInfo codes and one byte buffer, so each
 * test can drive the server through Listen, incoming connections, reads and Close and then wait on
 * those values. Port "0" lets the system pick a free port, which the tests read back through
 * BoundPort.
 */
#include "net/binary_server.h"
#include "net/sock_error.h"
#include "net_test_support.h"

#include <gtest/gtest.h>

using namespace norvu;
using norvu::test::WaitFor;

namespace {

struct ServerProbe {
    TBinaryServer server;
    std::vector<SocketInfo> infos;
    int accepts = 0;
    int rejects = 0;
    int disconnects = 0;
    QByteArray read;

    ServerProbe() {
        server.Address = "127.0.0.1";
        // "0" asks for any free port; a fixed one could clash with other tests or programs.
        server.Port = "0";
        server.OnInfo = [this](TBinaryServer&, SocketInfo code, TBufferedSocket*) {
            infos.push_back(code);
        };
        server.OnAccept = [this](TBinaryServer&, TBufferedSocket&) { ++accepts; };
        server.OnReject = [this](TBinaryServer&, TBufferedSocket&) { ++rejects; };
        server.OnDisconnect = [this](TBinaryServer&, TBufferedSocket&) { ++disconnects; };
        // Taking the whole read buffer on each read lets read collect every byte in arrival order,
        // however the bytes are split into reads.
        server.OnRead = [this](TBinaryServer&, TBufferedSocket& s) {
            read += s.ReadBuffer(s.ReadBufferSize());
        };
    }
};

TEST(BinaryServer, AcceptsUpToMaxConnectionsAndRejectsTheRest) {
    ServerProbe probe;
    // With room for one connection, the second client still completes its TCP connect and is then
    // rejected, which adds Rejecting after Accepting in infos.
    probe.server.MaxConnections = 1;
    probe.server.Listen();
    ASSERT_NE(probe.server.BoundPort(), 0);
    EXPECT_EQ(probe.infos, (std::vector<SocketInfo>{SocketInfo::Listening}));

    QTcpSocket first, second;
    first.connectToHost(QHostAddress::LocalHost, probe.server.BoundPort());
    ASSERT_TRUE(WaitFor([&] { return probe.accepts == 1; }));
    second.connectToHost(QHostAddress::LocalHost, probe.server.BoundPort());
    ASSERT_TRUE(WaitFor([&] { return probe.rejects == 1; }));
    EXPECT_EQ(probe.infos, (std::vector<SocketInfo>{SocketInfo::Listening, SocketInfo::Accepting,
                                                    SocketInfo::Rejecting}));
    // The rejected socket is closed from the server side, so the client falls back to
    // UnconnectedState on its own.
    ASSERT_TRUE(WaitFor([&] { return second.state() == QAbstractSocket::UnconnectedState; }));
    ASSERT_EQ(probe.server.Connections().size(), 1u);

    first.write("hello");
    ASSERT_TRUE(WaitFor([&] { return probe.read == "hello"; }));

    // The peer's close takes the connection out of the list.
    first.disconnectFromHost();
    ASSERT_TRUE(WaitFor([&] { return probe.disconnects == 1; }));
    EXPECT_TRUE(probe.server.Connections().empty());
}

TEST(BinaryServer, CloseClosesEveryConnectionAndTheListener) {
    ServerProbe probe;
    probe.server.Listen();
    const quint16 port = probe.server.BoundPort();
    QTcpSocket a, b;
    a.connectToHost(QHostAddress::LocalHost, port);
    b.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(WaitFor([&] { return probe.accepts == 2; }));
    // A connection closed by its user leaves the list too.
    probe.server.Connections().front()->Close();
    EXPECT_EQ(probe.server.Connections().size(), 1u);
    probe.server.Close();
    EXPECT_FALSE(probe.server.IsListening());
    EXPECT_TRUE(probe.server.Connections().empty());
    ASSERT_TRUE(WaitFor([&] {
        return a.state() == QAbstractSocket::UnconnectedState &&
               b.state() == QAbstractSocket::UnconnectedState;
    }));
    // The listener is gone after Close, so a fresh connect to the old port fails within the
    // second.
    QTcpSocket late;
    late.connectToHost(QHostAddress::LocalHost, port);
    EXPECT_FALSE(late.waitForConnected(1000));
}

TEST(BinaryServer, ListenErrors) {
    ServerProbe probe;
    probe.server.Listen();
    // A second Listen on an open server must throw ESockError rather than open another listener.
    try {
        probe.server.Listen();
        FAIL() << "second Listen succeeded";
    } catch (const ESockError& e) {
        EXPECT_STREQ(e.what(), "Socket Already opened");
    }
    TBinaryServer clash;
    clash.Address = "127.0.0.1";
    // Binding to the port the first server holds fails, and the message carries the EADDRINUSE
    // code formatted by FormatSockError.
    clash.Port = QString::number(probe.server.BoundPort());
    try {
        clash.Listen();
        FAIL() << "bound a port in use";
    } catch (const ESockError& e) {
        EXPECT_EQ(QString(e.what()), FormatSockError("Error %d (%s) Binding Socket", EADDRINUSE));
    }
}

} // namespace
