#pragma once

#include "chat/nick_list.h"
#include "session/reply_table.h"

#include "session/own_nick_source.h"

#include <QByteArray>
#include <QString>
#include <functional>

namespace norvu {

class ChatRegistry;
class ProgramEvents;
class ServerTraits;

// The server replies about a channel just joined: its modes (324), its topic (332) and
// its members (353, ended by 366).
class ChannelReplies {
public:
    struct Hooks {
        // The user-line handler's ApplyInitialModes: the channel's modes ("+ntl 25") set
        // silently.
        std::function<void(const QByteArray& channel, const QByteArray& modes)> initialModes;
        // A NAMES inquiry of a channel without a chat: its names text grows.
        std::function<void(const QByteArray& channel, const QByteArray& names)> namesForInquiry;
        // 366: the channel's "names" inquiry, if any, shows its result.
        std::function<void(const QByteArray& channel)> namesEnded;
    };

    // traits: what the server announced; the names' rank marks and channel names are read
    // by it.
    ChannelReplies(ChatRegistry& registry, ProgramEvents& events, const ServerTraits& traits,
                   const OwnNickSource& ownNick, Hooks hooks = {});
    // Adds the rows 324, 332, 353 and 366.
    void Install(ReplyTable& table);

    void OnChannelModes(const ServerLine& line);
    void OnTopic(const ServerLine& line);
    void OnNames(const ServerLine& line);
    void OnNamesEnd(const ServerLine& line);

    // The ranks held, their nick list letter and the bare nick of one name of a names
    // reply, by the server's rank marks (usually "~", "&" and "@" for operators, "%" and
    // "+" for voice).
    NickList::Member RankedName(const QByteArray& name) const;

private:
    ChatRegistry& registry_;
    ProgramEvents& events_;
    const ServerTraits& traits_;
    const OwnNickSource& ownNick_;
    const Hooks hooks_;
};

} // namespace norvu
