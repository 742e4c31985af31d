/*
 * Makes TLS test certificates by running openssl into a temporary folder, and keeps the reason
 * when a step fails. Make first builds a self-signed authority and two separate self-signed
 * certificates for 127.0.0.1. It then makes a key and a signing request that the authority signs,
 * taking the IP extension from a file. Every step goes through Run, and Make stops at the first
 * failure with openssl's output in Error(). Authority reads the authority certificate back once
 * Make has succeeded.
 */
#include "test_certificates.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace norvu::test {

namespace {

// A fixed path, so Available and Run look only here and never on the search path.
const QString kOpenssl = QStringLiteral("/usr/bin/openssl");

} // namespace

bool TestCertificates::Available() {
    return QFileInfo(kOpenssl).isExecutable();
}

bool TestCertificates::Run(const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(kOpenssl, arguments);
    // A timeout, a crash or a non-zero exit all count as failure; merging the channels puts
    // openssl's error output into the error text.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        error_ = QStringLiteral("openssl %1: %2")
                     .arg(arguments.join(u' '), QString::fromLocal8Bit(process.readAll()));
        return false;
    }
    return true;
}

bool TestCertificates::Make() {
    if (!dir_.isValid()) {
        error_ = QStringLiteral("no temporary folder");
        return false;
    }
    const QString ip = QStringLiteral("subjectAltName=IP:127.0.0.1");
    // EC keys are made in a moment, even on a slow machine.
    const QStringList key = {QStringLiteral("-newkey"),  QStringLiteral("ec"),
                             QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:P-256"),
                             QStringLiteral("-nodes"),   QStringLiteral("-days"),
                             QStringLiteral("2")};
    // Every self-signed call shares the key options and writes its key and certificate into the
    // temporary folder; extra adds that certificate's extensions.
    auto selfSigned = [&](const char* cert, const char* keyFile, const char* subject,
                          QStringList extra) {
        return Run(QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + key +
                   QStringList{QStringLiteral("-keyout"), Path(keyFile), QStringLiteral("-out"),
                               Path(cert), QStringLiteral("-subj"), QString::fromLatin1(subject)} +
                   extra);
    };
    if (!selfSigned("ca.pem", "ca.key", "/CN=Norvu Test Authority",
                    {QStringLiteral("-addext"), QStringLiteral("basicConstraints=critical,CA:TRUE"),
                     QStringLiteral("-addext"),
                     QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")}) ||
        !selfSigned("self.pem", "self.key", "/CN=127.0.0.1", {QStringLiteral("-addext"), ip}) ||
        !selfSigned("other.pem", "other.key", "/CN=127.0.0.1", {QStringLiteral("-addext"), ip}))
        return false;
    // Without -x509, req writes a signing request instead of a certificate.
    if (!Run(QStringList{QStringLiteral("req")} + key +
             QStringList{QStringLiteral("-keyout"), Path("signed.key"), QStringLiteral("-out"),
                         Path("signed.csr"), QStringLiteral("-subj"),
                         QStringLiteral("/CN=127.0.0.1")}))
        return false;
    QFile extensions(Path("signed.ext"));
    if (!extensions.open(QIODevice::WriteOnly) || extensions.write(ip.toLatin1() + "\n") < 0) {
        error_ = QStringLiteral("cannot write ") + extensions.fileName();
        return false;
    }
    extensions.close();
    // -CAcreateserial writes a serial file beside the authority, so signing works without one made
    // beforehand.
    if (!Run({QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
              Path("signed.csr"), QStringLiteral("-CA"), Path("ca.pem"), QStringLiteral("-CAkey"),
              Path("ca.key"), QStringLiteral("-CAcreateserial"), QStringLiteral("-days"),
              QStringLiteral("2"), QStringLiteral("-extfile"), Path("signed.ext"),
              QStringLiteral("-out"), Path("signed.pem")}))
        return false;
    return true;
}

QSslCertificate TestCertificates::Authority() const {
    // Gives an empty certificate when the file is missing or holds none, as happens before Make.
    const QList<QSslCertificate> certificates = QSslCertificate::fromPath(AuthorityCert());
    return certificates.isEmpty() ? QSslCertificate() : certificates.first();
}

} // namespace norvu::test
