#include "session/session.h"

#include "base/entry_codes.h"
#include "base/guard.h"
#include "base/monotonic_clock.h"
#include "base/program_events.h"
#include "base/protocol_text.h"
#include "base/server_address.h"
#include "base/status_history.h"
#include "net/stream_socket.h"
#include "session/ident_responder.h"
#include "session/line_builders.h"
#include "session/port_choice.h"

#include <QElapsedTimer>
#include <array>
#include <cerrno>

namespace norvu {

namespace {

// The protocol's line limit (512) less CR LF.
constexpr qsizetype kMaxLineBytes = 510;
// Reads per socket notice: the component hands out at most 255 bytes per read.
constexpr int kReadsPerNotice = 64;

// A line as it may go on the wire: nothing that would end it early (CR, LF, NUL, so a
// text cannot smuggle in a second command) and at most 510 bytes, never cut inside a
// UTF-8 character.
QByteArray WireLine(const QByteArray& line) {
    QByteArray out;
    out.reserve(line.size());
    for (char c : line) {
        if (c != '\r' && c != '\n' && c != '\0')
            out.append(c);
    }
    if (out.size() > kMaxLineBytes) {
        qsizetype cut = kMaxLineBytes;
        for (int back = 0; back < 3 && cut > 0 && (uchar(out.at(cut)) & 0xC0) == 0x80; ++back)
            --cut;
        out.truncate(cut);
    }
    return out;
}

QByteArray CommandWord(const QByteArray& line) {
    const qsizetype blank = line.indexOf(' ');
    return blank < 0 ? line : line.left(blank);
}

} // namespace

IrcSession::IrcSession(StatusHistory& status, ProgramEvents& events,
                       std::unique_ptr<ServerLink> link, QObject* parent)
    : QObject(parent), status_(status), events_(events), link_(std::move(link)), raw_(status, this),
      rawInput_([this](const QByteArray& line) { SendServerLine(line); }),
      ident_(new IdentResponder(status, raw_, this)), nowMs_(&MonotonicMs) {
    housekeeping_.setInterval(60 * 1000);
    connect(&housekeeping_, &QTimer::timeout, this,
            [this] { Guarded([this] { HousekeepingTick(); }); });
    sendTimer_.setSingleShot(true);
    connect(&sendTimer_, &QTimer::timeout, this, [this] { Guarded([this] { PumpSendQueue(); }); });
    WireLink();
    InstallReplyRows();
    BuildSteps();
}

IrcSession::~IrcSession() = default;

void IrcSession::WireLink() {
    link_->events.lookupDone = [this](int errorCode, const QString& address) {
        Guarded([&] { OnLookupDone(errorCode, address); });
    };
    link_->events.connected = [this] { Guarded([this] { OnConnected(); }); };
    link_->events.readable = [this] { Guarded([this] { OnReadable(); }); };
    link_->events.timedOut = [this] { Guarded([this] { OnTimedOut(); }); };
    link_->events.disconnected = [this](const QString& reason) {
        Guarded([&] { OnDisconnected(reason); });
    };
}

void IrcSession::SetSettings(const SessionSettings& settings) {
    settings_ = settings;
}

void IrcSession::SetButtons(bool connectEnabled) {
    emit ConnectEnabledChanged(connectEnabled);
    emit DisconnectEnabledChanged(!connectEnabled);
}

// --- connecting

QString IrcSession::Connect(const QString& host, const QString& portList, const QString& label) {
    emit ConnectStarting();
    const auto ports = ParsePortList(portList);
    if (!ports)
        return QStringLiteral("You have specified an invalid Port: ") + portList;
    serverPort_ = {ChoosePort(host, *ports, serverHost_, serverPort_), false};
    serverHost_ = host;
    serverLabel_ = label;
    StartLookup();
    return QString();
}

void IrcSession::ConnectRecent(const QString& host, IrcPort port, const QString& label) {
    serverHost_ = host;
    serverPort_ = {port, false};
    serverLabel_ = label;
    StartLookup();
}

void IrcSession::StartLookup() {
    emit ConnectEnabledChanged(false);
    link_->LookupHost(serverHost_);
}

void IrcSession::OnLookupDone(int errorCode, const QString& address) {
    SetButtons(false);
    if (errorCode != 0 || address.isEmpty()) {
        status_.AddStatus(QStringLiteral("Can't find ") + serverHost_ +
                          QStringLiteral(". Check spelling and try again."));
        SetButtons(true);
        return;
    }
    ConnectTo(address, serverPort_.port);
}

void IrcSession::ConnectTo(const QString& address, IrcPort port) {
    status_.AddStatus(QString());
    raw_.ClearView();
    SetButtons(false);
    status_.AddStatus(QStringLiteral("Attempting to Connect to ") + serverHost_ +
                      QStringLiteral(" on Port ") + QString::number(port.number) +
                      (port.tls ? QStringLiteral(" with TLS") : QString()));
    try {
        if (port.tls)
            link_->OpenTls(address, port.number, serverHost_);
        else
            link_->Open(address, port.number);
        socketOpen_ = true;
    } catch (const ESockError& error) {
        status_.AddStatus(QString::fromLocal8Bit(error.what()));
        // The address cannot be used from here: most often a mistyped host.
        if (error.Code() == EADDRNOTAVAIL) {
            status_.AddStatus(QStringLiteral("Can't Connect: ") + serverHost_ +
                              QStringLiteral(" is not available (check spelling of HOST)."));
        }
        // Nothing is under way any more: the user may try again at once, and there is
        // nothing to disconnect from.
        SetButtons(true);
    }
}

void IrcSession::OnConnected() {
    connected_ = true;
    socketOpen_ = true;
    if (const QString encryption = link_->Encryption(); !encryption.isEmpty()) {
        const QString text = QStringLiteral("Connected with TLS (") + encryption + u')';
        status_.AddStatus(text);
        raw_.RawLog("*** " + text.toUtf8(), RawDirection::Server);
    }
    status_.AddStatus(QStringLiteral("Connected - Logging In..."));
    const QString identId = settings_.identd.trimmed().isEmpty()
                                ? QString::fromLatin1(UserNameFor(settings_))
                                : settings_.identd;
    if (settings_.identEnabled)
        ident_->Start(
            settings_.identPort, identId,
            {QHostAddress(link_->LocalAddress()), link_->LocalPort(), link_->ServerPort()});
    emit RawInputEnabledChanged(true);
    settings_.currentNick = LoginNick(settings_);
    firstTriedNick_ = settings_.currentNick;
    lastTriedNick_ = settings_.currentNick;
    nickAttempts_ = 0;
    requestedNicks_.Clear();
    nickTaken_ = false;
    SendServerLine(lines::Nick(OwnNick()));
    const QString name =
        settings_.name.trimmed().isEmpty() ? settings_.currentNick : settings_.name.trimmed();
    SendServerLine(lines::User(UserNameFor(settings_), name.toUtf8()));
    ownAddress_ = link_->LocalAddress();
}

// --- receiving

void IrcSession::OnReadable() {
    if (!connected_ || readPaused_ || endPending_)
        return;
    QByteArray received;
    std::optional<QString> failure;
    for (int i = 0; i < kReadsPerNotice; ++i) {
        // Not reading leaves the socket's notice disarmed, so nothing more comes in until
        // the framing loop resumes; the server's writes wait in TCP meanwhile.
        if (framer_.Buffered() + received.size() > kReceiveBacklogLimit) {
            readPaused_ = true;
            break;
        }
        QByteArray bytes;
        try {
            bytes = link_->Read();
        } catch (const ESockError& error) {
            failure = QString::fromLocal8Bit(error.what());
            break;
        }
        if (bytes.isEmpty())
            break;
        received.append(bytes);
    }
    // What came before a failed read (often an ERROR line with the reason) is still handled.
    const quint64 generation = generation_;
    if (!received.isEmpty())
        ReceiveBytes(received);
    if (failure && generation == generation_)
        EndAfterReceived(*failure);
}

void IrcSession::ReceiveBytes(const QByteArray& bytes) {
    framer_.Append(bytes);
    if (framingActive_)
        return; // the running loop takes the new data
    framingActive_ = true;
    RunFraming(generation_);
}

// Lines are handled for a short time slice; then the loop returns to the event loop and
// continues from a zero-time timer, so input, redraws and further reads get their turn
// without a nested event loop. Ending the session bumps the generation, which stops an
// older continuation.
void IrcSession::RunFraming(quint64 generation) {
    if (generation != generation_)
        return;
    QElapsedTimer slice;
    slice.start();
    QByteArray line;
    do {
        while (framer_.NextLine(line)) {
            if (!line.isEmpty())
                Guarded([&] { DispatchLine(line); }); // one bad line must not stall the rest
            if (generation != generation_)
                return;
            if (slice.elapsed() >= framingSliceMs_) {
                ResumeReading();
                if (generation != generation_)
                    return;
                QTimer::singleShot(0, this, [this, generation] {
                    Guarded([this, generation] { RunFraming(generation); });
                });
                return;
            }
        }
    } while (ResumeReading() && generation == generation_);
    if (generation != generation_)
        return;
    framingActive_ = false;
    if (endPending_)
        FinishEnd(*endPending_);
}

// Reads again once dispatch has worked the backlog down; true when it did.
bool IrcSession::ResumeReading() {
    if (!readPaused_ || framer_.Buffered() > kReceiveResumeBelow)
        return false;
    readPaused_ = false;
    OnReadable(); // also re-arms the socket's notice
    return true;
}

void IrcSession::DispatchLine(const QByteArray& line) {
    raw_.RawLog(line, RawDirection::Server);
    if (!line.startsWith(':')) {
        using Handler = void (IrcSession::*)(const QByteArray&);
        struct Row {
            const char* command;
            Handler handler;
        };
        static constexpr std::array<Row, 2> rows = {{
            {"PING", &IrcSession::HandlePing},
            {"ERROR", &IrcSession::HandleError},
        }};
        const QByteArray command = CommandWord(line);
        for (const Row& row : rows) {
            if (command == row.command) {
                (this->*row.handler)(line);
                return;
            }
        }
        return; // any other line without prefix is ignored
    }
    if (!serverPrefix_.isEmpty()) {
        // The whole first word must match: a nick that merely begins like the server's
        // name must not pass for the server.
        if (CommandWord(line) == serverPrefix_)
            HandleServerLine(line);
        else if (userLineHandler_)
            userLineHandler_(line);
        return;
    }
    if (line.contains(' '))
        HandleServerLine(line);
}

void IrcSession::HandlePing(const QByteArray& line) {
    if (line.size() > 5)
        SendServerLine(lines::Pong(line.mid(5))); // the token goes back unchanged
}

void IrcSession::HandleError(const QByteArray& line) {
    if (!line.startsWith("ERROR :"))
        return;
    QByteArray reason = line.mid(7);
    const qsizetype open = reason.indexOf('(');
    if (open >= 0) {
        // The inner text of the parentheses: "Closing Link: nick (Ping timeout)".
        reason = reason.mid(open + 1);
        const qsizetype close = reason.lastIndexOf(')');
        reason = close >= 0 ? reason.left(close) : reason;
    }
    status_.AddStatus(DecodeProtocolText(reason));
    link_->Close();
    status_.AddStatus(QStringLiteral("Disconnected."));
    EndSession();
}

// --- sending

void IrcSession::SendServerLine(const QByteArray& line, SendLane lane) {
    if (!connected_)
        return;
    if (sendQueue_.Push(WireLine(line), lane, nowMs_()))
        PumpSendQueue();
}

bool IrcSession::SendTimedLine(const SendQueue::LineMaker& makeLine, SendLane lane) {
    if (!connected_)
        return false;
    const SendQueue::LineMaker wired = [makeLine] { return WireLine(makeLine()); };
    // Nothing stands in for the line while it waits: the maker runs once, as it leaves.
    if (!sendQueue_.Push(QByteArray(), lane, nowMs_(), wired))
        return false;
    PumpSendQueue();
    return true;
}

void IrcSession::PumpSendQueue() {
    if (!connected_) {
        sendQueue_.Clear();
        return;
    }
    const qint64 now = nowMs_();
    const QList<QByteArray> ready = sendQueue_.TakeReady(now);
    for (const QByteArray& line : ready) {
        link_->Write(line + "\r\n");
        requestedNicks_.NoteSent(line);
        emit LineSent(line);
        if (raw_.ShowRawData())
            raw_.RawLog(line, RawDirection::User);
    }
    if (link_->PendingWrite() > kPendingOutputLimit) {
        // A server that takes nothing while it keeps asking (PINGs) would otherwise have us
        // hold its answers without end.
        status_.AddStatus(QStringLiteral("The server has stopped reading what we send."));
        EndSession();
        return;
    }
    const qint64 wait = sendQueue_.MsUntilNext(now);
    if (wait > 0)
        sendTimer_.start(int(qMin<qint64>(wait, 60 * 1000)));
}

void IrcSession::SendQuit() {
    if (settings_.xquit)
        SendServerLine(lines::Quit(EscapeEntryCodes(settings_.quit).toUtf8()));
    else
        SendServerLine(lines::Quit());
}

// --- ending

void IrcSession::Disconnect() {
    SendQuit();
    EndSession();
}

void IrcSession::Shutdown() {
    shuttingDown_ = true;
    SendQuit();
    ++generation_;
    framer_.Clear();
    framingActive_ = false;
    readPaused_ = false;
    endPending_.reset();
    housekeeping_.stop();
    sendTimer_.stop();
    sendQueue_.Clear();
    link_->Close();
    connected_ = false;
    socketOpen_ = false;
    ident_->Stop();
}

void IrcSession::OnTimedOut() {
    status_.AddStatus(QStringLiteral("Connection Timeout - Can't find Server"));
    EndSession();
}

void IrcSession::OnDisconnected(const QString& reason) {
    if (shuttingDown_ || (!connected_ && !socketOpen_))
        return;
    EndAfterReceived(reason);
}

void IrcSession::EndAfterReceived(const QString& reason) {
    if (endPending_)
        return;
    endPending_ = reason;
    if (!framingActive_)
        FinishEnd(reason);
}

void IrcSession::FinishEnd(const QString& reason) {
    if (!reason.isEmpty())
        status_.AddStatus(reason); // why a connection failed: "Connection refused"
    EndSession();
}

void IrcSession::EndSession() {
    if (endingSession_)
        return;
    endingSession_ = true;
    endSteps_.Run(); // each step guarded: one failure must not keep the rest from running
    endingSession_ = false;
    emit SessionEnded();
}

void IrcSession::HousekeepingTick() {
    if (++housekeepingTicks_ < 2)
        return;
    housekeepingTicks_ = 0;
    housekeepingSteps_.Run();
}

} // namespace norvu
