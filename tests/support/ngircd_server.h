#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace norvu::test {

// A real ngircd on a free loopback port for integration tests, with the test-friendly
// settings (no throttling, no DNS/ident/PAM, no auth ping). Its config lives in a temporary
// folder; the server is stopped in the destructor.
//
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
    // Writes the config, starts ngircd and waits (bounded) until it accepts connections.
    bool Start(int timeoutMs = 5000);
    void Stop();
    quint16 Port() const { return port_; }
    QString Name() const { return QStringLiteral("irc.test.local"); }
    QString Error() const { return error_; }
    QString ConfigPath() const;

private:
    QString extraLimits_;
    QString extraOptions_;
    QTemporaryDir dir_;
    QProcess process_;
    quint16 port_ = 0;
    QString error_;
};

// A loopback port that was free a moment ago.
quint16 FreeLoopbackPort();

} // namespace norvu::test
