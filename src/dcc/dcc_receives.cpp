/*
 * Receives the files peers offer by DCC SEND. An offer is parsed, then either started at once or
 * put to the user, one question at a time, with the others queued and replayed after each answer.
 * Each accepted transfer connects out to the sender and moves from Looking (connecting) to
 * Receiving to Complete, writing into a ReceiveFile and answering each batch of data with a
 * four-byte acknowledgement. A row in rows_ shares the transfer's id, shows its progress and can
 * outlive it. A one-second ticker runs the time-out for each state and for resume requests, and it
 * stops once neither transfers nor requests remain.
 */
#include "dcc/dcc_receives.h"

#include "base/case_folding.h"
#include "base/guard.h"
#include "base/protocol_text.h"
#include "dcc/dcc_limits.h"
#include "dcc/receive_file.h"
#include "dcc/received_file_name.h"
#include "session/line_builders.h"

#include <QFileInfo>
#include <QPointer>
#include <QTcpSocket>
#include <algorithm>

namespace norvu {

namespace {

// Period of the ticker, which also sets how often the seconds left while looking are updated.
constexpr int kTickMs = 1000;

QString Text(const QByteArray& bytes) {
    return DecodeProtocolText(bytes);
}

// A slash goes in only when the folder lacks one: "/in" and "/in/" both give "/in/a.txt".
QString InFolder(const QString& folder, const QString& name) {
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

} // namespace

// One transfer per connection; it is owned by transfers_ and found by id, and that id is also the
// id of its row.
struct DccReceives::Transfer {
    enum class State { Looking, Receiving, Complete };

