// The notify list without a server: ISON lines and rounds, the rows and their edits, the
// radar's columns, and column sizing coalesced per event-loop turn.
#include "automation/notify_list.h"
#include "base/asker.h"
#include "base/status_history.h"
#include "interfaces/dcc_chat_offerer.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace norvu {
namespace {

// Each send appends to both lists, so lines[i] and lanes[i] always describe the same call.
struct RecordingSender : ServerLineSender {
    void SendServerLine(const QByteArray& line, SendLane lane) override {
        lines.append(line);
        lanes.append(lane);
    }
    QByteArrayList lines;
    QList<SendLane> lanes;
};

// The callback runs at once with Ok, before Ask returns, so any code that waits on the answer
// carries on inside the same call; only the question text is kept.
struct RecordingAsker : Asker {
    void Ask(const Question& question, std::function<void(AnswerKind)> callback) override {
        asked.append(question.text);
        if (callback)
            callback(AnswerKind::Ok);
    }
    QStringList asked;
};

// Each offer is stored as the nick, plus " fileserver" when a file server was asked for, so one
// list holds both facts.
struct RecordingDcc : DccChatOfferer {
    void OfferDccChat(const QByteArray& nick, bool fileServer) override {
        offers.append(nick + (fileServer ? " fileserver" : ""));
    }
    QByteArrayList offers;
};

// Pads "n<i>" with 'x' up to length bytes; Nick(7) is "n7xxxxxxx" and Nick(123) is "n123xxxxx".
// With the default length every nick used here is nine bytes, which keeps the ISON line sizes
// below exact.
QByteArray Nick(int i, int length = 9) {
    QByteArray nick = "n" + QByteArray::number(i);
    return nick + QByteArray(length - nick.size(), 'x');
}

class NotifyListTest : public ::testing::Test {
protected:
    // The hooks capture this, so the list calls back into the fixture's radar, chats and nowMs;
    // tests move the clock by changing nowMs, which is read at every call.
    NotifyListTest() {
        NotifyList::Hooks hooks;
        hooks.startRadar = [this](const QByteArray& nick) { radar.append(nick); };
        hooks.requestPrivateChat = [this](const QByteArray& nick) { chats.append(nick); };
        hooks.nowMs = [this] { return nowMs; };
        list = std::make_unique<NotifyList>(status, sender, asker, dcc, std::move(hooks));
    }
    // Every detail column is shown, so tests that only care about rows need not build the toggle
    // array.
    void Load(const QStringList& nicks) {
        std::array<bool, kNotifyDetailCount> shown;
        shown.fill(true);
        list->Load(nicks, shown);
    }
    QStringList Nicks() const { return list->Nicks(); }

