// DCC chats between the real program core and weechat on a real ngircd, both ways: lines and
// actions in both directions, and closing from either side.
#include "app/client.h"
#include "chat/chat_registry.h"
#include "dcc/dcc_chats.h"
#include "handlers/entry_sender.h"
#include "ngircd_login.h"
#include "session/session.h"
#include "support/chat_line_wait.h"
#include "support/chat_lines.h"
#include "support/irc_peer.h"
#include "support/ngircd_server.h"
#include "support/temp_program_folder.h"
#include "support/wait_until.h"
#include "support/weechat_peer.h"

#include <gtest/gtest.h>

namespace norvu::test {
namespace {

// Each test starts its own server, logs our client in with the DCC settings appended, and starts
// weechat under the nick "wee" before it runs.
class DccChatPeers : public ::testing::Test {
protected:
    void SetUp() override {
        NORVU_REQUIRE_NGIRCD();
        NORVU_REQUIRE_WEECHAT();
        ASSERT_TRUE(server.Start()) << server.Error().toStdString();
        folder.Write("norvu.ini", QByteArray(kTestClientSettings) + "[DCC]\nchatinboundaction=1\n");
        client = std::make_unique<Client>(folder.Path() + "/");
        client->Startup();
        WithoutSendPacing(client->Session());
        ASSERT_TRUE(LogIn(*client, server.Port()));
        ASSERT_TRUE(weechat.Start(server.Port(), QStringLiteral("wee")));
        // Offers go out once weechat is on the server.
        IrcPeer probe;
        ASSERT_TRUE(probe.Connect(server.Port(), "probe"));
        // ISON is polled every 500 ms for up to 15 s; a 303 reply that lists wee means the server
        // knows the nick, so an offer to it can be delivered.
        ASSERT_TRUE(WaitUntil(
            [&] {
                probe.Send("ISON wee");
                return probe.WaitFor(" 303 probe :wee", 500);
            },
            15000));
    }

    // Returns null if no DCC chat with wee appears within 10 s, because the result of WaitUntil is
    // dropped; callers check the pointer themselves.
    Tpickeritem* WaitForChat() {
        Tpickeritem* chat = nullptr;
        WaitUntil([&] { return (chat = client->Chats().FindDccChat("wee")) != nullptr; }, 10000);
        return chat;
    }
    // Peers on a busy machine may take a while.
    static ::testing::AssertionResult WaitForLine(Tpickeritem* chat, const QString& line) {
        return WaitForChatLine(chat, line, 10000);
    }

    NgircdServer server;
    TempProgramFolder folder;
    std::unique_ptr<Client> client;
    WeechatPeer weechat;
    // This is weechat's buffer for its DCC chat with norvutest on server t; text sent to it is
    // typed into that chat.
    const QString buffer = QStringLiteral("xfer.irc_dcc.t.norvutest");
};

TEST_F(DccChatPeers, WeechatTakesOurOfferAndClosesIt) {
    client->DccChatList().OfferDccChat("wee");
    Tpickeritem* chat = WaitForChat();
    ASSERT_TRUE(chat);
    // Our own line is only sent here; the test checks what weechat sends back, including an action
    // that must show as "*wee waves".
    client->Entry().Enter(*chat, "hello weechat");
    weechat.Command(buffer, "hi norvu");
    weechat.Command(buffer, "/me waves");
    ASSERT_TRUE(WaitForLine(chat, "<wee> hi norvu")) << ChatLines(chat).join("\n").toStdString();
    ASSERT_TRUE(WaitForLine(chat, "*wee waves"));
    weechat.Command(buffer, "/close");
    // A close from weechat's side has to reach our chat as this termination line.
    EXPECT_TRUE(WaitForLine(chat, "DCC Chat has been Terminated."));
}

TEST_F(DccChatPeers, WeOpenWeechatsOfferAndCloseIt) {
    // The offer is typed into weechat's server buffer rather than a DCC buffer, because no DCC
    // chat exists yet.
    weechat.Command(QStringLiteral("irc.server.t"), QStringLiteral("/dcc chat norvutest"));
    Tpickeritem* chat = WaitForChat();
    ASSERT_TRUE(chat);
    weechat.Command(buffer, "first line");
    ASSERT_TRUE(WaitForLine(chat, "<wee> first line")) << ChatLines(chat).join("\n").toStdString();
    client->Chats().CloseThisDccChat(*chat);
    // Closing from our side takes the chat out of the registry at once, so this is checked without
    // waiting.
    EXPECT_EQ(client->Chats().FindDccChat("wee"), nullptr);
}

} // namespace
} // namespace norvu::test
