/*
 * Runs outgoing DCC file sends. StartSend checks the file, adds a row, opens a one-connection
 * listener on a port from DccPorts and queues the offer line; Offered records when that line
 * actually leaves the queue. The first peer to connect gets the bytes through a DccSendPump, whose
 * acknowledgement and end callbacks lead to Finish. Tick, run every kTickMs while transfers exist,
 * times out unanswered offers and stalled or killed transfers. Callbacks hold a transfer's id and
 * look it up again, because Finish erases transfers from transfers_; rows stay behind with their
 * final status.
 */
#include "dcc/dcc_sends.h"

#include "base/case_folding.h"
#include "base/guard.h"
#include "base/protocol_text.h"
#include "dcc/dcc_offer.h"
#include "dcc/dcc_ports.h"
#include "dcc/dcc_send_pump.h"
#include "session/line_builders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTcpServer>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace norvu {

namespace {

QString Text(const QByteArray& bytes) {
    return DecodeProtocolText(bytes);
}

// Opens a regular file for reading, never blocking: a FIFO or a device put in its place
// is refused, and O_NONBLOCK keeps open() itself from waiting on one.
int OpenRegularFile(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    // Looked at before it is opened: opening a FIFO would wait for a writer.
    if (::stat(name.constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return -1;
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd); // swapped for something else meanwhile
        return -1;
    }
    return fd;
}

// Reads the size through the same checks as the later open, so a path that cannot be opened as a
// regular file gives no size. The descriptor is closed at once, and PeerConnected reopens the file
// by path.
std::optional<quint64> RegularFileSize(const QString& path) {
    const int fd = OpenRegularFile(path);
    if (fd < 0)
        return std::nullopt;
    struct stat info {};
    const bool known = ::fstat(fd, &info) == 0;
    ::close(fd);
    if (!known)
        return std::nullopt;
    return quint64(info.st_size);
}

// Takes the first connection as a bare descriptor for the data pump; any other is closed.
class SendListener final : public QTcpServer {
public:
    // Set by StartSend to pass the socket to its transfer, and cleared by Close.
    std::function<void(qintptr)> taken;

protected:
    void incomingConnection(qintptr socket) override {
        // A copy: the call may clear taken.
        if (const std::function<void(qintptr)> take = taken)
            take(socket);
        else
            ::close(int(socket));
    }
};

} // namespace

// For example "my song.wav" offered as a theme file becomes "my_song.wavzzz".
QByteArray OfferedFileName(const QString& fileName, bool themeFile) {
    QString name = fileName;
    for (QChar& c : name)
        if (c.isSpace() || c.category() == QChar::Other_Control)
            c = u'_';
    if (themeFile)
        name += QStringLiteral("zzz");
    return name.toUtf8();
}

// Live state of one send, owned by transfers_ under the id of its row. It is Looking until a peer
// connects, Sending while the pump runs, and Killed after an early close or reset until Tick
// finishes it.
struct DccSends::Transfer {
    enum class State { Looking, Sending, Killed };

    quint64 id = 0;
    QByteArray nick;
    QString fileName; // on disk
    QString folder;
    QByteArray offeredName;
    quint64 size = 0;
    quint16 port = 0;
    SendLane lane = SendLane::User;
    State state = State::Looking;
    std::optional<qint64> offeredMs; // when the offer line left; the countdown runs from it
    qint64 startedMs = 0;
    qint64 lastActivityMs = 0;
    quint64 lastWritten = 0; // at the last tick, to see writing go on
    // The start offset agreed through a DCC RESUME. The pump begins there, and the rate counts
    // only the bytes past it.
    quint64 resumePosition = 0;
    bool resumeAnswered = false;
    // Both are children of this object and are freed with deleteLater by Close; each is null once
    // closed.
    SendListener* listener = nullptr;
    DccSendPump* pump = nullptr;
};

