// The real norvuirc process: command line, program folder, joining after login, and the
// shut-down that SIGTERM and SIGINT start.
#include "support/fake_irc_server.h"
#include "support/ngircd_server.h"
#include "support/wait_until.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>

namespace norvu {
namespace {

using test::FakeIrcServer;
using test::NgircdServer;
using test::WaitUntil;

class ProgramProcess : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp_.isValid());
        home_ = tmp_.path() + "/home";
    }
    void TearDown() override {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }

    void WriteIni(const QByteArray& content) {
        QDir().mkpath(home_);
        QFile file(home_ + "/norvu.ini");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    void Start(const QStringList& arguments) {
        process_.setProgram(QStringLiteral(NORVU_PROGRAM));
        process_.setArguments(arguments);
        process_.start();
        ASSERT_TRUE(process_.waitForStarted(5000));
    }
    // As the user starts it: no logging rules or message pattern from the test's environment,
    // and a runtime folder, without which Qt itself writes a warning.
    void StartWithDefaultLogging(const QStringList& arguments) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("QT_LOGGING_RULES"));
        environment.remove(QStringLiteral("QT_MESSAGE_PATTERN"));
        environment.insert("XDG_RUNTIME_DIR", tmp_.path());
        process_.setProcessEnvironment(environment);
        Start(arguments);
    }
    // Exit code after a clean exit, -1 after a crash or when it did not end in time.
    int Finish() {
        if (!process_.waitForFinished(15000))
            return -1;
        return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
    }
    QByteArray ReadHome(const QString& relative) {
        QFile file(home_ + "/" + relative);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir tmp_;
    QString home_;
    QProcess process_;
};

TEST_F(ProgramProcess, SigtermSendsQuitSavesAndExitsZero) {
    FakeIrcServer server;
    server.onLine = [&](const QByteArray& line) {
        if (line.startsWith("USER "))
            server.Send(":irc.test.local 001 procnick :Welcome\r\n"
                        ":irc.test.local 376 procnick :End of /MOTD command.\r\n");
    };
    WriteIni("[USER]\nnicks=procnick,\nlastnick=procnick\n[MESSAGES]\nquit=See you\nxquit=1\n");
    Start({"--home", home_, QStringLiteral("irc://127.0.0.1:%1/#norvu").arg(server.Port())});

    ASSERT_TRUE(WaitUntil([&] { return server.HasReceived("JOIN #norvu"); }, 15000))
        << server.Received().join('\n').toStdString();
    ::kill(static_cast<pid_t>(process_.processId()), SIGTERM);
    EXPECT_EQ(Finish(), 0) << process_.readAllStandardError().toStdString();
    ASSERT_TRUE(WaitUntil([&] { return server.HasReceived("QUIT :See you"); }));
    EXPECT_EQ(server.Received().count("QUIT :See you"), 1);

    // Shut-down wrote the settings back, keeping what was read.
    const QByteArray ini = ReadHome("norvu.ini");
    EXPECT_TRUE(ini.contains("lastnick=procnick")) << ini.toStdString();
    EXPECT_TRUE(ini.contains("quit=See you"));
    EXPECT_TRUE(QFileInfo(home_ + "/Received Files").isDir());
}

TEST_F(ProgramProcess, NewProgramFolderIsSeededAndSigintEndsTheRun) {
    FakeIrcServer server; // silent: the run ends while logging in
    Start({"--home", home_, QStringLiteral("irc://127.0.0.1:%1").arg(server.Port())});
    // NICK and USER: the run is past start-up and its signal handlers are in place.
    ASSERT_TRUE(WaitUntil([&] { return server.Received().size() >= 2; }, 15000));
    ::kill(static_cast<pid_t>(process_.processId()), SIGINT);
    EXPECT_EQ(Finish(), 0) << process_.readAllStandardError().toStdString();
    ASSERT_TRUE(WaitUntil([&] { return server.HasReceived("QUIT"); }));
    EXPECT_TRUE(QFile::exists(home_ + "/nrvsrvs.txt"));
    for (const char* sub : {"scripts/objects", "themes", "posters", "fileserver", "sounds", "logs"})
        EXPECT_TRUE(QFileInfo(home_ + "/" + sub).isDir()) << sub;
    EXPECT_TRUE(QFile::exists(home_ + "/norvu.ini"));
}

// The developer log: silent by default, on stderr with --debug. A topic reply without its
// channel is one the reply table drops, and says so.
TEST_F(ProgramProcess, DeveloperLogOnlyWithTheDebugSwitch) {
    struct Case {
        QStringList debugArguments;
        bool logged;
    };
    const Case cases[] = {{{}, false}, {{"--debug=session"}, true}, {{"--debug"}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.debugArguments.join(' ').toStdString());
        FakeIrcServer server;
        server.onLine = [&](const QByteArray& line) {
            if (line.startsWith("USER "))
                server.Send(":irc.test.local 001 procnick :Welcome\r\n"
                            ":irc.test.local 332 procnick\r\n"
                            ":irc.test.local 376 procnick :End of /MOTD command.\r\n");
        };
        WriteIni("[USER]\nnicks=procnick,\nlastnick=procnick\n");
        StartWithDefaultLogging(
            QStringList{"--home", home_} + c.debugArguments +
            QStringList{QStringLiteral("irc://127.0.0.1:%1/#norvu").arg(server.Port())});

        // The JOIN follows the end of the MOTD, so the topic line has been handled by then.
        ASSERT_TRUE(WaitUntil([&] { return server.HasReceived("JOIN #norvu"); }, 15000));
        ::kill(static_cast<pid_t>(process_.processId()), SIGTERM);
        ASSERT_EQ(Finish(), 0);
        const QByteArray error = process_.readAllStandardError();
        EXPECT_EQ(error.contains("norvu.session: dropped \"332\" with 3 fields, it needs 4"),
                  c.logged)
            << error.toStdString();
        // Nothing at all by default, not even the sound service's complaints where there is
        // no sound device; only the offscreen platform the tests run on names the window
        // features it lacks.
        if (!c.logged) {
            for (const QByteArray& written : error.split('\n'))
                EXPECT_TRUE(written.isEmpty() || written.startsWith("This plugin does not support"))
                    << error.toStdString();
        }
    }
}

