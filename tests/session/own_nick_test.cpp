// The user's nickname keeps the bytes the server sent: a nick that is not UTF-8 must still
// be recognised as ours in the lines that follow.
#include "chat/chat_registry.h"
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

    // Our own JOIN under the new nick opens the chat and asks for its modes.
    link->Feed(":J\xf6rg!u@h JOIN :#c\r\n");
    EXPECT_NE(client.Chats().FindChannelChat("#c"), nullptr);
    EXPECT_TRUE(link->TakeLines().contains("MODE #c"));

    link->Feed(":J\xf6rg!u@h NICK :Back\r\n");
    EXPECT_EQ(session.CurrentNick(), "Back");
    EXPECT_EQ(session.OwnNick(), "Back");
}

} // namespace norvu::test
