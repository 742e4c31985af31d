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
    UserLineHandler::Hooks hooks;
    hooks.ownNickChanged = [session](const QByteArray& nick) { session->AdoptNick(nick); };
    hooks.joinOnInvite = [this] { return settings_.Values().messages.joinOnInvite; };
    // Nobody is ignored and flood protection is off until the ignore list registers its
    // gates into userLines_->Gates().
    userLines_ =
        std::make_unique<UserLineHandler>(*chats_, status_, events_, session->Traits(), *session,
                                          *session, *messages_, std::move(hooks));
    session->SetUserLineHandler(
        [this](const QByteArray& line) { userLines_->HandleUserLine(line); });
}

} // namespace norvu
