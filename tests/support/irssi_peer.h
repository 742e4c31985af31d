#pragma once

#include "support/required_tool.h"
#include "support/wait_until.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace norvu::test {

// irssi as another user on the test server, in a tmux session of its own (irssi needs a
// terminal), typed into with send-keys. Everything it shows goes to one log file, written
// as it happens, so a test can wait for irssi's side too.
class IrssiPeer {
public:
    static bool Available() {
        return !QStandardPaths::findExecutable(QStringLiteral("irssi")).isEmpty() &&
               !QStandardPaths::findExecutable(QStringLiteral("tmux")).isEmpty();
    }

    // settings: more /set commands run before connecting, e.g. "/set dcc_autochat_masks *".
    bool Start(quint16 port, const QString& nick, const QStringList& settings = {}) {
        QFile startup(dir_.filePath(QStringLiteral("startup")));
        if (!startup.open(QIODevice::WriteOnly))
            return false;
        startup.write(("/log open " + LogPath() + " ALL\n").toUtf8());
        // irssi paces what it sends the server; offers would wait seconds behind the login.
        startup.write("/set cmd_queue_speed 0\n");
        // Its config written at quitting could land in a folder being removed.
        startup.write("/set settings_autosave off\n");
        for (const QString& setting : settings)
            startup.write((setting + u'\n').toUtf8());
        startup.close();
        const QString command = QStringLiteral("irssi --home=%1 --connect=127.0.0.1 --port=%2 "
                                               "--nick=%3")
                                    .arg(dir_.path())
                                    .arg(port)
                                    .arg(nick);
        return Tmux({QStringLiteral("new-session"), QStringLiteral("-d"), QStringLiteral("-s"),
                     QStringLiteral("irssi"), QStringLiteral("-x"), QStringLiteral("200"),
                     QStringLiteral("-y"), QStringLiteral("50"), command}) &&
               WaitUntil([&] { return Log().contains(" End of MOTD command"); }, 15000);
    }

    // Types one line and Enter.
    void Command(const QString& line) {
        Tmux({QStringLiteral("send-keys"), QStringLiteral("-t"), QStringLiteral("irssi"),
              QStringLiteral("-l"), line});
        Tmux({QStringLiteral("send-keys"), QStringLiteral("-t"), QStringLiteral("irssi"),
              QStringLiteral("Enter")});
    }

    // What irssi shows now, for a failing test's message.
    QString Screen() const {
        QProcess tmux;
        tmux.start(QStringLiteral("tmux"),
                   {QStringLiteral("-S"), dir_.filePath(QStringLiteral("tmux.socket")),
                    QStringLiteral("capture-pane"), QStringLiteral("-p"), QStringLiteral("-t"),
                    QStringLiteral("irssi")});
        tmux.waitForFinished(3000);
        return QString::fromUtf8(tmux.readAllStandardOutput());
    }

    QString LogPath() const { return dir_.filePath(QStringLiteral("irssi.log")); }
    QString Log() const {
        QFile log(LogPath());
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }
    bool WaitForLog(const QString& text, int timeoutMs = 10000) const {
        return WaitUntil([&] { return Log().contains(text); }, timeoutMs);
    }
    QString Path(const QString& name) const { return dir_.filePath(name); }

    ~IrssiPeer() { Tmux({QStringLiteral("kill-server")}); }

private:
    bool Tmux(QStringList arguments) const {
        arguments.prepend(dir_.filePath(QStringLiteral("tmux.socket")));
        arguments.prepend(QStringLiteral("-S"));
        arguments.prepend(QStringLiteral("/dev/null"));
        arguments.prepend(QStringLiteral("-f"));
        QProcess tmux;
        tmux.start(QStringLiteral("tmux"), arguments);
        return tmux.waitForFinished(5000) && tmux.exitStatus() == QProcess::NormalExit &&
               tmux.exitCode() == 0;
    }

    QTemporaryDir dir_;
};

} // namespace norvu::test

// Skips the test when irssi or tmux is missing; under CI that is a failure.
#define NORVU_REQUIRE_IRSSI()                                                                      \
    NORVU_REQUIRE_TOOL(::norvu::test::IrssiPeer::Available(), "irssi or tmux")