DccSends::DccSends(ProgramEvents& events, ServerLineSender& sender, const OwnNickSource& ownNick,
                   DccPorts& ports, Hooks hooks, DccClock clock, QObject* parent)
    : QObject(parent), events_(events), sender_(sender), ownNick_(ownNick), ports_(ports),
      hooks_(std::move(hooks)), clock_(std::move(clock)) {
    // Only StartSend starts the timer, and Tick stops it once no transfer is left.
    ticker_.setInterval(kTickMs);
    connect(&ticker_, &QTimer::timeout, this, [this] { Guarded([&] { Tick(); }); });
}

// Every transfer is closed before the members go, since the listeners' and pumps' callbacks
// capture this.
DccSends::~DccSends() {
    StopAllSends();
}

void DccSends::OfferFile(const QByteArray& nick, const QString& fileName, const QString& folder) {
    // Requests from others go on the automatic lane and are never theme files.
    StartSend(nick, fileName, folder, false, SendLane::Automatic);
}

void DccSends::OfferThemeFile(const QByteArray& nick, const QString& fileName,
                              const QString& folder) {
    StartSend(nick, fileName, folder, true, SendLane::User);
}

void DccSends::StartSend(const QByteArray& nick, const QString& fileName, const QString& folder,
                         bool themeFile, SendLane lane) {
    // No offer goes to an empty nick or to our own nick, compared ignoring case.
    if (nick.isEmpty() || SameIgnoringCase(nick, ownNick_.OwnNick()))
        return;
    // A second live offer of the same file name to the same nick, both ignoring case and whatever
    // the folder, is dropped without a row.
    for (const auto& transfer : transfers_)
        if (SameIgnoringCase(transfer->nick, nick) &&
            transfer->fileName.compare(fileName, Qt::CaseInsensitive) == 0)
            return;
    const QString path = QDir(folder).filePath(fileName);
    const std::optional<quint64> size = RegularFileSize(path);
    // A missing or non-regular file still leaves a dead row so the user sees the failure; its size
    // shows "---".
    if (!size) {
        AddRow(nick, QFileInfo(fileName).fileName(), QStringLiteral("---")).status =
            QStringLiteral("Error: Can't Open File");
        return;
    }
    DccSendRow& row = AddRow(nick, QFileInfo(fileName).fileName(), QString::number(*size));
    // Without the hook the address is empty. When it cannot be encoded, no port is asked for and
    // the offer fails as a socket error.
    const QString dotted = hooks_.localAddress ? hooks_.localAddress() : QString();
    const std::optional<QByteArray> encoded = EncodeDccAddress(dotted);
    auto* listener = new SendListener;
    listener->setParent(this);
    // One pending connection is enough, because the listener only ever serves one peer.
    listener->setMaxPendingConnections(1);
    const std::optional<quint16> port = encoded ? ports_.Listen(*listener) : std::nullopt;
    if (!port) {
        // No port was taken, so there is nothing to release.
        delete listener;
        row.status = QStringLiteral("Error: Can't Open Socket");
        return;
    }
    // Until Offered stamps the send time the countdown shows the full lapse; 120000 ms shows as
    // 120 sec.
    row.status = QStringLiteral("Looking...%1 sec. to Timeout").arg(kLookingLapseMs / 1000);
    row.live = true;

    auto transfer = std::make_unique<Transfer>();
    transfer->id = row.id;
    transfer->nick = nick;
    transfer->fileName = fileName;
    transfer->folder = folder;
    transfer->offeredName = OfferedFileName(QFileInfo(fileName).fileName(), themeFile);
    transfer->size = *size;
    transfer->port = *port;
    transfer->lane = lane;
    transfer->lastActivityMs = clock_();
    transfer->listener = listener;
    // The id is captured rather than the Transfer pointer, because the transfer may be erased
    // before anyone connects.
    const quint64 id = row.id;
    listener->taken = [this, id](qintptr socket) {
        Guarded([&] {
            // A connection that comes after the transfer left Looking, or after it ended, is
            // closed at once.
            if (Transfer* found = Find(id); found && found->state == Transfer::State::Looking)
                PeerConnected(*found, socket);
            else
                ::close(int(socket));
        });
    };
    // Copied before the move into transfers_, which leaves transfer empty.
    const QByteArray offeredName = transfer->offeredName;
    const QByteArray offer = lines::DccSend(nick, offeredName, *encoded, *port, *size);
    transfers_.push_back(std::move(transfer));
    // Starting an active QTimer restarts its interval, so each new offer pushes the next tick
    // back.
    ticker_.start();

    events_.RaiseEvent(nullptr, ProgramEventId::SendingFileToUser, nick, {}, fileName);
    // A notice with the name and the address goes first on the same lane, then the offer line
    // itself through the timed queue.
    sender_.SendServerLine(
        lines::Notice(nick, "DCC Send " + offeredName + " (" + dotted.toLatin1() + ")"), lane);
    // The QPointer keeps the callback from touching this object if it is gone when the queue runs
    // it; the offer line is returned either way.
    const QPointer<DccSends> self(this);
    const bool queued = sender_.SendTimedLine(
        [self, id, offer] {
            if (self)
                self->Offered(id);
            return offer;
        },
        lane);
    // If the line is not queued the peer never hears of the offer, so the transfer ends with an
    // error now instead of timing out later.
    if (!queued)
        if (Transfer* found = Find(id))
            Finish(*found, QStringLiteral("Error: Offer Not Sent"),
                   ProgramEventId::ErrorSendingFile);
}

