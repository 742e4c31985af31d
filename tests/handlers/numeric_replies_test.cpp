/*
 * Runs the whole Client over a FakeLink, logged in as "Me", and feeds numeric replies as raw
 * lines. Each test then checks where they end up: status lines, server text, chat lines, raised
 * events, lines sent back, the notify view and the channel-list receiver. Replies to NAMES, WHOIS,
 * ban lists and USERHOST count only against inquiries opened beforehand through Inquiries. An ISON
 * answer counts only for a question sent in the current session. The last test feeds malformed
 * lines one by one and checks that nothing changes.
 */
#include "app/client.h"
#include "automation/notify_list.h"
#include "chat/chat_registry.h"
#include "handlers/inquiries.h"
#include "handlers/inquiry_replies.h"
#include "handlers/ison_reply.h"
#include "handlers/server_replies.h"
#include "interfaces/channel_list_receiver.h"
#include "interfaces/notify_view.h"
#include "session/session.h"
#include "support/ban_list_chooser_double.h"
#include "support/chat_lines.h"
#include "support/fake_link.h"
#include "support/temp_program_folder.h"
#include "support/user_lines_fixture.h" // readable failures for texts and byte lines

#include <gtest/gtest.h>

namespace norvu::test {

namespace {

// The notify list as the ISON answer sees it, with every call recorded.
class FakeNotifyView : public NotifyView {
public:
    struct Row {
        QByteArray nick;
        bool online = false;
        // Counts ClearRowDetails calls, so a test can tell which rows had their details cleared by
        // an arrival or departure.
        int detailClears = 0;
    };
    QList<Row> rows;
    // Starts true and is cleared by IsonLineAnswered; the handler reads it through FirstCheckMark
    // to tell the first answer after connecting from later ones.
    bool firstCheck = true;
    int refreshes = 0;

    int RowCount() const override { return int(rows.size()); }
    QByteArray RowNick(int row) const override { return rows.at(row).nick; }
    bool RowOnline(int row) const override { return rows.at(row).online; }
    void SetRowOnline(int row, bool online) override { rows[row].online = online; }
    void ClearRowDetails(int row) override { ++rows[row].detailClears; }
    bool FirstCheckMark() const override { return firstCheck; }
    // Any answered ISON line clears the mark; the line itself is ignored.
    void IsonLineAnswered(const QByteArray&) override { firstCheck = false; }
    void Refresh() override { ++refreshes; }

    // Nicks of rows marked online, in row order and with the spelling the row was given, not the
    // spelling in the answer.
    QStringList Online() const {
        QStringList nicks;
        for (const Row& row : rows)
            if (row.online)
                nicks.append(QString::fromUtf8(row.nick));
        return nicks;
    }
};

class FakeChannelList : public ChannelListReceiver {
public:
    QStringList calls;
    // Every call is recorded as text in order; begin carries the count hint it was given.
    void BeginChannelList(int hint) override { calls.append("begin " + QString::number(hint)); }
    void AddChannelListRow(const QByteArray& row) override {
        calls.append("row " + QString::fromUtf8(row));
    }
    void EndChannelList() override { calls.append("end"); }
    void ChannelListRefused() override { calls.append("refused"); }
};

} // namespace

// The whole client over a fake link, logged in as "Me" on irc.test. Everything after the
// login is recorded: status lines, message-of-the-day lines, sent lines and events.
class NumericRepliesTest : public ::testing::Test {
protected:
    NumericRepliesTest() {
        // Ownership moves into the Client; link stays valid as long as client lives and is used to
        // feed lines and take sent lines.
        auto owned = std::make_unique<FakeLink>();
        link = owned.get();
        LaterSubsystems later;
        later.notifyView = &notifyView;
        later.channelListReceiver = &channelList;
        client = std::make_unique<Client>(folder.Path() + "/", std::move(owned), later);
        IrcSession& session = client->Session();
        session.SetFramingSlice(60000); // every fed line is handled before Feed returns
        // Ten seconds pass between two sends: the flood pacing never holds a line back.
        session.SetClock([this] { return nowMs += 10000; });
        SessionSettings settings;
        settings.nicks = {"Me"};
        settings.currentNick = "Me";
        settings.identPort = 0;
        // Only "Me" is set as nick; identPort 0 is passed through as given.
        session.SetSettings(settings);
        // The notify page's detail columns are all off: the radar asks only the whois.
        client->Notify().Load({}, {});
        // Every ServerTextAdded text is collected in motd; the cases call this the server info.
        QObject::connect(&session, &IrcSession::ServerTextAdded,
                         [this](const QString& text) { motd.append(text); });
        // Each event is flattened to "event|nick", then each non-empty detail, then "address=" and
        // "subject=" parts when set; the expectations compare against these strings.
        client->Events().Attach([this](const ProgramEvent& e) {
            QString text = ProgramEventText(e.event) + "|" + QString::fromUtf8(e.nick);
            for (const QString& detail : e.details)
                if (!detail.isEmpty())
                    text += "|" + detail;
            if (!e.address.isEmpty())
                text += "|address=" + QString::fromUtf8(e.address);
            if (!e.subject.isEmpty())
                text += "|subject=" + e.subject;
            raised.append(text);
        });

        LogIn();
        // The chat is opened after LogIn, so it starts with no lines.
        chat = client->Chats().OpenChannelChat("#here");
    }

