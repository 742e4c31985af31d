// The channel list's fill, sort and counts, re-filtering from the event loop, the ends of a
// fill (refused, disconnected, silent for a minute) and joining and adding from it.
#include "channel_list_fixture.h"

#include "handlers/server_replies.h"
#include "session/reply_table.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace norvu::test {
namespace {

// Each test builds a fresh ChannelListWorld: a new list, nothing sent, an empty status history and
// the clock at 1000 ms.
class ChannelListTest : public ::testing::Test, public ChannelListWorld {};

TEST_F(ChannelListTest, AFillOutOfOrderEndsSortedIgnoringCaseWithItsCounts) {
    // Twelve rows, one broken and one with no numeric count: Total counts all twelve, Shown the
    // ten that parse, and the hint 60000 becomes Progress.
    Fill({"#zeta 5 :last", "#Alpha 9 :first", "#beta 3 :b", "broken", "#alpha 9 :first",
          "#Alpha 9 :first", "#mid x :no count", "#BETA 2 :B", "#longname-b 1 :x",
          "#LONGNAME-a 1 :x", "#longname 1 :x", "#_under 1 :x"},
         60000);
    // By the whole text ignoring case (ASCII letters folded, so "_" comes before letters),
    // equal texts in arrival order; identical rows stay. Names alike in their first eight
    // bytes are told apart further on.
    EXPECT_EQ(ShownNames(),
              QByteArrayList({"#_under", "#Alpha", "#alpha", "#Alpha", "#BETA", "#beta",
                              "#longname", "#LONGNAME-a", "#longname-b", "#zeta"}));
    EXPECT_EQ(list->Total(), 12);
    EXPECT_EQ(list->Shown(), 10);
    // The stored rows include the ones the filter turned away.
    EXPECT_EQ(list->StoredCount(), 12);
    EXPECT_EQ(status.Last(), "Channel List Ready (10 of 12 Channels shown).");
    EXPECT_FALSE(list->Busy());
    EXPECT_EQ(list->Progress(), 60000);
    // The line written when the fill began stays in the status history.
    EXPECT_TRUE(status.Lines().contains("Receiving Channel List..."));
}

TEST_F(ChannelListTest, RowsReachTheViewInBatchesNeverOneByOne) {
    QSignalSpy resets(list.get(), &ChannelList::RowsReset);
    // Rows are sorted in from the event loop, so none are shown right after adding; qWaitFor runs
    // the loop until all 3000 are in.
    list->BeginChannelList(5000);
    for (int i = 0; i < 3000; ++i)
        list->AddChannelListRow("#c" + QByteArray::number(i % 977) + " 4 :t");
    EXPECT_EQ(list->ShownCount(), 0); // nothing sorted in yet
    EXPECT_TRUE(QTest::qWaitFor([&] { return list->ShownCount() == 3000; }, 2000));
    list->AddChannelListRow("#a 4 :late");
    list->EndChannelList();
    // At most four RowsReset signals for 3001 rows.
    EXPECT_LE(resets.count(), 4); // the begin, a batch or two, the end
    // The late "#a" sorts before every "#c..." row, so it is merged into place rather than added
    // at the end.
    EXPECT_EQ(ShownNames().first(), "#a");
    EXPECT_EQ(list->ShownCount(), 3001);
    // The merge kept every row in order.
    for (qsizetype i = 1; i < list->ShownCount(); ++i)
        EXPECT_LE(qstricmp(list->ShownRow(i - 1).constData(), list->ShownRow(i).constData()), 0);
}

TEST_F(ChannelListTest, ReFilterRunsFromTheEventLoopAndANewListCancelsIt) {
    Fill({"#one 1 :x", "#two 2 :x", "#three 3 :x"});
    ChannelListFilter filter;
    filter.minUsers = 2;
    list->SetFilter(filter);
    // SetFilter alone changes nothing shown; ReFilter schedules the work on the event loop.
    list->ReFilter();
    EXPECT_TRUE(list->Busy()); // nothing runs inside the click
    EXPECT_EQ(status.Last(), "Sorting Channel List...");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !list->Busy(); }, 2000));
    EXPECT_EQ(ShownNames(), QByteArrayList({"#three", "#two"}));
    EXPECT_EQ(status.Last(), "Channel List Ready (2 of 3 Channels shown).");

    // A list arriving while a re-filter waits for its next slice replaces it.
    list->ReFilter();
    // Beginning a new list while the re-filter waits replaces it.
    list->BeginChannelList(10);
    list->AddChannelListRow("#new 5 :x");
    list->EndChannelList();
    const qsizetype lines = status.Lines().size();
    QTest::qWait(50);
    EXPECT_EQ(ShownNames(), QByteArrayList({"#new"}));
    // No line is added after the new fill's own; the old re-filter, had it finished, would have
    // added one.
    EXPECT_EQ(status.Lines().size(), lines); // the old re-filter never finished
    EXPECT_EQ(status.Last(), "Channel List Ready (1 of 1 Channels shown).");
}

