// The ignore list and flood protection in the composition root: both are gates of the
// user-line handler, their settings come from and go back to norvu.ini, the inquiries'
// ignore purposes add to the list, and a private flood moves us to the next nickname.
#include "app/client.h"

#include "app/ignore_after_whois.h"
#include "app/nickname_list.h"
#include "automation/flood_protection.h"
#include "automation/ignore_list.h"
#include "handlers/inquiries.h"
#include "handlers/user_lines.h"
#include "session/session.h"

namespace norvu {

namespace {

// The ignore list's gate comes first: an ignored sender's lines are not counted as a flood.
constexpr int kIgnoreGateOrder = 0;
constexpr int kFloodGateOrder = 1;

} // namespace

void Client::WireIgnore() {
    IrcSession* session = session_.get();
    ignore_ = std::make_unique<IgnoreList>(status_, events_);
    FloodProtection::Hooks hooks;
    hooks.enabled = [this] { return settings_.Values().ignore.floodProtection; };
    hooks.floodLines = [this] { return settings_.Values().ignore.floodLines; };
    hooks.ownNick = [session] { return session->OwnNick(); };
    hooks.currentNick = [session] { return session->Settings().currentNick; };
    hooks.nextNick = [session] { return session->NextNick(session->Settings().currentNick); };
    hooks.nickRequestPending = [session] { return session->NickRequestPending(); };
    hooks.changeNick = [this](const QString& nick) { nicknames_->ChangeNick(nick); };
    hooks.nowMs = floodClock_;
    flood_ = std::make_unique<FloodProtection>(*ignore_, status_, events_, std::move(hooks));
    ignoreGate_ = userLines_->Gates().Add(*ignore_, kIgnoreGateOrder);
    floodGate_ = userLines_->Gates().Add(*flood_, kFloodGateOrder);
    ignoreAfterWhois_ = std::make_unique<IgnoreAfterWhois>(*inquiries_);

    startup_.InsertAfter(QStringLiteral("nicknames and recent servers"),
                         QStringLiteral("ignore list"), [this] {
                             const IgnoreSettings& values = settings_.Values().ignore;
                             ignore_->SetDurationChoice(values.ignoreTime);
                             // The file keeps permanent entries by nick only: they come back
                             // without address.
                             for (const QString& nick : values.permanentEntries)
                                 ignore_->AddIgnore(nick.toUtf8(), {}, 0);
                         });
    shutdown_.InsertBefore(QStringLiteral("write settings"), QStringLiteral("save ignore list"),
                           [this] {
                               IgnoreSettings& values = settings_.Values().ignore;
                               values.ignoreTime = ignore_->DurationChoice();
                               values.permanentEntries = ignore_->PermanentNicks();
                           });
}

// The DCC offer boxes' "ignore" choice: the offering user for the page's duration.
void Client::IgnoreDccUser(const QByteArray& nick, const QByteArray& address) {
    ignore_->AddIgnore(nick, address, IgnoreList::kChosenDuration);
}

UserIgnorer& Client::IgnoreRequests() {
    return *ignoreAfterWhois_;
}

} // namespace norvu
