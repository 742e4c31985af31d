// The chat side of the composition root: the chat registry, the message handler and the
// channel replies, wired to the session and the settings.
#include "app/client.h"

#include "app/guard.h"
#include "app/nickname_list.h"
#include "chat/chat_picker.h"
#include "chat/chat_registry.h"
#include "irc/channel_replies.h"
#include "irc/messages.h"
#include "irc/session.h"
#include "irc/user_line.h"

#include <QHash>

namespace norvu {

void Client::WireChats() {
    IrcSession* session = session_.get();
    chats_ = std::make_unique<ChatRegistry>(status_, events_, programFolder_);
    ChatRegistry::Hooks chatHooks;
    chatHooks.sendServerLine = [session](const QByteArray& line) { session->SendServerLine(line); };
    chatHooks.currentNick = [session] { return session->CurrentNick(); };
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

    messages_ = std::make_unique<MessageHandler>(*chats_, events_);
    MessageHandler::Hooks messageHooks;
    messageHooks.sendServerLine = [session](const QByteArray& line) {
        session->SendServerLine(line);
    };
    messageHooks.awayOn = [session] { return session->Settings().xaway; };
    messageHooks.awayText = [session] { return session->Settings().away; };
    messages_->SetHooks(std::move(messageHooks));

    channelReplies_ = std::make_unique<ChannelReplies>(*chats_, events_);
    ChannelReplies::Hooks replyHooks;
    replyHooks.currentNick = [session] { return session->CurrentNick(); };
    replyHooks.handleUserLine = [this](const QByteArray& line) { HandleUserLine(line); };
    channelReplies_->SetHooks(std::move(replyHooks));
    channelReplies_->Install(session->Replies());

    SetUserLineHandler([this](const QByteArray& line) { HandleMessageLine(line); });
    session->Hooks().removeAllChats = [this] { chats_->RemoveAllChats(); };
    shutdown_.Append(QStringLiteral("free chats"), [this] { chats_->CloseAllChats(); });
}

void Client::SetUserLineHandler(std::function<void(const QByteArray& line)> handler) {
    userLineHandler_ = std::move(handler);
    session_->SetUserLineHandler([this](const QByteArray& line) { HandleUserLine(line); });
}

void Client::HandleUserLine(const QByteArray& line) {
    if (userLineHandler_)
        userLineHandler_(line);
}

void Client::HandleMessageLine(const QByteArray& line) {
    UserLine cut;
    if (!CutUserLine(line, cut))
        return;
    using Branch = void (MessageHandler::*)(const UserLine&);
    static const QHash<QByteArray, Branch> kBranches = {
        {"PRIVMSG", &MessageHandler::HandlePrivmsg},
        {"NOTICE", &MessageHandler::HandleNotice},
    };
    if (const Branch branch = kBranches.value(cut.command))
        (messages_.get()->*branch)(cut);
}

} // namespace norvu