    // Connects and logs in; what that wrote, said and raised is forgotten.
    void LogIn() {
        IrcSession& session = client->Session();
        // Connect is expected to return an empty text on success. The lookup result and the link's
        // Connect then stand in for the resolver and the socket. 001 and 376 complete the login.
        EXPECT_TRUE(session.Connect("irc.test", "6667", "Test - irc").isEmpty());
        link->events.lookupDone(0, "127.0.0.1");
        link->Connect();
        Receive({":irc.test 001 Me :Welcome", ":irc.test 376 Me :End of MOTD"});
        EXPECT_TRUE(session.LoginCompleted());
        // Lines sent during the login are drained, so later TakeLines calls see only what each
        // test caused.
        link->TakeLines();
        motd.clear();
        raised.clear();
        // Status() returns only the lines after this mark.
        statusBefore = client->Status().Lines().size();
    }

    void Receive(const QByteArrayList& lines) {
        for (const QByteArray& line : lines)
            link->Feed(line + "\r\n");
    }
    QStringList Status() const { return client->Status().Lines().mid(statusBefore); }
    // Asks the server who of the notify list is on IRC, as the notify list's poll does.
    void AskIson() {
        // Sent through the session so it records the question; an ISON answer counts only while
        // such a question is outstanding.
        client->Session().SendServerLine("ISON Alice bob Bo Carol");
        EXPECT_EQ(link->TakeLines(), QByteArrayList{"ISON Alice bob Bo Carol"});
    }
    QStringList ChatText() const { return ChatLines(chat); }
    Inquiries& Inquiry() { return client->Inquiry(); }