// Settings that cannot be written (a folder stands at the path) are the developer log's to
// report, never stderr's by default.
TEST_F(ProgramProcess, AFailedSaveIsLoggedOnlyWithTheDebugSwitch) {
    struct Case {
        QStringList debugArguments;
        bool logged;
    };
    const Case cases[] = {{{}, false}, {{"--debug=app"}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.debugArguments.join(' ').toStdString());
        QTemporaryDir scratch;
        home_ = scratch.path() + "/home";
        ASSERT_TRUE(QDir().mkpath(home_ + "/norvu.ini"));
        FakeIrcServer server; // silent: the run ends while logging in
        StartWithDefaultLogging(
            QStringList{"--home", home_} + c.debugArguments +
            QStringList{QStringLiteral("irc://127.0.0.1:%1").arg(server.Port())});
        ASSERT_TRUE(WaitUntil([&] { return server.Received().size() >= 2; }, 15000));
        ::kill(static_cast<pid_t>(process_.processId()), SIGTERM);
        ASSERT_EQ(Finish(), 0);
        const QByteArray error = process_.readAllStandardError();
        EXPECT_EQ(error.contains("Unable to write to"), c.logged) << error.toStdString();
        if (c.logged) {
            EXPECT_TRUE(error.contains("norvu.app: Unable to write to \"" +
                                       (home_ + "/norvu.ini").toUtf8() + '"'))
                << error.toStdString();
        }
    }
}

TEST_F(ProgramProcess, BadArgumentsExitWithTwoAndSayWhy) {
    struct Case {
        QStringList args;
        const char* message;
    };
    const std::vector<Case> cases = {
        {{"--bogus"}, "Unknown option"},
        {{"irc://127.0.0.1:0/#x"}, "Bad port"},
        {{"--home"}, "--home needs a folder"},
        {{"ftp://127.0.0.1"}, "irc://"},
    };
    for (const Case& c : cases) {
        QProcess process;
        process.start(QStringLiteral(NORVU_PROGRAM), c.args);
        ASSERT_TRUE(process.waitForFinished(10000));
        EXPECT_EQ(process.exitCode(), 2) << c.message;
        const QByteArray error = process.readAllStandardError();
        EXPECT_TRUE(error.contains(c.message)) << error.toStdString();
        EXPECT_TRUE(error.contains("usage: norvuirc")) << error.toStdString();
    }
}

// A second user in the channel, to see what a real server passes on.
class Observer {
public:
    bool LogInAndJoin(quint16 port, const QByteArray& channel) {
        socket_.connectToHost(QStringLiteral("127.0.0.1"), port);
        if (!socket_.waitForConnected(5000))
            return false;
        QObject::connect(&socket_, &QTcpSocket::readyRead, [this] { data_ += socket_.readAll(); });
        socket_.write("NICK watcher\r\nUSER watcher 0 * :Watcher\r\n");
        if (!WaitUntil([&] { return data_.contains(" 376 ") || data_.contains(" 422 "); }))
            return false;
        socket_.write("JOIN " + channel + "\r\n");
        return WaitUntil([&] { return data_.contains(" 366 "); });
    }
    const QByteArray& Data() const { return data_; }

private:
    QTcpSocket socket_;
    QByteArray data_;
};

TEST_F(ProgramProcess, AgainstNgircdJoinsTheUrlChannelAndQuitsOnSigterm) {
    NORVU_REQUIRE_NGIRCD();
    NgircdServer server;
    ASSERT_TRUE(server.Start()) << server.Error().toStdString();
    Observer watcher;
    ASSERT_TRUE(watcher.LogInAndJoin(server.Port(), "#norvu"));

    WriteIni("[USER]\nnicks=realnick,\nlastnick=realnick\n[MESSAGES]\nquit=Off to bed\n"
             "xquit=1\n");
    Start({"--home", home_, QStringLiteral("irc://127.0.0.1:%1/#norvu").arg(server.Port())});
    ASSERT_TRUE(WaitUntil([&] { return watcher.Data().contains(":realnick!"); }, 15000))
        << watcher.Data().toStdString();
    EXPECT_TRUE(watcher.Data().contains("JOIN :#norvu") || watcher.Data().contains("JOIN #norvu"));

    process_.terminate(); // SIGTERM
    EXPECT_EQ(Finish(), 0) << process_.readAllStandardError().toStdString();
    ASSERT_TRUE(WaitUntil([&] { return watcher.Data().contains("QUIT"); }))
        << watcher.Data().toStdString();
    EXPECT_TRUE(watcher.Data().contains("Off to bed")) << watcher.Data().toStdString();
}

} // namespace
} // namespace norvu