    // These are declared before list, so the list is destroyed before the objects it was given.
    StatusHistory status;
    RecordingSender sender;
    RecordingAsker asker;
    RecordingDcc dcc;
    std::unique_ptr<NotifyList> list;
    QByteArrayList radar, chats;
    qint64 nowMs = 0;
};

TEST(NotifyIsonLines, FewestLinesOfWholeNicksWithinTheLimit) {
    struct Case {
        const char* name;
        QByteArrayList nicks;
        QList<int> nicksPerLine;
    };
    QByteArrayList fifty, fiftyOne, twoHundred;
    for (int i = 0; i < 200; ++i) {
        if (i < 50) // "ISON" + 50 x " nnnnnnnnn" is 504 bytes; 51 are 514
            fifty.append(Nick(i));
        if (i < 51)
            fiftyOne.append(Nick(i));
        twoHundred.append(Nick(i));
    }
    QByteArrayList exact = {QByteArray(505, 'a')}; // "ISON " + 505 is 510 bytes
    // Four lines of exactly fifty hold two hundred nicks. In the last case the 505-byte nick fills
    // a whole line by itself, so "b" must start a second line.
    const Case cases[] = {
        {"none", {}, {}},
        {"one", {"bob"}, {1}},
        {"fifty fit one line", fifty, {50}},
        {"fifty-one need two", fiftyOne, {50, 1}},
        {"two hundred", twoHundred, {50, 50, 50, 50}},
        {"a nick filling the line alone", exact + QByteArrayList{"b"}, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArrayList lines = NotifyList::IsonLines(c.nicks);
        ASSERT_EQ(lines.size(), c.nicksPerLine.size());
        QByteArrayList rejoined;
        for (int i = 0; i < lines.size(); ++i) {
            EXPECT_LE(lines[i].size(), NotifyList::kMaxIsonLine);
            ASSERT_TRUE(lines[i].startsWith("ISON "));
            // Dropping the five bytes of "ISON " leaves only the space-separated nicks, which are
            // counted per line and then joined again to check order.
            const QByteArrayList words = lines[i].mid(5).split(' ');
            EXPECT_EQ(words.size(), c.nicksPerLine[i]);
            rejoined += words;
        }
        EXPECT_EQ(rejoined, c.nicks); // every nick whole, in order
    }
}

// Rejected: empty, space, comma, control bytes, a leading colon, the wildcards and the mask
// separators. Accepted: brackets, dashes, the other nick punctuation and raw UTF-8 bytes.
TEST(NotifyIsonLines, OnlyNicksThatCannotBreakTheLine) {
    for (const QByteArray bad :
         {"", "two words", "a,b", "tab\there", "bell\x07", ":colon", "w*ld", "q?", "n!u", "u@h"})
        EXPECT_FALSE(NotifyList::IsIsonNick(bad)) << bad.toStdString();
    for (const QByteArray good : {"bob", "[away]", "a-b_c", "\xc3\xa9t\xc3\xa9", "`x^{}|"})
        EXPECT_TRUE(NotifyList::IsIsonNick(good)) << good.toStdString();
}

// Loading trims each nick, drops empty ones and sorts the rest. Invalid nicks stay as rows, but
// the ISON round asks only for the valid ones, in one line on the background lane.
TEST_F(NotifyListTest, RowsAreTrimmedAndInvalidOnesKeptButNeverAsked) {
    Load({" bob ", "", "two words", "alice\t", "x,y", "carol"});
    EXPECT_EQ(Nicks(), (QStringList{"alice", "bob", "carol", "two words", "x,y"}));
    list->NotifyCheck();
    EXPECT_EQ(sender.lines, QByteArrayList{"ISON alice bob carol"});
    EXPECT_EQ(sender.lanes, QList<SendLane>{SendLane::Background});
}

TEST_F(NotifyListTest, AnEmptyListOrOneWithoutValidNicksSendsNothing) {
    Load({});
    list->NotifyCheck();
    // The second Load replaces the first, and neither has a nick to ask about.
    Load({"no good", "a,b"});
    list->NotifyCheck();
    EXPECT_TRUE(sender.lines.isEmpty());
    EXPECT_FALSE(list->RoundPending());
}

// Sixty nine-byte nicks need two lines, fifty and ten, so the round is only over when both exact
// lines have been answered.
TEST_F(NotifyListTest, NoNewRoundWhileTheLastOneWaitsForAnswers) {
    QStringList nicks;
    for (int i = 0; i < 60; ++i)
        nicks.append(QString::fromLatin1(Nick(i)));
    Load(nicks);
    list->NotifyCheck();
    ASSERT_EQ(sender.lines.size(), 2);
    const QByteArrayList round = sender.lines;

    list->NotifyCheck(); // nothing answered yet
    list->IsonLineAnswered(round[0]);
    list->NotifyCheck(); // one line still unanswered
    EXPECT_EQ(sender.lines.size(), 2);
    // The mark stays set until the first round has been fully answered.
    EXPECT_TRUE(list->FirstCheckMark()) << "the first round is not over";

    list->IsonLineAnswered("ISON somebody typed this"); // not ours
    EXPECT_TRUE(list->RoundPending());
    list->IsonLineAnswered(round[1]);
    EXPECT_FALSE(list->FirstCheckMark());
    list->NotifyCheck();
    EXPECT_EQ(sender.lines.size(), 4);

    // A round whose answer never comes (its line dropped) is given up after a while.
    nowMs += NotifyList::kRoundLostMs - 1;
    list->NotifyCheck();
    EXPECT_EQ(sender.lines.size(), 4);
    nowMs += 1;
    list->NotifyCheck();
    EXPECT_EQ(sender.lines.size(), 6);

    // The session's end forgets the round and sets the first-check mark again.
    list->ResetNotifyEntries();
    EXPECT_FALSE(list->RoundPending());
    EXPECT_TRUE(list->FirstCheckMark());
}

// New rows are numbered NewNick1, NewNick2 and so on. At the end, once every row is deleted, the
// next one is NewNick1 again, so the number is not carried over from earlier additions.
TEST_F(NotifyListTest, AddEditAndDeleteUsers) {
    Load({});
    for (int i = 0; i < 3; ++i)
        list->AddUser();
    EXPECT_EQ(Nicks(), (QStringList{"NewNick1", "NewNick2", "NewNick3"}));

    struct Case {
        QString text;
        bool changed;
        bool warned;
    };
    const Case cases[] = {
        {"two words", false, true}, {"bang!", false, true},
        {"minus-", false, true},    {"newnick1", false, false}, // listed already, ignoring case
        {"   ", false, false},                                  // empty
        {"  Zed  ", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        asker.asked.clear();
        // The row is looked up again on each pass because the sorted order can move it.
        const int row = int(Nicks().indexOf("NewNick3"));
        ASSERT_GE(row, 0);
        EXPECT_EQ(list->EditUser(row, c.text), c.changed);
        EXPECT_EQ(asker.asked.size(), c.warned ? 1 : 0);
    }
    EXPECT_EQ(Nicks(), (QStringList{"NewNick1", "NewNick2", "Zed"}));
    asker.asked.clear();
    // The edit rules are stricter than IsIsonNick: '-' is refused here although "a-b_c" is a valid
    // ISON nick. Each refused character brings up exactly one warning.
    list->EditUser(0, "a b");
    EXPECT_EQ(asker.asked, QStringList{"Cannot use the following characters in a Nickname: \r\n"
                                       ":;'\" ,.<>~!@#$%&*()+-"});

    // Deleting from three rows leaves two, and the returned selection is the last row, index 1.
    // Emptying the list returns -1.
    EXPECT_EQ(list->DeleteUser(0), 1); // the last row is selected afterwards
    EXPECT_EQ(Nicks(), (QStringList{"NewNick2", "Zed"}));
    list->DeleteUser(1);
    EXPECT_EQ(list->DeleteUser(0), -1);
    list->AddUser();
    EXPECT_EQ(Nicks(), QStringList{"NewNick1"});
}

// With no selection only Add is enabled. An offline row adds Edit and Remove, and an online row
// also enables Refresh, DCC chat and private chat.
TEST_F(NotifyListTest, ButtonsFollowTheSelectionAndTheListSize) {
    Load({"on", "off"});
    list->SetRowOnline(list->Nicks().indexOf("on"), true);
    const int on = int(list->Nicks().indexOf("on"));
    const int off = int(list->Nicks().indexOf("off"));
    struct Case {
        int row;
        NotifyButtons expected;
    };
    const Case cases[] = {
        {-1, {true, false, false, false, false, false}},
        {off, {true, true, true, false, false, false}},
        {on, {true, true, true, true, true, true}},
    };
    for (const Case& c : cases) {
        const NotifyButtons b = list->Buttons(c.row);
        EXPECT_EQ((std::array{b.add, b.edit, b.remove, b.refresh, b.dccChat, b.privateChat}),
                  (std::array{c.expected.add, c.expected.edit, c.expected.remove,
                              c.expected.refresh, c.expected.dccChat, c.expected.privateChat}))
            << c.row;
    }
    // At kMaxUserEntries rows Add turns off, while the buttons for the selected row stay enabled.
    while (list->Count() < NotifyList::kMaxUserEntries)
        list->AddUser();
    EXPECT_FALSE(list->Buttons(0).add);
    EXPECT_TRUE(list->Buttons(0).edit);
}

// The radar and both chats get the row's own spelling "Bob", although the detail arrived for
// "bob". Refreshing also clears the details the row already had.
TEST_F(NotifyListTest, RowButtonsReachTheirSubsystems) {
    Load({"Bob"});
    list->TakeDetail("bob", NotifyColumn::Version, "irssi");
    list->RefreshUser(0);
    list->RequestPrivateChat(0);
    list->RequestDccChat(0);
    EXPECT_EQ(radar, QByteArrayList{"Bob"});
    EXPECT_TRUE(list->At(0).Detail(NotifyColumn::Version).isEmpty());
    EXPECT_EQ(chats, QByteArrayList{"Bob"});
    EXPECT_EQ(dcc.offers, QByteArrayList{"Bob"});
}

// Whois and detail answers find their row ignoring case. An empty idle value shows as "N/A", empty
// channels show as "None", and answers for nicks not in the list are dropped.
TEST_F(NotifyListTest, RadarAnswersFillTheRowOfTheirNick) {
    Load({"Bob", "Ann"});
    list->TakeWhois("BOB", "Bob Smith", "~b@host", "irc.test", "", "");
    list->TakeDetail("ann", NotifyColumn::Ping, "2 secs.");
    list->TakeDetail("ghost", NotifyColumn::Ping, "1 secs."); // not listed: nothing
    const NotifyEntry& bob = list->At(list->Nicks().indexOf("Bob"));
    EXPECT_EQ(bob.Detail(NotifyColumn::Name), "Bob Smith");
    EXPECT_EQ(bob.Detail(NotifyColumn::Address), "~b@host");
    EXPECT_EQ(bob.Detail(NotifyColumn::Idle), "N/A");
    EXPECT_EQ(bob.Detail(NotifyColumn::Channels), "None");
    EXPECT_EQ(list->At(list->Nicks().indexOf("Ann")).Detail(NotifyColumn::Ping), "2 secs.");
}

// 800 answers arriving in one burst size the columns once, not 800 times.
TEST_F(NotifyListTest, ColumnSizingIsCoalescedPerEventLoopTurn) {
    QStringList nicks;
    for (int i = 0; i < 200; ++i)
        nicks.append(QString::fromLatin1(Nick(i)));
    Load(nicks);
    // Flushes any sizing queued by Load before the spy starts counting.
    QCoreApplication::processEvents();
    QSignalSpy sized(list.get(), &NotifyList::SizeColumns);
    for (int i = 0; i < 800; ++i)
        list->TakeDetail(Nick(i % 200), NotifyColumn::Version, "client " + QByteArray::number(i));
    // No sizing happens while the burst is being taken; only the queued request that runs on the
    // next event-loop turn emits SizeColumns.
    EXPECT_EQ(sized.size(), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(sized.size(), 1);
    // Hiding a column queues its own sizing, which runs on the next turn.
    list->SetColumnShown(NotifyColumn::Server, false);
    QCoreApplication::processEvents();
    EXPECT_EQ(sized.size(), 2);
}

// The toggles cover the detail columns only. The first one maps to Address and the last to
// Version, and the loop starts past column 0, which has no toggle.
TEST_F(NotifyListTest, ToggleSettingsRoundTrip) {
    std::array<bool, kNotifyDetailCount> shown{true,  false, false, false, false,
                                               false, false, false}; // "10000000": the address only
    list->Load({"a"}, shown);
    for (int column = 1; column < kNotifyColumnCount; ++column)
        EXPECT_EQ(list->ColumnShown(NotifyColumn(column)),
                  NotifyColumn(column) == NotifyColumn::Address)
            << column;
    list->SetColumnShown(NotifyColumn::Version, true);
    const auto toggles = list->ShownToggles();
    EXPECT_EQ(toggles, (std::array<bool, kNotifyDetailCount>{true, false, false, false, false,
                                                             false, false, true}));
}

} // namespace
} // namespace norvu
