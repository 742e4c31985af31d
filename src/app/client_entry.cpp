// The chat entries' side of the composition root: what Enter sends and the away switch.
#include "app/client.h"

#include "chat/chat_registry.h"
#include "dcc/dcc_chats.h"
#include "handlers/entry_sender.h"
#include "handlers/slash_commands.h"
#include "session/session.h"

namespace norvu {

DccChatWriter& Client::DccWriter() {
    return dccChatWriterOverride_ ? *dccChatWriterOverride_ : *dccChats_;
}

// After the DCC chats, whose writer both the entry and the slash commands write to.
void Client::WireEntry() {
    WireSlashCommands();
    EntrySender::Hooks hooks;
    hooks.soundRequestsPrivate = [this] { return settings_.Values().sound.rPrivate; };
    hooks.executeSlashCommand = [this](Tpickeritem& record, ChatKind kind, const QByteArray& target,
                                       const QString& text) {
        slash_->ExecuteSlashCommand(record, kind, target, text);
    };
    entry_ = std::make_unique<EntrySender>(*session_, *chats_, status_, events_, *messages_,
                                           DccWriter(), std::move(hooks));
}

} // namespace norvu
