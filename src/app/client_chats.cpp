// The chat side of the composition root: the chat registry, the message handler and the
// channel replies, wired to the session and the settings.
#include "app/client.h"

#include "app/nickname_list.h"
#include "base/guard.h"
#include "chat/chat_picker.h"
#include "chat/chat_registry.h"
#include "chat/chat_themes.h"
#include "dcc/dcc_chats.h"
#include "handlers/channel_replies.h"
#include "handlers/ctcp_replies.h"
#include "handlers/ctcp_requests.h"
#include "handlers/ctcp_routing.h"
#include "handlers/inquiry_replies.h"
#include "handlers/messages.h"
#include "handlers/sound_requests.h"
#include "handlers/user_lines.h"
#include "session/session.h"

namespace norvu {

// The order of construction matters. The themes come before the registry that is handed them, and
// the registry before the picker. WireInquiries and WireCtcp run before the message hooks that
// point into their objects. The settings-reading hooks below call settings_.Values() each time
// they fire, so later edits to the values take effect without rewiring.
void Client::WireChats() {
    IrcSession* session = session_.get();
    ChatRegistry::Hooks chatHooks;
    chatHooks.changeNick = [this](const QString& nick) { nicknames_->ChangeNick(nick); };
    chatHooks.ignoreAllPrivateChat = [this] { return settings_.Values().ignoreAllPrivateChat; };
    chatHooks.autoLog = [this] { return settings_.Values().misc.autoLog; };
    // dccChats_ is created later, by WireDcc, so nothing may call this hook before that has run.
    chatHooks.closeDccConnection = [this](Tpickeritem& record) {
        dccChats_->CloseConnection(record);
    };
    // With a program folder of "/opt/norvu/", the themes live in "/opt/norvu/themes", because the
    // folder already ends in "/".
    chatThemes_ = std::make_unique<ChatThemes>(programFolder_ + QStringLiteral("themes"),
                                               settings_.Values().display.themeUses);
    // The session fills two parameters of the registry's constructor.
    chats_ = std::make_unique<ChatRegistry>(status_, events_, programFolder_, *session, *session,
                                            std::move(chatHooks), chatThemes_.get());

    ChatPicker::Hooks pickerHooks;
    pickerHooks.leaveMessageOn = [this] { return settings_.Values().messages.xleave; };
    pickerHooks.leaveMessage = [this] { return settings_.Values().messages.leave; };
    picker_ = std::make_unique<ChatPicker>(*chats_, status_, std::move(pickerHooks));

    // Must precede WireCtcp, whose CtcpReplies is built on *inquiries_.
    WireInquiries();

    WireCtcp();

    // After the CTCP handlers, so the message handler gets every hook at once.
    MessageHandler::Hooks messageHooks;
    // These read the session's own settings at call time, so toggling away changes the next
    // answer.
    messageHooks.awayOn = [session] { return session->Settings().xaway; };
    messageHooks.awayText = [session] { return session->Settings().away; };
    // Fills the CTCP-related hooks from the three handlers just built, before messageHooks is
    // moved into the handler.
    RouteCtcp(messageHooks, *ctcpRequests_, *ctcpReplies_, *soundRequests_);
    messageHooks.fileServerKeyword = [this](const UserLine& line) {
        OfferFileServer(line.nick, line.rest);
    };
    messages_ =
        std::make_unique<MessageHandler>(*chats_, events_, *session, std::move(messageHooks));
    // A new session answers everybody's first private message again.
    connect(session, &IrcSession::SessionEnded, this,
            [this] { Guarded([this] { messages_->ForgetAwayAnswers(); }); });

    ChannelReplies::Hooks replyHooks;
    // userLines_ only exists after WireUserLines below, so this hook depends on that having run
    // before any reply arrives.
    replyHooks.initialModes = [this](const QByteArray& channel, const QByteArray& modes) {
        userLines_->ApplyInitialModes(channel, modes);
    };
    // The pointer is read once here, so the two hooks call whatever inquiryReplies_ held at this
    // moment.
    InquiryReplies* inquiryReplies = inquiryReplies_.get();
    replyHooks.namesForInquiry = [inquiryReplies](const QByteArray& channel,
                                                  const QByteArray& names) {
        inquiryReplies->AddNames(channel, names);
    };
    replyHooks.namesEnded = [inquiryReplies](const QByteArray& channel) {
        inquiryReplies->NamesEnded(channel);
    };
    channelReplies_ = std::make_unique<ChannelReplies>(*chats_, events_, session->Traits(),
                                                       *session, std::move(replyHooks));
    // Hooks the channel replies into the session's reply table.
    channelReplies_->Install(session->Replies());

    WireUserLines();
    WireIgnore();
    // The named steps place chat removal right after ident stops. WireDcc later inserts its DCC
    // steps before "remove chats" by name, so this step must already exist when WireDcc runs.
    session->EndSteps().InsertAfter(QStringLiteral("stop ident"), QStringLiteral("remove chats"),
                                    [this] { chats_->RemoveAllChats(); });
    // The end of a session selects whatever the first row of the picker shows.
    session->EndSteps().InsertAfter(QStringLiteral("remove chats"),
                                    QStringLiteral("picker first row"),
                                    [this] { picker_->Press(20, 10, Qt::LeftButton, false); });
    // Appended last, so "free chats" ends the shutdown sequence; WireDcc inserts its stops before
    // this name.
    shutdown_.Append(QStringLiteral("free chats"), [this] { chats_->CloseAllChats(); });
}

} // namespace norvu
