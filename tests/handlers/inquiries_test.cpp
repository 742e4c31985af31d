// The pending inquiries: what each starter sends, which answer completes which inquiry,
// expiry, and what each purpose does with the answer.
#include "base/program_events.h"
#include "base/status_history.h"
#include "chat/chat_registry.h"
#include "handlers/inquiries.h"
#include "support/ban_list_chooser_double.h"
#include "support/chat_lines.h"
#include "support/fake_server_side.h"
#include "support/temp_program_folder.h"

#include <QByteArrayList>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace norvu {
namespace {

using test::ChatLines;
using test::FakeServerSide;
using test::TempProgramFolder;

// Inquiries over a registry without widgets, with a hand-set clock. #c and a private chat
// with joe are open; sent lines, ignores, lookups and raised events are recorded, and the
// ban list window is a double that keeps its answer function for the test to call.
class InquiriesTest : public ::testing::Test {
protected:
    // The one FakeServerSide fills both of the registry's server parameters, so lines sent through
    // the registry and through Inquiries all land in sent.
    InquiriesTest()
        : registry(status, events, folder.Path() + QStringLiteral("/"), server, server) {
        // Each hook records its call in a test field instead of acting, so tests can check what
        // was asked and steer the answers through ignoreAccepted and the radar flags.
        Inquiries::Hooks hooks;
        // Records "nick userHost minutes" and returns ignoreAccepted; the permanent purpose shows
        // up as minutes 0 in the ignore test.
        hooks.addIgnore = [this](const QByteArray& nick, const QByteArray& userHost, int m) {
            ignores.append(nick + " " + userHost + " " + QByteArray::number(m));
            return ignoreAccepted;
        };
        hooks.lookupHost = [this](const QString& host) { lookups.append(host); };
        hooks.cancelLookup = [this] { ++cancels; };
        // The radar flags are read at call time, so a test may change them between StartRadar
        // calls.
        hooks.radarPing = [this] { return radarPing; };
        hooks.radarVersion = [this] { return radarVersion; };
        hooks.radarTime = [this] { return radarTime; };
        // Records kind and target, so a completed radar whois for Ann gives "whois Ann".
        hooks.radarResult = [this](const Tinquiryitem& i) {
            radar.append(i.kind + " " + QString::fromUtf8(i.target));
        };
        inquiries = std::make_unique<Inquiries>(registry, status, events, server, std::move(hooks));
        // Tests age inquiries by adding seconds to now; the ping starter also puts this clock
        // value in its payload, giving "PING 1000000".
        inquiries->SetClock([this] { return now; });
        // The double receives the choosers Inquiries exposes and keeps the channel, the masks and
        // the done callback it is handed.
        banList = std::make_unique<test::BanListChooserDouble>(inquiries->BanListChoosers());
        // Flattens each event to "event|nick|address|subject", which the dns test matches as one
        // string.
        events.Attach([this](const ProgramEvent& e) {
            raised.append(ProgramEventText(e.event) + "|" + QString::fromUtf8(e.nick) + "|" +
                          QString::fromUtf8(e.address) + "|" + e.subject);
        });
        // Both chats belong to the registry; the raw pointers are only compared and read, never
        // freed.
        channel = registry.OpenChannelChat("#c");
        joe = registry.OpenPrivateChat("joe", "u@h");
    }

    // Completes the newest inquiry of kind for name, as the reply handlers do.
    void Answer(const QString& kind, const QByteArray& name,
                const std::function<void(Tinquiryitem&)>& fill = {}) {
        // The kind must match exactly and the name ignores case; the result is the newest match's
        // position, or -1.
        const int position = inquiries->FindInquiry(kind, name);
        // An ASSERT inside a helper leaves only the helper, so the calling test goes on after a
        // missing inquiry unless it checks for failure itself.
        ASSERT_GE(position, 0) << kind.toStdString() << " " << name.toStdString();
        // The fill edits the stored item in place, so ShowInquiryResult sees the filled answer
        // fields.
        if (fill)
            fill(inquiries->At(position));
        // Runs the inquiry's purpose and removes it; the Count checks in the tests depend on that
        // removal.
        inquiries->ShowInquiryResult(position);
    }

