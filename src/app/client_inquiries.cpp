// The inquiries in the composition root: their questions go to the server, host names go
// to the "dnslookup" component, and the session expires them on housekeeping and discards
// them when it ends.
#include "app/client.h"

#include "handlers/host_lookup.h"
#include "handlers/inquiries.h"
#include "handlers/inquiry_replies.h"
#include "session/session.h"

namespace norvu {

void Client::WireInquiries() {
    IrcSession* session = session_.get();
    inquiries_ = std::make_unique<Inquiries>(*chats_, status_, events_, *session);
    Inquiries* inquiries = inquiries_.get();
    dnsLookup_ = std::make_unique<HostLookup>(
        [inquiries](const QString& address) { inquiries->HostLookedUp(address); });
    HostLookup* lookup = dnsLookup_.get();
    // The answers: their rows go into the reply table with the other replies.
    inquiryReplies_ = std::make_unique<InquiryReplies>(*inquiries_, events_);

    Inquiries::Hooks hooks;
    hooks.lookupHost = [lookup](const QString& host) { lookup->LookupHost(host); };
    hooks.cancelLookup = [lookup] { lookup->Cancel(); };
    inquiries_->SetHooks(std::move(hooks));

    session->HousekeepingSteps().Append(QStringLiteral("expire inquiries"),
                                        [inquiries] { inquiries->ExpireInquiries(); });
    session->EndSteps().InsertAfter(QStringLiteral("stop reading"),
                                    QStringLiteral("discard inquiries"),
                                    [inquiries] { inquiries->DiscardAll(); });
    session->EndSteps().InsertAfter(QStringLiteral("remember first nick"),
                                    QStringLiteral("forget dns lookup"),
                                    [inquiries] { inquiries->ForgetDnsLookup(); });
}

} // namespace norvu
