#pragma once

#include <QByteArray>

namespace norvu {

// Offers a DCC chat to a user (the notify list's "Request DCC Chat", the chat menu). The
// DCC chat subsystem implements it; until it exists the client's stand-in does nothing.
class DccChatOfferer {
public:
    virtual ~DccChatOfferer() = default;
    // fileServer: the chat is the file server's rather than a conversation.
    virtual void OfferDccChat(const QByteArray& nick, bool fileServer) = 0;
};

} // namespace norvu
