// The chat menu on a real ngircd: as the channel's operator we op, voice, set the topic,
// key and limit, ban and kick the peer, and the server confirms each.
#include "handlers/chat_menu.h"
#include "support/chat_menu_dialogs_double.h"
#include "talk_harness.h"

namespace norvu::test {
namespace {

using ChatMenuNgircdTest = TalkNgircdTest;

// The fake dialogs stand in for every question a menu item would ask, so each answer has to be
// stored in them before the item is chosen.
TEST_F(ChatMenuNgircdTest, OperatorItemsReachTheServerAndThePeer) {
    Tpickeritem* room = JoinWithPeer(channel);
    ASSERT_NE(room, nullptr);
    FakeChatMenuDialogs dialogs;
    client->SetChatMenuDialogs(&dialogs);
    ChatMenu& menu = client->Menu();
    // Each choice prepares the menu again for this room with the peer as the only chosen nick, so
    // every item acts on the peer here.
    const auto choose = [&](const QString& caption) {
        menu.Prepare(*room, {peerNick});
        menu.Select(caption);
    };

    choose("Give Ops");
    EXPECT_TRUE(WaitForPeer(" MODE " + channel + " +o " + peerNick));
    // Operators rank as 'a' in the nick list, and voiced users as 'b' below.
    EXPECT_TRUE(WaitUntil([&] { return room->nicks.RankOf(peerNick) == 'a'; }));
    choose("Remove Ops");
    EXPECT_TRUE(WaitForPeer(" MODE " + channel + " -o " + peerNick));
    choose("Give Voice");
    EXPECT_TRUE(WaitForPeer(" MODE " + channel + " +v " + peerNick));
    EXPECT_TRUE(WaitUntil([&] { return room->nicks.RankOf(peerNick) == 'b'; }));

    // The Topic item takes its text from this field when it is selected, not when the dialogs are
    // installed.
    dialogs.topic = "set from the menu";
    choose("Topic...");
    EXPECT_TRUE(WaitForPeer(" TOPIC " + channel + " :set from the menu"));
    EXPECT_TRUE(WaitUntil([&] { return room->channel.topic == "set from the menu"; }));

    dialogs.password = ChatMenuDialogs::PasswordAnswer::Okay;
    dialogs.passwordText = "k3y";
    choose("Password...");
    EXPECT_TRUE(WaitForPeer(" MODE " + channel + " +k k3y"));
    EXPECT_TRUE(WaitUntil([&] { return room->channel.password == "k3y"; }));

    // Only an Okay answer sends the limit; the value 7 comes back as the +l argument and as the
    // channel's userLimit.
    dialogs.limit = ChatMenuDialogs::LimitAnswer::Okay;
    dialogs.limitValue = 7;
    choose("User Limit...");
    EXPECT_TRUE(WaitForPeer(" MODE " + channel + " +l 7"));
    EXPECT_TRUE(WaitUntil([&] { return room->channel.userLimit == 7; }));

    choose("Secret");
    EXPECT_TRUE(WaitForPeer(" MODE " + channel + " +s"));
    EXPECT_TRUE(WaitUntil([&] { return room->channel.secret; }));

    // The ban waits for the whois that brings the peer's host.
    choose("Ban");
    EXPECT_TRUE(WaitForChatLine(room, "*** Prepping " + peerNick + " for Ban..."));
    // Only the mask's prefix is checked, because the host after "*!*@" depends on how the peer
    // connected.
    EXPECT_TRUE(WaitForPeer(" MODE " + channel + " +b *!*@"));

    // Kick comes last because it takes the peer out of the nick list, and the earlier items need
    // the peer there.
    choose("Kick");
    EXPECT_TRUE(WaitForPeer(" KICK " + channel + " " + peerNick));
    EXPECT_TRUE(WaitUntil([&] { return !room->nicks.Contains(peerNick); }));
    // The client keeps a pointer to the stack-held dialogs, so it is cleared before they go out of
    // scope.
    client->SetChatMenuDialogs(nullptr);
}

} // namespace
} // namespace norvu::test