// Stamping lastActivityMs as well starts both clocks from the real send time. An id whose transfer
// already ended is ignored.
void DccSends::Offered(quint64 id) {
    if (Transfer* transfer = Find(id))
        transfer->offeredMs = transfer->lastActivityMs = clock_();
}

// A request is matched by port, nick and the Looking state, and true is returned in every case.
// For example, with size 1000 and position 400, the pump later sends from 400 up to 1000.
bool DccSends::HandleDccResume(const QByteArray& nick, const QByteArray&, const QByteArray& body) {
    const std::optional<DccResumePoint> point = ParseDccResumePoint(body);
    if (!point)
        return true;
    for (const auto& transfer : transfers_) {
        // The nick too: by the port alone anyone could move another user's start.
        if (transfer->port != point->port || !SameIgnoringCase(transfer->nick, nick) ||
            transfer->state != Transfer::State::Looking)
            continue;
        // One answer per offer, so a peer cannot fill the send queue with them.
        if (transfer->resumeAnswered || point->position >= transfer->size)
            return true;
        transfer->resumeAnswered = true;
        transfer->resumePosition = point->position;
        // The accept repeats the peer's own file name and port.
        sender_.SendServerLine(
            lines::DccAccept(nick, point->fileName, point->port, point->position), transfer->lane);
        return true;
    }
    return true;
}

// Reached only from the listener's callback, and only while the transfer is Looking.
void DccSends::PeerConnected(Transfer& transfer, qintptr socket) {
    // One peer only: the listener goes, and with it the port.
    Close(transfer);

    const qint64 now = clock_();
    transfer.state = Transfer::State::Sending;
    // The start is dated a second early, so the first rate is taken over at least a second.
    transfer.startedMs = now - 1000;
    transfer.lastActivityMs = now;
    // Tick compares the pump's Written() against this, which starts at the resume offset.
    transfer.lastWritten = transfer.resumePosition;
    if (DccSendRow* row = rows_.Find(transfer.id)) {
        row->status = QStringLiteral("Connected...");
        row->completed = row->sent = row->rate = QStringLiteral("0");
    }
    // The file is reopened by path with the same checks. A file no longer regular ends the
    // transfer without an event.
    const int file = OpenRegularFile(QDir(transfer.folder).filePath(transfer.fileName));
    if (file < 0) {
        ::close(int(socket));
        Finish(transfer, QStringLiteral("Error: Can't Open File"), std::nullopt);
        return;
    }
    const quint64 id = transfer.id;
    DccSendPump::Hooks hooks;
    // Both hooks look the transfer up by id, so a call that comes after Finish does nothing.
    hooks.acknowledged = [this, id] {
        if (Transfer* found = Find(id))
            Acknowledged(*found);
    };
    hooks.ended = [this, id](DccSendPump::End end) {
        if (Transfer* found = Find(id))
            PumpEnded(*found, int(end));
    };
    // Exactly the range offered: a file grown since sends no more than its size then.
    transfer.pump =
        new DccSendPump(int(socket), file, transfer.resumePosition, transfer.size, hooks, this);
    if (DccSendRow* row = rows_.Find(transfer.id))
        row->status = QStringLiteral("Sending...");
}

