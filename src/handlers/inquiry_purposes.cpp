// What an answered inquiry is used for: shown in its chat, handed to the notify view, or
// used to ignore, ban or kick its target, or to edit a channel's ban list.
#include "base/program_events.h"
#include "base/protocol_text.h"
#include "base/status_history.h"
#include "chat/chat_registry.h"
#include "handlers/inquiries.h"
#include "session/line_builders.h"

#include <QHash>
#include <QHostAddress>
#include <QPointer>
#include <cctype>

namespace norvu {

namespace {

constexpr char kMaskEnd = '\x01';

// "ignore5" ... "ignorep": minutes of the ignore, and the end of the status line.
struct IgnorePurpose {
    const char* purpose;
    int minutes;
    const char* ending;
};

constexpr IgnorePurpose kIgnorePurposes[] = {
    {"ignore5", 5, ") for 5 minutes."},    {"ignore10", 10, ") for 10 minutes."},
    {"ignore30", 30, ") for 30 minutes."}, {"ignore60", 60, ") for 60 minutes."},
    {"ignorep", 0, ") Permanently."},
};

QList<QByteArray> SplitMasks(const QByteArray& masks) {
    QList<QByteArray> out;
    for (const QByteArray& mask : masks.split(kMaskEnd))
        if (!mask.isEmpty())
            out.append(mask);
    return out;
}

// A USERHOST answer ending in a digit is an address; so is anything that reads as one
// (an IPv6 address may end in a letter and would otherwise be "looked up" into an error).
bool IsAddress(const QByteArray& host) {
    if (host.isEmpty() || std::isdigit(static_cast<unsigned char>(host.back())))
        return true;
    return !QHostAddress(QString::fromLatin1(host)).isNull();
}

} // namespace

// Purposes by name; the five ignore purposes differ only in their minutes and wording.
void Inquiries::UseForPurpose(Tinquiryitem& inquiry) {
    using Step = void (Inquiries::*)(Tinquiryitem&);
    static const QHash<QString, Step> table = {
        {QStringLiteral("display"), &Inquiries::Display},
        {QStringLiteral("radar"), &Inquiries::Radar},
        {QStringLiteral("kickban"), &Inquiries::KickBan},
        {QStringLiteral("ban"), &Inquiries::BanOnly},
        {QStringLiteral("getbanlist"), &Inquiries::EditBanList},
    };
    if (const auto it = table.find(inquiry.purpose); it != table.end()) {
        (this->*it.value())(inquiry);
        return;
    }
    for (const IgnorePurpose& ignore : kIgnorePurposes)
        if (inquiry.purpose == QLatin1String(ignore.purpose))
            Ignore(inquiry, ignore.minutes, ignore.ending);
}

void Inquiries::Radar(Tinquiryitem& inquiry) {
    if (hooks_.radarResult)
        hooks_.radarResult(inquiry);
}

// Only an answer that brought the user's address ignores anybody: a whois of a nick that
// is gone ends without one, and an empty address would be no ignore at all.
void Inquiries::Ignore(Tinquiryitem& inquiry, int minutes, const char* ending) {
    if (inquiry.userHost.isEmpty())
        return;
    // The list says why it refused; claiming the user is now ignored would be wrong.
    if (!hooks_.addIgnore || !hooks_.addIgnore(inquiry.target, inquiry.userHost, minutes))
        return;
    status_.AddStatus(QStringLiteral("Now Ignoring ") + DecodeProtocolText(inquiry.target) +
                      QStringLiteral(" (") + DecodeProtocolText(inquiry.userHost) +
                      QString::fromLatin1(ending));
}

void Inquiries::KickBan(Tinquiryitem& inquiry) {
    Ban(inquiry, true);
}

void Inquiries::BanOnly(Tinquiryitem& inquiry) {
    Ban(inquiry, false);
}

void Inquiries::Ban(const Tinquiryitem& inquiry, bool kick) {
    const qsizetype at = inquiry.userHost.indexOf('@');
    // Without a host there is nothing to ban: "*!*" alone would ban everybody.
    if (at < 0 || inquiry.extra.isEmpty())
        return;
    const QByteArray channel = inquiry.extra;
    Send(lines::Ban(channel, "*!*" + inquiry.userHost.mid(at)));
    if (kick)
        Send(lines::Kick(channel, inquiry.target));
}

// The window answers whenever the user closes it. By then this list may be gone, or the
// session that asked may have ended: an answer meant for that server never goes to another.
void Inquiries::EditBanList(Tinquiryitem& inquiry) {
    const QByteArray channel = inquiry.target;
    const QList<QByteArray> masks = SplitMasks(inquiry.banMasks);
    const QPointer<Inquiries> self(this);
    const quint64 session = sessionGeneration_;
    const BanListChooser::Done done = [self, session, channel](const QList<QByteArray>& remove) {
        if (!self || self->sessionGeneration_ != session)
            return;
        for (const QByteArray& mask : remove)
            self->Send(lines::Unban(channel, mask));
    };
    banListChoosers_.AnyOf([&](BanListChooser& chooser) {
        chooser.ChooseBansToRemove(channel, masks, done);
        return true;
    });
}

void Inquiries::Write(Tinquiryitem& inquiry, const QByteArray& text) {
    if (inquiry.chat)
        registry_.WriteChatLine(inquiry.chat, text, kOriginServer);
}

void Inquiries::Display(Tinquiryitem& inquiry) {
    using Step = void (Inquiries::*)(Tinquiryitem&);
    static const QHash<QString, Step> table = {
        {QStringLiteral("whois"), &Inquiries::DisplayWhois},
        {QStringLiteral("dnsuserhost"), &Inquiries::DisplayUserHost},
        {QStringLiteral("dns"), &Inquiries::DisplayAddress},
        {QStringLiteral("version"), &Inquiries::DisplayVersion},
        {QStringLiteral("names"), &Inquiries::DisplayNames},
        {QStringLiteral("ping"), &Inquiries::DisplayPing},
        {QStringLiteral("time"), &Inquiries::DisplayTime},
    };
    if (const auto it = table.find(inquiry.kind); it != table.end())
        (this->*it.value())(inquiry);
}

void Inquiries::DisplayVersion(Tinquiryitem& inquiry) {
    Write(inquiry, "*** " + inquiry.target + " is using " + inquiry.version);
}

void Inquiries::DisplayNames(Tinquiryitem& inquiry) {
    Write(inquiry, "--- Names list for " + inquiry.target + "...");
    Write(inquiry, "- " + inquiry.names.trimmed());
    Write(inquiry, "--- End of Names List.");
}

void Inquiries::DisplayPing(Tinquiryitem& inquiry) {
    Write(inquiry, "*** " + inquiry.target + " Ping is " + inquiry.ping);
}

void Inquiries::DisplayTime(Tinquiryitem& inquiry) {
    Write(inquiry, "*** " + inquiry.target + " Time is " + inquiry.time);
}

void Inquiries::DisplayWhois(Tinquiryitem& inquiry) {
    const QByteArray& target = inquiry.target;
    Write(inquiry, "********  Who Is Response For " + target + "  ********");
    Write(inquiry, "*** " + target + " is " + inquiry.userHost);
    Write(inquiry, "*** " + target + "'s Name is " + inquiry.fullName + ".");
    Write(inquiry, "*** " + target + " is connected to " + inquiry.server + ".");
    if (inquiry.oper == "yes")
        Write(inquiry, "*** " + target + " is an IRC-COP.");
    if (!inquiry.idle.isEmpty())
        Write(inquiry, "*** " + target + " has been idle for " + inquiry.idle);
    if (!inquiry.channels.isEmpty())
        Write(inquiry, "*** " + target + " is on: " + inquiry.channels);
    Write(inquiry, "*******************************");
}

// A USERHOST answer that is a host name is looked up first (a "dns" inquiry for the same
// target and chat waits for it); an address is shown at once.
void Inquiries::DisplayUserHost(Tinquiryitem& inquiry) {
    if (IsAddress(inquiry.host) || !hooks_.lookupHost) {
        DisplayAddress(inquiry);
        return;
    }
    StartInquiry(QStringLiteral("dns"), QStringLiteral("display"), inquiry.target, {},
                 inquiry.chat);
    pendingDnsName_ = inquiry.target;
    hooks_.lookupHost(QString::fromLatin1(inquiry.host));
}

void Inquiries::DisplayAddress(Tinquiryitem& inquiry) {
    Write(inquiry, "- " + inquiry.target + " is at " + inquiry.host);
}

} // namespace norvu
