// What an answered inquiry is used for: shown in its chat, handed to the notify view, or
// used to ignore, ban or kick its target, or to edit a channel's ban list.
#include "automation/program_events.h"
#include "chat/chat_registry.h"
#include "chat/status_history.h"
#include "irc/inquiries.h"
#include "irc/protocol_text.h"

#include <QHash>
#include <cctype>

namespace norvu {

namespace {

// A byte that ends each ban mask. OnBan in the replies appends it after every mask, so SplitMasks
// can cut the collected text back into masks.
constexpr char kMaskEnd = '\x01';

// "ignore5" ... "ignorep": minutes of the ignore, and the end of the status line.
struct IgnorePurpose {
    // Zero for "ignorep", where the status line says the ignore is permanent.
    int minutes;
    const char* ending;
};

// Built once on first use and shared by every call; a purpose missing from it is not an ignore.
const QHash<QString, IgnorePurpose>& IgnorePurposes() {
    static const QHash<QString, IgnorePurpose> table = {
        {QStringLiteral("ignore5"), {5, ") for 5 minutes."}},
        {QStringLiteral("ignore10"), {10, ") for 10 minutes."}},
        {QStringLiteral("ignore30"), {30, ") for 30 minutes."}},
        {QStringLiteral("ignore60"), {60, ") for 60 minutes."}},
        {QStringLiteral("ignorep"), {0, ") Permanently."}},
    };
    return table;
}

// Every mask ends with the separator, so the last piece is always empty and is dropped. For
// example, "a", separator, "b", separator gives the list [a, b], and an empty text gives an empty
// list.
QList<QByteArray> SplitMasks(const QByteArray& masks) {
    QList<QByteArray> out;
    for (const QByteArray& mask : masks.split(kMaskEnd))
        if (!mask.isEmpty())
            out.append(mask);
    return out;
}

} // namespace

// Picks what to do by the purpose string alone; a purpose that none of the branches knows leaves
// the answer unused.
void Inquiries::UseForPurpose(Tinquiryitem& inquiry) {
    const QString& purpose = inquiry.purpose;
    if (purpose == QLatin1String("display")) {
        Display(inquiry);
    } else if (purpose == QLatin1String("radar")) {
        if (hooks_.radarResult)
            hooks_.radarResult(inquiry);
    } else if (auto it = IgnorePurposes().find(purpose); it != IgnorePurposes().end()) {
        // Without the hook nothing is added to the ignore list, but the status line is still
        // written.
        if (hooks_.addIgnore)
            hooks_.addIgnore(inquiry.target, inquiry.userHost, it->minutes);
        status_.AddStatus(QStringLiteral("Now Ignoring ") + DecodeProtocolText(inquiry.target) +
                          QStringLiteral(" (") + DecodeProtocolText(inquiry.userHost) +
                          QString::fromLatin1(it->ending));
    } else if (purpose == QLatin1String("kickban")) {
        Ban(inquiry, true);
    } else if (purpose == QLatin1String("ban")) {
        Ban(inquiry, false);
    } else if (purpose == QLatin1String("getbanlist")) {
        EditBanList(inquiry);
    }
}

void Inquiries::Ban(const Tinquiryitem& inquiry, bool kick) {
    const qsizetype at = inquiry.userHost.indexOf('@');
    // Without a host there is nothing to ban: "*!*" alone would ban everybody.
    if (at < 0 || inquiry.extra.isEmpty())
        return;
    const QByteArray channel = inquiry.extra;
    // mid(at) keeps the "@", so the mask reads "*!*@host".
    Send("MODE " + channel + " +b *!*" + inquiry.userHost.mid(at));
    // The kick is sent after the ban, so the user cannot rejoin between the two lines.
    if (kick)
        Send("KICK " + channel + " :" + inquiry.target);
}

void Inquiries::EditBanList(const Tinquiryitem& inquiry) {
    // Without a chooser the collected masks are discarded and no ban is removed.
    if (!hooks_.chooseBansToRemove)
        return;
    // The channel is copied into the callback, so the "-b" lines do not depend on the inquiry
    // after this call returns. One MODE line is sent for each mask the user chose.
    const QByteArray channel = inquiry.target;
    hooks_.chooseBansToRemove(channel, SplitMasks(inquiry.banMasks),
                              [this, channel](const QList<QByteArray>& remove) {
                                  for (const QByteArray& mask : remove)
                                      Send("MODE " + channel + " -b " + mask);
                              });
}

void Inquiries::Write(Tinquiryitem& inquiry, const QByteArray& text) {
    // An inquiry without a chat has nowhere to write, so its answer is dropped silently.
    if (inquiry.chat)
        registry_.WriteChatLine(inquiry.chat, text, 0);
}

void Inquiries::Display(Tinquiryitem& inquiry) {
    // Unknown kinds fall through every branch and write nothing.
    const QString& kind = inquiry.kind;
    const QByteArray& target = inquiry.target;
    if (kind == QLatin1String("whois")) {
        DisplayWhois(inquiry);
    } else if (kind == QLatin1String("dnsuserhost") || kind == QLatin1String("dns")) {
        DisplayHost(inquiry);
    } else if (kind == QLatin1String("version")) {
        Write(inquiry, "*** " + target + " is using " + inquiry.version);
    } else if (kind == QLatin1String("names")) {
        Write(inquiry, "--- Names list for " + target + "...");
        // Names arrive with a leading blank from AddNames, so the trim removes it and any trailing
        // blank.
        Write(inquiry, "- " + inquiry.names.trimmed());
        Write(inquiry, "--- End of Names List.");
    } else if (kind == QLatin1String("ping")) {
        Write(inquiry, "*** " + target + " Ping is " + inquiry.ping);
    } else if (kind == QLatin1String("time")) {
        Write(inquiry, "*** " + target + " Time is " + inquiry.time);
    }
}

void Inquiries::DisplayWhois(Tinquiryitem& inquiry) {
    const QByteArray& target = inquiry.target;
    Write(inquiry, "********  Who Is Response For " + target + "  ********");
    Write(inquiry, "*** " + target + " is " + inquiry.userHost);
    Write(inquiry, "*** " + target + "'s Name is " + inquiry.fullName + ".");
    Write(inquiry, "*** " + target + " is connected to " + inquiry.server + ".");
    // "yes" is the only value OnWhoisOperator stores.
    if (inquiry.oper == "yes")
        Write(inquiry, "*** " + target + " is an IRC-COP.");
    // Idle time and channels come from optional replies (317, 319); a line is written only when
    // the server sent them.
    if (!inquiry.idle.isEmpty())
        Write(inquiry, "*** " + target + " has been idle for " + inquiry.idle);
    if (!inquiry.channels.isEmpty())
        Write(inquiry, "*** " + target + " is on: " + inquiry.channels);
    Write(inquiry, "*******************************");
}

// A USERHOST answer that is a host name is looked up first; an address (or the lookup's
// answer) is shown.
void Inquiries::DisplayHost(Tinquiryitem& inquiry) {
    const QByteArray& host = inquiry.host;
    const bool isName = !host.isEmpty() && !std::isdigit(static_cast<unsigned char>(host.back()));
    // Only a "dnsuserhost" answer is looked up. The follow-up is a "dns" inquiry, so its own
    // answer goes straight to Write instead of starting another lookup.
    if (inquiry.kind == QLatin1String("dnsuserhost") && isName && hooks_.lookupHost) {
        // The new "dns" inquiry writes its answer into the same chat. pendingDnsName_ records the
        // target whose host the resolver's answer belongs to.
        StartInquiry(QStringLiteral("dns"), QStringLiteral("display"), inquiry.target, {},
                     inquiry.chat);
        pendingDnsName_ = inquiry.target;
        hooks_.lookupHost(QString::fromUtf8(host));
        return;
    }
    Write(inquiry, "- " + inquiry.target + " is at " + host);
}

} // namespace norvu
