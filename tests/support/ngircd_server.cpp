/*
 * Runs a real ngircd child process with a config generated in a temporary folder, listening only
 * on loopback ports chosen by briefly binding port 0. Start writes the config, launches ngircd and
 * reads its merged output until ngircd itself reports listening on every chosen port. When that
 * output says "Address already in use", Start tries again with newly chosen ports, up to five
 * times; any other failure ends it at once with a message in error_. EnableTls has to come before
 * Start, because Start reads the TLS flag to decide whether to choose a second port and write an
 * [SSL] section.
 */
#include "ngircd_server.h"

#include "wait_until.h"

#include <QFile>
#include <QFileInfo>
#include <QTcpServer>

namespace norvu::test {

namespace {

// ngircd refuses port 0, so it gets a port that was free a moment ago; another test may
// take it before ngircd binds, which Start notices and retries.
constexpr int kPortAttempts = 5;

// The probe's socket closes on return, so the port is free again but not reserved; 0 means no
// loopback listen was possible.
quint16 FreeLoopbackPort() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

} // namespace

NgircdServer::NgircdServer(QString extraLimits, QString extraOptions)
    : extraLimits_(std::move(extraLimits)), extraOptions_(std::move(extraOptions)) {
    // Merged channels put ngircd's stderr log in readAll, where StartOn looks for its listening
    // lines.
    process_.setProcessChannelMode(QProcess::MergedChannels);
}

NgircdServer::~NgircdServer() {
    Stop();
}

bool NgircdServer::Available() {
    return QFileInfo(QStringLiteral(NORVU_NGIRCD)).isExecutable();
}

void NgircdServer::EnableTls(const QString& certFile, const QString& keyFile) {
    tls_ = true;
    // The fixed names tls.pem and tls.key are the paths WriteConfig writes into the [SSL] section;
    // the old file is removed first because QFile::copy will not overwrite.
    for (const auto& [from, to] : {std::pair{certFile, QStringLiteral("tls.pem")},
                                   std::pair{keyFile, QStringLiteral("tls.key")}}) {
        QFile::remove(dir_.filePath(to));
        QFile::copy(from, dir_.filePath(to));
        // Run as root, ngircd drops to "nobody" and must still read them.
        QFile::setPermissions(dir_.filePath(to), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                     QFileDevice::ReadOther |
                                                     QFileDevice::ReadGroup);
    }
}

QString NgircdServer::ConfigPath() const {
    return dir_.filePath(QStringLiteral("ngircd.conf"));
}

bool NgircdServer::Start(int timeoutMs) {
    if (!Available()) {
        error_ = QStringLiteral("ngircd not installed at " NORVU_NGIRCD);
        return false;
    }
    for (int attempt = 0; attempt < kPortAttempts; ++attempt) {
        const quint16 port = FreeLoopbackPort();
        // The first probe has already closed, so the second may be handed the same port; that
        // clash counts as a hard failure, not a retry.
        const quint16 tlsPort = tls_ ? FreeLoopbackPort() : 0;
        if (port == 0 || (tls_ && (tlsPort == 0 || tlsPort == port))) {
            error_ = QStringLiteral("no free loopback port");
            return false;
        }
        switch (StartOn(port, tlsPort, timeoutMs)) {
        case Outcome::Listening:
            port_ = port;
            tlsPort_ = tlsPort;
            error_.clear();
            return true;
        case Outcome::PortTaken:
            continue;
        case Outcome::Failed:
            return false;
        }
    }
    // After five taken attempts error_ still holds the last StartOn message, which is kept after
    // this prefix.
    error_ = QStringLiteral("ngircd found every port taken: ") + error_;
    return false;
}

bool NgircdServer::WriteConfig(quint16 port, quint16 tlsPort) {
    // The multi-argument arg fills %2 and %3 in one pass, so a % inside the extra lines is not
    // substituted again.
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
                               .arg(port)
                               .arg(extraLimits_, extraOptions_) +
                           (tlsPort == 0 ? QString()
                                         : QStringLiteral("[SSL]\n"
                                                          "CertFile = %1\n"
                                                          "KeyFile = %2\n"
                                                          "Ports = %3\n")
                                               .arg(dir_.filePath(QStringLiteral("tls.pem")),
                                                    dir_.filePath(QStringLiteral("tls.key")))
                                               .arg(tlsPort));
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
    return true;
}

NgircdServer::Outcome NgircdServer::StartOn(quint16 port, quint16 tlsPort, int timeoutMs) {
    if (!WriteConfig(port, tlsPort))
        return Outcome::Failed;
    // Cleared per attempt so that an "Address already in use" from an earlier attempt cannot
    // decide this one.
    output_.clear();
    process_.start(QStringLiteral(NORVU_NGIRCD),
                   {QStringLiteral("-n"), QStringLiteral("-f"), ConfigPath()});
    if (!process_.waitForStarted(timeoutMs)) {
        error_ = QStringLiteral("ngircd did not start: ") + process_.errorString();
        return Outcome::Failed;
    }
    // Its own word that it listens, not a connection that works: that connection could reach
    // another test's server on the same port while this one is failing to bind.
    const QByteArray listening = "Now listening on [127.0.0.1]:" + QByteArray::number(port) + " ";
    // Without TLS both texts are the same, so listens checks a single line.
    const QByteArray listeningTls =
        tlsPort == 0 ? listening
                     : "Now listening on [127.0.0.1]:" + QByteArray::number(tlsPort) + " ";
    const auto listens = [&] {
        return output_.contains(listening) && output_.contains(listeningTls);
    };
    // The wait also ends early when ngircd exits, for example after a failed bind.
    const bool said = WaitUntil(
        [&] {
            output_ += process_.readAll();
            return listens() || process_.state() != QProcess::Running;
        },
        timeoutMs);
    output_ += process_.readAll();
    // ngircd must have reported listening and still be running; a process that printed the lines
    // and then exited counts as not listening.
    if (said && listens() && process_.state() == QProcess::Running)
        return Outcome::Listening;
    // Stopping before the final read also collects whatever ngircd wrote while shutting down, for
    // the error message.
    Stop();
    output_ += process_.readAll();
    error_ = QStringLiteral("ngircd is not listening on port %1: ").arg(port) +
             QString::fromLocal8Bit(output_);
    // Only the bind error leads to a retry on new ports; any other output is a hard failure.
    return output_.contains("Address already in use") ? Outcome::PortTaken : Outcome::Failed;
}

void NgircdServer::Stop() {
    // Returns at once when nothing runs, so the destructor can call it after a failed or repeated
    // Stop.
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.terminate();
    // Terminate asks ngircd to shut down; kill follows only if it has not exited within three
    // seconds.
    if (!process_.waitForFinished(3000)) {
        process_.kill();
        process_.waitForFinished(3000);
    }
}

} // namespace norvu::test