    TempProgramFolder folder;
    FakeLink* link = nullptr;
    // Where the ISON answers and the LIST replies go, in place of the real pages.
    FakeNotifyView notifyView;
    FakeChannelList channelList;
    std::unique_ptr<Client> client;
    Tpickeritem* chat = nullptr;
    QStringList motd;
    QStringList raised;
    qsizetype statusBefore = 0;
    // Advanced by 10000 on each clock reading.
    qint64 nowMs = 0;
};

struct ReplyCase {
    const char* label;
    QByteArrayList lines;
    QStringList status;
    QStringList motd;
    // Zero means the case expects the hint it found before it ran.
    int channelCountHint;
};

TEST_F(NumericRepliesTest, GreetingStatisticsAndErrorsGoToStatusAndServerInfo) {
    const ReplyCase cases[] = {
        {"251 then 252: one status line, colons gone",
         {":irc.test 251 Me :There are 3 users and 0 services on 1 servers",
          ":irc.test 252 Me 2 :operator(s) online"},
         {"There are 3 users and 0 services on 1 servers, 2 operator(s) online"},
         {"There are 3 users and 0 services on 1 servers", "2 operator(s) online"},
         0},
        // Each 252 line is built from the last 251 and itself, never from earlier 252s.
        {"252 repeated: the same line each time",
         {":irc.test 251 Me :There are 3 users", ":irc.test 252 Me 2 :operator(s) online",
          ":irc.test 252 Me 2 :operator(s) online", ":irc.test 251 Me :There are 4 users",
          ":irc.test 252 Me 5 :operator(s) online"},
         {"There are 3 users, 2 operator(s) online", "There are 3 users, 2 operator(s) online",
          "There are 4 users, 5 operator(s) online"},
         {"There are 3 users", "2 operator(s) online", "2 operator(s) online", "There are 4 users",
          "5 operator(s) online"},
         0},
        {"254 with a count",
         {":irc.test 254 Me 1234 :channels formed"},
         {"1234 channels formed"},
         {"1234 channels formed"},
         1234},
        {"254 without a count",
         {":irc.test 254 Me :channels"},
         {"channels"},
         {"channels"},
         ServerReplies::kUnknownChannelCount},
        {"254 whose count is no number is ignored",
         {":irc.test 254 Me many :channels formed", ":irc.test 254 Me -4 :channels formed"},
         {},
         {},
         0},
        {"255, 265 and 266 only inform",
         {":irc.test 255 Me :I have 3 clients and 1 servers",
          ":irc.test 265 Me 3 9 :Current local users: 3, Max: 9",
          ":irc.test 266 Me 3 9 :Current global users: 3, Max: 9"},
         {},
         {"I have 3 clients and 1 servers", "3 9 :Current local users: 3, Max: 9",
          "3 9 :Current global users: 3, Max: 9"},
         0},
        {"error replies become one readable status line each",
         {":irc.test 401 Me Bob :No such nick/channel",
          ":irc.test 404 Me #chan :\x02"
          "Cannot\x02 send to \x03"
          "4,2channel",
          ":irc.test 421 Me FOO :Unknown command", ":irc.test 451 Me :You have not registered",
          ":irc.test 482 Me #chan :You're not channel operator!",
          ":irc.test 471 Me #caf\xe9 :Cannot join channel (+l)",
          ":irc.test 502 Me :Can't\tchange mode for other users",
          ":irc.test 461 Me KICK :", ":irc.test 599 Me"},
         {"Bob: No such nick/channel.", "#chan: Cannot send to channel.", "FOO: Unknown command.",
          "You have not registered.", "#chan: You're not channel operator!",
          QString::fromUtf8("#caf\u00e9: Cannot join channel (+l)."),
          "Can't change mode for other users.", "KICK: Server error 461.", "Server error 599."},
         {},
         0},
        {"a nickname refusal after login stays the session's own",
         {":irc.test 433 Me Taken :Nickname is already in use"},
         {"Taken is already in use."},
         {},
         0},
    };
    for (const ReplyCase& c : cases) {
        SCOPED_TRACE(c.label);
        motd.clear();
        // Each case starts with empty server text and a fresh status mark, but the hint carries
        // over from the previous case.
        statusBefore = client->Status().Lines().size();
        const int hintBefore = client->ServerReplyHandler().ChannelCountHint();
        Receive(c.lines);
        EXPECT_EQ(Status(), c.status);
        EXPECT_EQ(motd, c.motd);
        // Worked example: after "254 without a count" sets kUnknownChannelCount, the next case has
        // 0, so its malformed 254 lines must leave that value in place.
        EXPECT_EQ(client->ServerReplyHandler().ChannelCountHint(),
                  c.channelCountHint ? c.channelCountHint : hintBefore);
    }
}

TEST_F(NumericRepliesTest, NamesOfAChannelWithoutChatAnswerThePendingInquiry) {
    // The names are asked for with the chat of "#here" as the place to show them, though they
    // concern "#there".
    Inquiry().AskNames("#there", "display", chat);
    EXPECT_EQ(link->TakeLines(), QByteArrayList{"NAMES #there"});
    // "#There" matches the inquiry for "#there" regardless of case, and both of its 353 lines join
    // one shown line. The 353 for "#here" goes to that chat's nick list, and its 366 does not
    // close the "#there" inquiry.
    Receive({":irc.test 353 Me = #There :@op +voice", ":irc.test 353 Me = #there :plain",
             ":irc.test 353 Me @ #here :Me other", ":irc.test 366 Me #here :End of /NAMES list.",
             ":irc.test 366 Me #there :End of /NAMES list."});
    EXPECT_EQ(ChatText(), (QStringList{"--- Names list for #there...", "- @op +voice plain",
                                       "--- End of Names List."}));
    EXPECT_EQ(NickListItems(chat), (QByteArrayList{"cMe", "cother"}));
    // The inquiry is removed once its own 366 arrives.
    EXPECT_EQ(Inquiry().Count(), 0);
}

TEST_F(NumericRepliesTest, WhoisRepliesAreShownInTheChatAndRaised) {
    Inquiry().AskWhois("Bob", "display", chat);
    EXPECT_EQ(link->TakeLines(), QByteArrayList{"WHOIS Bob"});
    Receive({
        ":irc.test 311 Me bob ~bobby host.example * :Bob Smith",
        ":irc.test 312 Me bob irc.test :The test server",
        ":irc.test 313 Me bob :is an IRC operator",
        ":irc.test 317 Me bob 42 1700000000 :seconds idle, signon time",
        ":irc.test 319 Me bob :@#a +#b ",
        ":irc.test 319 Me bob :#c",
        ":irc.test 311 Me nobody u h * :Not asked about", // no inquiry: dropped
        ":irc.test 318 Me nobody :End of /WHOIS list.",
        ":irc.test 318 Me bob :End of /WHOIS list.",
    });
    // The two 319 lines are joined, with the trailing space of the first dropped.
    EXPECT_EQ(ChatText(), (QStringList{
                              "********  Who Is Response For Bob  ********",
                              "*** Bob is ~bobby@host.example",
                              "*** Bob's Name is Bob Smith.",
                              "*** Bob is connected to irc.test :The test server.",
                              "*** Bob is an IRC-COP.",
                              "*** Bob has been idle for 42 secs.",
                              "*** Bob is on: @#a +#b #c",
                              "*******************************",
                          }));
    // One event at the 318 end reply: the details carry channels, sign-on, idle, the operator flag
    // and the server. The fixture's address part holds the real name, and its subject holds
    // user@host.
    EXPECT_EQ(raised, QStringList{"Response to my WHOIS|Bob|@#a +#b #c|1700000000|42 secs.|yes|"
                                  "irc.test :The test server|address=Bob Smith|"
                                  "subject=~bobby@host.example"});
    EXPECT_EQ(Inquiry().Count(), 0);

    // A second 318 finds nothing pending any more.
    Receive({":irc.test 318 Me bob :End of /WHOIS list."});
    // The chat still has its eight lines, so nothing more was shown.
    EXPECT_EQ(ChatText().size(), 8);
}

// A server may repeat 319 without end: the channels are kept up to about 4 KB, whole.
TEST_F(NumericRepliesTest, WhoisChannelsStopGrowingAtTheirBound) {
    Inquiry().AskWhois("bob", "display", chat);
    link->TakeLines();
    Receive({":irc.test 311 Me bob ~b host * :Bob"});
    // Each line adds two names, so 5000 lines go far past the bound.
    for (int i = 0; i < 5000; ++i)
        Receive({":irc.test 319 Me bob :#chan" + QByteArray::number(i) + " @#other"});
    const int found = Inquiry().FindInquiry("whois", "bob");
    ASSERT_GE(found, 0);
    const QByteArray channels = Inquiry().At(found).channels;
    EXPECT_LE(channels.size(), InquiryReplies::kMaxWhoisChannelBytes);
    EXPECT_GT(channels.size(), InquiryReplies::kMaxWhoisChannelBytes - 20);
    EXPECT_TRUE(channels.startsWith("#chan0 @#other #chan1 @#other"));
    const QByteArray last = channels.split(' ').last();
    // Names come in pairs "#chanK @#other", so the space count halved gives the index of a last
    // "#chan" name. In "#chan0 @#other #chan1" there are 2 spaces, so the expected name is
    // "#chan1".
    EXPECT_TRUE(last == "@#other" || last == "#chan" + QByteArray::number(channels.count(' ') / 2))
        << last.toStdString(); // no name cut short
}

TEST_F(NumericRepliesTest, WhoisOfANickNotOnIrcShowsTheErrorAndStaysPending) {
    Inquiry().AskWhois("ghost", "ignore5", nullptr);
    // The 401 becomes a status line only. The 318 after it ends nothing, so the inquiry is still
    // the first one pending.
    Receive({":irc.test 401 Me ghost :No such nick/channel",
             ":irc.test 318 Me ghost :End of /WHOIS list."});
    EXPECT_EQ(Status(), QStringList{"ghost: No such nick/channel."});
    EXPECT_TRUE(raised.isEmpty());
    EXPECT_EQ(Inquiry().FindInquiry("whois", "ghost"), 0);
}

TEST_F(NumericRepliesTest, BanListGoesToTheBanWindowAndItsChoiceIsUnbanned) {
    // The window answers later, as a real one does.
    test::BanListChooserDouble window(Inquiry().BanListChoosers());
    // The inquiry spells the channel "#Chan", the replies spell it "#chan", and they still match.
    // The entry for "#other" is dropped.
    Inquiry().StartInquiry("banlist", "getbanlist", "#Chan", {}, nullptr);
    Receive({":irc.test 367 Me #chan *!*@bad.example Op 1700000000",
             ":irc.test 367 Me #other *!*@elsewhere Op 1700000000",
             ":irc.test 367 Me #chan spam!*@* Op 1700000000",
             ":irc.test 368 Me #chan :End of channel ban list"});
    EXPECT_EQ(raised, QStringList{"Received Banlist|#chan"});
    EXPECT_EQ(window.channel, "#Chan");
    EXPECT_EQ(window.masks, (QList<QByteArray>{"*!*@bad.example", "spam!*@*"}));
    // Nothing is sent until the window calls done.
    EXPECT_TRUE(link->TakeLines().isEmpty());
    ASSERT_TRUE(window.done);
    window.done({"*!*@bad.example", "spam!*@*"});
    // Each chosen mask becomes its own MODE -b line, using the inquiry's spelling of the channel.
    EXPECT_EQ(link->TakeLines(),
              (QByteArrayList{"MODE #Chan -b *!*@bad.example", "MODE #Chan -b spam!*@*"}));
    EXPECT_EQ(Inquiry().Count(), 0);
}

TEST_F(NumericRepliesTest, UserHostAnswersEveryEntryOfTheReply) {
    Inquiry().AskUserHost("Bob", "display", chat);
    Inquiry().AskUserHost("al", "display", chat);
    Inquiry().AskUserHost("gone", "display", chat);
    link->TakeLines();
    // Entries match inquiries regardless of case. The marks around "=" are not shown, and the chat
    // gives the nick as it was asked for and the host after the "@".
    Receive({":irc.test 302 Me :bob*=+~b@10.0.0.1 Al=-alice@192.168.1.2 "});
    EXPECT_EQ(ChatText(), (QStringList{"- Bob is at 10.0.0.1", "- al is at 192.168.1.2"}));
    // A nick that is not on IRC is left out of the answer; its inquiry waits to expire.
    EXPECT_EQ(Inquiry().Count(), 1);
    EXPECT_GE(Inquiry().FindInquiry("dnsuserhost", "gone"), 0);
}

TEST_F(NumericRepliesTest, IsonAnswerMarksArrivalsAndDepartures) {
    FakeNotifyView& view = notifyView;
    // Carol starts online, so an answer without her is a departure.
    view.rows = {{"Alice"}, {"bob"}, {"Bo"}, {"Carol", true}};

    // The first answer after connecting: those online are "on IRC", matched ignoring case
    // and by whole names only (Bo is not bob).
    AskIson();
    Receive({":irc.test 303 Me :ALICE bob"});
    // The first answer after connecting announces those found as on IRC.
    EXPECT_EQ(view.Online(), (QStringList{"Alice", "bob"}));
    EXPECT_EQ(Status(), (QStringList{"alice is on IRC.", "bob is on IRC.", "carol has Left IRC."}));
    EXPECT_EQ(raised, (QStringList{"A User on your Notify List has Joined IRC|alice",
                                   "A User on your Notify List has Joined IRC|bob",
                                   "A User on your Notify List as Left IRC|carol"}));
    // Each arrival brings a WHOIS. Alice and Carol had their details cleared; Bo, unchanged, had
    // none.
    EXPECT_EQ(link->TakeLines(), (QByteArrayList{"WHOIS alice", "WHOIS bob"}));
    EXPECT_EQ(view.rows[0].detailClears, 1);
    EXPECT_EQ(view.rows[2].detailClears, 0);
    EXPECT_EQ(view.rows[3].detailClears, 1);
    EXPECT_FALSE(view.firstCheck);
    EXPECT_EQ(view.refreshes, 1);

    // Later arrivals have joined; those still online are left alone.
    statusBefore = client->Status().Lines().size();
    raised.clear();
    AskIson();
    Receive({":irc.test 303 Me :bob bo"});
    EXPECT_EQ(view.Online(), (QStringList{"bob", "Bo"}));
    // Still-online bob gets no status line; the later arrival "bo" is worded as joined.
    EXPECT_EQ(Status(), (QStringList{"alice has Left IRC.", "bo has joined IRC."}));
    EXPECT_EQ(link->TakeLines(), QByteArrayList{"WHOIS bo"});
    // bob stayed online, so his details were cleared only at his arrival.
    EXPECT_EQ(view.rows[1].detailClears, 1);

    // An empty answer: everybody has left.
    AskIson();
    Receive({":irc.test 303 Me :"});
    EXPECT_TRUE(view.Online().isEmpty());
    // Each counted answer refreshes the view once: three answers, three refreshes.
    EXPECT_EQ(view.refreshes, 3);
}

TEST_F(NumericRepliesTest, IsonAnswerForAnEmptyNotifyListOnlyClearsTheFirstCheck) {
    FakeNotifyView& view = notifyView;
    AskIson();
    // With no rows, the answer names no one on the list and adds no status line.
    Receive({":irc.test 303 Me :someone"});
    EXPECT_FALSE(view.firstCheck);
    EXPECT_EQ(view.refreshes, 1);
    EXPECT_TRUE(Status().isEmpty());
}

// Only the answer to a question we asked counts: 303 lines nobody asked for (a hostile
// server, an answer counted already) change nothing, also after the session ended.
TEST_F(NumericRepliesTest, UnsolicitedIsonAnswersChangeNothing) {
    FakeNotifyView& view = notifyView;
    view.rows = {{"Alice", true}, {"bob"}};
    // Checks that the view, the status lines, the events and the sent lines are all as they were
    // before any answer.
    const auto unchanged = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(view.Online(), QStringList{"Alice"});
        EXPECT_TRUE(view.firstCheck);
        EXPECT_EQ(view.refreshes, 0);
        EXPECT_TRUE(Status().isEmpty());
        EXPECT_TRUE(raised.isEmpty());
        EXPECT_TRUE(link->TakeLines().isEmpty());
    };
    Receive({":irc.test 303 Me :bob", ":irc.test 303 Me :"});
    unchanged("before any question");

