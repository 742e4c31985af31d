// The session's reading over TLS against a small TLS server on loopback: a burst far larger
// than the receive backlog is held back while dispatch lags, and once the server falls
// quiet every line still arrives, although the last of them were decrypted before the
// session read again (no socket notice tells of those).
#include "session_harness.h"
#include "support/test_certificates.h"

#include <QFile>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <gtest/gtest.h>

namespace norvu::test {
namespace {

// Logs the client in as soon as it says USER, then sends what the test gives it.
class TlsLineServer {
public:
    bool Listen(const TestCertificates& certs) {
        QFile key(certs.SignedKey());
        if (!key.open(QIODevice::ReadOnly))
            return false;
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificate(QSslCertificate::fromPath(certs.SignedCert()).value(0));
        configuration.setPrivateKey(QSslKey(&key, QSsl::Ec));
        configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
        server_.setSslConfiguration(configuration);
        // A connection is pending once its handshake is done.
        QObject::connect(&server_, &QSslServer::pendingConnectionAvailable, [this] {
            while (QTcpSocket* next = server_.nextPendingConnection()) {
                client_ = qobject_cast<QSslSocket*>(next);
                QObject::connect(client_, &QSslSocket::readyRead, [this] {
                    while (client_->canReadLine())
                        if (client_->readLine().startsWith("USER "))
                            client_->write(":fake.server 001 norvutest :Welcome\r\n"
                                           ":fake.server 376 norvutest :End of MOTD\r\n");
                });
            }
        });
        return server_.listen(QHostAddress::LocalHost, 0);
    }
    quint16 Port() const { return server_.serverPort(); }
    void Send(const QByteArray& bytes) { client_->write(bytes); }

private:
    QSslServer server_;
    QSslSocket* client_ = nullptr;
};

QByteArray Lines(int count) {
    QByteArray lines;
    for (int i = 0; i < count; ++i)
        lines += ":u!u@h PRIVMSG #c :line " + QByteArray::number(i) + " " + QByteArray(100, 'x') +
                 "\r\n";
    return lines;
}

TEST(TlsReceiveFlow, ABurstIsHeldBackAndItsLastDecryptedLinesStillArrive) {
    NORVU_REQUIRE_OPENSSL();
    TestCertificates certs;
    ASSERT_TRUE(certs.Make()) << certs.Error().toStdString();
    TlsLineServer server;
    ASSERT_TRUE(server.Listen(certs));
    SessionHarness h;
    h.link->Tls().SetExtraCaCertificates({certs.Authority()});
    QByteArrayList handled;
    h.session->SetUserLineHandler([&](const QByteArray& line) { handled.append(line); });
    h.session->ConnectRecent("127.0.0.1", IrcPort(server.Port(), true), "TLS - Server");
    ASSERT_TRUE(h.WaitForStatus("Ready.", 10000)) << h.status.Lines().join('\n').toStdString();

    h.session->SetFramingSlice(0); // one line per turn of the event loop
    const int count = 20000;       // about 2.3 MB, twice the backlog's bound
    server.Send(Lines(count));
    bool paused = false;
    WaitUntil(
        [&] {
            paused = paused || h.session->ReadingPaused();
            return false;
        },
        1500);
    EXPECT_TRUE(paused) << "reading should stop while the backlog is full";
    EXPECT_LE(h.session->ReceiveBacklog(), IrcSession::kReceiveBacklogLimit + 255);

    h.session->SetFramingSlice(5);
    ASSERT_TRUE(WaitUntil([&] { return handled.size() == count; }, 30000)) << handled.size();
    for (int i : {0, count / 2, count - 1})
        EXPECT_TRUE(handled.at(i).contains(" :line " + QByteArray::number(i) + " "));
    EXPECT_TRUE(h.session->IsConnected());
}

} // namespace
} // namespace norvu::test
