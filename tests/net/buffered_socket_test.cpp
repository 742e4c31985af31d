/*
 * Tests TBufferedSocket through TBinaryServer and TBinaryClient on loopback. It covers sending a
 * file from its current position, receiving into a stream that first takes the bytes already
 * buffered, and the last stream bytes arriving before the peer's close is announced. It also
 * covers a full read buffer that stops reading until room is made, write-buffer full and empty
 * events, and the exception text for each misuse. ConnectedBinaryClient pairs a client with a
 * LoopbackPeer, and Connect waits for both sides before a test writes anything.
 */
#include "net/binary_client.h"
#include "net/binary_server.h"
#include "net/sock_error.h"
#include "net_test_support.h"

#include <QBuffer>
#include <QPointer>
#include <QTemporaryFile>
#include <gtest/gtest.h>

using namespace norvu;
using norvu::test::LoopbackPeer;
using norvu::test::WaitFor;

namespace {

// Each byte depends on its position, so lost, repeated or shifted bytes fail the comparison. For
// example, i=1 gives 7, and i=251 gives (1757+1)&0xff = 222.
QByteArray Pattern(qsizetype size) {
    QByteArray data(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        data[i] = char((i * 7 + i / 251) & 0xff);
    return data;
}

// A binary client connected to a QTcpServer peer.
struct ConnectedBinaryClient {
    LoopbackPeer peer;
    TBinaryClient client;
    int connects = 0;

    // The receive test relies on the default read buffer being filled by exactly 1024 bytes.
    explicit ConnectedBinaryClient(int readBufferSize = TBufferedSocket::kDefaultBufferSize) {
        client.ReadBufferSize = readBufferSize;
        client.Address = "127.0.0.1";
        client.Port = peer.Port();
        client.OnConnect = [this](TBasicClientSocket&, TStreamSocket&) { ++connects; };
    }
    // The connection counts as ready only once the client reports one connect and the peer has
    // accepted, so the peer's accepted socket exists before a test writes to it.
    bool Connect() {
        client.Open(SocketClass::Buffered);
        return WaitFor([this] { return connects == 1; }) && peer.WaitAccepted();
    }
    TBufferedSocket& Socket() { return *client.BufferedSocket(); }
};

// The cases cover a full buffer's worth, a small 300-byte buffer that must be refilled many times,
// and a position at the end, where nothing is sent but OnFileSent must still fire once. The 6 MiB
// case with a reader that starts 300 ms late fills the socket so sending has to wait.
TEST(BufferedSocket, SendStreamSendsFromThePositionToTheEndThenFileSentOnce) {
    struct Case {
        qsizetype size;
        qint64 position;
        int writeBufferSize;
        int peerReadDelayMs; // a late reader makes the socket push back
    };
    const Case cases[] = {
        {5000, 1000, 1024, 0},
        {5000, 1000, 300, 0},
        {5000, 5000, 1024, 0},
        {6 * 1024 * 1024, 12345, 1024, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << "@" << c.position);
        const QByteArray content = Pattern(c.size);
        // The file is allocated on the heap and passed with true, so the socket takes ownership.
        // The QPointer then shows whether the socket deleted it.
        auto* file = new QTemporaryFile;
        ASSERT_TRUE(file->open());
        file->write(content);
        file->flush();
        // The seek sets where SendStream starts; the expected bytes are content.mid(position).
        file->seek(c.position);
        QPointer<QTemporaryFile> watch(file);

        TBinaryServer server;
        server.Address = "127.0.0.1";
        server.Port = "0";
        server.WriteBufferSize = c.writeBufferSize;
        int sent = 0;
        server.OnFileSent = [&](TBufferedSocket&) { ++sent; };
        server.OnAccept = [&](TBinaryServer&, TBufferedSocket& s) { s.SendStream(file, true); };
        server.Listen();
        QTcpSocket peer;
        peer.connectToHost(QHostAddress::LocalHost, server.BoundPort());
        ASSERT_TRUE(peer.waitForConnected(5000));
        QTest::qWait(c.peerReadDelayMs);

        const QByteArray expected = content.mid(c.position);
        QByteArray got;
        ASSERT_TRUE(WaitFor(
            [&] {
                got += peer.readAll();
                // The test waits for both the bytes and the OnFileSent notice, since either can
                // come first.
                return got.size() >= expected.size() && sent > 0;
            },
            20000));
        // A short extra read catches any bytes beyond the expected end, so the size check below
        // also proves nothing extra was sent.
        QTest::qWait(50);
        got += peer.readAll();
        EXPECT_EQ(got.size(), expected.size());
        EXPECT_TRUE(got == expected);
        EXPECT_EQ(sent, 1);
        EXPECT_TRUE(watch.isNull()) << "owned stream not freed";
    }
}

TEST(BufferedSocket, ReceiveStreamTakesWhatIsBufferedAndLeavesTheRest) {
    ConnectedBinaryClient c;
    int fullNotices = 0;
    int received = 0;
    qsizetype streamSizeAtReceived = -1;
    QBuffer stream;
    stream.open(QIODevice::WriteOnly);
    c.client.OnReadBufferFull = [&](TBufferedSocket&) { ++fullNotices; };
    c.client.OnFileReceived = [&](TBufferedSocket&) {
        ++received;
        streamSizeAtReceived = stream.size();
    };
    ASSERT_TRUE(c.Connect());
    // 3524 bytes are 3000 meant for the stream plus 524 that must stay behind in the read buffer.
    const QByteArray data = Pattern(3524);

    // 1024 bytes fill the read buffer; nobody takes them, so reading stops, nothing lost.
    c.peer.accepted->write(data.left(1024));
    ASSERT_TRUE(WaitFor([&] { return c.Socket().ReadCount() == 1024; }));
    EXPECT_EQ(fullNotices, 1);

    // ReceiveStream takes the 1024 bytes already buffered at once and leaves 3000 - 1024 = 1976
    // still to receive, with no OnFileReceived yet.
    c.Socket().ReceiveStream(&stream, 3000, false);
    EXPECT_EQ(stream.size(), 1024);
    EXPECT_EQ(c.Socket().ReadCount(), 0);
    EXPECT_EQ(c.Socket().ReceiveRemaining(), 3000 - 1024);
    EXPECT_EQ(received, 0);

    c.peer.accepted->write(data.mid(1024));
    // Of the next 2500 bytes, 1976 complete the stream and the remaining 524 stay in the read
    // buffer for ordinary reads.
    ASSERT_TRUE(WaitFor([&] { return received == 1 && c.Socket().ReadCount() == 524; }));
    EXPECT_EQ(streamSizeAtReceived, 3000);
    EXPECT_TRUE(stream.data() == data.left(3000));
    EXPECT_TRUE(c.Socket().ReadBufferData() == data.mid(3000));
    EXPECT_FALSE(c.Socket().IsReceiving());
}

TEST(BufferedSocket, LastBytesReachTheStreamBeforeThePeersCloseIsAnnounced) {
    ConnectedBinaryClient c;
    std::vector<std::string> order;
    QBuffer stream;
    stream.open(QIODevice::WriteOnly);
    c.client.OnFileReceived = [&](TBufferedSocket&) { order.push_back("received"); };
    c.client.OnDisconnect = [&](TBasicClientSocket&, TStreamSocket*) {
        order.push_back("disconnect");
    };
    ASSERT_TRUE(c.Connect());
    c.Socket().ReceiveStream(&stream, 5000, false);
    const QByteArray data = Pattern(5000);
    c.peer.accepted->write(data);
    c.peer.accepted->disconnectFromHost();
    // The peer writes and closes at once, and the recorded order shows OnFileReceived before
    // OnDisconnect.
    ASSERT_TRUE(WaitFor([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<std::string>{"received", "disconnect"}));
    EXPECT_TRUE(stream.data() == data);
}

TEST(BufferedSocket, FullReadBufferStopsReadingUntilRoomIsMade) {
    ConnectedBinaryClient c;
    ASSERT_TRUE(c.Connect());
    const QByteArray data = Pattern(5000);
    c.peer.accepted->write(data);
    QByteArray got;
    ASSERT_TRUE(WaitFor([&] {
        // Taking 400 bytes per check makes room again and again; 5000 bytes exceed the buffer, so
        // the whole pattern only arrives if reading resumes after each stop.
        got += c.Socket().ReadBuffer(400);
        return got.size() == data.size();
    }));
    EXPECT_TRUE(got == data);
}

TEST(BufferedSocket, WriteBufferAndFlushReachThePeer) {
    ConnectedBinaryClient c;
    std::vector<std::string> events;
    // With an 8-byte write buffer, "abcde" fits, while only 3 of "fghij" fit; the returned count
    // tells how much was taken, and filling the buffer fires one "full".
    c.client.WriteBufferSize = 8;
    c.client.OnWriteBufferFull = [&](TBufferedSocket&) { events.push_back("full"); };
    c.client.OnWriteBufferEmpty = [&](TBufferedSocket&) { events.push_back("empty"); };
    ASSERT_TRUE(c.Connect());
    // The fresh connection's first flush has already raised events, so those are cleared before
    // counting.
    events.clear(); // the fresh connection's first flush
    EXPECT_EQ(c.Socket().WriteBuffer("abcde"), 5);
    EXPECT_EQ(c.Socket().WriteBuffer("fghij"), 3);
    EXPECT_EQ(events, (std::vector<std::string>{"full"}));
    // Flush sends everything held and fires "empty", leaving WriteCount at 0.
    c.Socket().Flush();
    EXPECT_EQ(events, (std::vector<std::string>{"full", "empty"}));
    EXPECT_EQ(c.Socket().WriteCount(), 0);
    // Only the 8 accepted bytes reach the peer; "ij" was never buffered.
    EXPECT_EQ(c.peer.ReadExactly(8), "abcdefgh");
}

// Each case runs on a fresh socket that is never connected, and every case must throw
// EBufferedSocketException with its exact message.
TEST(BufferedSocket, MisuseMessages) {
    struct Case {
        const char* name;
        std::function<void(TBufferedSocket&)> action;
        const char* message;
    };
    QBuffer a, b;
    const Case cases[] = {
        {"raw read", [](TBufferedSocket& s) { s.ReadString(); },
         "Recv or Send cannot be called on a buffered socket."},
        {"raw write", [](TBufferedSocket& s) { s.WriteString("x"); },
         "Recv or Send cannot be called on a buffered socket."},
        {"shrink write buffer",
         [](TBufferedSocket& s) {
             // The buffer holds 100 bytes, so shrinking it to 50 would drop data and must throw.
             s.WriteBuffer(QByteArray(100, 'x'));
             s.SetWriteBufferSize(50);
         },
         "Cannot change buffer size - data will be lost."},
        {"oversized write", [](TBufferedSocket& s) { s.WriteBuffer(QByteArray(1025, 'x')); },
         "Write buffer full, user did not flush"},
        {"pull up", [](TBufferedSocket& s) { s.PullUpReadBuffer(1); },
         "Cannot pull up buffer - amount to pull up larger than total buffer."},
        {"second send",
         [&](TBufferedSocket& s) {
             // A second SendStream while the first is still pending must throw.
             s.SendStream(&a, false);
             s.SendStream(&b, false);
         },
         "Already sending a stream."},
        {"second receive",
         [&](TBufferedSocket& s) {
             // Likewise, a second ReceiveStream while one is active must throw.
             s.ReceiveStream(&a, 10, false);
             s.ReceiveStream(&b, 10, false);
         },
         "Already receiving a stream."},
    };
    for (const Case& c : cases) {
        TBufferedSocket socket;
        try {
            c.action(socket);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const EBufferedSocketException& e) {
            EXPECT_STREQ(e.what(), c.message) << c.name;
        }
    }
    // Growing, or shrinking to what it holds, keeps the content.
    TBufferedSocket socket;
    // Shrinking to exactly the 5 bytes held is allowed, and growing afterwards keeps them.
    socket.WriteBuffer("12345");
    socket.SetWriteBufferSize(5);
    socket.SetWriteBufferSize(4096);
    EXPECT_EQ(socket.WriteCount(), 5);
    EXPECT_EQ(socket.WriteBufferSize(), 4096);
}

} // namespace
