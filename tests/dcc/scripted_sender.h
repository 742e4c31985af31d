#pragma once

#include "dcc/dcc_offer.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QtEndian>

namespace norvu::test {

// A DCC sender on loopback that a test scripts: it sends its bytes to whoever connects
// (at once, or when released), gathers the acknowledgements, and closes when the last one
// arrives unless told to leave that to the receiver.
class ScriptedSender : public QObject {
public:
    ScriptedSender(QByteArray data, quint64 finalPosition, bool hold = false)
        : data_(std::move(data)), finalAck_(DccAcknowledgement(finalPosition)), hold_(hold) {
        server_.listen(QHostAddress::LocalHost);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            peer_ = server_.nextPendingConnection();
            connect(peer_, &QTcpSocket::readyRead, this, [this] {
                acks += peer_->readAll();
                if (closeWhenAcknowledged && acks.endsWith(finalAck_) && acks.size() % 4 == 0)
                    peer_->disconnectFromHost();
            });
            connect(peer_, &QTcpSocket::disconnected, this, [this] { closed = true; });
            if (!hold_)
                Release();
        });
    }

    quint16 Port() const { return server_.serverPort(); }
    bool Connected() const { return peer_ != nullptr; }
    void Release() {
        hold_ = false;
        if (peer_)
            peer_->write(data_);
    }
    // Gives up: closes the connection whatever was sent.
    void Close() {
        if (peer_)
            peer_->disconnectFromHost();
    }
    // Each acknowledgement as the number it carries, the 32-bit wraps undone counting from
    // the position the transfer started at; empty when the stream holds a broken one.
    QList<quint64> Positions(quint64 start = 0) const {
        QList<quint64> positions;
        if (acks.size() % 4 != 0)
            return positions;
        quint64 previous = start;
        for (qsizetype i = 0; i < acks.size(); i += 4) {
            const quint64 low = qFromBigEndian<quint32>(acks.constData() + i);
            quint64 position = (previous & ~0xFFFFFFFFULL) | low;
            if (position < previous)
                position += 1ULL << 32;
            positions.append(previous = position);
        }
        return positions;
    }

    QByteArray acks;
    bool closed = false;
    bool closeWhenAcknowledged = true;

private:
    QTcpServer server_;
    QTcpSocket* peer_ = nullptr;
    QByteArray data_;
    QByteArray finalAck_;
    bool hold_;
};

} // namespace norvu::test
