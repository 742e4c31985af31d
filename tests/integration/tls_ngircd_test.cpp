// TLS connections against ngircd listening with TLS on a second loopback port, with
// certificates the test makes: a trusted one, a self-signed one asked about and pinned, a
// wrong host name, and a listener that never answers the handshake.

#include "integration/session_harness.h"
#include "net/tls_stream.h"
#include "support/ngircd_server.h"
#include "support/test_certificates.h"

#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <gtest/gtest.h>

namespace norvu::test {
namespace {

// Answers each question with the next prepared answer, or holds it when none is left.
class ScriptedAsker final : public Asker {
public:
    // Every question is recorded before any answer, so tests can count questions even when no
    // answer is prepared. With the list empty the callback is never called, and the connection is
    // left waiting.
    void Ask(const Question& question, std::function<void(AnswerKind)> callback) override {
        asked.append(question);
        if (!answers.isEmpty())
            callback(answers.takeFirst());
    }
    QList<Question> asked;
    QList<AnswerKind> answers;
};

// value(0) takes the first certificate in the file, which is fingerprinted the same way the TLS
// stream does it. Expected text then matches what questions and the pin file show.
QString FingerprintOf(const QString& certFile) {
    return TTlsStream::Fingerprint(QSslCertificate::fromPath(certFile).value(0));
}

// Each test has its own server, certificates, harness and asker. The server starts only in
// StartServer, because each test serves a different certificate.
class TlsNgircd : public ::testing::Test {
protected:
    // ngircd with TLS on its second port, serving the given certificate.
    void StartServer(const QString& cert, const QString& key) {
        // TLS is enabled before Start, so the server comes up already serving this certificate on
        // its second port.
        server_.EnableTls(cert, key);
        ASSERT_TRUE(server_.Start()) << server_.Error().toStdString();
    }
    void SetUp() override {
        NORVU_REQUIRE_NGIRCD();
        NORVU_REQUIRE_OPENSSL();
        ASSERT_TRUE(certs_.Make()) << certs_.Error().toStdString();
        // Certificate questions from the harness go to asker_, which answers from its prepared
        // list.
        harness_.asker.SetTarget(&asker_);
        // Logins are counted rather than flagged, so the pin test can wait for the second login
        // with WaitForLogin(2).
        QObject::connect(harness_.session.get(), &IrcSession::LoginComplete, [this] { ++logins_; });
        QObject::connect(&harness_.session->Raw(), &RawData::LineShown,
                         [this](const QString& text, bool) { raw_ << text; });
        // Showing raw data lets tests see both the "*** " copy of the TLS status line and the
        // server's answer to a PING.
        harness_.session->Raw().SetShowRawData(true);
    }
    void Connect(const QString& host) {
        harness_.session->ConnectRecent(host, IrcPort(server_.TlsPort(), true), "test");
    }
    // The 10-second bound covers the handshake, any question and the login.
    bool WaitForLogin(int count) {
        return WaitUntil([&] { return logins_ >= count; }, 10000);
    }
    // Returns the first status line with that start, or an empty string when none has it; callers
    // treat empty as not found.
    QString StatusStartingWith(const QString& start) const {
        for (const QString& line : harness_.status.Lines())
            if (line.startsWith(start))
                return line;
        return {};
    }

