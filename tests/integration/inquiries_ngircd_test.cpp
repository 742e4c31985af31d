// Inquiries that act on a real ngircd: the ban list window removes the bans the user picks,
// and a kick-ban bans the host the whois brought and kicks the user.
#include "app/client.h"
#include "app/widgets/main_window.h"
#include "chat/chat_registry.h"
#include "handlers/inquiries.h"
#include "handlers/widgets/ban_list_window.h"
#include "ngircd_login.h"
#include "session/session.h"
#include "support/irc_peer.h"
#include "support/ngircd_server.h"
#include "support/temp_program_folder.h"
#include "support/wait_until.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace norvu::test {
namespace {

TEST(InquiriesNgircd, BanListWindowAndKickBanOnARealServer) {
    NORVU_REQUIRE_NGIRCD();
    NgircdServer server;
    ASSERT_TRUE(server.Start()) << server.Error().toStdString();
    TempProgramFolder folder;
    folder.Write("norvu.ini", kTestClientSettings);
    Client client(folder.Path() + "/");
    MainWindow window(client);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    IrcSession& session = client.Session();
    WithoutSendPacing(session);
    ASSERT_TRUE(LogIn(client, server.Port()));

    session.SendServerLine("JOIN #bans");
    Tpickeritem* channel = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (channel = client.Chats().FindChannelChat("#bans")); }));
    IrcPeer peer;
    ASSERT_TRUE(peer.Connect(server.Port(), "victim"));
    peer.Send("JOIN #bans");
    ASSERT_TRUE(peer.WaitFor(" 366 "));
    for (const char* host : {"one", "two", "three"})
        session.SendServerLine(QByteArray("MODE #bans +b *!*@") + host + ".example");
    ASSERT_TRUE(peer.WaitFor("+b *!*@three.example"));

    // "Show Ban List": the server's list fills the window; UnBan removes the two picked.
    client.Inquiry().StartInquiry("banlist", "getbanlist", "#bans", {}, nullptr);
    session.SendServerLine("MODE #bans b");
    BanListWindow* banWindow = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (banWindow = window.findChild<BanListWindow*>()); }));
    EXPECT_EQ(banWindow->windowTitle(), "Ban List for #bans");
    QListWidget* masks = banWindow->Masks();
    ASSERT_EQ(masks->count(), 3);
    for (int row = 0; row < masks->count(); ++row)
        if (masks->item(row)->text() != "*!*@two.example")
            masks->item(row)->setSelected(true);
    banWindow->UnBanButton()->click();
    ASSERT_TRUE(peer.WaitFor("-b *!*@one.example"));
    ASSERT_TRUE(peer.WaitFor("-b *!*@three.example"));
    EXPECT_FALSE(peer.Received().contains("-b *!*@two.example"));

    // Kick-ban: the whois brings the peer's host, then the ban and the kick go out.
    client.Inquiry().AskWhois("victim", "kickban", channel);
    ASSERT_TRUE(peer.WaitFor("KICK #bans victim"));
    EXPECT_TRUE(peer.Received().contains("MODE #bans +b *!*@127.0.0.1"))
        << peer.Received().toStdString();
    EXPECT_EQ(client.Inquiry().Count(), 0);
    window.close();
}

} // namespace
} // namespace norvu::test
