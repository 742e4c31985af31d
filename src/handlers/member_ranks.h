#pragma once

#include "session/server_traits.h"

#include <QByteArray>

namespace norvu {

struct Tpickeritem;

// The ranks a channel member holds (a set of the server's ranks, ServerTraits::RankSet),
// kept in the nick list and, for the user, in the chat's own rank. Several ranks can be
// held at once ("+o" and "+v", or "+q" and "+o"); what is shown is the highest, so taking
// one of them back leaves the others in force.

// The ranks nick holds in the chat. The user's own ranks are known before the names have
// arrived, so for own they come from the chat record when the list does not have the nick.
ServerTraits::RankSet MemberRanks(const Tpickeritem& chat, const QByteArray& nick, bool own);

// Gives nick the ranks it now holds: its nick list letter shows the highest, and for own the
// chat's own rank ("op", "voice" or "slime") follows. False when the nick is neither listed
// nor the user's.
bool SetMemberRanks(Tpickeritem& chat, const QByteArray& nick, bool own, ServerTraits::RankSet held,
                    const ServerTraits& traits);

// The nick list's letter for the highest of the ranks held.
char NickListLetter(const ServerTraits& traits, ServerTraits::RankSet held);

// The user's rank in the chat record, by the nick list's letter.
QString OwnRankText(char letter);

} // namespace norvu