// Done only when everything is written and the peer has acknowledged the full size; a partial
// acknowledgement only refreshes the activity time.
void DccSends::Acknowledged(Transfer& transfer) {
    transfer.lastActivityMs = clock_();
    const DccSendPump& pump = *transfer.pump;
    if (pump.AllWritten() && pump.Acknowledged() == transfer.size)
        Finish(transfer, QStringLiteral("Done."), ProgramEventId::OutboundFileFinish);
}

void DccSends::PumpEnded(Transfer& transfer, int end) {
    switch (DccSendPump::End(end)) {
    case DccSendPump::End::Closed:
        // Some receivers never acknowledge: a clean close after the last byte is success.
        if (transfer.pump->AllWritten()) {
            Finish(transfer, QStringLiteral("Done."), ProgramEventId::OutboundFileFinish);
            return;
        }
        // A close before the last byte is treated like a reset.
        [[fallthrough]];
    case DccSendPump::End::Reset:
        // A Killed row stays live for kKilledLingerMs; Tick then finishes it as terminated by the
        // peer.
        transfer.state = Transfer::State::Killed;
        transfer.lastActivityMs = clock_();
        return;
    case DccSendPump::End::FileFailed:
        Finish(transfer, QStringLiteral("Error: Can't Send File"),
               ProgramEventId::ErrorSendingFile);
        return;
    }
}

// The last progress is read from the pump before Close, because UpdateProgress needs the pump.
void DccSends::Finish(Transfer& transfer, const QString& status,
                      std::optional<ProgramEventId> event) {
    if (DccSendRow* row = rows_.Find(transfer.id)) {
        UpdateProgress(transfer, *row);
        // "Done." forces 100% and the full size, since a close after the last write may come
        // without a full acknowledgement.
        if (status == u"Done.") {
            row->completed = QStringLiteral("100%");
            row->sent = QString::number(transfer.size);
        }
        if (row->rate == u"0")
            row->rate = QStringLiteral("n/a");
        row->status = status;
        row->live = false;
    }
    Close(transfer);
    // Copied because erase_if destroys the transfer this reference points to.
    const QByteArray nick = transfer.nick;
    const QString name = transfer.fileName;
    const quint64 id = transfer.id;
    std::erase_if(transfers_, [id](const auto& t) { return t->id == id; });
    if (event)
        events_.RaiseEvent(nullptr, *event, nick, {}, name);
}

void DccSends::Close(Transfer& transfer) {
    if (transfer.listener) {
        // Not closed here: this may run inside the listener's own accept loop. Until it
        // goes, whoever else connects is closed at once.
        transfer.listener->taken = nullptr;
        transfer.listener->deleteLater();
        transfer.listener = nullptr;
        // The port returns to DccPorts together with the listener, so it is released once, when
        // the listener goes.
        ports_.Release(transfer.port);
    }
    if (transfer.pump) {
        transfer.pump->Stop();
        transfer.pump->deleteLater();
        transfer.pump = nullptr;
    }
}

