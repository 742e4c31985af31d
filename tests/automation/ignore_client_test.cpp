// The ignore list and flood protection inside the whole core: lines from the server through
// the gates, the settings file at start-up and shut-down, and the chat menu's entry point.
#include "automation/flood_protection.h"
#include "automation/ignore_list.h"
#include "chat/chat_registry.h"
#include "support/chat_lines.h"
#include "support/fake_link_client.h"

#include <gtest/gtest.h>

namespace norvu::test {
namespace {

class IgnoreClientTest : public ::testing::Test {
protected:
    IgnoreClientTest() : world(Later()) {
        SessionSettings settings = world.Session().Settings();
        settings.nicks = {"Me", "Me2", "Me3"};
        world.Session().SetSettings(settings);
        world.LogIn();
        world.client->SettingsFile().Values().ignore.floodProtection = true;
    }
    LaterSubsystems Later() {
        LaterSubsystems later;
        later.floodClockMs = [this] { return nowMs; };
        return later;
    }
    // Each call feeds one complete server line ending in CRLF, repeated `times` times, so a flood
    // is built from identical lines in a row.
    void Feed(const QByteArray& line, int times = 1) {
        for (int i = 0; i < times; ++i)
            world.link->Feed(line + "\r\n");
    }
    // This drains every line the client has sent so far and keeps only the NICK commands, so a
    // later call sees only what was sent after this one.
    QByteArrayList NickLines() {
        QByteArrayList nicks;
        for (const QByteArray& line : world.link->TakeLines())
            if (line.startsWith("NICK "))
                nicks.append(line);
        return nicks;
    }
    QStringList Status(const QString& containing) const {
        return world.client->Status().Lines().filter(containing);
    }

    // Members are initialised in declaration order, so nowMs holds 0 before world is built with
    // the clock from Later(); nothing here advances it, so every fed line falls in one flood
    // window.
    qint64 nowMs = 0;
    FakeLinkClient world;
};

// "Me" and "me" both count as our own nick, so both senders flood privately; the fixed clock keeps
// the second flood inside the five-minute rule, leaving a single NICK.
TEST_F(IgnoreClientTest, APrivateFloodIsIgnoredAndChangesOurNickOnce) {
    Feed(":Pest!pest@flood.example PRIVMSG Me :spam", 15);
    Feed(":Other!o@elsewhere.example NOTICE me :spam", 15);
    IgnoreList& ignore = world.client->Ignore();
    ASSERT_EQ(ignore.Count(), 2);
    // Rows are sorted by nick, so "Other" is row 0 and Pest's entry is row 1.
    EXPECT_EQ(ignore.At(1).address, "pest@flood.example");
    // The first ten lines got through, then nothing: the rest were ignored.
    Tpickeritem* chat = world.client->Chats().FindPrivateChat("Pest");
    ASSERT_NE(chat, nullptr);
    // Lines one to ten pass, the eleventh is the dropped flood line, and lines twelve to fifteen
    // meet the ignore gate.
    EXPECT_EQ(ChatLines(chat).filter("spam").size(), 10);
    EXPECT_EQ(Status("is Flooding you").size(), 2);
    EXPECT_EQ(Status("your Nickname is being changed to Me2.").size(), 1);
    EXPECT_EQ(NickLines(), QByteArrayList{"NICK Me2"});
}

TEST_F(IgnoreClientTest, AChannelFloodKeepsOurNickAndIgnoredLinesAreNotCounted) {
    world.link->Feed(":Me!u@h JOIN #c\r\n");
    world.link->TakeLines();
    world.client->Ignore().AddIgnore("Known", {}, 0);
    // The ignore gate runs before the flood check, so fifty lines from an ignored nick leave no
    // flood record at all.
    Feed(":Known!k@h PRIVMSG #c :hi", 50); // dropped by the ignore gate before counting
    EXPECT_EQ(world.client->Flood().RecordCount(), 0);
    Feed(":Pest!p@h PRIVMSG #c :spam", 11);
    EXPECT_TRUE(world.client->Ignore().IsIgnored("pest", "p@h"));
    EXPECT_TRUE(Status("your Nickname is being changed").isEmpty());
    EXPECT_TRUE(NickLines().isEmpty());
}

TEST_F(IgnoreClientTest, TheChatMenuIgnoresWithTheAddressTheWhoisBrings) {
    // Ignoring by nick first asks the server with WHOIS; the entry is added only when the 318 end
    // reply arrives, using the user and host from 311.
    world.client->IgnoreRequests().IgnoreUser("Joe", IgnoreLength::FiveMinutes);
    EXPECT_EQ(world.link->TakeLines(), QByteArrayList{"WHOIS Joe"});
    Feed(":irc.test 311 Me Joe ~joe host.example * :Joe");
    Feed(":irc.test 318 Me Joe :End of /WHOIS list.");
    ASSERT_EQ(world.client->Ignore().Count(), 1);
    EXPECT_EQ(world.client->Ignore().At(0).address, "~joe@host.example");
    EXPECT_EQ(world.client->Ignore().At(0).TimeLeftText(), "5 minutes");
    EXPECT_EQ(world.client->Status().Last(), "Now Ignoring Joe (~joe@host.example) for 5 minutes.");

    // Asked again: refused, and no line claims Joe is now ignored for longer.
    world.client->IgnoreRequests().IgnoreUser("joe", IgnoreLength::Permanent);
    // A lower-case nick with the same address matches the existing entry, so the longer duration
    // is refused.
    Feed(":irc.test 311 Me joe ~joe host.example * :Joe");
    Feed(":irc.test 318 Me joe :End of /WHOIS list.");
    EXPECT_EQ(world.client->Status().Last(), "Already ignoring ~joe@host.example (joe).");
}

TEST(IgnoreSettings, PermanentEntriesComeBackByNickAndTimedOnesAreNotKept) {
    FakeLinkClient world;
    // The file skips i2, gives a duration choice of 5 and sets flood lines to 20.
    ASSERT_TRUE(world.folder.Write("norvu.ini", "[IGNORE]\r\nignoretime=5\r\nfloodprotection=1\r\n"
                                                "floodlines=20\r\ni0=a\r\ni1=b\r\ni3=c\r\n"));
    world.client->Startup();
    IgnoreList& ignore = world.client->Ignore();
    ASSERT_EQ(ignore.Count(), 3);
    for (int row = 0; row < 3; ++row) {
        EXPECT_TRUE(ignore.At(row).Permanent());
        EXPECT_TRUE(ignore.At(row).address.isEmpty());
    }
    EXPECT_EQ(ignore.DurationChoice(), 5);
    ignore.AddIgnore("timed", "t@h", 10);
    ignore.SetDurationChoice(1);
    world.client->Shutdown();
    const QByteArray ini = world.folder.Read("norvu.ini");
    // Saving renumbers the kept nicks without gaps, writes only permanent entries, and takes
    // ignoretime from the current duration choice rather than the loaded one.
    EXPECT_TRUE(ini.contains("i0=a\r\ni1=b\r\ni2=c\r\n")) << ini.toStdString();
    EXPECT_FALSE(ini.contains("i3="));
    EXPECT_FALSE(ini.contains("timed"));
    EXPECT_TRUE(ini.contains("ignoretime=1"));
    EXPECT_TRUE(ini.contains("floodprotection=1"));
    EXPECT_TRUE(ini.contains("floodlines=20"));
}

} // namespace
} // namespace norvu::test
