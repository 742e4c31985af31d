/*
 * Drives TBasicClientSocket against a local QTcpServer peer and against a closed port, checking
 * the handlers it calls, the bytes it reads and writes, and the exceptions it throws on misuse.
 * ClientProbe attaches counting handlers, so each test spins the event loop until a count changes
 * and then looks at the SocketInfo codes collected so far. The tests also check the static timeout
 * bookkeeping shared by all client components, and the fixed texts returned by SockErrorText,
 * FormatSockError and SocketInfoText.
 */
#include "net/client_socket.h"
#include "net/sock_error.h"
#include "net/time_out_timer.h"
#include "net_test_support.h"
#include "support/closed_port.h"

#include <gtest/gtest.h>

#include <cerrno>

using namespace norvu;
using norvu::test::ClosedPort;
using norvu::test::LoopbackPeer;
using norvu::test::WaitFor;

namespace {

// Records what a client component announces.
struct ClientProbe {
    // The component under test. Its handlers capture the probe's this pointer, so a probe must not
    // be copied or moved once it is built.
    TBasicClientSocket client;
    // Every SocketInfo code passed to OnInfo, in arrival order. The socket pointer argument is
    // ignored.
    std::vector<SocketInfo> infos;
    int connects = 0;
    int disconnects = 0;
    int timeOuts = 0;

