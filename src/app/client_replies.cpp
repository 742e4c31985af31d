// The numeric replies in the composition root: statistics and the channel list, the answers
// to inquiries, the ISON answer, and every error reply no other handler takes.
#include "app/client.h"

#include "base/guard.h"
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

    serverReplies_ = std::make_unique<ServerReplies>(
        status_, [session](const QString& text) { session->AddServerText(text); });
    serverReplies_->Install(table);
    ServerReplies* serverReplies = serverReplies_.get();
    connect(session, &IrcSession::SessionEnded, this,
            [serverReplies] { Guarded([&] { serverReplies->ForgetOpenList(); }); });

    inquiryReplies_ = std::make_unique<InquiryReplies>(*inquiries_, events_);
    inquiryReplies_->Install(table);
    InquiryReplies* inquiryReplies = inquiryReplies_.get();
    ChannelReplies::Hooks& channelHooks = channelReplies_->GetHooks();
    channelHooks.namesForInquiry = [inquiryReplies](const QByteArray& channel,
                                                    const QByteArray& names) {
        inquiryReplies->AddNames(channel, names);
    };
    channelHooks.namesEnded = [inquiryReplies](const QByteArray& channel) {
        inquiryReplies->NamesEnded(channel);
    };

    isonReply_ = std::make_unique<IsonReply>(status_, events_, *inquiries_);
    isonReply_->Install(table);

    // Only the error numbers nobody else handles, in whatever order rows are added.
    errorReplies_ = std::make_unique<ErrorReplies>(status_);
    errorReplies_->Install(table);
}

} // namespace norvu
