/*
 * Exercises the connect timeout of each component, counted down by the shared TimeOutTimer. Each
 * LoggedClient appends "name:info8" for the TimedOut info and "name:timeout" for OnTimeOut to one
 * shared log, so the order across components can be checked. Most tests call Tick by hand and
 * never run the event loop, so only the countdown can fire. The last test uses a listener that
 * never completes the connect and relies on the real timer.
 */
#include "net/client_socket.h"
#include "net/time_out_timer.h"
#include "net_test_support.h"

#include <gtest/gtest.h>

using namespace norvu;
using norvu::test::LoopbackPeer;
using norvu::test::StalledListener;
using norvu::test::WaitFor;

namespace {

// A client whose events are written into one shared log, in order.
struct LoggedClient {
    TBasicClientSocket client;
    // The test owns this log; it must outlive the client, because the client's handlers write into
    // it.
    std::vector<std::string>& log;
    std::string name;

    LoggedClient(std::vector<std::string>& sharedLog, std::string tag, const QString& port,
                 int timeOut)
        : log(sharedLog), name(std::move(tag)) {
        client.Address = "127.0.0.1";
        client.Port = port;
        client.SetTimeOut(timeOut);
        client.OnInfo = [this](TBasicClientSocket&, SocketInfo code, TStreamSocket*) {
            // Only the TimedOut code is logged, which keeps the other info codes out of the
            // comparisons.
            if (code == SocketInfo::TimedOut)
                log.push_back(name + ":info8");
        };
        client.OnTimeOut = [this](TBasicClientSocket&, TStreamSocket*) {
            log.push_back(name + ":timeout");
        };
        client.OnConnect = [this](TBasicClientSocket&, TStreamSocket&) {
            log.push_back(name + ":connect");
        };
    }
};

// Ticks are driven by hand and the event loop is not run, so the connect never completes
// from the component's point of view: the countdown alone decides.
TEST(TimeOut, SixtyTicksAfterOpenThenNothingFurther) {
    LoopbackPeer peer;
    std::vector<std::string> log;
    LoggedClient irc(log, "irc", peer.Port(), 60);
    irc.client.Open();
    // The countdown starts at the full timeout and each Tick lowers it by one. After 59 ticks, 1
    // remains, and the 60th tick fires it.
    EXPECT_EQ(irc.client.TimeOutRemaining(), 60);
    EXPECT_TRUE(TBasicClientSocket::TimeOutTimerRunning());
    for (int i = 0; i < 59; ++i)
        TimeOutTimer::Instance().Tick();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(irc.client.TimeOutRemaining(), 1);
    TimeOutTimer::Instance().Tick();
    // The TimedOut info is logged before the OnTimeOut handler runs.
    EXPECT_EQ(log, (std::vector<std::string>{"irc:info8", "irc:timeout"}));
    EXPECT_EQ(TBasicClientSocket::WaitingForTimeOut(), 0);
    EXPECT_FALSE(TBasicClientSocket::TimeOutTimerRunning());
    // Further ticks do nothing, because the component already left the countdown.
    for (int i = 0; i < 5; ++i)
        TimeOutTimer::Instance().Tick();
    EXPECT_EQ(log.size(), 2u);
    // The handler decides about the socket; the component leaves it as it is.
    EXPECT_TRUE(irc.client.IsOpen());
}

// Component a counts from 2 and b from 4. One tick leaves a at 1, and then b opens at 4. The next
// tick fires a and brings b to 3, and three more ticks fire b; with no component left, the timer
// stops.
TEST(TimeOut, TwoComponentsCountedIndependentlyBySharedTimer) {
    LoopbackPeer peer;
    std::vector<std::string> log;
    LoggedClient a(log, "a", peer.Port(), 2);
    LoggedClient b(log, "b", peer.Port(), 4);
    a.client.Open();
    TimeOutTimer::Instance().Tick();
    b.client.Open();
    EXPECT_EQ(TBasicClientSocket::WaitingForTimeOut(), 2);
    TimeOutTimer::Instance().Tick();
    EXPECT_EQ(log, (std::vector<std::string>{"a:info8", "a:timeout"}));
    EXPECT_EQ(b.client.TimeOutRemaining(), 3);
    EXPECT_TRUE(TBasicClientSocket::TimeOutTimerRunning());
    for (int i = 0; i < 3; ++i)
        TimeOutTimer::Instance().Tick();
    EXPECT_EQ(log.size(), 4u);
    EXPECT_EQ(log.back(), "b:timeout");
    EXPECT_FALSE(TBasicClientSocket::TimeOutTimerRunning());
}

// Close takes "closed" off the countdown at once. "done" leaves it when its connect completes in
// the event loop, before any tick, so the only log entry is its connect.
TEST(TimeOut, CloseAndCompletionLeaveTheCountdown) {
    LoopbackPeer peer;
    std::vector<std::string> log;
    LoggedClient closed(log, "closed", peer.Port(), 5);
    LoggedClient done(log, "done", peer.Port(), 5);
    closed.client.Open();
    done.client.Open();
    closed.client.Close();
    EXPECT_EQ(TBasicClientSocket::WaitingForTimeOut(), 1);
    ASSERT_TRUE(WaitFor([&] { return !log.empty(); }));
    EXPECT_EQ(log, (std::vector<std::string>{"done:connect"}));
    EXPECT_EQ(TBasicClientSocket::WaitingForTimeOut(), 0);
    EXPECT_FALSE(TBasicClientSocket::TimeOutTimerRunning());
}

// A negative timeout is clamped to 0, and 0 means no countdown. A positive timeout without an
// OnTimeOut handler also keeps the component off the countdown.
TEST(TimeOut, NoCountdownWithoutTimeOutOrHandler) {
    LoopbackPeer peer;
    TBasicClientSocket zero;
    zero.Address = "127.0.0.1";
    zero.Port = peer.Port();
    zero.SetTimeOut(-5);
    EXPECT_EQ(zero.TimeOut(), 0);
    zero.OnTimeOut = [](TBasicClientSocket&, TStreamSocket*) { FAIL(); };
    zero.Open();
    TBasicClientSocket noHandler;
    noHandler.Address = "127.0.0.1";
    noHandler.Port = peer.Port();
    noHandler.SetTimeOut(1);
    noHandler.Open();
    EXPECT_EQ(TBasicClientSocket::WaitingForTimeOut(), 0);
    EXPECT_FALSE(TBasicClientSocket::TimeOutTimerRunning());
}

// With a timeout of 1, the real timer must fire within the 4000 ms wait. The test is skipped when
// the listener could not be made to stall.
TEST(TimeOut, RealTimerFiresForAConnectThatNeverCompletes) {
    StalledListener stalled;
    if (!stalled.Stalled())
        GTEST_SKIP() << "this system completes every loopback connect";
    std::vector<std::string> log;
    LoggedClient slow(log, "slow", stalled.Port(), 1);
    slow.client.Open();
    ASSERT_TRUE(WaitFor([&] { return log.size() == 2; }, 4000));
    EXPECT_EQ(log, (std::vector<std::string>{"slow:info8", "slow:timeout"}));
    EXPECT_FALSE(TBasicClientSocket::TimeOutTimerRunning());
    // The handler left the pending attempt open, so the test closes it here.
    slow.client.Close();
}

} // namespace
