// The user's nickname keeps the bytes the server sent: a nick that is not UTF-8 must still
// be recognised as ours in the lines that follow.
#include "app/nickname_list.h"
#include "chat/chat_registry.h"
#include "session/message_split.h"
#include "session/session.h"
#include "support/fake_link_client.h"

#include <gtest/gtest.h>

namespace norvu::test {

TEST(OwnNick, ALatin1NickAfterNickStillMatchesItself) {
    FakeLinkClient world;
    world.LogIn();
    FakeLink* link = world.link;
    IrcSession& session = world.Session();
    Client& client = *world.client;

    link->Feed(":Me!u@h NICK :J\xf6rg\r\n");
    EXPECT_EQ(session.OwnNick(), QByteArray("J\xf6rg"));
    EXPECT_EQ(session.CurrentNick(), QString::fromLatin1("J\xf6rg")); // shown decoded
    // Lines are cut for the nick the server relays them under: four bytes, not the five
    // of its text as UTF-8.
    const QByteArray head = "PRIVMSG #c :";
    EXPECT_EQ(session.TextBudget(head),
              TextBudget("J\xf6rg", UserNameFor(session.Settings()), head));

    // Our own JOIN under the new nick opens the chat and asks for its modes.
    link->Feed(":J\xf6rg!u@h JOIN :#c\r\n");
    EXPECT_NE(client.Chats().FindChannelChat("#c"), nullptr);
    EXPECT_TRUE(link->TakeLines().contains("MODE #c"));

    link->Feed(":J\xf6rg!u@h NICK :Back\r\n");
    EXPECT_EQ(session.CurrentNick(), "Back");
    EXPECT_EQ(session.OwnNick(), "Back");
}

// A server renaming us again and again must not fill the saved nickname list: only a
// nickname we asked for (a NICK line of ours, not refused) joins it once granted.
TEST(OwnNick, OnlyNicknamesWeAskedForJoinTheList) {
    FakeLinkClient world;
    world.LogIn();
    FakeLink* link = world.link;
    IrcSession& session = world.Session();
    NicknameList& nicknames = world.client->Nicknames();
    // Ten seconds between two sends: the flood pacing never holds a line back.
    session.SetClock([nowMs = qint64(0)]() mutable { return nowMs += 10000; });

    link->Feed(":Me!u@h NICK :Forced0\r\n");
    for (int i = 1; i < 2000; ++i)
        link->Feed(":Forced" + QByteArray::number(i - 1) + "!u@h NICK :Forced" +
                   QByteArray::number(i) + "\r\n");
    EXPECT_EQ(session.CurrentNick(), "Forced1999");
    EXPECT_EQ(nicknames.Nicks(), QStringList{"Me"});

    nicknames.ChangeNick("Asked");
    nicknames.ChangeNick("Taken");
    EXPECT_EQ(link->TakeLines(), (QByteArrayList{"NICK Asked", "NICK Taken"}));
    link->Feed(":irc.test 433 Forced1999 Taken :Nickname is already in use\r\n");
    link->Feed(":Forced1999!u@h NICK :asked\r\n");
    link->Feed(":asked!u@h NICK :Taken\r\n");
    EXPECT_EQ(session.CurrentNick(), "Taken");
    // Granted as the server spells it; the refused one was forced on us afterwards.
    EXPECT_EQ(nicknames.Nicks(), (QStringList{"asked", "Me"}));
}

} // namespace norvu::test