    TestCertificates certs_;
    NgircdServer server_;
    SessionHarness harness_;
    ScriptedAsker asker_;
    int logins_ = 0;
    QStringList raw_;
};

TEST_F(TlsNgircd, ACertificateFromATrustedAuthorityLogsInWithoutAskingAndSaysItIsEncrypted) {
    StartServer(certs_.SignedCert(), certs_.SignedKey());
    // Adding the test authority lets the signed certificate verify, so no question should be
    // asked.
    harness_.link->Tls().SetExtraCaCertificates({certs_.Authority()});
    Connect("127.0.0.1");
    ASSERT_TRUE(WaitForLogin(1)) << harness_.status.Lines().join('\n').toStdString();
    EXPECT_TRUE(asker_.asked.isEmpty());
    // Only the prefix is matched, because the test does not fix which TLS version is negotiated.
    const QString encrypted = StatusStartingWith("Connected with TLS (TLSv1.");
    EXPECT_FALSE(encrypted.isEmpty()) << harness_.status.Lines().join('\n').toStdString();
    EXPECT_TRUE(raw_.contains("*** " + encrypted));
    EXPECT_TRUE(harness_.StatusHas("Attempting to Connect to 127.0.0.1 on Port " +
                                   QString::number(server_.TlsPort()) + " with TLS"));
    // The server sees our lines: it answers a PING of ours through the encrypted link.
    harness_.session->SendServerLine("PING :tls-check");
    // The token comes back in raw data only if the server read our PING over TLS and its reply was
    // decrypted.
    EXPECT_TRUE(WaitUntil([&] { return raw_.join('\n').contains("tls-check"); }, 5000));
    EXPECT_EQ(harness_.session->ServerPort(), server_.TlsPort());
}

TEST_F(TlsNgircd, ASelfSignedCertificateIsAskedAboutOnceAndThenPinned) {
    StartServer(certs_.SelfSignedCert(), certs_.SelfSignedKey());
    const QString fingerprint = FingerprintOf(certs_.SelfSignedCert());
    // A single Yes is prepared; asked.size() stays 1 after the reconnect only if the pin spared a
    // second question.
    asker_.answers = {AnswerKind::Yes};
    Connect("127.0.0.1");
    ASSERT_TRUE(WaitForLogin(1)) << harness_.status.Lines().join('\n').toStdString();
    ASSERT_EQ(asker_.asked.size(), 1);
    const Question& question = asker_.asked.front();
    EXPECT_EQ(question.buttons, Question::Buttons::YesNo);
    EXPECT_EQ(question.yesText, "Trust this Certificate");
    EXPECT_EQ(question.noText, "Cancel");
    EXPECT_TRUE(question.text.contains(fingerprint)) << question.text.toStdString();
    EXPECT_TRUE(question.text.contains("self-signed", Qt::CaseInsensitive))
        << question.text.toStdString();
    // After Yes the pin file holds one line, "host:port fingerprint", ending in a newline.
    QFile pins(harness_.pinFolder.filePath("tlspins.txt"));
    ASSERT_TRUE(pins.open(QIODevice::ReadOnly));
    EXPECT_EQ(
        pins.readAll(),
        ("127.0.0.1:" + QString::number(server_.TlsPort()) + " " + fingerprint + "\n").toUtf8());

    // The second connection trusts the pin without asking.
    harness_.session->Disconnect();
    Connect("127.0.0.1");
    ASSERT_TRUE(WaitForLogin(2)) << harness_.status.Lines().join('\n').toStdString();
    EXPECT_EQ(asker_.asked.size(), 1);
}

// The pin is written for SelfSignedCert while the server serves OtherSelfSignedCert, so the
// fingerprints differ.
TEST_F(TlsNgircd, AChangedCertificateIsAskedAboutAgain) {
    StartServer(certs_.OtherSelfSignedCert(), certs_.OtherSelfSignedKey());
    // A pin for this host and port, of another certificate.
    QFile pins(harness_.pinFolder.filePath("tlspins.txt"));
    ASSERT_TRUE(pins.open(QIODevice::WriteOnly));
    pins.write(("127.0.0.1:" + QString::number(server_.TlsPort()) + " " +
                FingerprintOf(certs_.SelfSignedCert()) + "\n")
                   .toUtf8());
    pins.close();
    asker_.answers = {AnswerKind::No};
    Connect("127.0.0.1");
    // The wait ends at the first question; only its text is checked, not what No leads to.
    ASSERT_TRUE(WaitUntil([&] { return !asker_.asked.isEmpty(); }, 10000));
    EXPECT_TRUE(asker_.asked.front().text.contains("not the certificate you trusted before"));
    EXPECT_TRUE(asker_.asked.front().text.contains(FingerprintOf(certs_.OtherSelfSignedCert())));
}

TEST_F(TlsNgircd, AWrongHostNameIsAskedAboutAndCancelEndsTheAttempt) {
    StartServer(certs_.SignedCert(), certs_.SignedKey());
    harness_.link->Tls().SetExtraCaCertificates({certs_.Authority()});
    // The spy records ConnectEnabledChanged; its last value must be true after cancelling, so
    // connecting is possible again.
    QSignalSpy connectEnabled(harness_.session.get(), &IrcSession::ConnectEnabledChanged);
    asker_.answers = {AnswerKind::No};
    // "localhost" reaches the server, whose certificate names 127.0.0.1 only.
    Connect("localhost");
    ASSERT_TRUE(harness_.WaitForStatus(
        "Connection cancelled: the certificate of localhost is not trusted.", 10000))
        << harness_.status.Lines().join('\n').toStdString();
    ASSERT_EQ(asker_.asked.size(), 1);
    EXPECT_TRUE(asker_.asked.front().text.contains("host name", Qt::CaseInsensitive))
        << asker_.asked.front().text.toStdString();
    EXPECT_EQ(logins_, 0);
    EXPECT_FALSE(harness_.session->IsConnected());
    ASSERT_FALSE(connectEnabled.isEmpty());
    EXPECT_TRUE(connectEnabled.last().at(0).toBool());
    // Answering No writes no pin file.
    EXPECT_FALSE(QFile::exists(harness_.pinFolder.filePath("tlspins.txt")));
}

TEST(TlsHandshake, AListenerThatNeverAnswersEndsAtTheHandshakeTimeOut) {
    // The kernel completes the TCP connect on the backlog even though no one calls
    // nextPendingConnection, so the client's handshake gets no reply.
    QTcpServer silent; // accepts (the kernel does) and never says a word
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    SessionHarness harness;
    // A 300 ms handshake limit keeps the test short, well inside the 5-second wait.
    harness.link->Tls().SetHandshakeTimeOutMs(300);
    harness.session->ConnectRecent("127.0.0.1", IrcPort(silent.serverPort(), true), "test");
    ASSERT_TRUE(
        harness.WaitForStatus("Connection Timeout - the TLS handshake did not complete", 5000))
        << harness.status.Lines().join('\n').toStdString();
    EXPECT_FALSE(harness.session->IsConnected());
}

} // namespace
} // namespace norvu::test
