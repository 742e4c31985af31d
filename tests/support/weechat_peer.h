#pragma once

#include "support/required_tool.h"
#include "support/wait_until.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace norvu::test {

// weechat-headless as another user on the test server, driven through its FIFO; its DCC
// chats with a nick are the buffer "xfer.irc_dcc.t.<nick>".
class WeechatPeer {
public:
    static bool Available() {
        return !QStandardPaths::findExecutable("weechat-headless").isEmpty();
    }

    bool Start(quint16 port, const QString& nick) {
        const QString fifo = dir_.filePath(QStringLiteral("fifo"));
        process_.start(QStringLiteral("weechat-headless"),
                       {QStringLiteral("--dir"), dir_.path(), QStringLiteral("--run-command"),
                        QStringLiteral("/set fifo.file.path %1;/set xfer.file.auto_accept_chats on;"
                                       "/set irc.server_default.nicks %2;"
                                       "/server add t 127.0.0.1/%3;/connect t")
                            .arg(fifo, nick)
                            .arg(port)});
        return process_.waitForStarted(5000) && WaitUntil([&] { return QFile::exists(fifo); });
    }
    // One FIFO line: "buffer *text" or "buffer */command".
    void Command(const QString& buffer, const QString& text) {
        QFile fifo(dir_.filePath(QStringLiteral("fifo")));
        if (fifo.open(QIODevice::WriteOnly))
            fifo.write((buffer + QStringLiteral(" *") + text + u'\n').toUtf8());
    }
    ~WeechatPeer() {
        process_.kill();
        process_.waitForFinished(3000);
    }

private:
    QTemporaryDir dir_;
    QProcess process_;
};

} // namespace norvu::test

// Skips the test when weechat-headless is missing; under CI that is a failure.
#define NORVU_REQUIRE_WEECHAT()                                                                    \
    NORVU_REQUIRE_TOOL(::norvu::test::WeechatPeer::Available(), "weechat-headless")
