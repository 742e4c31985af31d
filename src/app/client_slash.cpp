// The slash commands in the composition root: their lines go to the server, their
// questions to the inquiries, and "/leave" takes the leaving message of the settings.
#include "app/client.h"

#include "chat/chat_registry.h"
#include "irc/inquiries.h"
#include "irc/session.h"
#include "irc/slash_commands.h"

namespace norvu {

void Client::WireSlashCommands() {
    IrcSession* session = session_.get();
    slash_ = std::make_unique<SlashCommands>(*chats_, *inquiries_, status_, events_);
    SlashCommands::Hooks hooks;
    hooks.sendServerLine = [session](const QByteArray& line) { session->SendServerLine(line); };
    hooks.currentNick = [session] { return session->CurrentNick(); };
    hooks.leaveMessageOn = [this] { return settings_.Values().messages.xleave; };
    hooks.leaveMessage = [this] { return settings_.Values().messages.leave; };
    slash_->SetHooks(std::move(hooks));
}

} // namespace norvu
