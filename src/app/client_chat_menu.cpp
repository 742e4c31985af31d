// The chat menu in the composition root: it reaches the chats, the picker, the inquiries,
// the ignore requests, the DCC chats and sends, the sounds and the leave of "/leave"; the
// "Play a Sound" dialog's folder is a setting.
#include "app/client.h"

#include "chat/chat_picker.h"
#include "chat/chat_registry.h"
#include "dcc/dcc_sends.h"
#include "handlers/chat_menu.h"
#include "handlers/inquiries.h"
#include "handlers/slash_commands.h"
#include "interfaces/dcc_chat_offerer.h"
#include "session/session.h"

namespace norvu {

void Client::WireChatMenu() {
    IrcSession* session = session_.get();
    DccChatOfferer& dccChats = dccChatOffererOverride_ ? *dccChatOffererOverride_ : *dccChatOffers_;
    ChatMenu::Parts parts{*chats_,  *picker_,   *inquiries_,  *slash_,  IgnoreRequests(),
                          dccChats, *dccSends_, soundPlayer_, *session, *session};
    ChatMenu::Hooks hooks;
    hooks.soundDialogFolder = [this] { return settings_.Values().sound.pSoundDialogPath; };
    hooks.setSoundDialogFolder = [this](const QString& folder) {
        settings_.Values().sound.pSoundDialogPath = folder;
    };
    chatMenu_ = std::make_unique<ChatMenu>(parts, programFolder_ + QStringLiteral("themes"),
                                           std::move(hooks));
}

ChatMenu& Client::Menu() {
    return *chatMenu_;
}

void Client::SetChatMenuDialogs(ChatMenuDialogs* dialogs) {
    chatMenu_->SetDialogs(dialogs);
}

} // namespace norvu
