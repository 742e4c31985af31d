#pragma once

#include <QSet>
#include <QString>
#include <optional>

class QTcpServer;

namespace norvu {

inline constexpr quint16 kFirstDccPort = 1060;

// The ports our DCC listeners hold, pending offers included, so that a second offer never
// advertises the first one's port. Chats and sends share it.
class DccPorts {
public:
    // How many ports past a failed bind are tried before the offer is given up.
    static constexpr int kBindAttempts = 32;

    // The first port from 1060 up that no listener of ours holds.
    quint16 Choose() const;
    // Makes server listen on every address at Choose(), moving on to the next free port
    // while the bind fails (another program holds it); the port is held until Release.
    // Nothing, with error set to the last failure, when no port could be bound.
    std::optional<quint16> Listen(QTcpServer& server, QString* error = nullptr);
    void Release(quint16 port) { held_.remove(port); }
    bool Holds(quint16 port) const { return held_.contains(port); }
    qsizetype Count() const { return held_.size(); }

private:
    QSet<quint16> held_;
};

} // namespace norvu
