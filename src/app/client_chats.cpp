// The chat side of the composition root: the chat registry, the message handler and the
// channel replies, wired to the session and the settings.
#include "app/client.h"

#include "app/nickname_list.h"
#include "base/guard.h"
#include "chat/chat_picker.h"
#include "chat/chat_registry.h"
#include "handlers/channel_replies.h"
#include "handlers/messages.h"
#include "handlers/user_lines.h"
#include "session/session.h"

namespace norvu {

void Client::WireChats() {
    IrcSession* session = session_.get();
    chats_ = std::make_unique<ChatRegistry>(status_, events_, programFolder_);
    ChatRegistry::Hooks chatHooks;
    chatHooks.sendServerLine = [session](const QByteArray& line) { session->SendServerLine(line); };
    chatHooks.ownNick = [session] { return session->OwnNick(); };
    chatHooks.changeNick = [this](const QString& nick) { nicknames_->ChangeNick(nick); };
    chatHooks.ignoreAllPrivateChat = [this] { return settings_.Values().ignoreAllPrivateChat; };
    chatHooks.autoLog = [this] { return settings_.Values().misc.autoLog; };
    chats_->SetHooks(std::move(chatHooks));

    picker_ = std::make_unique<ChatPicker>(*chats_, status_);
    ChatPicker::Hooks pickerHooks;
    pickerHooks.leaveMessageOn = [this] { return settings_.Values().messages.xleave; };
    pickerHooks.leaveMessage = [this] { return settings_.Values().messages.leave; };
    picker_->SetHooks(std::move(pickerHooks));
    // The end of a session selects whatever the first row of the picker shows.
    session->Hooks().pickerSelectFirstRow = [this] {
        picker_->Press(20, 10, Qt::LeftButton, false);
    };

    WireInquiries();
    WireSlashCommands();

    messages_ = std::make_unique<MessageHandler>(*chats_, events_);
    MessageHandler::Hooks messageHooks;
    // Only the away text goes out from here: an automatic answer.
    messageHooks.sendServerLine = [session](const QByteArray& line) {
        session->SendServerLine(line, SendLane::Automatic);
    };
    messageHooks.awayOn = [session] { return session->Settings().xaway; };
    messageHooks.awayText = [session] { return session->Settings().away; };
    messages_->SetHooks(std::move(messageHooks));
    WireCtcp();

    channelReplies_ = std::make_unique<ChannelReplies>(*chats_, events_, session->Traits());
    ChannelReplies::Hooks replyHooks;
    replyHooks.ownNick = [session] { return session->OwnNick(); };
    replyHooks.initialModes = [this](const QByteArray& channel, const QByteArray& modes) {
        userLines_->ApplyInitialModes(channel, modes);
    };
    channelReplies_->SetHooks(std::move(replyHooks));
    channelReplies_->Install(session->Replies());

    WireUserLines();
    session->Hooks().removeAllChats = [this] { chats_->RemoveAllChats(); };
    shutdown_.Append(QStringLiteral("free chats"), [this] { chats_->CloseAllChats(); });
}

} // namespace norvu