    quint64 id = 0;
    QByteArray nick;
    QString offeredName; // for telling a second offer of the same file apart
    QString path;
    quint64 size = 0;
    quint64 position = 0; // bytes in the file
    // The offset the receive started from, so the rate counts only the bytes received in this
    // session.
    quint64 resumePosition = 0;
    State state = State::Looking;
    qint64 createdMs = 0;
    qint64 startedMs = 0;
    qint64 lastDataMs = 0;
    qint64 completeMs = 0;
    QTcpSocket* socket = nullptr;
    ReceiveFile file;
    QByteArray pendingAck; // the newest acknowledgement the socket has not taken yet
    // Set once the file is complete; the transfer then ends when the socket has written the last
    // acknowledgement.
    bool closeOnceAcknowledged = false;
};

DccReceives::DccReceives(ProgramEvents& events, ServerLineSender& sender,
                         const OwnNickSource& ownNick, DccFilePrompt& prompt, Hooks hooks,
                         DccClock clock, QObject* parent)
    : QObject(parent), events_(events), sender_(sender), ownNick_(ownNick), prompt_(prompt),
      hooks_(std::move(hooks)), clock_(std::move(clock)),
      buffer_(std::make_unique<char[]>(kReceiveBufferBytes)) {
    // The ticker is started only when there is something to time, and Tick stops it again.
    ticker_.setInterval(kTickMs);
    connect(&ticker_, &QTimer::timeout, this, [this] { Guarded([&] { Tick(); }); });
}

// Aborts every socket without sending a last acknowledgement, so no row gets a final status and no
// event is raised.
DccReceives::~DccReceives() {
    StopAllReceives();
}

// Returns true in every case, so the offer counts as handled even when it is dropped. Action 2
// ignores every offer. Action 0 starts an offer at once unless its port is below 1024; low ports,
// action 1 and any other value go to the prompt. Offers naming our own nick and names that
// SafeReceivedName refuses are dropped.
bool DccReceives::HandleDccSendOffer(const QByteArray& nick, const QByteArray& address,
                                     const QByteArray& body, const QByteArray& line) {
    const int action = hooks_.fileInboundAction();
    if (action == 2)
        return true;
    const std::optional<DccSendOffer> offer = ParseDccSendOffer(body);
    if (!offer || SameIgnoringCase(nick, ownNick_.OwnNick()))
        return true;
    const std::optional<QString> name = SafeReceivedName(offer->fileName);
    if (!name)
        return true;
    if (action == 0 && !DccOfferNeedsPrompt(offer->port)) {
        StartReceive(nick, *name, hooks_.receiveFolder(), offer->size, QHostAddress(offer->address),
                     offer->port);
        return true;
    }
    // The key uses the offered name as it arrived, not the sanitized one, so the same offer sent
    // twice matches.
    const QByteArray key = DccOfferQueue::Key(nick, offer->fileName);
    // While a question is open, a new offer waits in the queue, unless it is the very offer being
    // asked about, which is dropped. A full queue or a key already waiting drops it too.
    if (!asking_.isEmpty()) {
        if (asking_ != key)
            queue_.Push(key, line);
        return true;
    }
    Ask(nick, address, *offer, *name);
    return true;
}

void DccReceives::Ask(const QByteArray& nick, const QByteArray& address, const DccSendOffer& offer,
                      const QString& name) {
    // Set before the prompt is called, because a prompt may answer at once (the relay rejects
    // immediately when it has no target) and the callback is what clears it.
    asking_ = DccOfferQueue::Key(nick, offer.fileName);
    DccFileQuestion question{nick, name, offer.size, offer.themeFile, hooks_.receiveFolder()};
    // The answer can come after this object is destroyed; the QPointer makes the callback do
    // nothing then.
    QPointer<DccReceives> self(this);
    prompt_.AskDccFile(
        question, [self, nick, address, offer, name](DccFileAnswer answer, const QString& folder) {
            Guarded([&] {
                if (!self)
                    return;
                // Cleared first so that TakeNextQueued can replay the next waiting offer through
                // the full handling, which may open the prompt again.
                self->asking_.clear();
                self->Answered(nick, address, offer, name, answer, folder);
                self->TakeNextQueued();
            });
        });
}

void DccReceives::Answered(const QByteArray& nick, const QByteArray& address,
                           const DccSendOffer& offer, const QString& name, DccFileAnswer answer,
                           const QString& folder) {
    switch (answer) {
    case DccFileAnswer::Accept:
        hooks_.setReceiveFolder(folder);
        StartReceive(nick, name, folder, offer.size, QHostAddress(offer.address), offer.port);
        return;
    case DccFileAnswer::Resume: {
        hooks_.setReceiveFolder(folder);
        const QString path = InFolder(folder, name);
        // No offset means the existing file cannot be resumed; the user then sees an error row,
        // and no request is sent.
        const std::optional<quint64> position = ResumableSize(path, offer.size);
        if (!position) {
            DccReceiveRow row = NewRow(nick, name, offer.size);
            row.status = QStringLiteral("Error: Can't Create File  ") + path;
            rows_.Prepend(row);
            return;
        }
        // The user asked for it: the request goes in the user's lane, never dropped.
        sender_.SendServerLine(lines::DccResume(nick, "file.ext", offer.port, *position),
                               SendLane::User);
        // The request is kept until a matching DCC ACCEPT arrives or Tick drops it after
        // kResumeRequestLapseMs, so the ticker has to run.
        resumeRequests_.push_back({nick, name, folder, offer.size, QHostAddress(offer.address),
                                   offer.port, *position, clock_()});
        ticker_.start();
        return;
    }
    case DccFileAnswer::Ignore:
        hooks_.addIgnore(nick, address);
        return;
    case DccFileAnswer::Reject:
        return;
    }
}

void DccReceives::TakeNextQueued() {
    // A replayed line that opens a new question sets asking_ and ends the loop; lines that start
    // at once or are dropped let it move on to the next.
    while (asking_.isEmpty()) {
        const std::optional<QByteArray> line = queue_.Pop();
        if (!line)
            return;
        hooks_.handleUserLine(*line);
    }
}

bool DccReceives::HandleDccAccept(const QByteArray& nick, const QByteArray& body) {
    const std::optional<DccResumePoint> point = ParseDccResumePoint(body);
    if (!point)
        return true;
    // The first request matching port, nick (ignoring case) and position is used up; an ACCEPT
    // that matches none is ignored.
    for (size_t i = 0; i < resumeRequests_.size(); ++i) {
        // Copied, because the entry is erased before its fields are used.
        const ResumeRequest request = resumeRequests_[i];
        // Only the position we asked for: any other would splice the file wrongly.
        if (request.port != point->port || !SameIgnoringCase(request.nick, nick) ||
            request.position != point->position)
            continue;
        resumeRequests_.erase(resumeRequests_.begin() + qsizetype(i));
        StartReceive(request.nick, request.fileName, request.folder, request.size, request.address,
                     request.port, request.position);
        return true;
    }
    return true;
}

void DccReceives::StartReceive(const QByteArray& nick, const QString& fileName,
                               const QString& folder, quint64 size, const QHostAddress& address,
                               quint16 port, quint64 position) {
    // Resumes come here without going through the offer path, so the own-nick check is repeated.
    if (SameIgnoringCase(nick, ownNick_.OwnNick()))
        return;
    int fromNick = 0;
    // An offer of a name already being received from this nick is dropped. The other transfers
    // from that nick count toward the per-nick cap, and every transfer counts toward the total.
    for (const auto& transfer : transfers_) {
        if (!SameIgnoringCase(transfer->nick, nick))
            continue;
        if (transfer->offeredName.compare(fileName, Qt::CaseInsensitive) == 0)
            return;
        ++fromNick;
    }
    // With five transfers already from this nick, or twenty in all, the new one is refused and no
    // row appears.
    if (!MayStartInbound(fromNick, int(transfers_.size())))
        return;

    DccReceiveRow row = NewRow(nick, fileName, size);
    row.status = QStringLiteral("Looking...%1 sec. to Timeout").arg(kLookingLapseMs / 1000);
    // A new file never replaces one; a resume writes on in the very file the user chose.
    std::optional<QString> path = InFolder(folder, fileName);
    // An empty folder gives no path and an error row. A fresh receive gets a name that is neither
    // on disk nor being written by another transfer; a resume keeps the exact path.
    if (folder.isEmpty())
        path.reset(); // never "/" + name
    else if (position == 0)
        path = UnusedReceivePath(folder, fileName,
                                 [this](const QString& p) { return IsBeingWritten(p); });
    if (!path) {
        row.status = QStringLiteral("Error: Can't Create File  ") + InFolder(folder, fileName);
        rows_.Prepend(row);
        return;
    }
    // The row shows the name actually used, which can differ from the offered one.
    row.fileName = QFileInfo(*path).fileName();
    row.live = true;
    rows_.Prepend(row);

    auto transfer = std::make_unique<Transfer>();
    transfer->id = row.id;
    transfer->nick = nick;
    transfer->offeredName = fileName;
    transfer->path = *path;
    transfer->size = size;
    transfer->position = position;
    transfer->resumePosition = position;
    transfer->createdMs = clock_();
    auto* socket = new QTcpSocket(this);
    transfer->socket = socket;
    // Bounded, so one wake-up never holds more than one buffer's worth.
    socket->setReadBufferSize(kReceiveBufferBytes);
    const quint64 id = row.id;
    // Each slot looks the transfer up by id when it runs, so a signal that arrives after Finish
    // removed the transfer does nothing.
    const auto with = [this, id](auto step) {
        return [this, id, step] {
            Guarded([&] {
                if (Transfer* found = Find(id))
                    (this->*step)(*found);
            });
        };
    };
    connect(socket, &QTcpSocket::connected, this, with(&DccReceives::Connected));
    connect(socket, &QTcpSocket::readyRead, this, with(&DccReceives::Read));
    connect(socket, &QTcpSocket::bytesWritten, this,
            with(&DccReceives::SendPendingAcknowledgement));
    connect(socket, &QTcpSocket::disconnected, this, with(&DccReceives::Disconnected));
    connect(socket, &QTcpSocket::errorOccurred, this, with(&DccReceives::ConnectFailed));
    // The transfer is in transfers_ before connectToHost runs, so any signal the call emits can
    // find it.
    transfers_.push_back(std::move(transfer));
    events_.RaiseEvent(nullptr, ProgramEventId::ReceivingFileFromUser, nick, {}, fileName);
    ticker_.start();
    socket->connectToHost(address, port);
}

void DccReceives::Connected(Transfer& transfer) {
    transfer.state = Transfer::State::Receiving;
    transfer.startedMs = transfer.lastDataMs = clock_();
    DccReceiveRow* row = FindRow(transfer.id);
    row->status = QStringLiteral("Connected...");
    // A resume opens the existing file at resumePosition; a new receive creates the file.
    const bool opened = transfer.resumePosition == 0
                            ? transfer.file.Create(transfer.path)
                            : transfer.file.OpenForResume(transfer.path, transfer.resumePosition);
    if (!opened) {
        Finish(transfer, QStringLiteral("Error: Can't Create File  ") + transfer.path,
               std::nullopt);
        return;
    }
    row->status = QStringLiteral("Receiving...");
    events_.RaiseEvent(nullptr, ProgramEventId::InboundFileRequest);
    if (transfer.position >= transfer.size) {
        // Nothing to come (an empty file): the sender waits for this acknowledgement.
        transfer.state = Transfer::State::Complete;
        transfer.completeMs = clock_();
        transfer.file.Close();
        // Finish then comes from SendPendingAcknowledgement, once the socket has written the
        // acknowledgement.
        transfer.closeOnceAcknowledged = true;
        QueueAcknowledgement(transfer);
    }
}

void DccReceives::Read(Transfer& transfer) {
    // Nothing is read until Connected has opened the file.
    if (transfer.state == Transfer::State::Looking)
        return;
    if (transfer.state == Transfer::State::Complete) {
        // Past the offered size: nothing of it belongs in the file.
        transfer.socket->skip(transfer.socket->bytesAvailable());
        return;
    }
    const quint64 id = transfer.id;
    qint64 got = 0;
    // Never reads past the offered size, because want is capped by what remains: with size 10 and
    // 6 bytes received it asks for at most 4. Extra bytes stay in the socket and are skipped
    // below.
    while (transfer.position < transfer.size) {
        const qint64 want =
            qint64(std::min<quint64>(kReceiveBufferBytes, transfer.size - transfer.position));
        qint64 read = transfer.socket->read(buffer_.get(), want);
        if (read <= 0 && got < kMaxBytesPerWakeUp) {
            // Drained: whatever arrived meanwhile is taken now rather than after another
            // round of the event loop, up to a bound that keeps the loop responsive.
            transfer.socket->waitForReadyRead(0);
            if (!Find(id))
                return; // the sender closed meanwhile, and that ended the transfer
            read = transfer.socket->read(buffer_.get(), want);
        }
        if (read <= 0)
            break;
        if (!transfer.file.Write(buffer_.get(), read)) {
            Finish(transfer, QStringLiteral("Error: Can't Receive File"),
                   ProgramEventId::ErrorReceivingFile);
            return;
        }
        transfer.position += quint64(read);
        got += read;
    }
    // No data means nothing changed; lastDataMs stays as it was, so the no-data time-out keeps
    // running.
    if (got == 0)
        return;
    transfer.lastDataMs = clock_();
    if (transfer.position >= transfer.size) {
        transfer.state = Transfer::State::Complete;
        transfer.completeMs = transfer.lastDataMs;
        transfer.file.Close();
        // Throws away whatever the sender wrote beyond the offered size.
        transfer.socket->skip(transfer.socket->bytesAvailable());
    }
    // One acknowledgement per batch, carrying the total position, rather than one per read.
    QueueAcknowledgement(transfer);
}

void DccReceives::QueueAcknowledgement(Transfer& transfer) {
    // Only the newest counts: an older one still waiting is replaced, never sent after it.
    transfer.pendingAck = DccAcknowledgement(transfer.position);
    SendPendingAcknowledgement(transfer);
}

void DccReceives::SendPendingAcknowledgement(Transfer& transfer) {
    QTcpSocket* socket = transfer.socket;
    // While earlier bytes wait in the socket, nothing more is written. The bytesWritten signal
    // calls this again once they leave, so only one acknowledgement is ever held back.
    if (socket->bytesToWrite() > 0)
        return;
    if (!transfer.pendingAck.isEmpty()) {
        // Four bytes go into the socket whole or not at all.
        socket->write(std::exchange(transfer.pendingAck, QByteArray()));
        return;
    }
    // The file is complete and nothing is left to acknowledge, so the transfer ends.
    if (transfer.closeOnceAcknowledged)
        Finish(transfer, QStringLiteral("Done."), ProgramEventId::InboundFileFinish);
}

void DccReceives::Disconnected(Transfer& transfer) {
    // What arrived before the close still counts.
    Read(transfer);
    if (!Find(transfer.id))
        return;
    if (transfer.state == Transfer::State::Complete)
        Finish(transfer, QStringLiteral("Done."), ProgramEventId::InboundFileFinish);
    else
        Finish(transfer, QStringLiteral("Transfer Terminated by ") + Text(transfer.nick),
               ProgramEventId::ErrorReceivingFile);
}

void DccReceives::ConnectFailed(Transfer& transfer) {
    // Later failures end in a disconnection, handled there.
    if (transfer.state == Transfer::State::Looking)
        Finish(transfer, QStringLiteral("Error: Can't Open Socket"),
               ProgramEventId::ErrorReceivingFile);
}

void DccReceives::Finish(Transfer& transfer, const QString& status,
                         std::optional<ProgramEventId> event) {
    // The row may already be removed; the transfer is finished either way.
    if (DccReceiveRow* row = FindRow(transfer.id)) {
        UpdateProgress(transfer, *row);
        // Done sets 100% and the full size, even when the Complete-state time-out ended the
        // transfer.
        if (status == u"Done.") {
            row->completed = QStringLiteral("100%");
            row->received = QString::number(transfer.size);
        }
        // A rate of zero, meaning under one byte a millisecond, shows as n/a.
        if (row->rate == u"0")
            row->rate = QStringLiteral("n/a");
        row->status = status;
        row->live = false;
    }
    transfer.file.Close();
    QTcpSocket* socket = transfer.socket;
    // Unhooked from this object first, so the close below cannot call back into a transfer that is
    // being removed.
    socket->disconnect(this);
    // An acknowledgement held back while the socket was busy goes out now.
    if (!transfer.pendingAck.isEmpty() && socket->state() == QAbstractSocket::ConnectedState)
        socket->write(transfer.pendingAck);
    // A graceful close lets the last acknowledgement out before the connection ends.
    socket->disconnectFromHost();
    socket->deleteLater();
    // Nick, name and id are copied because erasing destroys the transfer this reference points to.
    const QByteArray nick = transfer.nick;
    const QString name = QFileInfo(transfer.path).fileName();
    const quint64 id = transfer.id;
    std::erase_if(transfers_, [id](const auto& t) { return t->id == id; });
    if (event)
        events_.RaiseEvent(nullptr, *event, nick, {}, name);
}

void DccReceives::Tick() {
    const qint64 now = clock_();
    // Ids are collected first because Finish erases from transfers_ while the loop runs.
    std::vector<quint64> ids;
    for (const auto& transfer : transfers_)
        ids.push_back(transfer->id);
    for (const quint64 id : ids) {
        Transfer* transfer = Find(id);
        if (!transfer)
            continue;
        switch (transfer->state) {
        case Transfer::State::Looking: {
            const qint64 elapsed = now - transfer->createdMs;
            // The seconds shown are truncated: 17500 ms left shows as 17.
            if (elapsed > kLookingLapseMs)
                Finish(*transfer,
                       QStringLiteral("Timeout Error: Can't find ") + Text(transfer->nick),
                       ProgramEventId::ErrorReceivingFile);
            else if (DccReceiveRow* row = FindRow(id))
                row->status = QStringLiteral("Looking...%1 sec. to Timeout")
                                  .arg((kLookingLapseMs - elapsed) / 1000);
            break;
        }
        case Transfer::State::Receiving:
            // A receiving transfer ends when no data has come for kNoDataLapseMs.
            if (now - transfer->lastDataMs >= kNoDataLapseMs)
                Finish(*transfer,
                       QStringLiteral("Timeout Error: No Data from ") + Text(transfer->nick),
                       ProgramEventId::ErrorReceivingFile);
            break;
        case Transfer::State::Complete:
            // A complete transfer still waiting to write acknowledgements is closed as done after
            // kCloseAfterLastMs.
            if (now - transfer->completeMs >= kCloseAfterLastMs)
                Finish(*transfer, QStringLiteral("Done."), ProgramEventId::InboundFileFinish);
            break;
        }
    }
    // Resume requests with no matching ACCEPT lapse here.
    std::erase_if(resumeRequests_, [now](const ResumeRequest& request) {
        return now - request.createdMs > kResumeRequestLapseMs;
    });
    if (transfers_.empty() && resumeRequests_.empty())
        ticker_.stop();
}

void DccReceives::UpdateProgress(const Transfer& transfer, DccReceiveRow& row) const {
    if (transfer.state == Transfer::State::Looking)
        return;
    row.received = QString::number(transfer.position);
    // A zero size counts as 100%, which avoids a division by zero; otherwise 250 of 1000 bytes
    // gives 25%.
    const quint64 percent = transfer.size == 0 ? 100 : transfer.position * 100 / transfer.size;
    row.completed = QString::number(percent) + u'%';
    // Only this session's bytes count, over the time since the connection was made.
    row.rate = QString::number(KilobytesPerSecond(transfer.position - transfer.resumePosition,
                                                  clock_() - transfer.startedMs));
}

// Progress of running transfers is refreshed before the rows are returned.
const QList<DccReceiveRow>& DccReceives::Rows() {
    for (const auto& transfer : transfers_)
        if (DccReceiveRow* row = FindRow(transfer->id))
            UpdateProgress(*transfer, *row);
    return rows_.All();
}

void DccReceives::RemoveRow(quint64 id) {
    // Removing the row of a running transfer ends the transfer first, with an empty status and no
    // event.
    if (Transfer* transfer = Find(id))
        Finish(*transfer, QString(), std::nullopt);
    rows_.Remove(id);
}

void DccReceives::RemoveDeadRows() {
    rows_.RemoveDead();
}

// Unlike Finish, this sends no last acknowledgement and leaves each row's status as it was; queued
// offers and resume requests go too.
void DccReceives::StopAllReceives() {
    while (!transfers_.empty()) {
        Transfer& transfer = *transfers_.back();
        if (DccReceiveRow* row = FindRow(transfer.id))
            row->live = false;
        transfer.socket->disconnect(this);
        transfer.socket->abort();
        transfer.socket->deleteLater();
        transfers_.pop_back();
    }
    resumeRequests_.clear();
    queue_.Clear();
    ticker_.stop();
}

// Ids come from rows_, and a transfer takes the id of its row, so the two share one.
DccReceiveRow DccReceives::NewRow(const QByteArray& nick, const QString& fileName, quint64 size) {
    DccReceiveRow row;
    row.id = rows_.NextId();
    row.from = Text(nick);
    row.fileName = fileName;
    row.size = QString::number(size);
    return row;
}

DccReceives::Transfer* DccReceives::Find(quint64 id) {
    for (const auto& transfer : transfers_)
        if (transfer->id == id)
            return transfer.get();
    return nullptr;
}

DccReceiveRow* DccReceives::FindRow(quint64 id) {
    return rows_.Find(id);
}

// Paths are compared as exact strings.
bool DccReceives::IsBeingWritten(const QString& path) const {
    return std::any_of(transfers_.begin(), transfers_.end(),
                       [&path](const auto& transfer) { return transfer->path == path; });
}

} // namespace norvu
