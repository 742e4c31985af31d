#pragma once

#include "ngircd_server.h"

#include <QSslCertificate>
#include <QString>
#include <QTemporaryDir>

namespace norvu::test {

// Certificates made with Debian's openssl for TLS tests, in a temporary folder:
//   - a test authority and a server certificate it signed for 127.0.0.1 only (so "localhost" is a
//   wrong host name)
//     (trusted once the authority is given to the client),
//   - a self-signed certificate for 127.0.0.1, and a second one (a changed certificate).
class TestCertificates {
public:
    static bool Available();
    // Makes them all; false with Error() when openssl failed.
    bool Make();
    QString Error() const { return error_; }

    QString AuthorityCert() const { return Path("ca.pem"); }
    QString SignedCert() const { return Path("signed.pem"); }
    QString SignedKey() const { return Path("signed.key"); }
    QString SelfSignedCert() const { return Path("self.pem"); }
    QString SelfSignedKey() const { return Path("self.key"); }
    QString OtherSelfSignedCert() const { return Path("other.pem"); }
    QString OtherSelfSignedKey() const { return Path("other.key"); }
    QSslCertificate Authority() const;

private:
    QString Path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
    bool Run(const QStringList& arguments);

    QTemporaryDir dir_;
    QString error_;
};

} // namespace norvu::test

// Skips the test when openssl is not installed; under CI that is a failure.
#define NORVU_REQUIRE_OPENSSL()                                                                    \
    NORVU_REQUIRE_TOOL(::norvu::test::TestCertificates::Available(), "openssl")
