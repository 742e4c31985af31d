#pragma once

#include "base/filter_list.h"
#include "interfaces/ban_list_chooser.h"
#include "session/server_line_sender.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace norvu {

class ChatRegistry;
class ProgramEvents;
class StatusHistory;
struct Tpickeritem;

// A question sent to the server or to another user, kept until its answer arrives and then
// used for its purpose: shown in a chat ("display"), written into the notify view
// ("radar"), or used to ignore ("ignore5" ... "ignorep"), ban ("ban", "kickban") or edit a
// channel's ban list ("getbanlist").
struct Tinquiryitem {
    QString kind;    // "whois", "version", "time", "ping", "names", "banlist", "dnsuserhost", "dns"
    QString purpose; // "display", "radar", "ignore5", ..., "kickban", "ban", "getbanlist"
    // Where a "display" result is written; cleared when that chat closes first.
    Tpickeritem* chat = nullptr;
    QByteArray target;  // the nick or channel asked about
    QByteArray extra;   // a whois from a channel: the channel; "kickban" and "ban": the channel
    qint64 created = 0; // UnixNow at the start, or when its line was sent (below)
    int flag = 0;
    // A radar question waits in the background lane: its age starts when the line is sent,
    // so one that waited long in the queue does not expire before it was even asked.
    bool waitingToBeSent = false;

    // The answers, by kind.
    QByteArray userHost; // whois 311: user id + "@" + host
    QByteArray fullName; // whois 311
    QByteArray server;   // whois 312: server name and description
    QByteArray oper;     // whois 313: "yes"
    QByteArray idle;     // whois 317: seconds + " secs."
    QByteArray signOn;   // whois 317
    QByteArray channels; // whois 319, accumulated
    QByteArray version;  // CTCP VERSION reply
    QByteArray time;     // CTCP TIME reply
    QByteArray ping;     // CTCP PING round trip: seconds + " secs."
    QByteArray host;     // dnsuserhost (302) and dns (the host lookup): host or address
    QByteArray names;    // names (353), accumulated
    QByteArray banMasks; // banlist (367): each mask followed by the character with code 1
};

// The pending inquiries, newest first, and the operations that start, find, answer and
// expire them. Answers come from the CTCP replies, the numeric replies and the host lookup.
class Inquiries : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kLifetimeSeconds = 600;
    // Radar questions waiting in the background lane; beyond it the oldest is forgotten, as
    // the lane drops its oldest line.
    static constexpr qsizetype kMaxWaitingToBeSent = SendQueue::kBackgroundLimit;

    struct Hooks {
        // "ignore5" ... "ignorep": the ignore list adds the user (minutes; 0 permanent); false
        // when it refused (already ignored, list full).
        std::function<bool(const QByteArray& nick, const QByteArray& userHost, int minutes)>
            addIgnore;
        // "radar": the notify view takes the answer into the row of the inquiry's target.
        std::function<void(const Tinquiryitem& inquiry)> radarResult;
        // StartRadar asks a ping, version and time when the notify view's buttons are down.
        std::function<bool()> radarPing;
        std::function<bool()> radarVersion;
        std::function<bool()> radarTime;
        // Starts the host lookup of the "dns" inquiries; the answer comes to HostLookedUp.
        std::function<void(const QString& host)> lookupHost;
        // Drops the running lookup: its answer, should it still come, is not delivered.
        std::function<void()> cancelLookup;
    };

    Inquiries(ChatRegistry& registry, StatusHistory& status, ProgramEvents& events,
              ServerLineSender& sender, Hooks hooks = {}, QObject* parent = nullptr);
    ~Inquiries() override;

    // "getbanlist": the first chooser registered here shows the masks.
    FilterList<BanListChooser>& BanListChoosers() { return banListChoosers_; }
    // Seconds since 01/01/70; tests pass their own clock.
    void SetClock(std::function<qint64()> unixNow) { unixNow_ = std::move(unixNow); }
    qint64 UnixNow() const;

    // --- starting
    Tinquiryitem& StartInquiry(const QString& kind, const QString& purpose,
                               const QByteArray& target, const QByteArray& extra,
                               Tpickeritem* chat);
    void AskVersion(const QByteArray& nick, const QString& purpose, Tpickeritem* chat);
    void AskTime(const QByteArray& nick, const QString& purpose, Tpickeritem* chat);
    void AskPing(const QByteArray& nick, const QString& purpose, Tpickeritem* chat);
    void AskWhois(const QByteArray& nick, const QString& purpose, Tpickeritem* chat);
    void AskNames(const QByteArray& channel, const QString& purpose, Tpickeritem* chat);
    void AskUserHost(const QByteArray& nick, const QString& purpose, Tpickeritem* chat);
    // The channel's bans, shown in the ban list window ("getbanlist") when the list ends.
    void AskBanList(const QByteArray& channel, Tpickeritem* chat);
    // A notify user came online: ping, version and time as the notify view asks, then whois.
    void StartRadar(const QByteArray& nick);
    // "/dns nick": the user's host through USERHOST, then a host lookup when it is a name.
    // False (and nothing asked) while a lookup is running.
    bool AskDns(const QByteArray& nick, Tpickeritem* chat);

    // --- answering
    // Position of the newest inquiry of this kind whose target equals name ignoring case;
    // -1 when none.
    int FindInquiry(const QString& kind, const QByteArray& name) const;
    // The inquiry of kind for name, or null: FindInquiry and At in one.
    Tinquiryitem* Find(const QString& kind, const QByteArray& name);
    Tinquiryitem& At(int position) { return *list_[size_t(position)]; }
    int Count() const { return int(list_.size()); }
    // Uses the answered inquiry for its purpose, then removes it.
    void ShowInquiryResult(int position);
    // The answer of the running host lookup (its first address, or the failure text).
    void HostLookedUp(const QString& address);
    const QByteArray& PendingDnsName() const { return pendingDnsName_; }
    bool LookupRunning() const { return !pendingDnsName_.isEmpty(); }

    // --- lifetime
    // Removes inquiries older than kLifetimeSeconds (the housekeeping timer).
    void ExpireInquiries();
    // The session ended: every inquiry goes. An open ban list window's answer is dropped.
    void DiscardAll();
    // The pending "dns" name is forgotten and the running lookup dropped.
    void ForgetDnsLookup();
    // A chat is closing: its inquiries keep running but write nowhere.
    void ForgetChat(const Tpickeritem* chat);
    // A line was written to the server: a radar question waiting for it starts its age.
    void NoteSent(const QByteArray& line);