// Ids are gathered first because Finish erases from transfers_ during the loop; each one is looked
// up again.
void DccSends::Tick() {
    const qint64 now = clock_();
    std::vector<quint64> ids;
    for (const auto& transfer : transfers_)
        ids.push_back(transfer->id);
    for (const quint64 id : ids) {
        Transfer* transfer = Find(id);
        if (!transfer)
            continue;
        const QString nick = Text(transfer->nick);
        switch (transfer->state) {
        case Transfer::State::Looking: {
            // Still waiting in the send queue: the peer has not heard of it yet.
            const qint64 elapsed = transfer->offeredMs ? now - *transfer->offeredMs : 0;
            if (elapsed > kLookingLapseMs)
                Finish(*transfer, QStringLiteral("Timeout Error: Can't find ") + nick,
                       ProgramEventId::ErrorSendingFile);
            else if (DccSendRow* row = rows_.Find(id))
                row->status = QStringLiteral("Looking...%1 sec. to Timeout")
                                  .arg((kLookingLapseMs - elapsed) / 1000);
            break;
        }
        case Transfer::State::Sending:
            // Writing keeps it alive too: a receiver may acknowledge late or never.
            if (transfer->pump->Written() != transfer->lastWritten) {
                transfer->lastWritten = transfer->pump->Written();
                transfer->lastActivityMs = now;
            }
            if (now - transfer->lastActivityMs > kNoProgressLapseMs)
                Finish(*transfer,
                       QStringLiteral("Timeout Error: Can't find ") + nick +
                           QStringLiteral(" anymore."),
                       ProgramEventId::ErrorSendingFile);
            break;
        case Transfer::State::Killed:
            if (now - transfer->lastActivityMs > kKilledLingerMs)
                Finish(*transfer, QStringLiteral("Transfer Terminated by ") + nick,
                       ProgramEventId::ErrorSendingFile);
            break;
        }
    }
    // The timer stops once nothing is left and starts again with the next offer.
    if (transfers_.empty())
        ticker_.stop();
}

// Rows of ended transfers keep their last values, since there is no pump to read. For example, 250
// of 1000 bytes acknowledged shows 25%, and a zero-size file shows 0%.
void DccSends::UpdateProgress(const Transfer& transfer, DccSendRow& row) const {
    if (!transfer.pump)
        return;
    const quint64 acknowledged = transfer.pump->Acknowledged();
    row.sent = QString::number(acknowledged);
    const quint64 percent = transfer.size == 0 ? 0 : acknowledged * 100 / transfer.size;
    row.completed = QString::number(percent) + u'%';
    row.rate = QString::number(
        KilobytesPerSecond(acknowledged - transfer.resumePosition, clock_() - transfer.startedMs));
}

const QList<DccSendRow>& DccSends::Rows() {
    for (const auto& transfer : transfers_)
        if (DccSendRow* row = rows_.Find(transfer->id))
            UpdateProgress(*transfer, *row);
    return rows_.All();
}

// Ends with an empty status and no event, because the row is deleted right after.
void DccSends::RemoveRow(quint64 id) {
    if (Transfer* transfer = Find(id))
        Finish(*transfer, QString(), std::nullopt);
    rows_.Remove(id);
}

void DccSends::RemoveDeadRows() {
    rows_.RemoveDead();
}

// Unlike Finish, no status changes and no event is raised.
void DccSends::StopAllSends() {
    while (!transfers_.empty()) {
        Transfer& transfer = *transfers_.back();
        if (DccSendRow* row = rows_.Find(transfer.id))
            row->live = false;
        Close(transfer);
        transfers_.pop_back();
    }
    ticker_.stop();
}

// New rows go first, which gives Rows its newest-first order.
DccSendRow& DccSends::AddRow(const QByteArray& nick, const QString& fileName, const QString& size) {
    DccSendRow row;
    row.id = rows_.NextId();
    row.destination = Text(nick);
    row.fileName = fileName;
    row.size = size;
    return rows_.Prepend(row);
}

DccSends::Transfer* DccSends::Find(quint64 id) {
    for (const auto& transfer : transfers_)
        if (transfer->id == id)
            return transfer.get();
    return nullptr;
}

} // namespace norvu
