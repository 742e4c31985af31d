/*
 * Maps the server's ranks a member holds onto the nick list's three letters, and keeps the user's
 * own rank in the chat record. SetMemberRanks gets the letter from NickListLetter and, for the
 * user, the rank text from OwnRankText, so the list letter and the own rank always come from the
 * same ranks.
 */
#include "handlers/member_ranks.h"

#include "chat/tpickeritem.h"

namespace norvu {

char NickListLetter(const ServerTraits& traits, ServerTraits::RankSet held) {
    // The list knows three ranks: owners and admins count as operators, half-operators as
    // voice.
    switch (traits.HighestRank(held)) {
    case ServerTraits::Rank::Operator:
        return NickList::kOp;
    case ServerTraits::Rank::Voice:
        return NickList::kVoice;
    case ServerTraits::Rank::Member:
        break;
    }
    return NickList::kMember;
}

QString OwnRankText(char letter) {
    switch (letter) {
    case NickList::kOp:
        return QStringLiteral("op");
    case NickList::kVoice:
        return QStringLiteral("voice");
    default:
        return QStringLiteral("slime");
    }
}

ServerTraits::RankSet MemberRanks(const Tpickeritem& chat, const QByteArray& nick, bool own) {
    if (own && !chat.nicks.Contains(nick))
        return chat.channel.ownRanks;
    return chat.nicks.RanksOf(nick);
}

bool SetMemberRanks(Tpickeritem& chat, const QByteArray& nick, bool own, ServerTraits::RankSet held,
                    const ServerTraits& traits) {
    const char letter = NickListLetter(traits, held);
    // A nick missing from the list fails SetRanks, but the user's own ranks are still stored, so
    // they hold before the names arrive.
    if (!chat.nicks.SetRanks(nick, held, letter) && !own)
        return false;
    if (own) {
        chat.channel.ownRanks = held;
        chat.channel.ownRank = OwnRankText(letter);
    }
    return true;
}

} // namespace norvu
