#pragma once

#include "base/step_sequence.h"
#include "session/line_framer.h"
#include "session/own_nick_source.h"
#include "session/port_choice.h"
#include "session/raw_data.h"
#include "session/reply_table.h"
#include "session/requested_nicks.h"
#include "session/send_queue.h"
#include "session/server_line_sender.h"
#include "session/server_link.h"
#include "session/server_traits.h"
#include "session/session_settings.h"

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

namespace norvu {

class IdentResponder;
class ProgramEvents;
class StatusHistory;

// The one connection to an IRC server: host and port choice, lookup, connect, login,
// framing of the received stream into lines, dispatch, sending, PING, ERROR, QUIT and the
// clean-up that ends every session (EndSession). The GUI shows its state through the
// signals and calls the operations; nothing here knows about widgets.
class IrcSession : public QObject, public ServerLineSender, public OwnNickSource {
    Q_OBJECT
public:
    IrcSession(StatusHistory& status, ProgramEvents& events, std::unique_ptr<ServerLink> link,
               QObject* parent = nullptr);
    ~IrcSession() override;

    // --- settings and wiring
    SessionSettings& Settings() { return settings_; }
    const SessionSettings& Settings() const { return settings_; }
    void SetSettings(const SessionSettings& settings);
    // Login completion (376 or 422), housekeeping (every second tick of the 60-second
    // timer) and the end of every session, as ordered steps. The session's own steps are
    // the anchors other subsystems place theirs next to (docs/ARCHITECTURE.md).
    StepSequence& LoginSteps() { return loginSteps_; }
    StepSequence& HousekeepingSteps() { return housekeepingSteps_; }
    StepSequence& EndSteps() { return endSteps_; }
    RawData& Raw() { return raw_; }
    RawInput& RawInputBox() { return rawInput_; }
    IdentResponder& Ident() { return *ident_; }
    ServerLink& Link() { return *link_; }
    // Server replies by command; other handlers add their rows here.
    ReplyTable& Replies() { return replies_; }
    // What the server announced in 005 this session (the usual values until it does).
    const ServerTraits& Traits() const { return traits_; }
    // Lines from users (prefix other than the server's): JOIN, PRIVMSG, ...
    void SetUserLineHandler(std::function<void(const QByteArray& line)> handler) {
        userLineHandler_ = std::move(handler);
    }

    // --- state
    QString ConnectionState() const {
        return connected_ ? QStringLiteral("connected") : QStringLiteral("disconnected");
    }
    bool IsConnected() const { return connected_; }
    bool LoginCompleted() const { return housekeeping_.isActive(); }
    // The nickname for display and the settings.
    QString CurrentNick() const { return settings_.currentNick; }
    // The nickname as the server knows it: the bytes it arrived with, so a nick that is
    // not UTF-8 still matches itself in later lines.
    QByteArray OwnNick() const override;
    // Bytes of text that fit between lineHead and lineTail in a line others receive from
    // us (message_split.h), measured with the nick's bytes as the server relays them.
    int TextBudget(const QByteArray& lineHead, const QByteArray& lineTail = {}) const;
    QString ServerHost() const { return serverHost_; }
    quint16 ServerPort() const { return serverPort_.port.number; }
    // The port of the current or last attempt with its kind (TLS or plain).
    IrcPort ChosenPort() const { return serverPort_.port; }
    // Login on ServerPort completed: the next connection to this host uses the port again.
    bool PortConfirmed() const { return serverPort_.confirmed; }
    QString ServerLabel() const { return serverLabel_; }
    QString OwnAddress() const { return ownAddress_; }
    QByteArray ServerPrefix() const { return serverPrefix_; }
    bool FramingActive() const { return framingActive_; }
    // Received bytes not dispatched yet. Above kReceiveBacklogLimit the socket is not read
    // until dispatch has brought it under kReceiveResumeBelow, so TCP holds the server back.
    qsizetype ReceiveBacklog() const { return framer_.Buffered(); }
    bool ReadingPaused() const { return readPaused_; }
    static constexpr qsizetype kReceiveBacklogLimit = 1024 * 1024;
    static constexpr qsizetype kReceiveResumeBelow = 512 * 1024;
    // Bytes the socket may hold for a server that does not read them before the session
    // ends; our own pace never comes near it.
    static constexpr qsizetype kPendingOutputLimit = 256 * 1024;
    bool ShuttingDown() const { return shuttingDown_; }

    // --- operations
    // The connect button for a server entry: host, its port list ("6667,6668"), and the
    // label folder caption + " - " + entry caption. Returns the message box text for an
    // invalid port list (and does nothing then); empty when the lookup started.
    QString Connect(const QString& host, const QString& portList, const QString& label);
    // A recent server: host and port known, straight to the lookup.
    void ConnectRecent(const QString& host, IrcPort port, const QString& label);
    void ConnectTo(const QString& address, IrcPort port);
    // The disconnect button: QUIT (with the quit message when xquit is on), then EndSession.
    void Disconnect();
    // Program shut-down: QUIT as above, close the connection, and ignore its disconnect.
    void Shutdown();
    void EndSession();