    // Members are built in declaration order, so the folder, status, events and server already
    // exist when registry is constructed.
    TempProgramFolder folder;
    StatusHistory status;
    ProgramEvents events;
    QByteArrayList sent, ignores;
    // Setting this to false makes addIgnore report a refusal, after which no "Now Ignoring" status
    // line may appear.
    bool ignoreAccepted = true;
    QString ownNick = QStringLiteral("Me");
    FakeServerSide server{sent, ownNick};
    ChatRegistry registry;
    // Held by pointer so a test can destroy Inquiries while a ban list callback is still held.
    std::unique_ptr<Inquiries> inquiries;
    // The clock's start value, and also the payload of every PING line the tests expect.
    qint64 now = 1000000;
    QStringList lookups, raised, radar;
    int cancels = 0;
    bool radarPing = false, radarVersion = false, radarTime = false;
    std::unique_ptr<test::BanListChooserDouble> banList;
    Tpickeritem* channel = nullptr;
    Tpickeritem* joe = nullptr;
};

TEST_F(InquiriesTest, StartersSendTheirQuestionAndKeepTheInquiry) {
    using Start = void (Inquiries::*)(const QByteArray&, const QString&, Tpickeritem*);
    struct Case {
        Start start;
        QByteArray target;
        QString kind;
        QByteArray line;
    };
    const Case cases[] = {
        {&Inquiries::AskVersion, "Joe", "version", "PRIVMSG Joe :\x01VERSION\x01"},
        {&Inquiries::AskTime, "Joe", "time", "PRIVMSG Joe :\x01TIME\x01"},
        {&Inquiries::AskPing, "Joe", "ping", "PRIVMSG Joe :\x01PING 1000000\x01"},
        {&Inquiries::AskWhois, "Joe", "whois", "WHOIS Joe"},
        {&Inquiries::AskNames, "#other", "names", "NAMES #other"},
        {&Inquiries::AskUserHost, "Joe", "dnsuserhost", "USERHOST Joe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind.toStdString());
        // Cleared on each pass so each case expects only its own line.
        sent.clear();
        (inquiries.get()->*c.start)(c.target, QStringLiteral("display"), channel);
        EXPECT_EQ(sent, QByteArrayList{c.line});
        // Position 0 holds the newest inquiry, which is the one just started.
        Tinquiryitem& newest = inquiries->At(0);
        EXPECT_EQ(newest.kind, c.kind);
        EXPECT_EQ(newest.purpose, QStringLiteral("display"));
        EXPECT_EQ(newest.target, c.target);
        EXPECT_EQ(newest.chat, channel);
        // The created time is the clock value at start; expiry measures age from this.
        EXPECT_EQ(newest.created, now);
    }
    // A whois asked from a chat remembers that chat's name (the channel of a kick-ban).
    EXPECT_EQ(inquiries->At(inquiries->FindInquiry("whois", "joe")).extra, "#c");
}

TEST_F(InquiriesTest, AnAnswerCompletesTheNewestInquiryOfItsKindForThatNick) {
    // Asked in this order, the time inquiry sits at 0, the version asked from joe's chat at 1, and
    // the one from #c at 2.
    inquiries->AskVersion("Joe", "display", channel);
    inquiries->AskVersion("Joe", "display", joe);
    inquiries->AskTime("Joe", "display", channel);

    // "JOE" still finds position 1 because the name match ignores case.
    EXPECT_EQ(inquiries->FindInquiry("version", "JOE"), 1);
    EXPECT_EQ(inquiries->FindInquiry("version", "ann"), -1);
    EXPECT_EQ(inquiries->FindInquiry("Version", "joe"), -1); // the kind compares exactly

    // The first answer completes the newer version inquiry, the one asked from joe's chat, so #c
    // stays empty.
    Answer("version", "joe", [](Tinquiryitem& i) { i.version = "FirstClient 1.0"; });
    EXPECT_EQ(ChatLines(joe), QStringList{"*** Joe is using FirstClient 1.0"});
    EXPECT_TRUE(ChatLines(channel).isEmpty());

    // The second answer falls to the older inquiry, which was asked from #c; after it no version
    // inquiry for joe remains.
    Answer("version", "joe", [](Tinquiryitem& i) { i.version = "SecondClient 2.0"; });
    EXPECT_EQ(ChatLines(channel), QStringList{"*** Joe is using SecondClient 2.0"});
    EXPECT_EQ(inquiries->FindInquiry("version", "joe"), -1);
    EXPECT_EQ(inquiries->Count(), 1); // the time inquiry still waits
}

TEST_F(InquiriesTest, InquiriesExpireOnceOlderThanTenMinutes) {
    struct Case {
        qint64 age;
        int left;
    };
    // This is the boundary: an inquiry exactly 600 seconds old survives and one 601 seconds old is
    // removed.
    for (const Case c : {Case{0, 1}, Case{600, 1}, Case{601, 0}, Case{720, 0}}) {
        SCOPED_TRACE(c.age);
        // The discard empties the list for each case; now keeps growing across cases, which is
        // harmless because age counts from creation.
        inquiries->DiscardAll();
        inquiries->AskWhois("ghost", "display", channel);
        now += c.age;
        inquiries->ExpireInquiries();
        EXPECT_EQ(inquiries->Count(), c.left);
    }
}

TEST_F(InquiriesTest, ExpiryRemovesEveryOldInquiryAndKeepsTheYoungOnes) {
    inquiries->AskWhois("old1", "display", channel);
    inquiries->AskVersion("old2", "display", channel);
    now += 300;
    inquiries->AskTime("young", "display", channel);
    // At expiry the first two inquiries are 601 seconds old and the last one is 301.
    now += 301;
    inquiries->ExpireInquiries();
    ASSERT_EQ(inquiries->Count(), 1);
    EXPECT_EQ(inquiries->At(0).target, "young");
}

TEST_F(InquiriesTest, AnExpiredDnsInquiryForgetsItsLookup) {
    inquiries->AskDns("joe", joe);
    Answer("dnsuserhost", "joe", [](Tinquiryitem& i) { i.host = "host.example.org"; });
    // The userhost answer starts a lookup of the returned host instead of writing a line.
    ASSERT_TRUE(inquiries->LookupRunning());
    EXPECT_EQ(lookups, QStringList{"host.example.org"});
    // AskDns refuses with false while a lookup is running.
    EXPECT_FALSE(inquiries->AskDns("ann", joe)); // one lookup at a time

    now += 601;
    // Expiring the dns inquiry calls cancelLookup exactly once and clears the running state.
    inquiries->ExpireInquiries();
    EXPECT_FALSE(inquiries->LookupRunning());
    EXPECT_EQ(cancels, 1);
    // Should the lookup answer anyway, nothing is shown.
    inquiries->HostLookedUp("10.0.0.9");
    EXPECT_TRUE(ChatLines(joe).isEmpty());
    // Once the expired lookup is forgotten, a new AskDns is accepted.
    EXPECT_TRUE(inquiries->AskDns("ann", joe));
}

TEST_F(InquiriesTest, EndOfSessionDiscardsEveryInquiryAndLateAnswersFindNone) {
    inquiries->AskWhois("joe", "display", channel);
    inquiries->AskNames("#x", "display", channel);
    // Here the kind, purpose, target, extra (empty) and chat (none) are given directly, without a
    // starter's question.
    inquiries->StartInquiry("banlist", "getbanlist", "#c", {}, nullptr);
    inquiries->DiscardAll();
    EXPECT_EQ(inquiries->Count(), 0);
    EXPECT_EQ(inquiries->FindInquiry("whois", "joe"), -1);
    EXPECT_EQ(inquiries->Find("names", "#x"), nullptr);
    // Position 0 no longer exists after the discard, and the call does nothing.
    inquiries->ShowInquiryResult(0); // no such position: nothing happens
    EXPECT_TRUE(ChatLines(channel).isEmpty());
}

TEST_F(InquiriesTest, RadarAsksWhatTheNotifyViewWantsThenWhois) {
    struct Case {
        bool ping, version, time;
        QByteArrayList commands;
    };
    // Whatever the flags, the lines go out in the order ping, version, time and then whois, and
    // the whois is always sent.
    const Case cases[] = {
        {false, false, false, {"WHOIS Ann"}},
        {true,
         true,
         true,
         {"PRIVMSG Ann :\x01PING 1000000\x01", "PRIVMSG Ann :\x01VERSION\x01",
          "PRIVMSG Ann :\x01TIME\x01", "WHOIS Ann"}},
        {false, false, true, {"PRIVMSG Ann :\x01TIME\x01", "WHOIS Ann"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "ping " << c.ping << ", version " << c.version << ", time " << c.time);
        sent.clear();
        // Discarding first makes the Count loop below cover only this case's inquiries.
        inquiries->DiscardAll();
        radarPing = c.ping;
        radarVersion = c.version;
        radarTime = c.time;
        inquiries->StartRadar("Ann");
        EXPECT_EQ(sent, c.commands);
        for (int i = 0; i < inquiries->Count(); ++i) {
            EXPECT_EQ(inquiries->At(i).purpose, QStringLiteral("radar"));
            // Radar inquiries carry the purpose "radar" and no chat, so their results go to
            // radarResult and not to a chat.
            EXPECT_EQ(inquiries->At(i).chat, nullptr);
        }
    }
    // This answers the last case's whois; the reported target keeps the case it was asked with,
    // "Ann".
    Answer("whois", "ann");
    EXPECT_EQ(radar, QStringList{"whois Ann"});
}

// Radar questions wait behind what the user types, and their age starts when they are sent:
// with many arrivals they may wait longer in the queue than an inquiry lives.
TEST_F(InquiriesTest, RadarQuestionsGoInTheBackgroundAndAgeFromSending) {
    radarVersion = true;
    inquiries->StartRadar("Ann");
    inquiries->AskWhois("Joe", "display", channel);
    // The two radar lines (version and whois) go to the Background lane; the whois the user asked
    // for goes to the User lane.
    EXPECT_EQ(server.lanes,
              (QList<SendLane>{SendLane::Background, SendLane::Background, SendLane::User}));

    now += Inquiries::kLifetimeSeconds + 1000; // long in the queue
    inquiries->ExpireInquiries();
    // A user inquiry counts its age from creation, so it expires here, while the unsent radar ones
    // stay.
    EXPECT_EQ(inquiries->FindInquiry("whois", "joe"), -1); // sent at once: expired
    ASSERT_GE(inquiries->FindInquiry("whois", "ann"), 0);
    ASSERT_GE(inquiries->FindInquiry("version", "ann"), 0);

    // NoteSent starts each age when its line goes out: version at T and whois at T+lifetime, so
    // one second later version is lifetime+1 old and expires while whois is 1 second old.
    inquiries->NoteSent("PRIVMSG Ann :\x01VERSION\x01");
    now += Inquiries::kLifetimeSeconds;
    inquiries->NoteSent("WHOIS Ann");
    now += 1;
    inquiries->ExpireInquiries();
    EXPECT_EQ(inquiries->FindInquiry("version", "ann"), -1);
    EXPECT_GE(inquiries->FindInquiry("whois", "ann"), 0);

    // An answer before its line went (a whois the user typed) ends the wait as well.
    inquiries->DiscardAll();
    inquiries->StartRadar("Bob");
    Answer("version", "bob", [](Tinquiryitem& i) { i.version = "v"; });
    // The version inquiry was already completed by its answer, so this NoteSent finds nothing to
    // restart.
    inquiries->NoteSent("PRIVMSG Bob :\x01VERSION\x01"); // finds nothing waiting: harmless
    EXPECT_EQ(radar.last(), "version Bob");
}

// The background lane drops its oldest line when full; so are the oldest waiting questions.
TEST_F(InquiriesTest, WaitingRadarQuestionsAreBounded) {
    // With the radar flags off, each StartRadar adds just one whois. Ten more than the limit drops
    // the ten oldest, n0 to n9, and n10 survives.
    for (int i = 0; i < Inquiries::kMaxWaitingToBeSent + 10; ++i)
        inquiries->StartRadar("n" + QByteArray::number(i));
    EXPECT_EQ(inquiries->Count(), Inquiries::kMaxWaitingToBeSent);
    EXPECT_EQ(inquiries->FindInquiry("whois", "n0"), -1);
    EXPECT_GE(inquiries->FindInquiry("whois", "n10"), 0);
}

TEST_F(InquiriesTest, DisplayTextsOfEveryKind) {
    struct Case {
        const char* name;
        QString kind;
        QByteArray target;
        std::function<void(Tinquiryitem&)> fill;
        QStringList lines;
    };
    const Case cases[] = {
        {"whois, everything",
         "whois",
         "joe",
         [](Tinquiryitem& i) {
             i.userHost = "jo@host.example";
             i.fullName = "Joe Bloggs";
             i.server = "irc.example.org Example server";
             i.oper = "yes";
             i.idle = "42 secs.";
             i.channels = "@#c #d";
         },
         {"********  Who Is Response For joe  ********", "*** joe is jo@host.example",
          "*** joe's Name is Joe Bloggs.",
          "*** joe is connected to irc.example.org Example server.", "*** joe is an IRC-COP.",
          "*** joe has been idle for 42 secs.", "*** joe is on: @#c #d",
          "*******************************"}},
        {"whois, no operator, idle or channels",
         "whois",
         "ann",
         [](Tinquiryitem& i) {
             i.userHost = "an@h";
             i.fullName = "Ann";
             i.server = "irc.example.org";
         },
         {"********  Who Is Response For ann  ********", "*** ann is an@h",
          "*** ann's Name is Ann.", "*** ann is connected to irc.example.org.",
          "*******************************"}},
        {"names",
         "names",
         "#x",
         [](Tinquiryitem& i) { i.names = " @op +v  joe "; },
         {"--- Names list for #x...", "- @op +v  joe", "--- End of Names List."}},
        {"version",
         "version",
         "joe",
         [](Tinquiryitem& i) { i.version = "Client 1.2"; },
         {"*** joe is using Client 1.2"}},
        {"ping",
         "ping",
         "joe",
         [](Tinquiryitem& i) { i.ping = "3 secs."; },
         {"*** joe Ping is 3 secs."}},
        {"time",
         "time",
         "joe",
         [](Tinquiryitem& i) { i.time = "Sat Dec 12 21:00:00 2026"; },
         {"*** joe Time is Sat Dec 12 21:00:00 2026"}},
        {"userhost, an address",
         "dnsuserhost",
         "joe",
         [](Tinquiryitem& i) { i.host = "192.0.2.7"; },
         {"- joe is at 192.0.2.7"}},
        {"userhost, an IPv6 address",
         "dnsuserhost",
         "joe",
         [](Tinquiryitem& i) { i.host = "2001:db8::beef"; },
         {"- joe is at 2001:db8::beef"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own private chat, named "show" plus the case name, so lines from
        // different cases never mix.
        Tpickeritem* chat = registry.OpenPrivateChat(QByteArray("show") + c.name, "");
        inquiries->StartInquiry(c.kind, "display", c.target, {}, chat);
        Answer(c.kind, c.target, c.fill);
        EXPECT_EQ(ChatLines(chat), c.lines);
        // With purpose "display", even a dnsuserhost answer is written as it stands; only the
        // AskDns path starts a lookup.
        EXPECT_TRUE(lookups.isEmpty());
    }
    // Every case's inquiry was completed and removed.
    EXPECT_EQ(inquiries->Count(), 0);
}

TEST_F(InquiriesTest, AHostNameIsLookedUpAndItsAddressShown) {
    ASSERT_TRUE(inquiries->AskDns("Joe", joe));
    // AskDns first asks the server for the user's host.
    EXPECT_EQ(sent, QByteArrayList{"USERHOST Joe"});
    Answer("dnsuserhost", "joe", [](Tinquiryitem& i) { i.host = "host.example.org"; });

    EXPECT_TRUE(ChatLines(joe).isEmpty());
    EXPECT_EQ(lookups, QStringList{"host.example.org"});
    // The pending name keeps the case it was asked with, "Joe", and that name is used in the final
    // line and the event.
    EXPECT_EQ(inquiries->PendingDnsName(), "Joe");
    ASSERT_EQ(inquiries->Count(), 1);
    // After the userhost answer, one inquiry of kind "dns" remains, still tied to joe's chat,
    // until the lookup answers.
    EXPECT_EQ(inquiries->At(0).kind, QStringLiteral("dns"));
    EXPECT_EQ(inquiries->At(0).chat, joe);

    // The lookup's text becomes both the event's address and its subject, as the raised string
    // shows.
    inquiries->HostLookedUp("198.51.100.4");
    EXPECT_EQ(ChatLines(joe), QStringList{"- Joe is at 198.51.100.4"});
    EXPECT_EQ(raised, QStringList{"Response to my dns|Joe|198.51.100.4|198.51.100.4"});
    EXPECT_EQ(inquiries->Count(), 0);
    EXPECT_FALSE(inquiries->LookupRunning());

    // A failed lookup still completes, with the lookup's own words.
    ASSERT_TRUE(inquiries->AskDns("ann", joe));
    Answer("dnsuserhost", "ann", [](Tinquiryitem& i) { i.host = "gone.example.org"; });
    // The lookup's failure text is passed on word for word, in the same "is at" line.
    inquiries->HostLookedUp("Host not found");
    EXPECT_EQ(ChatLines(joe).last(), "- ann is at Host not found");
}

TEST_F(InquiriesTest, ALookupAnswerWithoutItsInquiryIsDropped) {
    // With no dns inquiry pending, the answer is dropped and nothing fails.
    inquiries->HostLookedUp("10.0.0.1"); // nothing pending
    inquiries->AskDns("joe", joe);
    Answer("dnsuserhost", "joe", [](Tinquiryitem& i) { i.host = "h.example"; });
    // Discarding while the lookup runs leaves nothing for the later answer to complete.
    inquiries->DiscardAll(); // the session ended while the lookup ran
    inquiries->HostLookedUp("10.0.0.1");
    EXPECT_TRUE(ChatLines(joe).isEmpty());
    EXPECT_TRUE(raised.isEmpty());
}

TEST_F(InquiriesTest, IgnorePurposesIgnoreTheUserAndSaySo) {
    struct Case {
        QString purpose;
        QByteArray ignore;
        QString status;
    };
    const Case cases[] = {
        {"ignore5", "Joe jo@h.example 5", "Now Ignoring Joe (jo@h.example) for 5 minutes."},
        {"ignore10", "Joe jo@h.example 10", "Now Ignoring Joe (jo@h.example) for 10 minutes."},
        {"ignore30", "Joe jo@h.example 30", "Now Ignoring Joe (jo@h.example) for 30 minutes."},
        {"ignore60", "Joe jo@h.example 60", "Now Ignoring Joe (jo@h.example) for 60 minutes."},
        {"ignorep", "Joe jo@h.example 0", "Now Ignoring Joe (jo@h.example) Permanently."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.purpose.toStdString());
        ignores.clear();
        // Each ignore purpose is a whois whose answer gives the user host that gets ignored.
        inquiries->AskWhois("Joe", c.purpose, channel);
        Answer("whois", "joe", [](Tinquiryitem& i) { i.userHost = "jo@h.example"; });
        EXPECT_EQ(ignores, QByteArrayList{c.ignore});
        // The minutes come from the purpose name: ignore5 gives 5 and ignorep gives 0, shown as
        // "Permanently".
        EXPECT_EQ(status.Lines().last(), c.status);
    }
    EXPECT_TRUE(ChatLines(channel).isEmpty());

    // A whois that brought no address (the nick is gone) ignores nobody.
    const qsizetype statusBefore = status.Lines().size();
    ignores.clear();
    inquiries->AskWhois("ghost", "ignore5", channel);
    // The answer leaves userHost empty, so addIgnore is never called and no status line appears.
    Answer("whois", "ghost");
    EXPECT_TRUE(ignores.isEmpty());
    EXPECT_EQ(status.Lines().size(), statusBefore);

    // The list refused (already ignored, full): it said why, and nobody claims otherwise.
    ignoreAccepted = false;
    inquiries->AskWhois("Joe", "ignore5", channel);
    // The ignore is still attempted, but a refusal adds no status line.
    Answer("whois", "joe", [](Tinquiryitem& i) { i.userHost = "jo@h.example"; });
    EXPECT_EQ(ignores, QByteArrayList{"Joe jo@h.example 5"});
    EXPECT_EQ(status.Lines().size(), statusBefore);
}

TEST_F(InquiriesTest, BanAndKickBanUseTheHostOfTheAnswer) {
    struct Case {
        QString purpose;
        QByteArray userHost;
        QByteArrayList lines;
    };
    const Case cases[] = {
        {"kickban", "~jo@dyn-7.example.net", {"MODE #c +b *!*@dyn-7.example.net", "KICK #c :Joe"}},
        {"ban", "~jo@dyn-7.example.net", {"MODE #c +b *!*@dyn-7.example.net"}},
        // No host: "*!*" alone would ban the whole channel.
        {"kickban", "nohost", {}},
        {"ban", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.purpose + " " + c.userHost).toStdString());
        // The whois is asked from #c, so the channel kept in extra becomes the target of the MODE
        // and KICK lines.
        inquiries->AskWhois("Joe", c.purpose, channel);
        // Cleared after asking so that only lines caused by the answer are compared.
        sent.clear();
        Answer("whois", "joe", [&](Tinquiryitem& i) { i.userHost = c.userHost; });
        EXPECT_EQ(sent, c.lines);
    }
}

TEST_F(InquiriesTest, BanListRemovesTheMasksTheWindowReturns) {
    // StartInquiry returns the stored item, so the test fills banMasks as a reply handler would.
    Tinquiryitem& banlist = inquiries->StartInquiry("banlist", "getbanlist", "#c", {}, nullptr);
    // The masks are separated by \x01 bytes; the trailing separator yields no empty mask, and
    // non-ASCII bytes pass through unchanged.
    banlist.banMasks = "*!*@a.example\x01nick!*@*\x01*!*@\xe9t\xe9.example\x01";
    Answer("banlist", "#c");
    EXPECT_EQ(banList->channel, "#c");
    EXPECT_EQ(banList->masks,
              (QList<QByteArray>{"*!*@a.example", "nick!*@*", "*!*@\xe9t\xe9.example"}));
    ASSERT_TRUE(banList->done);
    // Removal waits for the window's answer: the done callback must be called first.
    EXPECT_TRUE(sent.isEmpty()); // nothing until the window answers

    // Each chosen mask gets its own "-b" line, in the order the window returns them.
    banList->done({"*!*@a.example", "*!*@\xe9t\xe9.example"});
    EXPECT_EQ(sent,
              (QByteArrayList{"MODE #c -b *!*@a.example", "MODE #c -b *!*@\xe9t\xe9.example"}));

    sent.clear();
    inquiries->StartInquiry("banlist", "getbanlist", "#c", {}, nullptr);
    Answer("banlist", "#c");
    // An empty choice sends no lines.
    banList->done({}); // "Close"
    EXPECT_TRUE(sent.isEmpty());
}

TEST_F(InquiriesTest, ABanListAnsweredAfterTheSessionOrTheListIsGoneSendsNothing) {
    inquiries->StartInquiry("banlist", "getbanlist", "#c", {}, nullptr);
    Answer("banlist", "#c");
    // A copy of the callback is kept so it can be called after the inquiries are gone.
    auto answer = banList->done;
    inquiries->DiscardAll(); // disconnected while the window was open
    answer({"*!*@a.example"});
    EXPECT_TRUE(sent.isEmpty());

    inquiries->StartInquiry("banlist", "getbanlist", "#c", {}, nullptr);
    Answer("banlist", "#c");
    answer = banList->done;
    // This destroys Inquiries while the copied callback is still alive; calling it afterwards must
    // send nothing.
    inquiries.reset(); // shut down while the window was open
    answer({"*!*@a.example"});
    EXPECT_TRUE(sent.isEmpty());
}

TEST_F(InquiriesTest, AChatClosedBeforeTheAnswerGetsNothingWritten) {
    inquiries->AskVersion("joe", "display", joe);
    inquiries->AskDns("joe", joe);
    // The private chat is closed before either answer arrives.
    registry.ClosePrivateChat("joe");
    ASSERT_EQ(registry.FindPrivateChat("joe"), nullptr);

    Answer("version", "joe", [](Tinquiryitem& i) { i.version = "Client"; });
    Answer("dnsuserhost", "joe", [](Tinquiryitem& i) { i.host = "h.example"; });
    inquiries->HostLookedUp("10.0.0.1");
    // Both inquiries still complete and are removed, even though no chat remains to write into.
    EXPECT_EQ(inquiries->Count(), 0);
    EXPECT_TRUE(ChatLines(channel).isEmpty());
    // The chat reopened for the same nick is a new chat and gets nothing either.
    EXPECT_TRUE(ChatLines(registry.OpenPrivateChat("joe", "u@h")).isEmpty());
}

} // namespace
} // namespace norvu
