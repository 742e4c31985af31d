#include "net/client_socket.h"
#include "net_test_support.h"

#include <gtest/gtest.h>

using namespace norvu;
using norvu::test::LoopbackPeer;
using norvu::test::WaitFor;

namespace {

// Numbered lines, so a lost or cut line shows in the comparison.
QByteArray Line(int n) {
    return QByteArray("PRIVMSG #c :line ") + QByteArray::number(n) + "\r\n";
}

TEST(WriteString, QueuesWhatTheSocketDoesNotTakeAndLosesNothing) {
    LoopbackPeer peer;
    TBasicClientSocket client;
    int connects = 0;
    int writable = 0;
    client.OnConnect = [&](TBasicClientSocket&, TStreamSocket&) { ++connects; };
    client.OnWrite = [&](TBasicClientSocket&, TStreamSocket&) { ++writable; };
    client.Address = "127.0.0.1";
    client.Port = peer.Port();
    client.Open();
    ASSERT_TRUE(WaitFor([&] { return connects == 1; }));
    ASSERT_TRUE(peer.WaitAccepted());
    TStreamSocket& socket = *client.Socket();

    // The peer does not read: write until the socket stops taking bytes, then some more.
    QByteArray expected;
    int n = 0;
    int extra = 0;
    while (extra < 50 && n < 2000000) {
        const QByteArray line = Line(n++);
        const int taken = socket.WriteString(line);
        expected += line;
        if (socket.PendingWrite() > 0) {
            EXPECT_LT(taken, line.size());
            ++extra;
        } else {
            EXPECT_EQ(taken, line.size());
        }
    }
    ASSERT_GT(socket.PendingWrite(), 0) << "the socket never filled";
    // A queued write is answered with 0 taken.
    EXPECT_EQ(socket.WriteString(Line(n)), 0);
    expected += Line(n);

    const QByteArray got = peer.ReadExactly(expected.size(), 20000);
    EXPECT_EQ(got.size(), expected.size());
    EXPECT_TRUE(got == expected);
    ASSERT_TRUE(WaitFor([&] { return socket.PendingWrite() == 0 && writable > 0; }));
}

} // namespace