    // The one way to send to the server; only while connected. Control characters that
    // would end the line (CR, LF, NUL) are removed and the line is cut at 510 bytes. The
    // lane says whose line it is (SendLane): the user's unless named otherwise.
    void SendServerLine(const QByteArray& line, SendLane lane) override;
    void SendServerLine(const QByteArray& line) { SendServerLine(line, SendLane::User); }
    void SendServerLine(const QString& line) { SendServerLine(line.toUtf8()); }
    void SendServerLine(const char* line) { SendServerLine(QByteArray(line)); }
    // The same for a line made again as it leaves the queue (ServerLineSender).
    bool SendTimedLine(const SendQueue::LineMaker& makeLine, SendLane lane) override;

    // The nickname after nick in the nickname list (wrapping), or the first one.
    QString NextNick(const QString& nick) const;
    // The server confirmed a new nickname of the user (a NICK line of ours): it becomes
    // current and shows in the nickname panel; when we had asked for it,
    // RequestedNickGranted tells the nickname list.
    void AdoptNick(const QByteArray& nick);
    // A NICK line was written and the server has neither granted nor refused it yet.
    bool NickRequestPending() const { return !requestedNicks_.Empty(); }

    // --- entries for the line path (also used by tests, the fuzz target and benchmarks)
    // Bytes as read from the socket: framed and dispatched, yielding to the event loop
    // between time slices.
    void ReceiveBytes(const QByteArray& bytes);
    void DispatchLine(const QByteArray& line);
    void HandleServerLine(const QByteArray& line);
    void AddServerText(const QString& text);
    // One tick of the 60-second housekeeping timer.
    void HousekeepingTick();
    // Time slice of the framing loop before it yields (milliseconds).
    void SetFramingSlice(int ms) { framingSliceMs_ = ms; }
    // The clock of the send queue (milliseconds); tests pass a fake one.
    void SetClock(std::function<qint64()> nowMs) { nowMs_ = std::move(nowMs); }
    // Sends what the pace allows now and schedules the rest (the send timer calls it).
    void PumpSendQueue();
    qsizetype SendQueueWaiting() const { return sendQueue_.Waiting(); }
    qsizetype SendQueueWaiting(SendLane lane) const { return sendQueue_.Waiting(lane); }

signals:
    void ConnectEnabledChanged(bool enabled);
    void DisconnectEnabledChanged(bool enabled);
    // The nickname panel's text: "Your Nickname is: " + nick.
    void NicknamePanelChanged(const QString& text);
    // The server granted a nickname we had asked for (not one it forced on us).
    void RequestedNickGranted(const QString& nick);
    // A line for the "Message of the Day" view, and its emptying.
    void ServerTextAdded(const QString& text);
    void ServerTextCleared();
    void RawInputEnabledChanged(bool enabled);
    // Connect was pressed for a server entry (the recent-servers button stops its timer).
    void ConnectStarting();
    void LoginComplete();
    void SessionEnded();
    // A line really written to the socket (without CR LF).
    void LineSent(const QByteArray& line);

private:
    void WireLink();
    void OnLookupDone(int errorCode, const QString& address);
    void OnConnected();
    void OnReadable();
    void OnTimedOut();
    void OnDisconnected(const QString& reason);
    void RunFraming(quint64 generation);
    bool ResumeReading();
    // The connection is gone (reason empty for an ordinary close, else the failure): the
    // lines that arrived before it are dispatched first, then the session ends.
    void EndAfterReceived(const QString& reason);
    void FinishEnd(const QString& reason);
    void HandlePing(const QByteArray& line);
    void HandleError(const QByteArray& line);
    void SetButtons(bool connectEnabled);
    void StartLookup();
    void SendQuit();
    void BuildSteps();
    void SetOwnNick(const QByteArray& nick);

    // Login (session_login.cpp).
    void InstallReplyRows();
    bool FirstLineCheck(const ServerLine& line);
    void NickRefusedBeforeLogin(const QString& refused);
    void OnNickInUse(const ServerLine& line);
    void OnNickUnusable(const ServerLine& line);
    void CompleteLogin(const ServerLine& line);

    StatusHistory& status_;
    ProgramEvents& events_;
    std::unique_ptr<ServerLink> link_;
    SessionSettings settings_;
    StepSequence loginSteps_;
    StepSequence housekeepingSteps_;
    StepSequence endSteps_;
    RawData raw_;
    RawInput rawInput_;
    IdentResponder* ident_;
    ReplyTable replies_;
    ServerTraits traits_;
    std::function<void(const QByteArray&)> userLineHandler_;

    bool connected_ = false;
    bool socketOpen_ = false;
    bool shuttingDown_ = false;
    bool endingSession_ = false;
    QString serverHost_;
    PortChoice serverPort_;
    QString serverLabel_;
    QByteArray ownNick_;     // as the server last named us; see OwnNick()
    QByteArray loginTarget_; // whom the reply that completed login was addressed to
    QString firstTriedNick_;
    QString lastTriedNick_;
    QByteArray serverPrefix_;
    bool nickTaken_ = false; // a server line addressed to our nickname has arrived
    int nickAttempts_ = 0;   // refusals while logging in, to stop walking the list
    RequestedNicks requestedNicks_;
    QString ownAddress_;

    LineFramer framer_;
    bool framingActive_ = false;
    bool readPaused_ = false;
    std::optional<QString> endPending_; // the reason, once the connection is gone
    quint64 generation_ = 0;
    int framingSliceMs_ = 5;

    SendQueue sendQueue_;
    QTimer sendTimer_;
    std::function<qint64()> nowMs_;

    QTimer housekeeping_;
    int housekeepingTicks_ = 0;
};

} // namespace norvu