TEST_F(ChannelListTest, AKeywordIsTrimmedAndTheUndernetRequestCarriesTheCounts) {
    ChannelListFilter filter;
    filter.keywordOn = true;
    // The blanks around the keyword are trimmed before matching, so "  help " shows only "#a".
    filter.keyword = "  help ";
    filter.minUsers = 5;
    filter.maxUsers = 70;
    list->SetFilter(filter);
    // With an ordinary prefix the request is a bare LIST; the counts travel in the request only
    // under the prefix set below.
    list->GetList();
    EXPECT_EQ(sent.last(), "LIST");
    EXPECT_TRUE(list->Busy());
    // The refusal ends this fill, so the next GetList starts anew.
    list->ChannelListRefused();

    serverPrefix = ":London.UK.EU.UnderNet.org";
    list->GetList();
    // The count bounds go out as ">5,<70".
    EXPECT_EQ(sent.last(), "LIST >5,<70");
    Fill({"#a 10 :help me", "#b 10 :no"});
    EXPECT_EQ(ShownNames(), QByteArrayList({"#a"}));
}

// The refusals come through the reply handler, as the server sends them.
TEST_F(ChannelListTest, ARefusalNamingListEndsTheFillAndOthersDoNot) {
    ReplyTable table;
    // The replies reach the list through a ReplyTable, as parsed server lines would; the callback
    // argument is ignored here.
    ServerReplies replies(
        status, [](const QString&) {}, *list);
    replies.Install(table);
    const auto dispatch = [&](const QByteArray& line) {
        ServerLine parsed;
        ASSERT_TRUE(ServerLine::Parse(line, parsed));
        table.Dispatch(parsed);
    };
    struct Case {
        QByteArray line;
        bool rowsFirst;
        bool ends;
        QString shown;
    } const cases[] = {
        {":irc 263 me LIST :Server load is too heavy", false, true,
         "LIST: Server load is too heavy."},
        {":irc 416 me LIST :Too many matches", true, true, "LIST: Too many matches."},
        {":irc 481 me list :Permission Denied", false, true, "list: Permission Denied."},
        {":irc 481 me KILL :Permission Denied", false, false, "KILL: Permission Denied."},
        {":irc 263 me WHO :Please wait", true, false, "WHO: Please wait."},
    };
    // 263, 416 and 481 end the fill only when their second parameter names LIST, in any case; each
    // shows "<command>: <text>." in the status.
    for (const Case& c : cases) {
        // Ending the session and logging in again leaves each case's GetList a fresh fill.
        list->SessionEnded();
        list->LoginCompleted();
        list->GetList();
        // A row before the refusal checks that the fill still ends, or stays open, once rows have
        // arrived.
        if (c.rowsFirst)
            dispatch(":irc 322 me #row 4 :x");
        dispatch(c.line);
        EXPECT_EQ(list->Busy(), !c.ends) << c.line.constData();
        EXPECT_TRUE(status.Lines().contains(c.shown)) << c.line.constData();
    }
    list->SessionEnded();
    EXPECT_FALSE(list->Busy());
}

