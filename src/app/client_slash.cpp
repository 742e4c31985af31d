// The slash commands in the composition root: their lines go to the server, their
// questions to the inquiries, "/leave" takes the leaving message of the settings and
// "/sound" plays from the sound folder.
#include "app/client.h"

#include "chat/chat_registry.h"
#include "handlers/inquiries.h"
#include "handlers/slash_commands.h"
#include "handlers/sound_requests.h"
#include "session/session.h"

namespace norvu {

void Client::WireSlashCommands() {
    IrcSession* session = session_.get();
    SlashCommands::Hooks hooks;
    hooks.leaveMessageOn = [this] { return settings_.Values().messages.xleave; };
    hooks.leaveMessage = [this] { return settings_.Values().messages.leave; };
    // The user's own "/sound" plays through the player of the sounds other users ask for,
    // looked up the same way in the same folder.
    hooks.playSound = [this](const QString& file) {
        soundRequests_->PlayOwnSound(settings_.Values().sound.pDefaultSoundPath, file);
    };
    hooks.textBudget = [session](const QByteArray& head, const QByteArray& tail) {
        return session->TextBudget(head, tail);
    };
    slash_ = std::make_unique<SlashCommands>(*chats_, *inquiries_, status_, events_, *session,
                                             *session, DccWriter(), std::move(hooks));
}

} // namespace norvu
