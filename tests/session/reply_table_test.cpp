#include "session/reply_table.h"

#include <gtest/gtest.h>

using namespace norvu;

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
    for (const Case& c : cases) {
        ServerLine line;
        ASSERT_EQ(ServerLine::Parse(c.raw, line), c.ok) << c.raw.constData();
        if (!c.ok)
            continue;
        EXPECT_EQ(line.prefix, c.prefix);
        EXPECT_EQ(line.command, c.command);
        EXPECT_EQ(line.target, c.target);
        EXPECT_EQ(line.text, c.text);
    }
}

TEST(ReplyTable, DispatchesByNumberAndChecksTheFieldCount) {
    ReplyTable table;
    QByteArrayList got;
    table.Add("1", 3, [&](const ServerLine& l) { got.append("welcome " + l.text); });
    table.Add("433", 4, [&](const ServerLine& l) { got.append("inuse " + l.Words().first()); });
    table.Add("notice", 3, [&](const ServerLine& l) { got.append("notice " + l.text); });
    for (const QByteArray& raw :
         {QByteArray(":s 001 me :hi"), QByteArray(":s 1 me :again"), QByteArray(":s 433 *"),
          QByteArray(":s 433 * :"), QByteArray(":s 433 * taken :in use"),
          QByteArray(":s NOTICE me :n"), QByteArray(":s 0001 me :not a 3-digit number"),
          QByteArray(":s 999 me :no row")}) {
        ServerLine line;
        if (ServerLine::Parse(raw, line))
            table.Dispatch(line);
    }
    EXPECT_EQ(got, (QByteArrayList{"welcome hi", "welcome again", "inuse taken", "notice n"}));
}
