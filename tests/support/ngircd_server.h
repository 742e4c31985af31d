#pragma once

#include "support/required_tool.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace norvu::test {

// A real ngircd on a free loopback port for integration tests, with the test-friendly
// settings (no throttling, no DNS/ident/PAM, no auth ping). Its config lives in a temporary
// folder; the server is stopped in the destructor.
//
//   NORVU_REQUIRE_NGIRCD();
//   NgircdServer server;
//   ASSERT_TRUE(server.Start()) << server.Error();
//   ... connect to 127.0.0.1:server.Port() ...
class NgircdServer {
public:
    // extraLimits/extraOptions: more "Key = value" lines for the [Limits] and [Options]
    // sections, e.g. "PingTimeout = 2".
    explicit NgircdServer(QString extraLimits = {}, QString extraOptions = {});
    ~NgircdServer();
    NgircdServer(const NgircdServer&) = delete;
    NgircdServer& operator=(const NgircdServer&) = delete;

    static bool Available();
    // Before Start: also listen with TLS on a second port, with this certificate and key
    // (copied into the server's folder).
    void EnableTls(const QString& certFile, const QString& keyFile);
    quint16 TlsPort() const { return tlsPort_; }
    // Writes the config, starts ngircd and waits (bounded) until it says it listens. A port
    // taken between choosing it and ngircd's bind (tests run in parallel) is retried on
    // another one.
    bool Start(int timeoutMs = 5000);
    void Stop();
    quint16 Port() const { return port_; }
    QString Name() const { return QStringLiteral("irc.test.local"); }
    QString Error() const { return error_; }
    QString ConfigPath() const;

private:
    enum class Outcome { Listening, PortTaken, Failed };
    Outcome StartOn(quint16 port, quint16 tlsPort, int timeoutMs);
    bool WriteConfig(quint16 port, quint16 tlsPort);

    QString extraLimits_;
    QString extraOptions_;
    QTemporaryDir dir_;
    QProcess process_;
    QByteArray output_;
    quint16 port_ = 0;
    bool tls_ = false;
    quint16 tlsPort_ = 0;
    QString error_;
};

} // namespace norvu::test

// Skips the test when ngircd is not installed; under CI that is a failure.
#define NORVU_REQUIRE_NGIRCD()                                                                     \
    NORVU_REQUIRE_TOOL(::norvu::test::NgircdServer::Available(), "ngircd at " NORVU_NGIRCD)
