#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QTcpServer;
class QTcpSocket;

namespace norvu {

class RawData;
class StatusHistory;

// Answers the one ident request an IRC server makes while we connect, then stops
// listening. Port 113 needs privileges on Linux: when binding fails, one status line says
// so and the session goes on without ident.
class IdentResponder : public QObject {
    Q_OBJECT
public:
    IdentResponder(StatusHistory& status, RawData& raw, QObject* parent = nullptr);
    ~IdentResponder() override;

    void Start(quint16 port, const QString& userId);
    void Stop();
    bool IsListening() const;
    quint16 ServerPort() const; // the bound port (useful when started on port 0)

    // The reply line (without CR LF) to a request; the request is trimmed first.
    static QByteArray Reply(const QByteArray& request, const QString& userId);

private:
    void OnNewConnection();
    void OnClientData(QTcpSocket* client);

    StatusHistory& status_;
    RawData& raw_;
    QTcpServer* server_;
    QString userId_;
    QPointer<QTcpSocket> client_;
};

} // namespace norvu
