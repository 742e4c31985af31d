// The inquiries in the composition root: their questions go to the server, host names go
// to the "dnslookup" component, and the session expires them on housekeeping and discards
// them when it ends.
#include "app/client.h"

#include "automation/ignore_list.h"
#include "automation/notify_list.h"
#include "base/guard.h"
#include "handlers/host_lookup.h"
#include "handlers/inquiries.h"
#include "handlers/inquiry_replies.h"
#include "session/session.h"

namespace norvu {

void Client::WireInquiries() {
    IrcSession* session = session_.get();
    dnsLookup_ = std::make_unique<HostLookup>(
        [this](const QString& address) { inquiries_->HostLookedUp(address); });
    HostResolver* resolver = hostResolverOverride_ ? hostResolverOverride_ : dnsLookup_.get();
    Inquiries::Hooks hooks;
    hooks.lookupHost = [resolver](const QString& host) { resolver->LookupHost(host); };
    hooks.cancelLookup = [resolver] { resolver->Cancel(); };
    // The ignore list comes later; the answers it takes come only once it is there.
    hooks.addIgnore = [this](const QByteArray& nick, const QByteArray& userHost, int minutes) {
        return ignore_->AddIgnore(nick, userHost, minutes);
    };
    // The radar asks what the notify page shows, and writes the answers into its rows.
    const auto shown = [this](NotifyColumn column) {
        return [this, column] { return notify_->ColumnShown(column); };
    };
    hooks.radarPing = shown(NotifyColumn::Ping);
    hooks.radarVersion = shown(NotifyColumn::Version);
    hooks.radarTime = shown(NotifyColumn::Time);
    hooks.radarResult = [this](const Tinquiryitem& answer) {
        NotifyList& notify = *notify_;
        if (answer.kind == QLatin1String("whois"))
            notify.TakeWhois(answer.target, answer.fullName, answer.userHost, answer.server,
                             answer.idle, answer.channels);
        else if (answer.kind == QLatin1String("version"))
            notify.TakeDetail(answer.target, NotifyColumn::Version, answer.version);
        else if (answer.kind == QLatin1String("time"))
            notify.TakeDetail(answer.target, NotifyColumn::Time, answer.time);
        else if (answer.kind == QLatin1String("ping"))
            notify.TakeDetail(answer.target, NotifyColumn::Ping, answer.ping);
    };
    inquiries_ = std::make_unique<Inquiries>(*chats_, status_, events_, *session, std::move(hooks));
    Inquiries* inquiries = inquiries_.get();
    // The answers: their rows go into the reply table with the other replies.
    inquiryReplies_ = std::make_unique<InquiryReplies>(*inquiries_, events_);

    // A radar question's age starts when its line leaves the background lane.
    connect(session, &IrcSession::LineSent, this,
            [inquiries](const QByteArray& line) { Guarded([&] { inquiries->NoteSent(line); }); });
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
