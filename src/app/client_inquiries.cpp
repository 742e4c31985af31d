// The inquiries in the composition root: their questions go to the server, host names go
// to the "dnslookup" component, and the session expires them on housekeeping and discards
// them when it ends.
#include "app/client.h"

#include "handlers/host_lookup.h"
#include "handlers/inquiries.h"
#include "session/session.h"

namespace norvu {

void Client::WireInquiries() {
    IrcSession* session = session_.get();
    inquiries_ = std::make_unique<Inquiries>(*chats_, status_, events_);
    Inquiries* inquiries = inquiries_.get();
    dnsLookup_ = std::make_unique<HostLookup>(
        [inquiries](const QString& address) { inquiries->HostLookedUp(address); });
    HostLookup* lookup = dnsLookup_.get();

    Inquiries::Hooks hooks;
    hooks.sendServerLine = [session](const QByteArray& line) { session->SendServerLine(line); };
    hooks.lookupHost = [lookup](const QString& host) { lookup->LookupHost(host); };
    hooks.cancelLookup = [lookup] { lookup->Cancel(); };
    inquiries_->SetHooks(std::move(hooks));

    session->Hooks().expireInquiries = [inquiries] { inquiries->ExpireInquiries(); };
    session->Hooks().discardInquiries = [inquiries] { inquiries->DiscardAll(); };
    session->Hooks().forgetDnsLookup = [inquiries] { inquiries->ForgetDnsLookup(); };
}

} // namespace norvu
