/*
 * Tests the single-instance guard end to end. The first SingleInstance to call StartOrHandOver for
 * a name listens. Later ones with the same name connect to it, deliver their encoded arguments as
 * one MessageReceived signal and report HandedOver. The tests use real local sockets and wait with
 * WaitUntil for the queued delivery. They also check that server names depend on the folder and
 * the user id, that a socket file left by a crash does not block a new listener, and that
 * oversized or silent peers are dropped without blocking the next start.
 */
#include "app/single_instance.h"
#include "support/wait_until.h"

#include <QDir>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace norvu::test {
namespace {

// A name no other test program uses, so parallel runs never meet.
QString UniqueName() {
    // Id128 gives the bare hex digits without braces or dashes; keeping only 12 keeps the name
    // short, which matters because the crash test binds it under the temp folder and the whole
    // path must fit sun_path.
    return QStringLiteral("norvu-test-") + QUuid::createUuid().toString(QUuid::Id128).left(12);
}

TEST(SingleInstance, ALaterStartHandsItsArgumentsToTheRunningOne) {
    const QString name = UniqueName();
    SingleInstance first(name);
    ASSERT_EQ(first.StartOrHandOver({}), SingleInstance::Start::Listening);
    EXPECT_TRUE(SingleInstance::Running(name));
    // The spy is attached once the listener is up; each message's payload is the signal's first
    // argument, read back below as received[n][0].
    QSignalSpy received(&first, &SingleInstance::MessageReceived);

    // A URL, a space, a newline, a percent sign and an empty string, so the encoding must survive
    // separators and escape-like characters.
    const QStringList arguments = {"irc://127.0.0.1:16667/#norvu", "a b\nc%d", "", "--home"};
    SingleInstance second(name);
    EXPECT_EQ(second.StartOrHandOver(SingleInstance::EncodeArguments(arguments)),
              SingleInstance::Start::HandedOver);
    // Delivery goes through the event loop, so the test waits for the message rather than checking
    // right after the handover.
    ASSERT_TRUE(WaitUntil([&] { return received.count() == 1; }));
    QStringList expected = arguments;
    // The round trip drops empty arguments, so the expectation drops them too.
    expected.removeAll(QString());
    EXPECT_EQ(SingleInstance::DecodeArguments(received[0][0].toByteArray()), expected);

    // A start without arguments only asks for the window: an empty message.
    SingleInstance third(name);
    EXPECT_EQ(third.StartOrHandOver({}), SingleInstance::Start::HandedOver);
    ASSERT_TRUE(WaitUntil([&] { return received.count() == 2; }));
    EXPECT_TRUE(received[1][0].toByteArray().isEmpty());

    // Another folder's name is another instance.
    SingleInstance elsewhere(UniqueName());
    // A different name listens even while another name is running, and a name nobody opened
    // reports not running.
    EXPECT_EQ(elsewhere.StartOrHandOver("x"), SingleInstance::Start::Listening);
    EXPECT_FALSE(SingleInstance::Running(UniqueName()));
}

TEST(SingleInstance, NamesFollowTheFolderAndTheUser) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("a/b"));
    // The same folder reached through a trailing slash or through a child and ".." must give the
    // same name; mkpath makes a/b exist so the detour resolves.
    const QString a = SingleInstance::ServerName(dir.filePath("a"), 1000);
    EXPECT_EQ(SingleInstance::ServerName(dir.filePath("a/"), 1000), a);
    EXPECT_EQ(SingleInstance::ServerName(dir.filePath("a/b/.."), 1000), a);
    EXPECT_NE(SingleInstance::ServerName(dir.filePath("a/b"), 1000), a);
    // A different user id gives a different name for the same folder.
    EXPECT_NE(SingleInstance::ServerName(dir.filePath("a"), 1001), a);
    EXPECT_TRUE(a.startsWith("norvuirc-1000-"));
}

// A crashed instance leaves its socket file behind; nobody answers on it.
TEST(SingleInstance, ASocketFileLeftByACrashDoesNotBlockTheStart) {
    const QString name = UniqueName();
    // QLocalServer on Unix puts a relative name under the temp folder, so this is where the
    // listener's socket file would be.
    const QByteArray path = QDir::temp().filePath(name).toUtf8();
    // A socket bound and closed without listen reproduces a crash: the file exists but nothing
    // accepts on it.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Strictly less, so the zero-initialised address still ends the path with a terminating zero.
    ASSERT_LT(size_t(path.size()), sizeof(address.sun_path));
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd);
    ASSERT_TRUE(QFile::exists(QString::fromUtf8(path)));
    EXPECT_FALSE(SingleInstance::Running(name));

    SingleInstance restarted(name);
    // Listening here shows the stale file was not taken for a running instance.
    EXPECT_EQ(restarted.StartOrHandOver("irc://host"), SingleInstance::Start::Listening);
    QSignalSpy received(&restarted, &SingleInstance::MessageReceived);
    SingleInstance later(name);
    EXPECT_EQ(later.StartOrHandOver("again"), SingleInstance::Start::HandedOver);
    EXPECT_TRUE(WaitUntil([&] { return received.count() == 1; }));
}

// Anyone of the user may connect: a peer that sends too much or nothing costs a bounded
// buffer and a bounded time, and the next start still gets through.
TEST(SingleInstance, PeersThatSendTooMuchOrNothingAreDropped) {
    const QString name = UniqueName();
    SingleInstance running(name);
    ASSERT_EQ(running.StartOrHandOver({}), SingleInstance::Start::Listening);
    QSignalSpy received(&running, &SingleInstance::MessageReceived);

    // A raw socket plays a peer that skips the encoding and writes 100 bytes past
    // kMaxMessageBytes; the listener must close it.
    QLocalSocket flood;
    flood.connectToServer(name);
    ASSERT_TRUE(flood.waitForConnected(3000));
    flood.write(QByteArray(SingleInstance::kMaxMessageBytes + 100, 'x'));
    ASSERT_TRUE(WaitUntil([&] { return flood.state() == QLocalSocket::UnconnectedState; }));

    std::vector<std::unique_ptr<QLocalSocket>> silent;
    // Two more idle connections than kMaxPeers, so the peer limit is passed as well as the
    // time-out reached.
    for (int i = 0; i < SingleInstance::kMaxPeers + 2; ++i) {
        silent.push_back(std::make_unique<QLocalSocket>());
        silent.back()->connectToServer(name);
    }
    // The silent ones go after the time-out; then a start gets through.
    ASSERT_TRUE(WaitUntil(
        [&] {
            return std::all_of(silent.begin(), silent.end(), [](const auto& s) {
                return s->state() == QLocalSocket::UnconnectedState;
            });
        },
        SingleInstance::kPeerTimeOutMs + 3000));
    SingleInstance later(name);
    EXPECT_EQ(later.StartOrHandOver("hello"), SingleInstance::Start::HandedOver);
    ASSERT_TRUE(WaitUntil([&] { return received.count() == 1; }));
    // The later start's payload arrives intact and as the first message, so neither the flood nor
    // the silent peers raised MessageReceived.
    EXPECT_EQ(received[0][0].toByteArray(), "hello");
}

} // namespace
} // namespace norvu::test
