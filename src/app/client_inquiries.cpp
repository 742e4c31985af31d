// The inquiries in the composition root: their questions go to the server, and the session
// expires them on housekeeping and discards them when it ends.
#include "app/client.h"

#include "irc/inquiries.h"
#include "irc/session.h"

namespace norvu {

void Client::WireInquiries() {
    IrcSession* session = session_.get();
    inquiries_ = std::make_unique<Inquiries>(*chats_, status_, events_);
    Inquiries::Hooks hooks;
    hooks.sendServerLine = [session](const QByteArray& line) { session->SendServerLine(line); };
    inquiries_->SetHooks(std::move(hooks));

    Inquiries* inquiries = inquiries_.get();
    session->Hooks().expireInquiries = [inquiries] { inquiries->ExpireInquiries(); };
    session->Hooks().discardInquiries = [inquiries] { inquiries->DiscardAll(); };
    session->Hooks().forgetDnsLookup = [inquiries] { inquiries->ForgetDnsLookup(); };
}

} // namespace norvu
