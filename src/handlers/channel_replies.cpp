#include "handlers/channel_replies.h"

#include "base/case_folding.h"
#include "base/program_events.h"
#include "base/protocol_text.h"
#include "chat/chat_registry.h"
#include "handlers/strip_codes.h"

namespace norvu {

namespace {

struct RankMark {
    char mark;
    char rank;
};

// Servers mark owners and admins with "~" and "&" and half-operators with "%"; the list
// only knows three ranks, so they fold into operator and voice.
constexpr RankMark kRankMarks[] = {
    {'~', NickList::kOp},    {'&', NickList::kOp},    {'@', NickList::kOp},
    {'%', NickList::kVoice}, {'+', NickList::kVoice},
};

} // namespace

ChannelReplies::ChannelReplies(ChatRegistry& registry, ProgramEvents& events)
    : registry_(registry), events_(events) {}

void ChannelReplies::Install(ReplyTable& table) {
    table.Add("324", 4, [this](const ServerLine& line) { OnChannelModes(line); });
    table.Add("332", 4, [this](const ServerLine& line) { OnTopic(line); });
    table.Add("353", 4, [this](const ServerLine& line) { OnNames(line); });
    table.Add("366", 3, [this](const ServerLine& line) { OnNamesEnd(line); });
}

QPair<char, QByteArray> ChannelReplies::RankedName(const QByteArray& name) {
    // Multi-prefix servers may send several marks ("@+nick"): the first decides.
    qsizetype start = 0;
    char rank = NickList::kMember;
    while (start < name.size()) {
        const char c = name[start];
        const RankMark* found = nullptr;
        for (const RankMark& mark : kRankMarks) {
            if (mark.mark == c)
                found = &mark;
        }
        if (!found)
            break;
        if (start == 0)
            rank = found->rank;
        ++start;
    }
    return {rank, name.mid(start)};
}

void ChannelReplies::OnChannelModes(const ServerLine& line) {
    // "#chan +ntl 25": the channel, then the modes with their parameters.
    const QByteArray text = line.text.trimmed();
    const qsizetype blank = text.indexOf(' ');
    if (blank < 0 || !hooks_.initialModes)
        return;
    hooks_.initialModes(text.left(blank), text.mid(blank + 1));
}

void ChannelReplies::OnTopic(const ServerLine& line) {
    const qsizetype blank = line.text.indexOf(' ');
    if (blank < 0)
        return;
    const QByteArray channel = line.text.left(blank).trimmed();
    const qsizetype colon = line.text.indexOf(" :", blank);
    const QByteArray topic = colon < 0 ? QByteArray() : line.text.mid(colon + 2);
    Tpickeritem* chat = registry_.FindChannelChat(channel);
    if (!chat)
        return;
    chat->topic = topic;
    registry_.ShowTopic(chat, DecodeProtocolText(channel + ": " + StripCodes(topic)));
    events_.RaiseEvent(chat, ProgramEventId::InitialTopic, channel, {}, DecodeProtocolText(topic));
}

void ChannelReplies::OnNames(const ServerLine& line) {
    QByteArray text = line.text.trimmed();
    const qsizetype hash = text.indexOf('#');
    if (hash < 0)
        return;
    text = text.mid(hash);
    const qsizetype colon = text.indexOf(" :");
    if (colon < 0)
        return;
    const QByteArray channel = text.left(colon).trimmed();
    const QByteArray names = text.mid(colon + 2);
    Tpickeritem* chat = registry_.FindChannelChat(channel);
    if (!chat) {
        if (hooks_.namesForInquiry)
            hooks_.namesForInquiry(channel, " " + names);
        return;
    }
    const QByteArray own = hooks_.ownNick ? hooks_.ownNick() : QByteArray();
    QList<QPair<char, QByteArray>> members;
    for (const QByteArray& name : names.split(' ')) {
        if (name.isEmpty())
            continue;
        QPair<char, QByteArray> member = RankedName(name);
        if (member.second.isEmpty())
            continue;
        if (SameIgnoringCase(member.second, own)) {
            static const QHash<char, QString> kOwnRank = {
                {NickList::kOp, QStringLiteral("op")},
                {NickList::kVoice, QStringLiteral("voice")},
                {NickList::kMember, QStringLiteral("slime")}};
            chat->ownRank = kOwnRank.value(member.first);
        }
        members.append(std::move(member));
    }
    chat->nicks.AddBatch(members);
}

void ChannelReplies::OnNamesEnd(const ServerLine& line) {
    if (!line.text.contains('#'))
        return;
    const qsizetype colon = line.text.indexOf(" :");
    const QByteArray channel = (colon < 0 ? line.text : line.text.left(colon)).trimmed();
    if (hooks_.namesEnded)
        hooks_.namesEnded(channel);
}

} // namespace norvu
