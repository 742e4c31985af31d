// Script objects inside the whole program: the script of the settings is loaded at start-up
// and remembered at shut-down, and a crowd joining cannot hold up what the user types.
#include "app/client.h"
#include "app/program_folder.h"
#include "automation/scripts.h"
#include "base/ini_file.h"
#include "chat/chat_registry.h"
#include "session/line_builders.h"
#include "session/send_queue.h"
#include "support/fake_link_client.h"

#include <gtest/gtest.h>

namespace norvu::test {
namespace {

class ScriptsInClient : public ::testing::Test {
protected:
    ScriptsInClient() {
        world.folder.Write("norvu.ini", "[SCRIPTS]\nlast=my.greet\nscriptdisabled=0\n");
        world.folder.Write("scripts/my.greet.sct", "[DATA]\nmaxobject=1\n0=1,hello\n1=1,ops\n");
        world.folder.Write("scripts/objects/hello.obj",
                           "[DATA]\ntype=channelautogreet\nchannel=all\nsendto=0\nsendas=0\n"
                           "message=Welcome to <channel>, <nick>!\n");
        world.folder.Write(
            "scripts/objects/ops.obj",
            "[DATA]\ntype=channelautoop\nchannel=#c\naddresslist=*!*@*.friends.org,\n");
        world.client->Session().SetClock([this] { return nowMs; });
    }

    void JoinOurChannelAsOperator() {
        world.client->Startup();
        world.LogIn();
        world.link->Feed(":Me!u@h JOIN #c\r\n:irc.test 353 Me = #c :@Me\r\n");
        world.link->TakeLines();
    }

    FakeLinkClient world;
    qint64 nowMs = 1000000;
};

TEST_F(ScriptsInClient, StartupLoadsTheRememberedScriptAndItsObjectsAct) {
    JoinOurChannelAsOperator();
    Scripts& scripts = world.client->ScriptObjects();
    EXPECT_EQ(scripts.CurrentScriptName(), "my.greet.sct");
    EXPECT_FALSE(scripts.Disabled());
    nowMs += 60000; // the burst is full again
    world.link->Feed(":amy!a@pc.friends.org JOIN #c\r\n");
    world.client->Session().PumpSendQueue();
    EXPECT_EQ(world.link->TakeLines(),
              (QByteArrayList{"PRIVMSG amy :Welcome to #c, amy!", "MODE #c +o amy"}));

    scripts.SetDisabled(true);
    world.client->Shutdown();
    IniFile ini;
    ASSERT_TRUE(ini.Load(world.folder.FilePath("norvu.ini")));
    EXPECT_EQ(ini.ReadString("SCRIPTS", "last"), "my.greet");
    EXPECT_EQ(ini.ReadString("SCRIPTS", "scriptdisabled"), "1");
}

TEST_F(ScriptsInClient, AMissingScriptStartsDisabled) {
    world.folder.Write("norvu.ini", "[SCRIPTS]\nlast=gone\nscriptdisabled=0\n");
    world.client->Startup();
    EXPECT_TRUE(world.client->ScriptObjects().Disabled());
    EXPECT_TRUE(world.client->ScriptObjects().Rows().empty());
}

TEST_F(ScriptsInClient, ACrowdJoiningWaitsBehindTheUserAndMostGreetingsAreDropped) {
    JoinOurChannelAsOperator();
    for (int i = 0; i < 200; ++i)
        world.link->Feed(":clone" + QByteArray::number(i) + "!c@x.friends.org JOIN #c\r\n");
    world.client->Session().SendServerLine(lines::Privmsg("#c", "typed"), SendLane::User);
    QByteArrayList out;
    for (int tick = 0; tick < 400; ++tick) {
        nowMs += 2000;
        world.client->Session().PumpSendQueue();
        out += world.link->TakeLines();
    }
    const auto greetings = std::count_if(out.begin(), out.end(), [](const QByteArray& line) {
        return line.startsWith("PRIVMSG clone");
    });
    // Every auto-op goes out (they are the user's own lines) and before the greetings that
    // waited; the typed line goes out before any greeting queued ahead of it.
    EXPECT_EQ(std::count_if(out.begin(), out.end(),
                            [](const QByteArray& line) { return line.startsWith("MODE #c +o"); }),
              200);
    EXPECT_LT(out.indexOf("PRIVMSG #c :typed"),
              out.indexOf("PRIVMSG clone0 :Welcome to #c, clone0!"));
    EXPECT_LE(greetings, SendQueue::kAutomaticLimit + 5);
    EXPECT_GE(greetings, 1);
}

// A new program folder starts with the shipped example script for #norvu: loaded, listed
// and acting on nothing until the user ticks an object; ticked, its greeter greets.
TEST_F(ScriptsInClient, TheExampleOfANewFolderIsLoadedAndDoesNothingUntilTicked) {
    world.folder.Write("norvu.ini", "[USER]\nnicks=Me,\nlastnick=Me\n");
    ASSERT_TRUE(PrepareProgramFolder(world.folder.Path() + "/").ok);
    world.client->Startup();
    Scripts& scripts = world.client->ScriptObjects();
    EXPECT_EQ(scripts.Caption(), "Current Script is: 0dsae.sct");
    EXPECT_FALSE(scripts.Disabled());
    ASSERT_EQ(scripts.Rows().size(), 2u);
    for (const ScriptRow& row : scripts.Rows())
        EXPECT_FALSE(row.on) << row.name.toStdString();
    EXPECT_EQ(scripts.ReadObject(0)->kind, ScriptObjectKind::Greeter);
    EXPECT_EQ(scripts.ReadObject(1)->kind, ScriptObjectKind::AutoOp);

    world.LogIn();
    world.link->Feed(":Me!u@h JOIN #norvu\r\n:irc.test 353 Me = #norvu :@Me\r\n");
    world.link->TakeLines();
    nowMs += 60000;
    world.link->Feed(":amy!a@pc.example.org JOIN #norvu\r\n");
    world.client->Session().PumpSendQueue();
    EXPECT_EQ(world.link->TakeLines(), QByteArrayList());

    // Both ticked: the greeter greets, the auto-op object's empty list ops nobody.
    scripts.SetRowOn(0, true);
    scripts.SetRowOn(1, true);
    world.link->Feed(":bob!b@pc.example.org JOIN #norvu\r\n");
    world.client->Session().PumpSendQueue();
    EXPECT_EQ(
        world.link->TakeLines(),
        QByteArrayList{"PRIVMSG bob :Welcome to #norvu, bob!  If you have any questions, just "
                       "ask Me."});
}

} // namespace
} // namespace norvu::test
