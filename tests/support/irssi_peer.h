#pragma once

#include "support/wait_until.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace norvu::test {

// irssi as another user on the test server, in a tmux server of its own (irssi wants a
// terminal); commands are typed into it.
class IrssiPeer {
public:
    static bool Available() {
        return !QStandardPaths::findExecutable("irssi").isEmpty() &&
               !QStandardPaths::findExecutable("tmux").isEmpty();
    }

    bool Start(quint16 port, const QString& nick) {
        socket_ = QStringLiteral("norvu-irssi-%1").arg(QCoreApplication::applicationPid());
        const QString command = QStringLiteral("irssi --home=%1 --nick=%2 --connect=127.0.0.1 "
                                               "--port=%3")
                                    .arg(dir_.path(), nick)
                                    .arg(port);
        return Tmux({QStringLiteral("new-session"), QStringLiteral("-d"), QStringLiteral("-x"),
                     QStringLiteral("200"), QStringLiteral("-y"), QStringLiteral("50"), command});
    }
    // Types a line into irssi's entry and presses Enter.
    void Command(const QString& line) {
        Tmux({QStringLiteral("send-keys"), QStringLiteral("-l"), line});
        Tmux({QStringLiteral("send-keys"), QStringLiteral("Enter")});
    }
    // What irssi shows now, for a failing test's message.
    QString Screen() {
        QProcess tmux;
        tmux.start(QStringLiteral("tmux"), {QStringLiteral("-L"), socket_,
                                            QStringLiteral("capture-pane"), QStringLiteral("-p")});
        tmux.waitForFinished(3000);
        return QString::fromUtf8(tmux.readAllStandardOutput());
    }
    ~IrssiPeer() {
        if (!socket_.isEmpty())
            Tmux({QStringLiteral("kill-server")});
    }

private:
    bool Tmux(QStringList arguments) {
        arguments.prepend(socket_);
        arguments.prepend(QStringLiteral("-L"));
        return QProcess::execute(QStringLiteral("tmux"), arguments) == 0;
    }

    QTemporaryDir dir_;
    QString socket_;
};

} // namespace norvu::test
