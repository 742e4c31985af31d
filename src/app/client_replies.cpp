// The numeric replies in the composition root: statistics and the channel list, the answers
// to inquiries, the ISON answer, and every error reply no other handler takes.
#include "app/client.h"

#include "automation/notify_list.h"
#include "base/guard.h"
#include "channels/channel_list.h"
#include "handlers/channel_replies.h"
#include "handlers/error_replies.h"
#include "handlers/inquiries.h"
#include "handlers/inquiry_replies.h"
#include "handlers/ison_reply.h"
#include "handlers/server_replies.h"
#include "session/session.h"

namespace norvu {

void Client::WireReplies() {
    IrcSession* session = session_.get();
    ReplyTable& table = session->Replies();

    ChannelListReceiver& channelList =
        channelListReceiverOverride_ ? *channelListReceiverOverride_ : *channelList_;
    serverReplies_ = std::make_unique<ServerReplies>(
        status_, [session](const QString& text) { session->AddServerText(text); }, channelList);
    serverReplies_->Install(table);
    ServerReplies* serverReplies = serverReplies_.get();
    connect(session, &IrcSession::SessionEnded, this,
            [serverReplies] { Guarded([&] { serverReplies->ForgetOpenList(); }); });

    inquiryReplies_->Install(table);

    NotifyView& notifyView = notifyViewOverride_ ? *notifyViewOverride_ : *notify_;
    isonReply_ = std::make_unique<IsonReply>(status_, events_, *inquiries_, notifyView);
    isonReply_->Install(table);
    IsonReply* isonReply = isonReply_.get();
    connect(session, &IrcSession::LineSent, this,
            [isonReply](const QByteArray& line) { Guarded([&] { isonReply->NoteSent(line); }); });
    connect(session, &IrcSession::SessionEnded, this,
            [isonReply] { Guarded([&] { isonReply->ForgetQuestions(); }); });

    // Only the error numbers nobody else handles, in whatever order rows are added.
    errorReplies_ = std::make_unique<ErrorReplies>(status_);
    errorReplies_->Install(table);
}

} // namespace norvu
