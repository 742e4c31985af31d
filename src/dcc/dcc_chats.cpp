/*
 * Runs DCC chats in both directions. OfferDccChat listens on a one-connection QTcpServer from
 * DccPorts, keeps a Pending entry with that listener and sends the offer lines; PeerConnected then
 * turns the connection into a live chat. For an incoming offer, HandleDccChatOffer either accepts
 * it at once or opens the prompt, one offer at a time, with the rest queued. AcceptDccChat keeps a
 * connecting socket pending until Connected moves it over. live_ holds each connected socket's
 * line framer and its file-server role, while the chats themselves are ChatRegistry records found
 * by socket. CheckDccTimeouts drops pending entries that have lapsed, and EndSession removes
 * everything.
 */
#include "dcc/dcc_chats.h"

#include "base/case_folding.h"
#include "base/guard.h"
#include "base/log_categories.h"
#include "base/program_events.h"
#include "base/protocol_text.h"
#include "base/status_history.h"
#include "chat/chat_registry.h"
#include "dcc/dcc_chat_lines.h"
#include "dcc/dcc_ports.h"
#include "session/line_builders.h"

namespace norvu {

namespace {

// Enough for many lines at once; the framer caps a single line.
constexpr qint64 kReadBufferBytes = 256 * 1024;

QString Text(const QByteArray& bytes) {
    return DecodeProtocolText(bytes);
}

} // namespace

DccChats::DccChats(ChatRegistry& registry, StatusHistory& status, ProgramEvents& events,
                   ServerLineSender& sender, const OwnNickSource& ownNick, DccPorts& ports,
                   DccChatPrompt& prompt, SoundPlayer& player, FileServerChats& fileServer,
                   Hooks hooks, DccClock clock, QObject* parent)
    : QObject(parent), registry_(registry), status_(status), events_(events), sender_(sender),
      ownNick_(ownNick), ports_(ports), prompt_(prompt), player_(player), fileServer_(fileServer),
      hooks_(std::move(hooks)), clock_(std::move(clock)) {}

DccChats::~DccChats() {
    EndSession();
}

void DccChats::OfferDccChat(const QByteArray& nick, bool fileServer) {
    // An empty nick or the user's own nick is ignored.
    if (nick.isEmpty() || SameIgnoringCase(nick, ownNick_.OwnNick()))
        return;
    // Offers made for someone else's request (the file server's trigger) are answers, not
    // the user's own lines, also when they turn into a plain chat below.
    const SendLane lane = fileServer ? SendLane::Automatic : SendLane::User;
    const QString dotted = hooks_.localAddress();
    // The offer needs the local address in DCC's encoded form, which works only for IPv4.
    const std::optional<QByteArray> encoded = EncodeDccAddress(dotted);
    if (!encoded) {
        status_.AddStatus(QStringLiteral("Can't offer a DCC Chat: not connected over IPv4."));
        return;
    }
    // One chat per partner: an open chat or an outgoing offer already waiting for this nick stops
    // a second offer.
    if (registry_.FindDccChat(nick))
        return;
    for (const Pending& pending : pending_)
        if (pending.listening && SameIgnoringCase(pending.nick, nick))
            return;
    // Connected chats count as well as pending offers, so the limit holds however quickly
    // peers connect.
    if (fileServer && FileServerChatCount() >= fileServer_.MaxUsers())
        fileServer = false;
    if (!fileServer)
        status_.AddStatus(QStringLiteral("Requesting DCC Chat with ") + Text(nick) +
                          QStringLiteral("...."));

    auto* server = new QTcpServer(this);
    // At most one connection queues; PeerConnected takes it and closes the port.
    server->setMaxPendingConnections(1);
    QString error;
    const std::optional<quint16> port = ports_.Listen(*server, &error);
    if (!port) {
        // Never an offer without a listener: the peer would connect to nothing, or to
        // someone else's port.
        status_.AddStatus(error);
        delete server;
        return;
    }
    // The lambda keeps the server pointer so that the handler can find this offer's Pending entry.
    connect(server, &QTcpServer::newConnection, this,
            [this, server] { Guarded([&] { PeerConnected(server); }); });
    // The clock time recorded here is the start that CheckDccTimeouts measures the lapse from.
    pending_.push_back({nick, nullptr, server, *port, fileServer, clock_()});

    // A notice naming the address, then the DCC CHAT line with the encoded address and port, both
    // sent on the same lane.
    sender_.SendServerLine(lines::Notice(nick, "DCC Chat (" + dotted.toLatin1() + ")"), lane);
    sender_.SendServerLine(lines::DccChat(nick, *encoded, *port), lane);
}

bool DccChats::HandleDccChatOffer(const QByteArray& nick, const QByteArray& address,
                                  const QByteArray& body, const QByteArray& line) {
    // Action 0 drops every offer; 2 always asks; any other value accepts at once unless
    // DccOfferNeedsPrompt says otherwise. Every path returns true.
    const int action = hooks_.chatInboundAction();
    if (action == 0)
        return true;
    const std::optional<DccChatOffer> offer = ParseDccChatOffer(body);
    // Offers that do not parse, offers from the user's own nick, and offers from a partner who
    // already has a chat are dropped.
    if (!offer || SameIgnoringCase(nick, ownNick_.OwnNick()) || registry_.FindDccChat(nick))
        return true;
    // A connection to this nick is already under way.
    for (const Pending& pending : pending_)
        if (pending.connecting && SameIgnoringCase(pending.nick, nick))
            return true;
    if (action != 2 && !DccOfferNeedsPrompt(offer->port)) {
        AcceptDccChat(nick, QHostAddress(offer->address), offer->port);
        return true;
    }
    const QByteArray key = DccOfferQueue::Key(nick);
    // While the prompt is open, offers from other nicks wait in the queue as full lines, and more
    // offers from the nick being asked are dropped.
    if (!asking_.isEmpty()) {
        if (asking_ != key)
            queue_.Push(key, line);
        return true;
    }
    Ask(nick, address, *offer);
    return true;
}

void DccChats::Ask(const QByteArray& nick, const QByteArray& address, const DccChatOffer& offer) {
    // asking_ is set before AskDccChat because the prompt may answer at once (the relay rejects on
    // the spot when it has no target), and the callback then clears it again.
    asking_ = DccOfferQueue::Key(nick);
    // After this object is destroyed, a late answer does nothing.
    QPointer<DccChats> self(this);
    prompt_.AskDccChat(nick, [self, nick, address, offer](DccChatAnswer answer) {
        Guarded([&] {
            if (!self)
                return;
            self->asking_.clear();
            if (answer == DccChatAnswer::Accept)
                self->AcceptDccChat(nick, QHostAddress(offer.address), offer.port);
            else if (answer == DccChatAnswer::IgnoreUser)
                self->hooks_.addIgnore(nick, address);
            // Whatever the answer, the next queued offer is taken.
            self->TakeNextQueued();
        });
    });
}

void DccChats::TakeNextQueued() {
    // An offer that no longer needs asking (its partner has a chat by now) is dropped on
    // its way through; the next one is taken until one opens the prompt again.
    while (asking_.isEmpty()) {
        const std::optional<QByteArray> line = queue_.Pop();
        if (!line)
            return;
        // Each popped line goes back through handleUserLine; when that opens the prompt again,
        // asking_ is set and the loop ends.
        hooks_.handleUserLine(*line);
    }
}

void DccChats::AcceptDccChat(const QByteArray& nick, const QHostAddress& address, quint16 port) {
    if (SameIgnoringCase(nick, ownNick_.OwnNick()))
        return;
    auto* socket = new QTcpSocket(this);
    // Caps the socket's buffered input, as the framer caps a single line.
    socket->setReadBufferSize(kReadBufferBytes);
    connect(socket, &QTcpSocket::connected, this,
            [this, socket] { Guarded([&] { Connected(socket); }); });
    // This handler only finds pending entries; Connected removes it once the socket is live.
    connect(socket, &QTcpSocket::errorOccurred, this, [this, socket] {
        Guarded([&] {
            // A refused or failed connection: the offer is gone at once, not at its lapse.
            for (size_t i = 0; i < pending_.size(); ++i) {
                if (pending_[i].connecting == socket) {
                    status_.AddStatus(Text(pending_[i].nick) +
                                      QStringLiteral(" Requested a DCC Chat but can't be found."));
                    DropPending(i);
                    return;
                }
            }
        });
    });
    // A connecting entry has a socket, no listener and port 0.
    pending_.push_back({nick, socket, nullptr, 0, false, clock_()});
    socket->connectToHost(address, port);
}

void DccChats::Connected(QTcpSocket* socket) {
    QByteArray nick;
    for (size_t i = 0; i < pending_.size(); ++i) {
        if (pending_[i].connecting == socket) {
            nick = pending_[i].nick;
            pending_.erase(pending_.begin() + qsizetype(i));
            break;
        }
    }
    // A socket no longer pending (dropped after its lapse) is left alone.
    if (nick.isEmpty())
        return;
    // Without this, a later error on the live chat would report the partner as not found.
    disconnect(socket, &QTcpSocket::errorOccurred, this, nullptr);
    events_.RaiseEvent(nullptr, ProgramEventId::UserRequestingDccChat);
    // Attach runs before the chat opens, so data and disconnects are already handled.
    Attach(socket);
    registry_.OpenDccChatOut(nick, socket->peerAddress().toString().toLatin1(), socket);
    status_.AddStatus(Text(nick) + QStringLiteral(" has Requested a DCC Chat."));
}

void DccChats::PeerConnected(QTcpServer* server) {
    QTcpSocket* socket = server->nextPendingConnection();
    if (!socket)
        return;
    // One connection per offer: the port is closed to anyone else at once.
    const quint16 port = server->serverPort();
    // The port is closed and given back to DccPorts before any lookup, so no second peer can
    // connect.
    server->close();
    ports_.Release(port);
    // Any other connection that is already queued is aborted and deleted.
    while (QTcpSocket* extra = server->nextPendingConnection())
        extra->abort(), extra->deleteLater();
    for (size_t i = 0; i < pending_.size(); ++i) {
        if (pending_[i].listening != server)
            continue;
        const QByteArray nick = pending_[i].nick;
        const bool fileServer = pending_[i].fileServer;
        pending_.erase(pending_.begin() + qsizetype(i));
        // Sockets from nextPendingConnection are children of the server, and the server is deleted
        // later in Forget; reparenting keeps the socket alive after that.
        socket->setParent(this);
        socket->setReadBufferSize(kReadBufferBytes);
        Attach(socket);
        // Keeping the listener here lets Forget delete the server together with its socket.
        live_[socket].listener = server;
        live_[socket].fileServer = fileServer;
        registry_.OpenDccChatIn(nick, socket, server);
        // A file-server session starts only when the registry has a chat record for this socket.
        if (Tpickeritem* chat = FindChat(socket); chat && fileServer)
            fileServer_.StartFileServerChat(*chat, *this);
        return;
    }
    // No pending offer matched this server (it lapsed, for example), so the connection is refused.
    socket->abort();
    socket->deleteLater();
}

void DccChats::Attach(QTcpSocket* socket) {
    // operator[] creates the socket's entry with a fresh framer and default flags.
    live_[socket];
    connect(socket, &QTcpSocket::readyRead, this,
            [this, socket] { Guarded([&] { Read(socket); }); });
    connect(socket, &QTcpSocket::disconnected, this,
            [this, socket] { Guarded([&] { Disconnected(socket); }); });
}

void DccChats::Read(QTcpSocket* socket) {
    auto live = live_.find(socket);
    if (live == live_.end())
        return;
    // Everything read is appended, and the framer hands back only complete lines.
    live->second.framer.Append(socket->readAll());
    QByteArray line;
    while (live->second.framer.NextLine(line)) {
        // Re-found for every line: a reaction to the previous one may have closed the chat.
        Tpickeritem* chat = FindChat(socket);
        if (!chat)
            return;
        ShowLine(chat, line);
        ServeLine(socket, line);
        live = live_.find(socket);
        if (live == live_.end())
            return;
    }
}

void DccChats::ServeLine(QTcpSocket* socket, const QByteArray& line) {
    const auto live = live_.find(socket);
    Tpickeritem* chat = FindChat(socket);
    if (live == live_.end() || !live->second.fileServer || !chat)
        return;
    // File-server commands are skipped while more than kMaxFileServerBacklog bytes wait to be
    // sent.
    if (socket->bytesToWrite() > kMaxFileServerBacklog)
        return;
    fileServer_.HandleFileServerCommand(line, *chat, *this);
}

int DccChats::FileServerChatCount() const {
    // Counts listening file-server offers and live file-server chats; connecting entries are
    // always created with fileServer false.
    int count = 0;
    for (const Pending& pending : pending_)
        count += pending.listening && pending.fileServer ? 1 : 0;
    for (const auto& [socket, live] : live_)
        count += live.fileServer ? 1 : 0;
    return count;
}

void DccChats::ShowLine(Tpickeritem* chat, const QByteArray& line) {
    QByteArray sound;
    const QByteArray text = FormatDccChatLine(chat->nick, line, &sound);
    // sound is set only for a SOUND request; the event is raised even when no matching file is
    // found.
    if (!sound.isEmpty()) {
        // Only a sound file of the sound folder, as for a CTCP SOUND.
        const QString path = hooks_.findSoundFile(Text(sound));
        if (!path.isEmpty() && !player_.AllSoundsDisabled())
            player_.PlaySound(SoundInterruption::DoNotInterrupt, path);
        events_.RaiseEvent(chat, ProgramEventId::InboundSound, chat->nick);
    }
    // The formatted line goes into the chat, while the event gets the raw line, decoded.
    registry_.WriteChatLine(chat, text, kOriginOther);
    events_.RaiseEvent(chat, ProgramEventId::InboundMessage, chat->nick, {}, Text(line));
}

void DccChats::Disconnected(QTcpSocket* socket) {
    if (Tpickeritem* chat = FindChat(socket)) {
        registry_.WriteChatLine(chat, "DCC Chat has been Terminated.", kOriginServer);
        events_.RaiseEvent(chat, ProgramEventId::DccChatTerminated, chat->nick);
    }
    // The termination notice is written before Forget drops the socket.
    Forget(socket);
}

void DccChats::Forget(QTcpSocket* socket) {
    const auto live = live_.find(socket);
    if (live != live_.end()) {
        if (QTcpServer* listener = live->second.listener)
            listener->deleteLater();
        live_.erase(live);
    }
    // Signals to this object are cut before abort, so the disconnect that abort may emit cannot
    // re-enter Disconnected.
    socket->disconnect(this);
    socket->abort();
    // deleteLater, because this may be running inside one of the socket's own signals.
    socket->deleteLater();
}

Tpickeritem* DccChats::FindChat(const QTcpSocket* socket) const {
    for (int i = 0; i < registry_.Count(); ++i) {
        Tpickeritem& record = registry_.At(i);
        if (record.IsDcc() &&
            (record.dcc.connectingSocket == socket || record.dcc.acceptedConnection == socket))
            return &record;
    }
    return nullptr;
}

void DccChats::WriteDccChat(Tpickeritem& record, const QByteArray& bytes) {
    for (QTcpSocket* socket :
         {record.dcc.connectingSocket.data(), record.dcc.acceptedConnection.data()})
        if (socket && socket->state() == QAbstractSocket::ConnectedState)
            socket->write(bytes);
}

void DccChats::CloseConnection(Tpickeritem& record) {
    for (QTcpSocket* socket :
         {record.dcc.connectingSocket.data(), record.dcc.acceptedConnection.data()})
        if (socket)
            Forget(socket);
    if (QTcpServer* listener = record.dcc.listeningSocket)
        listener->deleteLater();
}

void DccChats::CheckDccTimeouts() {
    const qint64 now = clock_();
    for (size_t i = 0; i < pending_.size();) {
        const Pending& pending = pending_[i];
        // An entry is dropped once more than kPendingLapseMs have passed since createdMs; i stays
        // put after a drop because the erase shifts the next entry into its place.
        if (now - pending.createdMs <= kPendingLapseMs) {
            ++i;
            continue;
        }
        status_.AddStatus(pending.connecting
                              ? Text(pending.nick) +
                                    QStringLiteral(" Requested a DCC Chat but can't be found.")
                              : QStringLiteral("Gave up trying to setup DCC Chat with ") +
                                    Text(pending.nick) + QStringLiteral("."));
        DropPending(i);
    }
}

void DccChats::DropPending(size_t index) {
    // Copied before the erase, since the reference into pending_ would not survive it.
    Pending pending = pending_[index];
    pending_.erase(pending_.begin() + qsizetype(index));
    if (pending.listening) {
        pending.listening->close();
        ports_.Release(pending.port);
        pending.listening->deleteLater();
    }
    if (pending.connecting) {
        pending.connecting->disconnect(this);
        pending.connecting->abort();
        pending.connecting->deleteLater();
    }
}

void DccChats::EndSession() {
    queue_.Clear();
    // Dropped from the back, so no remaining entries have to shift.
    while (!pending_.empty())
        DropPending(pending_.size() - 1);
    // Forget erases the socket's entry, so begin() moves on each time until live_ is empty.
    while (!live_.empty())
        Forget(live_.begin()->first);
}

} // namespace norvu