    AskIson();
    // The first answer uses up the outstanding question; the empty one after it is not counted, so
    // bob stays online.
    Receive({":irc.test 303 Me :Alice bob", ":irc.test 303 Me :"});
    EXPECT_EQ(view.Online(), (QStringList{"Alice", "bob"}));
    EXPECT_EQ(view.refreshes, 1); // the second answer was not asked for
    EXPECT_EQ(link->TakeLines(), QByteArrayList{"WHOIS bob"}); // the radar of an arrival

    // A question whose session ended awaits no answer in the next one.
    AskIson();
    // The question asked before Disconnect does not carry into the next session. LogIn clears the
    // recordings, and the view is reset by hand.
    client->Session().Disconnect();
    LogIn();
    view.rows = {{"Alice", true}, {"bob"}};
    view.firstCheck = true;
    view.refreshes = 0;
    Receive({":irc.test 303 Me :bob"});
    unchanged("in the next session");
}

TEST_F(NumericRepliesTest, ChannelListRepliesReachTheChannelList) {
    FakeChannelList& list = channelList;
    // The 254 count, 42, becomes the begin hint. The 322 rows are passed on raw, even the one with
    // no user count, and the 323 ends the list.
    Receive({":irc.test 254 Me 42 :channels formed", ":irc.test 321 Me Channel :Users  Name",
             ":irc.test 322 Me #a 5 :\x02topic\x02 here", ":irc.test 322 Me odd",
             ":irc.test 323 Me :End of /LIST"});
    EXPECT_EQ(list.calls,
              (QStringList{"begin 42", "row #a 5 :\x02topic\x02 here", "row odd", "end"}));

    // A server without the list start, and an empty list, still begin and end a fill.
    list.calls.clear();
    // A 322 without 321 begins a fill on its own; a second 323 begins and ends an empty one.
    Receive({":irc.test 322 Me #b 1 :", ":irc.test 323 Me :End of /LIST",
             ":irc.test 323 Me :End of /LIST"});
    EXPECT_EQ(list.calls, (QStringList{"begin 42", "row #b 1 :", "end", "begin 42", "end"}));

    // A refusal of LIST ends the list; the same number for another command does not.
    list.calls.clear();
    // 481 for KILL only adds a status line. The 416 names LIST, so it ends the fill as refused
    // after the pending row.
    Receive({":irc.test 481 Me KILL :Permission Denied",
             ":irc.test 322 Me #c 1 :", ":irc.test 416 Me LIST :Too many matches"});
    EXPECT_EQ(list.calls, (QStringList{"begin 42", "row #c 1 :", "refused"}));
    EXPECT_TRUE(client->Status().Lines().contains("KILL: Permission Denied."));
    EXPECT_EQ(client->Status().Last(), "LIST: Too many matches.");
}