TEST_F(ChannelListTest, AMinuteWithoutAReplyEndsTheFill) {
    list->GetList();
    // One millisecond short of the time-out the fill stays busy.
    nowMs += ChannelList::kReplyTimeOutMs - 1;
    list->CheckTimeOut();
    EXPECT_TRUE(list->Busy());
    list->BeginChannelList(100);
    list->AddChannelListRow("#a 4 :x");
    nowMs += ChannelList::kReplyTimeOutMs - 1; // each reply starts the minute again
    list->CheckTimeOut();
    EXPECT_TRUE(list->Busy());
    // Now a full time-out since the last reply: the fill ends with the one row that arrived.
    nowMs += 1;
    list->CheckTimeOut();
    EXPECT_FALSE(list->Busy());
    EXPECT_EQ(ShownNames(), QByteArrayList({"#a"}));
    EXPECT_TRUE(status.Lines().contains("The server sent no channel list for 60 seconds."));
    EXPECT_EQ(status.Last(), "Channel List Ready (1 of 1 Channels shown).");
}

TEST_F(ChannelListTest, ADisconnectEndsTheFillWithWhatArrived) {
    // The tool bar is enabled only once logged in.
    list->LoginCompleted();
    EXPECT_TRUE(list->ToolBarEnabled());
    list->GetList();
    list->BeginChannelList(100);
    list->AddChannelListRow("#b 4 :x");
    list->AddChannelListRow("#a 4 :x");
    // Disconnecting ends the fill, sorts and shows the rows so far and disables the tool bar.
    list->SessionEnded();
    EXPECT_FALSE(list->Busy());
    EXPECT_FALSE(list->ToolBarEnabled());
    EXPECT_EQ(ShownNames(), QByteArrayList({"#a", "#b"}));
}

TEST_F(ChannelListTest, JoinsAndAddsOnlyJoinableNames) {
    // A name with a comma and one without a channel prefix are neither joined nor added.
    Fill({"#a,0 4 :would part all", "#ok 4 :x", "nochan 4 :x", "#Fine 4 :x"});
    ASSERT_EQ(ShownNames(), QByteArrayList({"#a,0", "#Fine", "#ok", "nochan"}));
    // Indexes are shown positions: 3 is "nochan", 0 "#a,0", 1 "#Fine", 2 "#ok".
    list->JoinRows({3, 0, 1, 2});
    EXPECT_EQ(sent, QByteArrayList({"JOIN #Fine", "JOIN #ok"}));
    EXPECT_TRUE(status.Last().startsWith("2 of the selected names"));
    list->AddRowsToFavourites({0, 1, 2, 3});
    EXPECT_EQ(favourites.Items(), QStringList({"#Fine", "#ok"}));
}

TEST_F(ChannelListTest, JoiningMoreThanTwentyAsksFirst) {
    QByteArrayList rows;
    for (int i = 0; i < 21; ++i)
        rows << "#c" + QByteArray::number(i + 10) + " 4 :x";
    Fill(rows);
    QList<qsizetype> all;
    for (qsizetype i = 0; i < 21; ++i)
        all << i;
    // Twenty joins go out without a question.
    list->JoinRows(all.mid(0, 20));
    EXPECT_EQ(sent.size(), 20);
    EXPECT_TRUE(asker.questions.isEmpty());
    sent.clear();

    // Twenty-one ask first and send nothing until answered.
    list->JoinRows(all);
    ASSERT_EQ(asker.questions.size(), 1);
    EXPECT_TRUE(asker.questions.first().startsWith("Join 21 channels?"));
    EXPECT_TRUE(sent.isEmpty());
    Fill({}); // the rows change while the question is open: the names asked about count
    // Yes joins the 21 names taken when asking, though the list is now empty.
    asker.Answer(AnswerKind::Yes);
    ASSERT_EQ(sent.size(), 21);
    EXPECT_EQ(sent.first(), "JOIN #c10");

    sent.clear();
    Fill(rows);
    list->JoinRows(all);
    // No sends nothing.
    asker.Answer(AnswerKind::No);
    EXPECT_TRUE(sent.isEmpty());
}

} // namespace
} // namespace norvu::test
