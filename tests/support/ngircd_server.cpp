#include "ngircd_server.h"

#include "wait_until.h"

#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>

namespace norvu::test {

quint16 FreeLoopbackPort() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

NgircdServer::NgircdServer(QString extraLimits, QString extraOptions)
    : extraLimits_(std::move(extraLimits)), extraOptions_(std::move(extraOptions)) {
    process_.setProcessChannelMode(QProcess::MergedChannels);
}

NgircdServer::~NgircdServer() {
    Stop();
}

bool NgircdServer::Available() {
    return QFileInfo(QStringLiteral(NORVU_NGIRCD)).isExecutable();
}

QString NgircdServer::ConfigPath() const {
    return dir_.filePath(QStringLiteral("ngircd.conf"));
}

bool NgircdServer::Start(int timeoutMs) {
    if (!Available()) {
        error_ = QStringLiteral("ngircd not installed at " NORVU_NGIRCD);
        return false;
    }
    port_ = FreeLoopbackPort();
    const QString config = QStringLiteral("[Global]\n"
                                          "Name = irc.test.local\n"
                                          "Info = test server\n"
                                          "Listen = 127.0.0.1\n"
                                          "Ports = %1\n"
                                          "MotdPhrase = test motd\n"
                                          "[Limits]\n"
                                          "MaxConnectionsIP = 0\n"
                                          "MaxJoins = 0\n"
                                          "MaxNickLength = 30\n"
                                          "MaxPenaltyTime = 0\n"
                                          "%2\n"
                                          "[Options]\n"
                                          "PAM = no\n"
                                          "DNS = no\n"
                                          "Ident = no\n"
                                          "RequireAuthPing = no\n"
                                          "%3\n")
                               .arg(port_)
                               .arg(extraLimits_, extraOptions_);
    QFile file(ConfigPath());
    if (!file.open(QIODevice::WriteOnly) || file.write(config.toUtf8()) < 0) {
        error_ = QStringLiteral("cannot write ") + ConfigPath();
        return false;
    }
    file.close();
    // Run as root, ngircd drops to "nobody" and must still read its config.
    QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                           QFileDevice::ExeOther | QFileDevice::ReadGroup |
                                           QFileDevice::ExeGroup);
    QFile::setPermissions(ConfigPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                            QFileDevice::ReadOther | QFileDevice::ReadGroup);
    process_.start(QStringLiteral(NORVU_NGIRCD),
                   {QStringLiteral("-n"), QStringLiteral("-f"), ConfigPath()});
    if (!process_.waitForStarted(timeoutMs)) {
        error_ = QStringLiteral("ngircd did not start: ") + process_.errorString();
        return false;
    }
    const bool listening = WaitUntil(
        [this] {
            if (process_.state() != QProcess::Running)
                return true;
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, port_);
            const bool ok = probe.waitForConnected(200);
            probe.abort();
            return ok;
        },
        timeoutMs);
    if (!listening || process_.state() != QProcess::Running) {
        error_ = QStringLiteral("ngircd is not listening: ") +
                 QString::fromLocal8Bit(process_.readAll());
        Stop();
        return false;
    }
    return true;
}

void NgircdServer::Stop() {
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.terminate();
    if (!process_.waitForFinished(3000)) {
        process_.kill();
        process_.waitForFinished(3000);
    }
}

} // namespace norvu::test