TEST_F(NumericRepliesTest, MalformedRepliesAreIgnored) {
    Inquiry().AskWhois("bob", "display", chat);
    Inquiry().StartInquiry("banlist", "getbanlist", "#chan", {}, nullptr);
    Inquiry().AskUserHost("bob", "display", chat);
    link->TakeLines();
    // Each line lacks a field its reply needs, has a non-numeric or out-of-range number, or has no
    // usable parts.
    const char* const malformed[] = {
        ":irc.test 311 Me bob ~b",              // no host
        ":irc.test 311 Me bob :Real Name Here", // words, but all of them the trailing text
        ":irc.test 367 Me :#chan mask!*@*",
        ":irc.test 317 Me bob soon 1700000000 :idle",
        ":irc.test 317 Me bob 5",
        ":irc.test 312 Me",
        ":irc.test 318 Me",
        ":irc.test 319 Me",
        ":irc.test 313 Me",
        ":irc.test 367 Me #chan",
        ":irc.test 368 Me",
        ":irc.test 302 Me :=x@h bob nohost= bob=nohost",
        ":irc.test 353 Me",
        ":irc.test 353 Me = #nowhere",
        ":irc.test 366 Me",
        ":irc.test 254 Me 99999999999 :channels",
        ":irc.test 12x Me :x",
        ":irc.test 303",
        ":irc.test",
    };
    // Line by line, so a failure names the line that got through.
    for (const char* line : malformed) {
        SCOPED_TRACE(line);
        Receive({line});
        EXPECT_TRUE(Status().isEmpty()) << Status().join(" / ").toStdString();
        EXPECT_TRUE(raised.isEmpty());
        EXPECT_TRUE(ChatText().isEmpty());
        // No valid 254 arrives in this test, so the hint keeps its starting value; the oversized
        // count is rejected.
        EXPECT_EQ(client->ServerReplyHandler().ChannelCountHint(), 0);
        // ASSERT stops the loop at the first line that removes an inquiry, since the lookups below
        // would then fail.
        ASSERT_EQ(Inquiry().Count(), 3);
        const Tinquiryitem* whois = Inquiry().Find("whois", "bob");
        ASSERT_NE(whois, nullptr);
        // All whois fields joined must be empty, which checks in one comparison that no line
        // filled any of them.
        EXPECT_EQ(whois->userHost + whois->fullName + whois->server + whois->oper + whois->idle +
                      whois->signOn + whois->channels,
                  "");
        EXPECT_EQ(Inquiry().Find("banlist", "#chan")->banMasks, "");
        EXPECT_EQ(Inquiry().Find("dnsuserhost", "bob")->host, "");
    }
}

} // namespace norvu::test
