// The real norvuirc processes: one per program folder, a later start handing its irc://
// URL to the running one, and a start after a crash.
#include "support/fake_irc_server.h"
#include "support/wait_until.h"

#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>

namespace norvu {
namespace {

using test::FakeIrcServer;
using test::WaitUntil;

// Runs the built program as separate processes in temporary home folders. Every process started
// through Start is killed in TearDown, even if it has already ended.
class SingleInstanceProcess : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(tmp_.isValid()); }
    void TearDown() override {
        for (auto& process : running_) {
            process->kill();
            process->waitForFinished(5000);
        }
    }
    QString Home(const char* name) const { return tmp_.path() + "/" + name; }

    // The process object lives in running_, so the returned reference stays valid for the rest of
    // the test.
    QProcess& Start(const QStringList& arguments) {
        running_.push_back(std::make_unique<QProcess>());
        QProcess& process = *running_.back();
        process.start(QStringLiteral(NORVU_PROGRAM), arguments);
        EXPECT_TRUE(process.waitForStarted(5000));
        return process;
    }
    // The exit code of a start that should end by itself, -1 when it does not end.
    static int Ended(QProcess& process, int withinMs = 10000) {
        // Gives -1 both for a process still running after withinMs and for one that crashed. A
        // crash cannot be mistaken for exit code 0 or 1.
        if (!process.waitForFinished(withinMs))
            return -1;
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
    // "norvuirc --home HOME --running": 0 while a program runs for HOME.
    int RunningFor(const QString& home) {
        // A local process that is not put in running_: the check must end by itself, or Ended
        // reports -1.
        QProcess check;
        check.start(QStringLiteral(NORVU_PROGRAM), {"--home", home, "--running"});
        return Ended(check);
    }
    bool BecomesRunning(const QString& home) {
        // The program needs time before it answers as running. The check is repeated for up to 15
        // s until it gives 0.
        return WaitUntil([&] { return RunningFor(home) == 0; }, 15000);
    }

    QTemporaryDir tmp_;
    std::vector<std::unique_ptr<QProcess>> running_;
};

TEST_F(SingleInstanceProcess, ALaterStartHandsItsUrlToTheRunningProgramOfItsFolder) {
    FakeIrcServer server;
    // Welcomes the program after its USER line, so the handed URL leads to a completed login and
    // then to the JOIN the test waits for.
    server.onLine = [&](const QByteArray& line) {
        if (line.startsWith("USER "))
            server.Send(":irc.test.local 001 handnick :Welcome\r\n"
                        ":irc.test.local 376 handnick :End of /MOTD command.\r\n");
    };
    QProcess& first = Start({"--home", Home("a")});
    ASSERT_TRUE(BecomesRunning(Home("a")));
    EXPECT_EQ(RunningFor(Home("b")), 1) << "another folder has no program yet";

    QProcess& second = Start(
        {"--home", Home("a"), QStringLiteral("irc://127.0.0.1:%1/#handed").arg(server.Port())});
    // The second start hands its URL over and exits with 0. The JOIN must then come from the first
    // program.
    EXPECT_EQ(Ended(second), 0) << second.readAllStandardError().toStdString();
    ASSERT_TRUE(WaitUntil([&] { return server.HasReceived("JOIN #handed"); }, 15000))
        << server.Received().join('\n').toStdString();
    EXPECT_EQ(Ended(Start({"--home", Home("a")})), 0) << "without a URL: only the window";

    // Another folder is another program, which runs beside the first.
    QProcess& other = Start({"--home", Home("b")});
    ASSERT_TRUE(BecomesRunning(Home("b")));
    EXPECT_EQ(other.state(), QProcess::Running);
    EXPECT_EQ(first.state(), QProcess::Running);
    // Only the handed URL connected; neither the URL-less start nor folder b's program opened a
    // connection.
    EXPECT_EQ(server.Connections(), 1);
}

TEST_F(SingleInstanceProcess, AStartAfterACrashRunsInsteadOfHandingOver) {
    QProcess& crashed = Start({"--home", Home("a")});
    ASSERT_TRUE(BecomesRunning(Home("a")));
    ::kill(static_cast<pid_t>(crashed.processId()), SIGKILL);
    ASSERT_TRUE(crashed.waitForFinished(5000));
    EXPECT_EQ(RunningFor(Home("a")), 1) << "a socket file without a program";

    FakeIrcServer server;
    QProcess& restarted =
        Start({"--home", Home("a"), QStringLiteral("irc://127.0.0.1:%1").arg(server.Port())});
    // No welcome is scripted here, so two received lines are enough to show that the restarted
    // program itself connected instead of handing the URL over.
    ASSERT_TRUE(WaitUntil([&] { return server.Received().size() >= 2; }, 15000))
        << restarted.readAllStandardError().toStdString();
    EXPECT_EQ(restarted.state(), QProcess::Running);
    EXPECT_EQ(RunningFor(Home("a")), 0);
}

} // namespace
} // namespace norvu
