#pragma once

#include "dcc/dcc_chat_prompt.h"
#include "dcc/dcc_clock.h"
#include "dcc/dcc_offer.h"
#include "dcc/dcc_offer_queue.h"
#include "dcc/file_server_chats.h"
#include "interfaces/dcc_chat_writer.h"
#include "interfaces/dcc_offer_handler.h"
#include "interfaces/sound_player.h"
#include "session/line_framer.h"
#include "session/own_nick_source.h"
#include "session/server_line_sender.h"

#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>
#include <map>
#include <vector>

namespace norvu {

class ChatRegistry;
class DccPorts;
class ProgramEvents;
class StatusHistory;
struct Tpickeritem;

// DCC chats: offers we make (we listen, the partner connects), offers we take (we
// connect), the lines of established chats and the offers nobody took up. Chats offered for
// the file server are handed to it when the peer connects, and so is every line they send.
class DccChats : public QObject, public DccOfferHandler, public DccChatWriter {
    Q_OBJECT
public:
    // A pending offer lapses after this long without a connection.
    static constexpr qint64 kPendingLapseMs = 86'400;
    // A file-server chat whose peer leaves this much of our output unread gets no more
    // answers until it reads: every command can produce a listing.
    static constexpr qint64 kMaxFileServerBacklog = 1024 * 1024;

    struct Hooks {
        // "When a User requests a DCC Chat:": 0 ignore, 1 accept without prompt, 2 prompt.
        std::function<int()> chatInboundAction;
        // The dotted address of our end of the server connection, which offers advertise.
        std::function<QString()> localAddress;
        // "Ignore this User".
        std::function<void(const QByteArray& nick, const QByteArray& address)> addIgnore;
        // A queued offer goes through the user-line handling again, gates included.
        std::function<void(const QByteArray& line)> handleUserLine;
        // The full path of a file of the sound folder a peer may ask for; empty for none.
        std::function<QString(const QString& name)> findSoundFile;
    };

    DccChats(ChatRegistry& registry, StatusHistory& status, ProgramEvents& events,
             ServerLineSender& sender, const OwnNickSource& ownNick, DccPorts& ports,
             DccChatPrompt& prompt, SoundPlayer& player, FileServerChats& fileServer, Hooks hooks,
             DccClock clock = SteadyMilliseconds, QObject* parent = nullptr);
    ~DccChats() override;

    // We offer a chat to nick: listen, then send the notice and the offer. A file-server
    // offer (nick asked for it) becomes a plain one when the file server has as many chats
    // offered and connected as it takes.
    void OfferDccChat(const QByteArray& nick, bool fileServer = false);
    // We connect to nick's offer.
    void AcceptDccChat(const QByteArray& nick, const QHostAddress& address, quint16 port);

    bool HandleDccChatOffer(const QByteArray& nick, const QByteArray& address,
                            const QByteArray& body, const QByteArray& line) override;
    void WriteDccChat(Tpickeritem& record, const QByteArray& bytes) override;

    // Closes the chat's connections (the registry's closeDccConnection).
    void CloseConnection(Tpickeritem& record);
    // Drops the offers nobody took up within kPendingLapseMs, with a status line each.
    void CheckDccTimeouts();
    // The server session ended: queued and pending offers go, and every chat's connection.
    void EndSession();

    int PendingCount() const { return int(pending_.size()); }
    int QueuedCount() const { return queue_.Count(); }
    // File-server chats offered and not yet taken, and those connected.
    int FileServerChatCount() const;

private:
    struct Pending {
        QByteArray nick;
        QPointer<QTcpSocket> connecting; // we connect to their offer
        QPointer<QTcpServer> listening;  // they connect to ours
        quint16 port = 0;
        bool fileServer = false;
        qint64 createdMs = 0;
    };
    struct Live {
        LineFramer framer;
        QPointer<QTcpServer> listener; // the offer it came from, for its port
        quint16 port = 0;
        bool fileServer = false;
    };

    void Ask(const QByteArray& nick, const QByteArray& address, const DccChatOffer& offer);
    void TakeNextQueued();
    void PeerConnected(QTcpServer* server);
    void Connected(QTcpSocket* socket);
    void Attach(QTcpSocket* socket);
    void Read(QTcpSocket* socket);
    void Disconnected(QTcpSocket* socket);
    void ShowLine(Tpickeritem* chat, const QByteArray& line);
    void ServeLine(QTcpSocket* socket, const QByteArray& line);
    Tpickeritem* FindChat(const QTcpSocket* socket) const;
    void Forget(QTcpSocket* socket);
    void DropPending(size_t index);

    ChatRegistry& registry_;
    StatusHistory& status_;
    ProgramEvents& events_;
    ServerLineSender& sender_;
    const OwnNickSource& ownNick_;
    DccPorts& ports_;
    DccChatPrompt& prompt_;
    SoundPlayer& player_;
    FileServerChats& fileServer_;
    const Hooks hooks_;
    const DccClock clock_;
    std::vector<Pending> pending_;
    std::map<QTcpSocket*, Live> live_;
    DccOfferQueue queue_;
    QByteArray asking_; // key of the offer the prompt is open for; empty when none
};

} // namespace norvu
