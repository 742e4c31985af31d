/*
 * Keeps the pending inquiries in list_, newest first. The Ask methods create each one with
 * StartInquiry and send its line through the ServerLineSender. "radar" questions go in the
 * background lane and are also recorded in waiting_, so their age starts only when NoteSent sees
 * their line leave. Reply handlers locate an inquiry with FindInquiry by kind and case-insensitive
 * target, fill it, then call ShowInquiryResult, which takes it off the list before using it for
 * its purpose. pendingDnsName_ links the single running host lookup to its "dns" inquiry, and
 * sessionGeneration_ tells answers from an ended session apart.
 */
#include "handlers/inquiries.h"
#include "session/line_builders.h"

#include "base/program_events.h"
#include "base/protocol_text.h"
#include "base/status_history.h"
#include "chat/chat_registry.h"

#include <QDateTime>
#include <QPointer>
#include <utility>

namespace norvu {

Inquiries::Inquiries(ChatRegistry& registry, StatusHistory& status, ProgramEvents& events,
                     ServerLineSender& sender, Hooks hooks, QObject* parent)
    : QObject(parent), registry_(registry), status_(status), events_(events), sender_(sender),
      hooks_(std::move(hooks)) {
    // Nulling the pointer when a chat is removed means Write later finds no chat instead of a
    // record that is gone; the bool argument plays no part.
    connect(&registry_, &ChatRegistry::ChatRemoving, this,
            [this](Tpickeritem* record, bool) { ForgetChat(record); });
}

Inquiries::~Inquiries() = default;

// Real seconds since the epoch: only differences are used (the PING round trip and the age
// of an inquiry), and other clients echo the number back unchanged.
qint64 Inquiries::UnixNow() const {
    // An empty unixNow_ (no SetClock call) falls back to the real clock.
    return unixNow_ ? unixNow_() : QDateTime::currentSecsSinceEpoch();
}

Tinquiryitem& Inquiries::StartInquiry(const QString& kind, const QString& purpose,
                                      const QByteArray& target, const QByteArray& extra,
                                      Tpickeritem* chat) {
    auto inquiry = std::make_unique<Tinquiryitem>();
    inquiry->kind = kind;
    inquiry->purpose = purpose;
    inquiry->chat = chat;
    inquiry->target = target;
    inquiry->extra = extra;
    inquiry->created = UnixNow();
    // Inserting at the front keeps list_ newest first, so FindInquiry, scanning from 0, returns
    // the newest match; the returned reference is to the heap item, which later inserts do not
    // move.
    list_.insert(list_.begin(), std::move(inquiry));
    return *list_.front();
}

void Inquiries::Send(const QByteArray& line) {
    sender_.SendServerLine(line, SendLane::User);
}

void Inquiries::SendFor(Tinquiryitem& inquiry, const QByteArray& line) {
    // Only "radar" questions wait; the others go in the user lane with no waiting_ entry.
    if (inquiry.purpose != QLatin1String("radar")) {
        Send(line);
        return;
    }
    // Recorded before the line is handed over, so a NoteSent made during SendServerLine already
    // finds the entry.
    Wait(inquiry, line);
    sender_.SendServerLine(line, SendLane::Background);
}

void Inquiries::SendTimedFor(Tinquiryitem& inquiry, const SendQueue::LineMaker& makeLine) {
    if (inquiry.purpose != QLatin1String("radar")) {
        sender_.SendTimedLine(makeLine, SendLane::User);
        return;
    }
    // The stored line is provisional: a PING line carries a time stamp, so the line made when it
    // actually leaves may differ, and Remade then replaces it.
    Wait(inquiry, makeLine());
    // The line that goes is made again: NoteSent must know it by that one.
    const QPointer<Inquiries> self(this);
    const Tinquiryitem* asked = &inquiry;
    sender_.SendTimedLine(
        [self, asked, makeLine] {
            QByteArray line = makeLine();
            if (self)
                self->Remade(asked, line);
            return line;
        },
        SendLane::Background);
}

void Inquiries::Wait(Tinquiryitem& inquiry, const QByteArray& line) {
    inquiry.waitingToBeSent = true;
    waiting_.push_back(Waiting{&inquiry, line});
    // With a limit of N, the push of entry N+1 removes the oldest waiting inquiry through Take,
    // which also drops its waiting_ entry, bringing waiting_ back to N.
    if (qsizetype(waiting_.size()) > kMaxWaitingToBeSent) {
        Tinquiryitem* oldest = waiting_.front().inquiry;
        for (size_t i = 0; i < list_.size(); ++i)
            if (list_[i].get() == oldest) {
                Take(int(i));
                break;
            }
    }
}

void Inquiries::Remade(const Tinquiryitem* inquiry, const QByteArray& line) {
    // Wait runs once per inquiry, so there is at most one entry to update.
    for (Waiting& waiting : waiting_)
        if (waiting.inquiry == inquiry) {
            waiting.line = line;
            return;
        }
}

void Inquiries::AskVersion(const QByteArray& nick, const QString& purpose, Tpickeritem* chat) {
    SendFor(StartInquiry(QStringLiteral("version"), purpose, nick, {}, chat),
            lines::CtcpRequest(nick, "VERSION"));
}

void Inquiries::AskTime(const QByteArray& nick, const QString& purpose, Tpickeritem* chat) {
    SendFor(StartInquiry(QStringLiteral("time"), purpose, nick, {}, chat),
            lines::CtcpRequest(nick, "TIME"));
}

void Inquiries::AskPing(const QByteArray& nick, const QString& purpose, Tpickeritem* chat) {
    // The other client echoes the time stamp; taken as the line leaves, the round trip is
    // the network's, not the time the question waited behind other lines.
    SendTimedFor(StartInquiry(QStringLiteral("ping"), purpose, nick, {}, chat), [this, nick] {
        // UnixNow runs inside the maker, that is, as the queue releases the line.
        return lines::CtcpRequest(nick, "PING " + QByteArray::number(UnixNow()));
    });
}

void Inquiries::AskWhois(const QByteArray& nick, const QString& purpose, Tpickeritem* chat) {
    // Records the channel the whois was asked from; with no chat, extra stays empty.
    const QByteArray extra = chat ? chat->name : QByteArray();
    SendFor(StartInquiry(QStringLiteral("whois"), purpose, nick, extra, chat), lines::Whois(nick));
}

void Inquiries::AskNames(const QByteArray& channel, const QString& purpose, Tpickeritem* chat) {
    // Names, ban list and USERHOST questions always use the user lane, whatever their purpose, and
    // never wait.
    StartInquiry(QStringLiteral("names"), purpose, channel, {}, chat);
    Send(lines::Names(channel));
}

void Inquiries::AskBanList(const QByteArray& channel, Tpickeritem* chat) {
    StartInquiry(QStringLiteral("banlist"), QStringLiteral("getbanlist"), channel, {}, chat);
    Send(lines::Mode(channel, "b"));
}

void Inquiries::AskUserHost(const QByteArray& nick, const QString& purpose, Tpickeritem* chat) {
    StartInquiry(QStringLiteral("dnsuserhost"), purpose, nick, {}, chat);
    Send(lines::Userhost(nick));
}

void Inquiries::StartRadar(const QByteArray& nick) {
    const QString radar = QStringLiteral("radar");
    // Each radar hook is optional, and a missing one asks nothing; the whois is always asked.
    if (hooks_.radarPing && hooks_.radarPing())
        AskPing(nick, radar, nullptr);
    if (hooks_.radarVersion && hooks_.radarVersion())
        AskVersion(nick, radar, nullptr);
    if (hooks_.radarTime && hooks_.radarTime())
        AskTime(nick, radar, nullptr);
    AskWhois(nick, radar, nullptr);
}

bool Inquiries::AskDns(const QByteArray& nick, Tpickeritem* chat) {
    // pendingDnsName_ holds a single name, so only one lookup can run at a time.
    if (LookupRunning())
        return false;
    AskUserHost(nick, QStringLiteral("display"), chat);
    return true;
}

int Inquiries::FindInquiry(const QString& kind, const QByteArray& name) const {
    const QByteArray lower = name.toLower();
    for (size_t i = 0; i < list_.size(); ++i)
        if (list_[i]->kind == kind && list_[i]->target.toLower() == lower)
            return int(i);
    return -1;
}

Tinquiryitem* Inquiries::Find(const QString& kind, const QByteArray& name) {
    const int position = FindInquiry(kind, name);
    return position < 0 ? nullptr : list_[size_t(position)].get();
}

std::unique_ptr<Tinquiryitem> Inquiries::Take(int position) {
    // No bounds check is made here, so callers must pass a valid position.
    auto it = list_.begin() + position;
    std::unique_ptr<Tinquiryitem> inquiry = std::move(*it);
    list_.erase(it);
    // Only inquiries flagged as waiting can appear in waiting_, so the scan is skipped for all
    // others.
    if (inquiry->waitingToBeSent)
        std::erase_if(waiting_, [&](const Waiting& w) { return w.inquiry == inquiry.get(); });
    return inquiry;
}

// The background lane sends in order, so the first waiting question with this line is the
// one just sent.
void Inquiries::NoteSent(const QByteArray& line) {
    if (waiting_.empty())
        return;
    for (auto it = waiting_.begin(); it != waiting_.end(); ++it) {
        // A line from the user lane, or another radar question's line, is skipped; the first equal
        // entry is the oldest one waiting for that line.
        if (it->line != line)
            continue;
        it->inquiry->waitingToBeSent = false;
        it->inquiry->created = UnixNow();
        waiting_.erase(it);
        return;
    }
}

void Inquiries::ShowInquiryResult(int position) {
    // FindInquiry's -1 for "no match" lands here and is ignored.
    if (position < 0 || position >= Count())
        return;
    // Taken off the list first: a purpose may start new inquiries or show a window.
    std::unique_ptr<Tinquiryitem> inquiry = Take(position);
    UseForPurpose(*inquiry);
}

void Inquiries::HostLookedUp(const QString& address) {
    if (pendingDnsName_.isEmpty())
        return;
    // Clearing the name first ends LookupRunning even when the "dns" inquiry has already expired.
    const QByteArray name = std::exchange(pendingDnsName_, {});
    const int position = FindInquiry(QStringLiteral("dns"), name);
    if (position < 0)
        return;
    Tinquiryitem& inquiry = At(position);
    inquiry.host = address.toUtf8();
    events_.RaiseEvent(inquiry.chat, ProgramEventId::ResponseToMyDns, inquiry.target, inquiry.host,
                       address);
    // The position is searched again because a reaction to the event may have added or removed
    // inquiries; if this one is gone, -1 shows nothing.
    ShowInquiryResult(FindInquiry(QStringLiteral("dns"), name));
}

void Inquiries::ExpireInquiries() {
    const qint64 now = UnixNow();
    for (size_t i = 0; i < list_.size();) {
        // Waiting inquiries never expire here. For example, created at 1000, the inquiry is
        // removed at 1601 (601 > 600) but kept at 1600.
        if (!list_[i]->waitingToBeSent && now - list_[i]->created > kLifetimeSeconds) {
            // The kind is read before erase destroys the item.
            const bool dns = list_[i]->kind == QLatin1String("dns");
            // i is not advanced because the next item moves into slot i; a non-waiting item has no
            // waiting_ entry to remove.
            list_.erase(list_.begin() + qsizetype(i));
            if (dns)
                ForgetDnsLookup();
        } else {
            ++i;
        }
    }
}

void Inquiries::DiscardAll() {
    waiting_.clear();
    list_.clear();
    // Ban list window answers captured under the old generation no longer send anything.
    ++sessionGeneration_;
}

void Inquiries::ForgetDnsLookup() {
    pendingDnsName_.clear();
    if (hooks_.cancelLookup)
        hooks_.cancelLookup();
}

void Inquiries::ForgetChat(const Tpickeritem* chat) {
    for (auto& inquiry : list_)
        if (inquiry->chat == chat)
            inquiry->chat = nullptr;
}

} // namespace norvu
