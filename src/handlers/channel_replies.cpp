/*
 * Handles the four numeric replies a server sends after a channel join: modes, topic, names and
 * end of names. Install registers one handler per number in a ReplyTable. Each handler parses the
 * line's text and either writes into the channel's chat found in the registry or passes the result
 * to a hook. Names for a channel that has no chat go to namesForInquiry, and their end goes to
 * namesEnded.
 */
#include "handlers/channel_replies.h"

#include "base/case_folding.h"
#include "base/program_events.h"
#include "base/protocol_text.h"
#include "base/strip_codes.h"
#include "chat/chat_registry.h"
#include "handlers/member_ranks.h"
#include "session/server_traits.h"

namespace norvu {

ChannelReplies::ChannelReplies(ChatRegistry& registry, ProgramEvents& events,
                               const ServerTraits& traits, const OwnNickSource& ownNick,
                               Hooks hooks)
    : registry_(registry), events_(events), traits_(traits), ownNick_(ownNick),
      hooks_(std::move(hooks)) {}

void ChannelReplies::Install(ReplyTable& table) {
    table.Add("324", 4, [this](const ServerLine& line) { OnChannelModes(line); });
    table.Add("332", 4, [this](const ServerLine& line) { OnTopic(line); });
    table.Add("353", 4, [this](const ServerLine& line) { OnNames(line); });
    table.Add("366", 3, [this](const ServerLine& line) { OnNamesEnd(line); });
}

// For "@+nick" the loop ORs the bits of "@" and "+", derives one letter from them, and leaves
// "nick". A name made only of marks yields an empty nick.
NickList::Member ChannelReplies::RankedName(const QByteArray& name) const {
    // Multi-prefix servers send every rank held ("@+nick"), others the highest only.
    NickList::Member member;
    qsizetype start = 0;
    for (; start < name.size() && traits_.IsRankMark(name[start]); ++start)
        member.ranks |= traits_.RankBitOfMark(name[start]);
    member.rank = NickListLetter(traits_, member.ranks);
    member.nick = name.mid(start);
    return member;
}

void ChannelReplies::OnChannelModes(const ServerLine& line) {
    // "#chan +ntl 25": the channel, then the modes with their parameters.
    const QByteArray text = line.text.trimmed();
    // "#chan +ntl 25" splits into "#chan" and "+ntl 25". Without a blank, or without the hook,
    // nothing happens.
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
    // The search starts at the first blank. For "#chan :Hi all" the topic is "Hi all", and with no
    // " :" the topic is empty.
    const qsizetype colon = line.text.indexOf(" :", blank);
    const QByteArray topic = colon < 0 ? QByteArray() : line.text.mid(colon + 2);
    Tpickeritem* chat = registry_.FindChannelChat(channel);
    // A topic for a channel without a chat is dropped.
    if (!chat)
        return;
    chat->channel.topic = topic;
    // The shown line has its formatting codes stripped, but the stored topic and the event keep
    // them.
    registry_.ShowTopic(chat, DecodeProtocolText(channel + ": " + StripCodes(topic)));
    events_.RaiseEvent(chat, ProgramEventId::InitialTopic, channel, {}, DecodeProtocolText(topic));
}

void ChannelReplies::OnNames(const ServerLine& line) {
    // "= #chan :names": the channel is the last word before the names (older servers
    // leave out the "=", "*" or "@" that says what kind of channel it is).
    const QByteArray text = line.text.trimmed();
    const qsizetype colon = text.indexOf(" :");
    if (colon < 0)
        return;
    const QByteArray head = text.left(colon).trimmed();
    // For "= #chan" the channel is "#chan". For a bare "#chan", lastIndexOf gives -1, so mid(0)
    // keeps the whole word.
    const QByteArray channel = head.mid(head.lastIndexOf(' ') + 1);
    if (!traits_.IsChannel(channel))
        return;
    const QByteArray names = text.mid(colon + 2);
    Tpickeritem* chat = registry_.FindChannelChat(channel);
    if (!chat) {
        if (hooks_.namesForInquiry)
            hooks_.namesForInquiry(channel, " " + names);
        return;
    }
    const QByteArray own = ownNick_.OwnNick();
    QList<NickList::Member> members;
    for (const QByteArray& name : names.split(' ')) {
        // Repeated blanks leave empty pieces, and these are skipped.
        if (name.isEmpty())
            continue;
        NickList::Member member = RankedName(name);
        if (member.nick.isEmpty())
            continue;
        // The own nick is matched ignoring case, so the chat records the ranks the user holds.
        if (SameIgnoringCase(member.nick, own)) {
            chat->channel.ownRanks = member.ranks;
            chat->channel.ownRank = OwnRankText(member.rank);
        }
        members.append(std::move(member));
    }
    chat->nicks.AddBatch(members);
}

void ChannelReplies::OnNamesEnd(const ServerLine& line) {
    const qsizetype colon = line.text.indexOf(" :");
    // For "#chan :End of /NAMES list." the channel is "#chan". Without " :" the whole text is
    // used.
    const QByteArray channel = (colon < 0 ? line.text : line.text.left(colon)).trimmed();
    if (!traits_.IsChannel(channel))
        return;
    if (hooks_.namesEnded)
        hooks_.namesEnded(channel);
}

} // namespace norvu
