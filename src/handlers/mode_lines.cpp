// Channel MODE lines: the mode change list applied to the chat record, with the line each
// change writes and the events it raises.
#include "base/program_events.h"
#include "chat/chat_registry.h"
#include "handlers/member_ranks.h"
#include "handlers/user_lines.h"
#include "session/server_traits.h"

#include <array>

namespace norvu {

namespace {

constexpr ProgramEventId kModeChanged = ProgramEventId::ModeChanged;
constexpr ProgramEventId kNowModerated = ProgramEventId::ChannelNowModerated;

// m, n, t, p, s, i: one flag of the channel state each.
struct FlagRow {
    char letter;
    char sign;
    bool ChannelState::*flag;
    const char* shown; // after "has changed the Channel Mode to: "
    // The line is written only while this flag is clear ("Public" needs both p and s off).
    bool ChannelState::*onlyWhenClear;
    bool changedAlways;                  // "Channel Mode has Changed" also for the initial modes
    const ProgramEventId* eventWithLine; // a further event, raised with the line
};

constexpr std::array<FlagRow, 12> kFlags = {{
    {'m', '+', &ChannelState::moderated, "Moderated.", nullptr, true, &kNowModerated},
    {'m', '-', &ChannelState::moderated, "UnModerated.", nullptr, false, nullptr},
    {'n', '+', &ChannelState::noOutsideMessages, "No Outside Messages Allowed.", nullptr, false,
     nullptr},
    {'n', '-', &ChannelState::noOutsideMessages, "Outside Messages Allowed.", nullptr, false,
     nullptr},
    {'t', '+', &ChannelState::topicByOpsOnly, "Topic Changes by Ops Only.", nullptr, false,
     nullptr},
    {'t', '-', &ChannelState::topicByOpsOnly, "Topic Changes can be made by anyone.", nullptr,
     false, nullptr},
    {'p', '+', &ChannelState::privateMode, "Private.", nullptr, false, nullptr},
    {'p', '-', &ChannelState::privateMode, "Public", &ChannelState::secret, false, nullptr},
    {'s', '+', &ChannelState::secret, "Secret.", nullptr, false, nullptr},
    {'s', '-', &ChannelState::secret, "Public", &ChannelState::privateMode, false, nullptr},
    {'i', '+', &ChannelState::inviteOnly, "Invite Only.", nullptr, false, nullptr},
    {'i', '-', &ChannelState::inviteOnly, "Not Invite Only.", nullptr, false, nullptr},
}};

// Ranks, by the rank the server's PREFIX gives the letter: owners and admins count as
// operators, half-operators as voiced members. The line and the events tell what the
// letter did; what the member is afterwards follows from all the ranks it holds.
struct RankRow {
    ServerTraits::Rank given;
    char sign;
    const char* before; // setter + before + nick + after
    const char* after;
    ProgramEventId ownEvent;
    ProgramEventId otherEvent;
};

constexpr ProgramEventId kOpped = ProgramEventId::YouOpped;
constexpr ProgramEventId kOtherOpped = ProgramEventId::UserOpped;
constexpr ProgramEventId kDeopped = ProgramEventId::YouDeopped;
constexpr ProgramEventId kOtherDeopped = ProgramEventId::UserDeopped;
constexpr ProgramEventId kVoiced = ProgramEventId::YouVoiced;
constexpr ProgramEventId kOtherVoiced = ProgramEventId::UserVoiced;
constexpr ProgramEventId kDevoiced = ProgramEventId::YouDevoiced;
constexpr ProgramEventId kOtherDevoiced = ProgramEventId::UserDevoiced;

using Rank = ServerTraits::Rank;
constexpr std::array<RankRow, 4> kRanks = {{
    {Rank::Operator, '+', " has given ", " Ops.", kOpped, kOtherOpped},
    {Rank::Operator, '-', " has De-Opped ", ".", kDeopped, kOtherDeopped},
    {Rank::Voice, '+', " has given ", " Voice.", kVoiced, kOtherVoiced},
    {Rank::Voice, '-', " has De-Voiced ", ".", kDevoiced, kOtherDevoiced},
}};

// Which routine applies a letter that is not a rank; letters without a row are ignored.
struct EntryRow {
    char letter;
    void (UserLineHandler::*apply)(const UserLineHandler::ModeLine&, const ModeChange&);
};

using H = UserLineHandler;
constexpr std::array<EntryRow, 9> kEntries = {{
    {'m', &H::ApplyFlag},
    {'n', &H::ApplyFlag},
    {'t', &H::ApplyFlag},
    {'p', &H::ApplyFlag},
    {'s', &H::ApplyFlag},
    {'i', &H::ApplyFlag},
    {'b', &H::ApplyBan},
    {'k', &H::ApplyKey},
    {'l', &H::ApplyLimit},
}};

const FlagRow* FindFlag(const ModeChange& change) {
    for (const FlagRow& row : kFlags)
        if (row.letter == change.letter && row.sign == change.sign)
            return &row;
    return nullptr;
}

const RankRow* FindRank(Rank given, char sign) {
    for (const RankRow& row : kRanks)
        if (row.given == given && row.sign == sign)
            return &row;
    return nullptr;
}

} // namespace

void UserLineHandler::OnMode(const UserLine& line) {
    ModeLine mode;
    mode.channel = line.target.trimmed();
    mode.setter = line.nick;
    modeChanges_.clear();
    mode.chat = registry_.FindChannelChat(mode.channel);
    if (!mode.chat)
        return; // user modes are not shown
    ApplyModes(mode, line.rest.trimmed());
}

void UserLineHandler::ApplyInitialModes(const QByteArray& channel, const QByteArray& modes) {
    ModeLine mode;
    mode.channel = channel.trimmed();
    mode.initial = true;
    modeChanges_.clear();
    mode.chat = registry_.FindChannelChat(mode.channel);
    if (!mode.chat)
        return;
    ApplyModes(mode, modes.trimmed());
}

void UserLineHandler::ApplyModes(const ModeLine& mode, const QByteArray& rest) {
    ParseModeChanges(rest, traits_, modeChanges_);
    // A copy: an event reaction may run another MODE line.
    const QList<ModeChange> changes = modeChanges_;
    for (const ModeChange& change : changes) {
        // The chat may go while the events run (a script closing it): stop then.
        if (!registry_.Contains(mode.chat))
            return;
        // The server's ranks first: Libera's "q" is a list mode and IRCnet's "a" a flag,
        // so no letter beyond the server's PREFIX may be taken for a rank.
        if (traits_.IsRankMode(change.letter)) {
            ApplyRank(mode, change);
            continue;
        }
        for (const EntryRow& row : kEntries) {
            if (row.letter == change.letter) {
                (this->*row.apply)(mode, change);
                break;
            }
        }
    }
}

void UserLineHandler::ApplyFlag(const ModeLine& mode, const ModeChange& change) {
    const FlagRow* row = FindFlag(change);
    if (!row)
        return;
    Tpickeritem* chat = mode.chat;
    chat->channel.*(row->flag) = change.sign == '+';
    const bool writeLine =
        !mode.initial && !(row->onlyWhenClear && chat->channel.*(row->onlyWhenClear));
    if (writeLine)
        Write(chat, "*** " + mode.setter + " has changed the Channel Mode to: " + row->shown);
    if (writeLine || row->changedAlways)
        RaiseEvent(chat, kModeChanged, mode.channel, {}, mode.setter);
    if (writeLine && row->eventWithLine)
        RaiseEvent(chat, *row->eventWithLine, mode.channel, {}, mode.setter);
}

void UserLineHandler::ApplyRank(const ModeLine& mode, const ModeChange& change) {
    const RankRow* row = FindRank(traits_.RankOfMode(change.letter), change.sign);
    const QByteArray& nick = change.parameter;
    if (!row || nick.isEmpty())
        return;
    Tpickeritem* chat = mode.chat;
    const bool own = IsOwnNick(nick);
    const ServerTraits::RankSet bit = traits_.RankBitOfMode(change.letter);
    const ServerTraits::RankSet held = MemberRanks(*chat, nick, own);
    // A nick that is not in the channel changes nothing (but the user's own rank is kept
    // even before the names have arrived).
    if (!SetMemberRanks(*chat, nick, own, change.sign == '+' ? held | bit : held & ~bit, traits_))
        return;
    if (!mode.initial)
        Write(chat, "*** " + mode.setter + row->before + nick + row->after);
    RaiseEvent(chat, own ? row->ownEvent : row->otherEvent, mode.channel, nick, mode.setter);
}

void UserLineHandler::ApplyBan(const ModeLine& mode, const ModeChange& change) {
    if (mode.initial)
        return;
    const bool set = change.sign == '+';
    Write(mode.chat,
          "*** " + mode.setter + (set ? " has Banned " : " has UnBanned ") + change.parameter);
    RaiseEvent(mode.chat, set ? ProgramEventId::SomeoneBanned : ProgramEventId::SomeoneUnbanned,
               mode.channel, change.parameter, mode.setter);
}

void UserLineHandler::ApplyKey(const ModeLine& mode, const ModeChange& change) {
    Tpickeritem* chat = mode.chat;
    const bool set = change.sign == '+';
    chat->channel.hasPassword = set;
    chat->channel.password = set ? change.parameter : QByteArray();
    if (!mode.initial)
        Write(chat,
              set ? "*** " + mode.setter + " has set Channel Password to " + change.parameter + "."
                  : "*** " + mode.setter + " has removed Channel Password.");
    RaiseEvent(chat, kModeChanged, mode.channel, {}, mode.setter);
}

void UserLineHandler::ApplyLimit(const ModeLine& mode, const ModeChange& change) {
    Tpickeritem* chat = mode.chat;
    const bool set = change.sign == '+';
    int limit = 100;
    if (set) {
        bool numeric = false;
        limit = change.parameter.toInt(&numeric);
        if (!numeric)
            return; // a limit we cannot read changes nothing
    }
    chat->channel.hasUserLimit = set;
    chat->channel.userLimit = limit;
    if (!mode.initial)
        Write(chat, set ? "*** " + mode.setter + " has set Channel User Limit to " +
                              change.parameter + "."
                        : "*** " + mode.setter + " has removed Channel User Limit.");
    RaiseEvent(chat, kModeChanged, mode.channel, {}, mode.setter);
}

} // namespace norvu
