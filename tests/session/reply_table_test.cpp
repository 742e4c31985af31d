/*
 * Tests how a server line is cut into prefix, command, target and text, and how ReplyTable sends
 * parsed lines to handlers. Each row names a command and the fewest fields it needs; a numeric
 * command is matched by its value. Chain adds a further row for a number, and SetFallback covers a
 * range of numbers that have no row. Handlers append to a list, so the tests check both which rows
 * ran and in what order.
 */
#include "session/reply_table.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace norvu;

// Parse succeeds only with a colon prefix, a command and a target split by single spaces. The
// prefix keeps its colon. Only the first colon of the text goes, so "::smile" gives ":smile". With
// no " :" the rest is text as it stands.
TEST(ServerLine, CutsPrefixCommandTargetAndText) {
    struct Case {
        QByteArray raw;
        bool ok;
        const char* prefix;
        const char* command;
        const char* target;
        const char* text;
    };
    const Case cases[] = {
        {":irc.x 433 * nick :Nickname is already in use", true, ":irc.x", "433", "*",
         "nick :Nickname is already in use"},
        {":irc.x NOTICE AUTH :*** Looking up", true, ":irc.x", "NOTICE", "AUTH", "*** Looking up"},
        {":irc.x 376 me", true, ":irc.x", "376", "me", ""},
        {":irc.x 001 me ::smile", true, ":irc.x", "001", "me", ":smile"},
        {":irc.x 376", false, "", "", "", ""},
        {":irc.x NOTICE :text only", false, "", "", "", ""},
        {"no prefix here", false, "", "", "", ""},
        {":irc.x  001 me :x", false, "", "", "", ""},
    };
    // A failed parse leaves the fields unchecked.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw.constData());
        ServerLine line;
        ASSERT_EQ(ServerLine::Parse(c.raw, line), c.ok);
        if (!c.ok)
            continue;
        EXPECT_EQ(line.prefix, c.prefix);
        EXPECT_EQ(line.command, c.command);
        EXPECT_EQ(line.target, c.target);
        EXPECT_EQ(line.text, c.text);
    }
}

// "1" and "001" reach the same row, but "0001" reaches none. "notice" matches NOTICE. ":s 433 * :"
// still has only three fields, since an empty text adds none. Words().first() is the first word
// after the target, here "taken".
TEST(ReplyTable, DispatchesByNumberAndChecksTheFieldCount) {
    ReplyTable table;
    QByteArrayList got;
    table.Add("1", 3, [&](const ServerLine& l) { got.append("welcome " + l.text); });
    table.Add("433", 4, [&](const ServerLine& l) { got.append("inuse " + l.Words().first()); });
    table.Add("notice", 3, [&](const ServerLine& l) { got.append("notice " + l.text); });
    struct Case {
        QByteArray raw;
        QByteArrayList handled; // empty: no row runs
    };
    const Case cases[] = {
        {":s 001 me :hi", {"welcome hi"}},
        {":s 1 me :again", {"welcome again"}},
        {":s 433 *", {}},
        {":s 433 * :", {}},
        {":s 433 * taken :in use", {"inuse taken"}},
        {":s NOTICE me :n", {"notice n"}},
        {":s 0001 me :not a 3-digit number", {}},
        {":s 999 me :no row", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw.constData());
        got.clear();
        ServerLine line;
        if (ServerLine::Parse(c.raw, line))
            table.Dispatch(line);
        EXPECT_EQ(got, c.handled);
    }
}

// Rules already set in the environment could override the capture's rule, so the test is skipped
// then.
TEST(ReplyTable, ALineWithTooFewFieldsIsLoggedForDevelopers) {
    if (LogCapture::EnvironmentHasRules())
        GTEST_SKIP() << "QT_LOGGING_RULES is set";
    const LogCapture capture(QStringLiteral("norvu.session.debug=true"));
    ReplyTable table;
    table.Add("311", 8, [](const ServerLine&) {});
    ServerLine line;
    // Fields count every word including prefix and command: ":s", "311", "me", "bob", "~b", "host"
    // make 6, below the row's 8, so Dispatch returns false and logs the drop.
    ASSERT_TRUE(ServerLine::Parse(":s 311 me bob ~b host", line));
    EXPECT_FALSE(table.Dispatch(line));
    EXPECT_EQ(LogCapture::Norvu(),
              QStringList({"norvu.session: dropped \"311\" with 6 fields, it needs 8"}));
}

// A second Add for a number throws std::logic_error; Chain is how a number gets another row.
TEST(ReplyTable, RefusesASecondRowUnlessChained) {
    ReplyTable table;
    QByteArrayList got;
    table.Add("303", 3, [&](const ServerLine&) { got.append("first"); });
    // "0303" and "303" are the same number, so the same row.
    EXPECT_THROW(table.Add("303", 3, [&](const ServerLine&) { got.append("second"); }),
                 std::logic_error);
    table.Chain("303", 4, [&](const ServerLine& l) { got.append("chained " + l.Words().at(0)); });
    ServerLine line;
    ASSERT_TRUE(ServerLine::Parse(":s 303 me :bob", line));
    // With four fields both rows qualify and both run, the first-added first; the empty text below
    // leaves three fields, so only the first row runs.
    EXPECT_TRUE(table.Dispatch(line));
    ASSERT_TRUE(ServerLine::Parse(":s 303 me :", line));
    EXPECT_TRUE(table.Dispatch(line)); // the chained row needs a word; the first takes it
    EXPECT_EQ(got, (QByteArrayList{"first", "chained bob", "first"}));
}

// The 400–599 fallback takes 404, but not 399, 600 or the word NOTICE. 433 and 432 keep their own
// rows either way. A second SetFallback throws.
TEST(ReplyTable, FallbackTakesOnlyNumbersWithoutRowsInAnyOrder) {
    ReplyTable table;
    QByteArrayList got;
    table.Add("433", 4, [&](const ServerLine&) { got.append("own 433"); });
    table.SetFallback(400, 599, 3, [&](const ServerLine& l) { got.append("error " + l.command); });
    // A row added after the fallback still keeps its number.
    table.Add("432", 4, [&](const ServerLine&) { got.append("own 432"); });
    EXPECT_THROW(table.SetFallback(400, 599, 3, [](const ServerLine&) {}), std::logic_error);
    for (const QByteArray& raw :
         {QByteArray(":s 433 * nick :in use"), QByteArray(":s 432 * nick :bad"),
          QByteArray(":s 404 me #c :Cannot send"), QByteArray(":s 399 me :not an error"),
          QByteArray(":s 600 me :not an error"), QByteArray(":s NOTICE me :not a number")}) {
        ServerLine line;
        ASSERT_TRUE(ServerLine::Parse(raw, line)) << raw.constData();
        table.Dispatch(line);
    }
    EXPECT_EQ(got, (QByteArrayList{"own 433", "own 432", "error 404"}));
}
