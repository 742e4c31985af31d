/*
 * Checks the program's logging. The subsystem categories stay silent unless switched on. Guarded
 * swallows any exception and, when its category is on, logs one escaped line naming what it
 * caught. A LogLimiter admits a few lines per second and reports how many it held back.
 * EnableDebugLog turns on the named subsystems or all of them. Each test holds a LogCapture while
 * it runs, and LogCapture::Norvu() gives the lines captured so far; tests that rely on the default
 * category states are skipped when QT_LOGGING_RULES is set, since those rules would change what is
 * enabled.
 */
#include "base/guard.h"
#include "base/log_categories.h"
#include "base/log_limiter.h"
#include "net/stream_socket.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace norvu {
namespace {

// Every category accessor; the debug-switch test compares this length with LogSubsystems(), so a
// new category must be added here too.
const QLoggingCategory& (*const kCategories[])() = {
    &LogGuard,   &LogNet, &LogSession,    &LogChat, &LogHandlers,
    &LogServers, &LogDcc, &LogAutomation, &LogApp,
};

TEST(LoggingTest, EveryCategoryIsOffByDefault) {
    if (LogCapture::EnvironmentHasRules())
        GTEST_SKIP() << "QT_LOGGING_RULES is set";
    const LogCapture capture;
    for (const auto category : kCategories) {
        EXPECT_FALSE(category().isDebugEnabled()) << category().categoryName();
        EXPECT_FALSE(category().isInfoEnabled()) << category().categoryName();
        EXPECT_FALSE(category().isWarningEnabled()) << category().categoryName();
        EXPECT_FALSE(category().isCriticalEnabled()) << category().categoryName();
    }
    // With the guard category off, the exception is still caught by Guarded, but no line may reach
    // the capture.
    Guarded([] { throw std::runtime_error("nobody hears this"); });
    EXPECT_EQ(LogCapture::Norvu(), QStringList());
}

TEST(LoggingTest, GuardedLogsWhatItSwallowed) {
    if (LogCapture::EnvironmentHasRules())
        GTEST_SKIP() << "QT_LOGGING_RULES is set";
    struct Case {
        const char* label;
        void (*fail)();
        QStringList inMessage;
    };
    // One case per kind of thrown value: a standard exception, the program's own socket error, an
    // int that is no exception at all, and a message carrying an ESC sequence; the expected parts
    // are the type name (or "unknown") and the text.
    const Case cases[] = {
        {"std", [] { throw std::out_of_range("row 7 of 3"); }, {"std::out_of_range", "row 7 of 3"}},
        {"ours",
         [] { throw ESockError("Error 111 (Connection refused) connecting"); },
         {"norvu::ESockError", "Connection refused"}},
        {"not an exception", [] { throw 42; }, {"unknown"}},
        // Text from the network reaches the log escaped, never as raw control codes.
        {"control codes", [] { throw std::runtime_error("bad\x1b[2Jline"); }, {"[2Jline"}},
    };
    for (const Case& c : cases) {
        // A fresh capture per case with only the guard category on, so each case sees just its own
        // line.
        const LogCapture capture(QStringLiteral("norvu.guard=true"));
        Guarded(c.fail);
        const QStringList lines = LogCapture::Norvu();
        ASSERT_EQ(lines.size(), 1) << c.label << ": " << lines.join('|').toStdString();
        EXPECT_TRUE(lines[0].startsWith("norvu.guard: ")) << c.label;
        for (const QString& part : c.inMessage)
            EXPECT_TRUE(lines[0].contains(part)) << c.label << ": " << lines[0].toStdString();
        // The raw ESC byte must be gone; of "\x1b[2J" only the visible "[2J" part is searched for
        // above.
        EXPECT_FALSE(lines[0].contains(QChar(0x1b))) << c.label;
    }
}

TEST(LoggingTest, LimiterLetsAFewThroughEachSecondAndCountsTheRest) {
    // Three per second: at 0, 10 and 20 ms the calls pass, at 30 and 999 they are held back, and
    // at 1000 a new second admits again and reports the 2 held back.
    LogLimiter limiter(3);
    // Starts at -1, so the first admitted call must write 0 into it for the check to pass.
    int suppressed = -1;
    struct Step {
        qint64 at;
        bool admitted;
        int suppressed;
    };
    const Step steps[] = {
        {0, true, 0},    {10, true, 0},   {20, true, 0},
        {30, false, 0},  {999, false, 0}, // the fourth and fifth in the first second
        {1000, true, 2},                  // a new second: the count of those left out
        {1001, true, 0}, {1002, true, 0}, {1003, false, 0},
        {5000, true, 1}, // a quiet stretch changes nothing
    };
    for (const Step& step : steps) {
        EXPECT_EQ(limiter.Admit(step.at, suppressed), step.admitted) << "at " << step.at;
        // The suppressed count is checked only on admitted calls, the only ones that report it.
        if (step.admitted) {
            EXPECT_EQ(suppressed, step.suppressed) << "at " << step.at;
        }
    }
}

TEST(LoggingTest, AFloodOfFailuresWritesOnlyAFewLines) {
    if (LogCapture::EnvironmentHasRules())
        GTEST_SKIP() << "QT_LOGGING_RULES is set";
    const LogCapture capture(QStringLiteral("norvu.guard=true"));
    // Ten seconds' worth of allowed lines thrown at once, far more than one second admits.
    for (int i = 0; i < 10 * kNetworkLogPerSecond; ++i)
        Guarded([] { throw std::runtime_error("line from a flooding peer"); });
    // All within (about) one second; should a second pass meanwhile, one more batch and
    // its "suppressed" note may come through. (The limiter is shared: earlier tests in the
    // same run may have used up part of this second already.)
    const QStringList lines = LogCapture::Norvu();
    EXPECT_GE(lines.size(), 1);
    // A second's lines, another second's lines should the clock cross a second meanwhile, and that
    // second's note of how many were dropped: 2 * kNetworkLogPerSecond + 1.
    EXPECT_LE(lines.size(), 2 * kNetworkLogPerSecond + 1);
}

TEST(LoggingTest, DebugSwitchTurnsOnTheNamedSubsystemsOrAll) {
    if (LogCapture::EnvironmentHasRules())
        GTEST_SKIP() << "QT_LOGGING_RULES is set";
    const LogCapture capture;
    // Named subsystems get every level, debug and warning alike; the others, guard included, stay
    // off.
    EnableDebugLog({"net", "session"});
    EXPECT_TRUE(LogNet().isDebugEnabled());
    EXPECT_TRUE(LogSession().isWarningEnabled());
    EXPECT_FALSE(LogHandlers().isDebugEnabled());
    EXPECT_FALSE(LogGuard().isWarningEnabled());

    // An empty list turns on every category.
    EnableDebugLog({});
    for (const auto category : kCategories)
        EXPECT_TRUE(category().isDebugEnabled()) << category().categoryName();
    // LogSubsystems lists one name per category.
    EXPECT_EQ(LogSubsystems().size(), static_cast<qsizetype>(std::size(kCategories)));
}

} // namespace
} // namespace norvu
