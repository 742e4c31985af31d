// The second half of login and the server replies it rests on: the first server line,
// nickname refusals before and after login, and the end of the message of the day.
#include "base/entry_codes.h"
#include "base/program_events.h"
#include "base/protocol_text.h"
#include "base/status_history.h"
#include "session/line_builders.h"
#include "session/message_split.h"
#include "session/session.h"

#include <algorithm>

namespace norvu {

namespace {

bool IsNickRefusal(const QByteArray& command) {
    return command == "432" || command == "433";
}

// 001 to 004: the welcome lines that go to the message-of-the-day view.
bool IsWelcomeReply(const QByteArray& command) {
    bool numeric = false;
    const int number = command.toInt(&numeric);
    return numeric && number >= 1 && number <= 4;
}

// The nick the server named us by is asked for with every message (flood protection, whether
// a line is ours): a plain ASCII one, nearly all, is compared without being decoded.
bool NamesNick(const QByteArray& bytes, const QString& nick) {
    const bool ascii =
        std::all_of(bytes.cbegin(), bytes.cend(), [](char c) { return uchar(c) < 0x80; });
    return ascii ? nick == QLatin1String(bytes) : DecodeProtocolText(bytes) == nick;
}

} // namespace

void IrcSession::InstallReplyRows() {
    const auto serverText = [this](const ServerLine& line) {
        AddServerText(DecodeProtocolText(line.text));
    };
    for (const char* command : {"NOTICE", "1", "2", "3", "4", "372", "375", "377"})
        replies_.Add(command, 3, serverText);
    const auto complete = [this](const ServerLine& line) { CompleteLogin(line); };
    replies_.Add("376", 3, complete);
    replies_.Add("422", 3, complete); // no MOTD: login is just as complete
    replies_.Add("5", 4, [this](const ServerLine& line) { traits_.ReadSupportLine(line.text); });
    replies_.Add("432", 4, [this](const ServerLine& line) { OnNickUnusable(line); });
    replies_.Add("433", 4, [this](const ServerLine& line) { OnNickInUse(line); });
}

void IrcSession::AddServerText(const QString& text) {
    emit ServerTextAdded(text);
}

void IrcSession::HandleServerLine(const QByteArray& raw) {
    ServerLine line;
    if (!ServerLine::Parse(raw, line))
        return;
    if (serverPrefix_.isEmpty())
        serverPrefix_ = line.prefix;
    if (!nickTaken_ && !FirstLineCheck(line))
        return;
    replies_.Dispatch(line);
}

// Until a line addressed to our nickname arrives, lines to "auth" or "*" (servers use
// both before login) are handled normally, except a nickname refusal, which walks the
// nickname list. The first line addressed to anything else tells our nickname and is not
// handled further, except that a welcome reply still shows its text: servers that open
// with 001 would otherwise never show their greeting.
bool IrcSession::FirstLineCheck(const ServerLine& line) {
    if (line.target.toLower() == "auth")
        return true;
    if (line.target == "*") {
        if (!IsNickRefusal(line.command))
            return true;
        NickRefusedBeforeLogin(lastTriedNick_);
        return false;
    }
    nickTaken_ = true;
    // The server named us: every NICK of the login has had its answer.
    requestedNicks_.Clear();
    SetOwnNick(line.target);
    const QString nick = settings_.currentNick;
    status_.AddStatus(QStringLiteral("You are now ") + nick + QStringLiteral("."));
    emit NicknamePanelChanged(QStringLiteral("Your Nickname is: ") + nick);
    if (IsWelcomeReply(line.command))
        AddServerText(DecodeProtocolText(line.text));
    return false;
}

void IrcSession::NickRefusedBeforeLogin(const QString& refused) {
    const QString next = NextNick(refused);
    // Besides coming back to the first nickname, stop once every entry had its turn: a
    // current nickname that is not in the list would otherwise be walked round for ever.
    ++nickAttempts_;
    if (next == firstTriedNick_ || nickAttempts_ > settings_.nicks.size()) {
        status_.AddStatus(QStringLiteral(
            "All your Nicknames are in use by other users.  Please create a new Nickname."));
        EndSession();
        return;
    }
    status_.AddStatus(refused + QStringLiteral(" is already in use, trying ") + next +
                      QStringLiteral(" instead..."));
    SendServerLine(lines::Nick(next.toUtf8()));
    lastTriedNick_ = next;
    settings_.currentNick = next;
}

void IrcSession::OnNickInUse(const ServerLine& line) {
    requestedNicks_.Forget(line.Words().constFirst());
    const QString refused = DecodeProtocolText(line.Words().constFirst());
    if (LoginCompleted())
        status_.AddStatus(refused + QStringLiteral(" is already in use."));
    else
        NickRefusedBeforeLogin(refused);
}

void IrcSession::OnNickUnusable(const ServerLine& line) {
    requestedNicks_.Forget(line.Words().constFirst());
    const QString refused = DecodeProtocolText(line.Words().constFirst());
    status_.AddStatus(refused + QStringLiteral(" cannot be used as a Nickname."));
}

void IrcSession::CompleteLogin(const ServerLine& line) {
    loginTarget_ = line.target;
    loginSteps_.Run();
    emit LoginComplete();
}

QString IrcSession::NextNick(const QString& nick) const {
    const QStringList& nicks = settings_.nicks;
    if (nicks.isEmpty())
        return nick;
    const qsizetype at = nicks.indexOf(nick);
    if (at < 0 || at == nicks.size() - 1)
        return nicks.constFirst();
    return nicks.at(at + 1);
}

QByteArray IrcSession::OwnNick() const {
    // A nick chosen on the settings page since the server last named us goes out as typed.
    if (!ownNick_.isEmpty() && NamesNick(ownNick_, settings_.currentNick))
        return ownNick_;
    return settings_.currentNick.toUtf8();
}

int IrcSession::TextBudget(const QByteArray& lineHead, const QByteArray& lineTail) const {
    return norvu::TextBudget(OwnNick(), UserNameFor(settings_), lineHead, lineTail);
}

void IrcSession::SetOwnNick(const QByteArray& nick) {
    ownNick_ = nick;
    settings_.currentNick = DecodeProtocolText(nick);
}

void IrcSession::AdoptNick(const QByteArray& bytes) {
    SetOwnNick(bytes);
    const QString nick = settings_.currentNick;
    emit NicknamePanelChanged(QStringLiteral("Your Nickname is: ") + nick);
    if (requestedNicks_.Take(bytes))
        emit RequestedNickGranted(nick);
}

} // namespace norvu