    ClientProbe() {
        // Only the address is fixed here; each test sets the port before calling Open.
        client.Address = "127.0.0.1";
        client.OnInfo = [this](TBasicClientSocket&, SocketInfo code, TStreamSocket*) {
            infos.push_back(code);
        };
        client.OnConnect = [this](TBasicClientSocket&, TStreamSocket&) { ++connects; };
        client.OnDisconnect = [this](TBasicClientSocket&, TStreamSocket*) { ++disconnects; };
        client.OnTimeOut = [this](TBasicClientSocket&, TStreamSocket*) { ++timeOuts; };
    }
    // A linear search that tells only whether a code arrived at least once, not how often or in
    // which order.
    bool Has(SocketInfo code) const {
        return std::find(infos.begin(), infos.end(), code) != infos.end();
    }
};

// The peer sends 600 bytes at once. The expected read sizes of 255, 255 and 90 (sum 600) mean each
// ReadString returns at most 255 bytes, and OnRead is raised again while data remains.
TEST(ClientSocket, ConnectsAndReadsSixHundredBytesInThreeReads) {
    LoopbackPeer peer;
    ClientProbe probe;
    std::vector<qsizetype> reads;
    QByteArray received;
    probe.client.OnRead = [&](TBasicClientSocket&, TStreamSocket& s) {
        const QByteArray chunk = s.ReadString();
        reads.push_back(chunk.size());
        received += chunk;
    };
    probe.client.Port = peer.Port();
    probe.client.Open();
    // WaitFor runs the event loop, so connect, read and disconnect notices arrive only inside
    // these waits.
    ASSERT_TRUE(WaitFor([&] { return probe.connects == 1; }));
    EXPECT_TRUE(probe.Has(SocketInfo::Connecting));
    EXPECT_TRUE(probe.Has(SocketInfo::Connection));
    EXPECT_EQ(probe.client.Socket()->LocalAddress(), "127.0.0.1");
    EXPECT_EQ(probe.client.Socket()->RemoteAddress(), "127.0.0.1");

    ASSERT_TRUE(peer.WaitAccepted());
    QByteArray sent;
    // Cycling through a to z makes a lost or reordered chunk show up in the byte comparison.
    for (int i = 0; i < 600; ++i)
        sent.append(char('a' + i % 26));
    peer.accepted->write(sent);
    peer.accepted->flush();
    ASSERT_TRUE(WaitFor([&] { return received.size() == 600; }));
    EXPECT_EQ(reads, (std::vector<qsizetype>{255, 255, 90}));
    EXPECT_EQ(received, sent);

    // Nothing waits: an empty read, not an error.
    EXPECT_TRUE(probe.client.Socket()->ReadString().isEmpty());

    // Closing the peer's side must be reported as exactly one disconnect, with no further connect.
    peer.accepted->close();
    ASSERT_TRUE(WaitFor([&] { return probe.disconnects == 1; }));
    EXPECT_TRUE(probe.Has(SocketInfo::Disconnected));
    EXPECT_EQ(probe.connects, 1);
}

// A connect to a port with no listener ends in OnDisconnect, never in OnConnect, and leaves the
// errno and its text in LastErrorCode and LastError.
TEST(ClientSocket, RefusedConnectionIsADisconnectWithTheReason) {
    ClientProbe probe;
    const ClosedPort closed;
    probe.client.Port = closed.Text();
    // A positive timeout together with the probe's OnTimeOut handler puts this component on the
    // shared countdown, so exactly one component is waiting right after Open.
    probe.client.SetTimeOut(60);
    probe.client.Open();
    EXPECT_EQ(TBasicClientSocket::WaitingForTimeOut(), 1);
    ASSERT_TRUE(WaitFor([&] { return probe.disconnects == 1; }));
    EXPECT_EQ(probe.connects, 0);
    EXPECT_FALSE(probe.Has(SocketInfo::Connection));
    EXPECT_EQ(probe.client.LastErrorCode(), ECONNREFUSED);
    EXPECT_EQ(probe.client.LastError(), "Connection refused");
    // The refusal takes the component off the countdown, and with no component left the shared
    // timer stops.
    EXPECT_EQ(TBasicClientSocket::WaitingForTimeOut(), 0);
    EXPECT_FALSE(TBasicClientSocket::TimeOutTimerRunning());
    // The failed attempt holds nothing open, so a new attempt may start.
    EXPECT_FALSE(probe.client.IsOpen());
    // The same component is reused on a live port; after a successful attempt, LastError is
    // expected to be empty again.
    LoopbackPeer peer;
    probe.client.Port = peer.Port();
    probe.client.Open();
    ASSERT_TRUE(WaitFor([&] { return probe.connects == 1; }));
    EXPECT_TRUE(probe.client.LastError().isEmpty());
}

// A second Open while connected throws ESockError. The test checks that the live socket is
// untouched by comparing the pointer and by sending 8 bytes through it.
TEST(ClientSocket, OpenTwiceFailsAndLeavesTheConnectionAlone) {
    LoopbackPeer peer;
    ClientProbe probe;
    probe.client.Port = peer.Port();
    probe.client.Open();
    ASSERT_TRUE(WaitFor([&] { return probe.connects == 1; }));
    TStreamSocket* first = probe.client.Socket();
    try {
        probe.client.Open();
        FAIL() << "second Open succeeded";
    } catch (const ESockError& e) {
        EXPECT_STREQ(e.what(), "Socket Already opened");
    }
    EXPECT_EQ(probe.client.Socket(), first);
    ASSERT_TRUE(peer.WaitAccepted());
    // WriteString returns the number of bytes taken; "PING x\r\n" is 8 bytes long.
    EXPECT_EQ(first->WriteString("PING x\r\n"), 8);
    EXPECT_EQ(peer.ReadExactly(8), "PING x\r\n");
    EXPECT_EQ(probe.disconnects, 0);
}

// Every case fails inside Open before a connection exists, so IsOpen stays false afterwards. Bad
// ports and unknown hosts come back as messages holding the error code and its text.
TEST(ClientSocket, OpenAndStreamMisuseMessages) {
    struct Case {
        const char* name;
        QString address;
        QString port;
        SocketClass socketClass;
        const char* message;
    };
    // An address of only blanks counts as no address at all, the same as an empty one.
    const Case cases[] = {
        {"no address", "", "6667", SocketClass::Stream, "No address specified"},
        {"blank address", "  ", "6667", SocketClass::Stream, "No address specified"},
        {"no class", "127.0.0.1", "6667", SocketClass::None, "No Socket Class Defined"},
        {"bad port", "127.0.0.1", "no-such-service", SocketClass::Stream,
         "Error 22 (Invalid argument) connecting"},
        {"unknown host", "nowhere.invalid", "6667", SocketClass::Stream,
         "Error 11001 (Host not found) finding address for host"},
    };
    for (const Case& c : cases) {
        TBasicClientSocket client;
        client.Address = c.address;
        client.Port = c.port;
        try {
            client.Open(c.socketClass);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const ESockError& e) {
            EXPECT_STREQ(e.what(), c.message) << c.name;
        }
        EXPECT_FALSE(client.IsOpen()) << c.name;
    }
    // A default-constructed stream socket was never opened: reading or writing throws, while
    // LocalAddress just returns an empty string.
    TStreamSocket closed;
    EXPECT_THROW(closed.ReadString(), ESockError);
    EXPECT_THROW(closed.WriteString("x"), ESockError);
    EXPECT_TRUE(closed.LocalAddress().isEmpty());
}

// Codes missing from the table, negative ones included, fall back to "Unknown Error " followed by
// the number.
TEST(SockErrorText, TablesAndTemplates) {
    EXPECT_EQ(SockErrorText(kHostNotFound), "Host not found");
    EXPECT_EQ(SockErrorText(kTryAgain), "Non-Authoritative Host not found");
    EXPECT_EQ(SockErrorText(kNoRecovery), "Non-Recoverable errors: FORMERR, REFUSED, NOTIMP");
    EXPECT_EQ(SockErrorText(kNoData), "Valid name, no data record of requested type");
    EXPECT_EQ(SockErrorText(99999), "Unknown Error 99999");
    EXPECT_EQ(SockErrorText(-3), "Unknown Error -3");
    // FormatSockError puts the code in %d and its text in %s, so ECONNREFUSED becomes "Error
    // <code> (Connection refused) connecting". A template with neither placeholder comes back
    // unchanged.
    EXPECT_EQ(FormatSockError("Error %d (%s) connecting", ECONNREFUSED),
              QString("Error %1 (Connection refused) connecting").arg(ECONNREFUSED));
    EXPECT_EQ(FormatSockError("Socket not open", 5), "Socket not open");
    EXPECT_EQ(SocketInfoText(SocketInfo::Inactive), "Inactive");
    EXPECT_EQ(SocketInfoText(SocketInfo::LookingUp), "Looking-up a host name");
    EXPECT_EQ(SocketInfoText(SocketInfo::TimedOut), "Connection timed out");
    EXPECT_EQ(SocketInfoText(SocketInfo::Accepting), "Accepting connection");
    EXPECT_EQ(SocketInfoText(SocketInfo::NoSuchSocket), "Error: No such socket");
    EXPECT_EQ(SocketInfoText(SocketInfo::Disconnected), "Disconnected");
}

} // namespace
