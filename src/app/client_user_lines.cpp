// The user-line handler in the composition root: every line from a user goes through it,
// its messages on to the message handler.
#include "app/client.h"

#include "base/protocol_text.h"
#include "chat/chat_registry.h"
#include "handlers/messages.h"
#include "handlers/user_lines.h"
#include "session/session.h"

namespace norvu {

void Client::WireUserLines() {
    IrcSession* session = session_.get();
    userLines_ = std::make_unique<UserLineHandler>(*chats_, status_, events_, session->Traits());
    UserLineHandler::Hooks hooks;
    hooks.sendServerLine = [session](const QByteArray& line) { session->SendServerLine(line); };
    hooks.ownNick = [session] { return session->OwnNick(); };
    hooks.ownNickChanged = [session](const QByteArray& nick) { session->AdoptNick(nick); };
    hooks.joinOnInvite = [this] { return settings_.Values().messages.joinOnInvite; };
    userLines_->SetHooks(std::move(hooks));
    // Nobody is ignored and flood protection is off until the ignore list provides gates.
    userLines_->SetGates(nullptr);
    userLines_->SetMessageHandler(messages_.get());
    session->SetUserLineHandler(
        [this](const QByteArray& line) { userLines_->HandleUserLine(line); });
}

} // namespace norvu