private:
    std::unique_ptr<Tinquiryitem> Take(int position);
    void Send(const QByteArray& line);
    // The radar's questions go in the background lane, after what the user types.
    void SendFor(Tinquiryitem& inquiry, const QByteArray& line);
    // The same for a line made as it leaves the send queue.
    void SendTimedFor(Tinquiryitem& inquiry, const SendQueue::LineMaker& makeLine);
    // A radar question waits for its line to be sent (NoteSent).
    void Wait(Tinquiryitem& inquiry, const QByteArray& line);
    // The waiting question's line was made again as it left.
    void Remade(const Tinquiryitem* inquiry, const QByteArray& line);
    // Purposes (inquiry_purposes.cpp).
    void UseForPurpose(Tinquiryitem& inquiry);
    void Radar(Tinquiryitem& inquiry);
    void Ignore(Tinquiryitem& inquiry, int minutes, const char* ending);
    void KickBan(Tinquiryitem& inquiry);
    void BanOnly(Tinquiryitem& inquiry);
    void Ban(const Tinquiryitem& inquiry, bool kick);
    void EditBanList(Tinquiryitem& inquiry);
    // "display", by kind.
    void Display(Tinquiryitem& inquiry);
    void DisplayWhois(Tinquiryitem& inquiry);
    void DisplayUserHost(Tinquiryitem& inquiry);
    void DisplayAddress(Tinquiryitem& inquiry);
    void DisplayVersion(Tinquiryitem& inquiry);
    void DisplayNames(Tinquiryitem& inquiry);
    void DisplayPing(Tinquiryitem& inquiry);
    void DisplayTime(Tinquiryitem& inquiry);
    void Write(Tinquiryitem& inquiry, const QByteArray& text);

    ChatRegistry& registry_;
    StatusHistory& status_;
    ProgramEvents& events_;
    ServerLineSender& sender_;
    const Hooks hooks_;
    FilterList<BanListChooser> banListChoosers_;
    std::function<qint64()> unixNow_;
    std::vector<std::unique_ptr<Tinquiryitem>> list_; // newest first
    struct Waiting {
        Tinquiryitem* inquiry;
        QByteArray line;
    };
    std::deque<Waiting> waiting_; // radar questions not sent yet, in sending order
    QByteArray pendingDnsName_;
    quint64 sessionGeneration_ = 0; // counts DiscardAll
};

} // namespace norvu
