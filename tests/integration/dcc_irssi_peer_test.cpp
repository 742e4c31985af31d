// DCC chats with irssi as the other user on a real ngircd: offered either way, with lines,
// actions both ways and closing from either side.
#include "app/client.h"
#include "chat/chat_registry.h"
#include "dcc/dcc_chats.h"
#include "handlers/entry_sender.h"
#include "ngircd_login.h"
#include "session/session.h"
#include "support/chat_line_wait.h"
#include "support/chat_lines.h"
#include "support/irssi_peer.h"
#include "support/ngircd_server.h"
#include "support/temp_program_folder.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

namespace norvu::test {
namespace {

class DccIrssiPeer : public ::testing::Test {
protected:
    void Start() {
        ASSERT_TRUE(server.Start()) << server.Error().toStdString();
        // The [DCC] section is appended after the shared test settings, so this fixture changes
        // only that one option and keeps the rest of the common client setup.
        folder.Write("norvu.ini", QByteArray(kTestClientSettings) + "[DCC]\nchatinboundaction=1\n");
        client = std::make_unique<Client>(folder.Path() + "/");
        client->Startup();
        // Lines are sent unpaced, so the waits in the tests are not held up behind queued outgoing
        // lines.
        WithoutSendPacing(client->Session());
        ASSERT_TRUE(LogIn(*client, server.Port()));
        // The autochat mask "*" makes irssi accept a DCC chat offer from any sender, which the
        // first test relies on when we make the offer.
        ASSERT_TRUE(irssi.Start(server.Port(), QStringLiteral("irs"),
                                {QStringLiteral("/set dcc_autochat_masks *")}))
            << irssi.Log().toStdString();
    }
    // Only the availability checks run here; each test then calls Start itself, so nothing is
    // launched when either program is missing.
    void SetUp() override {
        NORVU_REQUIRE_NGIRCD();
        NORVU_REQUIRE_IRSSI();
    }

    // Polls the chat registry for a DCC chat with "irs" and returns nullptr if none appears within
    // the wait; every caller asserts on the result before using it.
    Tpickeritem* WaitForChat() {
        Tpickeritem* chat = nullptr;
        WaitUntil([&] { return (chat = client->Chats().FindDccChat("irs")) != nullptr; }, 10000);
        return chat;
    }
    // Peers on a busy machine may take a while.
    static ::testing::AssertionResult WaitForLine(Tpickeritem* chat, const QString& line) {
        return WaitForChatLine(chat, line, 10000);
    }
    // Builds a failure message from both transcripts: our chat's lines first, then irssi's log.
    std::string Seen(Tpickeritem* chat) const {
        return ("ours:\n" + ChatLines(chat).join('\n') + "\nirssi's:\n" + irssi.Log())
            .toStdString();
    }

    NgircdServer server;
    TempProgramFolder folder;
    std::unique_ptr<Client> client;
    IrssiPeer irssi;
};

// Both our chat entry and irssi's connection notice are awaited before the first line is sent.
TEST_F(DccIrssiPeer, IrssiTakesOurChatTalksAndClosesIt) {
    Start();
    client->DccChatList().OfferDccChat("irs");
    Tpickeritem* chat = WaitForChat();
    ASSERT_TRUE(chat) << irssi.Log().toStdString();
    ASSERT_TRUE(irssi.WaitForLog(QStringLiteral("DCC CHAT connection with norvutest")))
        << irssi.Log().toStdString();
    client->Entry().Enter(*chat, "hello irssi");
    EXPECT_TRUE(irssi.WaitForLog(QStringLiteral("hello irssi"))) << Seen(chat);
    // In irssi the "=" prefix addresses the DCC chat with that nick rather than sending a private
    // message through the server.
    irssi.Command(QStringLiteral("/msg =norvutest hi norvu"));
    irssi.Command(QStringLiteral("/action =norvutest waves"));
    EXPECT_TRUE(WaitForLine(chat, "<irs> hi norvu")) << Seen(chat);
    EXPECT_TRUE(WaitForLine(chat, "*irs waves")) << Seen(chat);
    // Closing from irssi's side must show up in our chat as the termination line.
    irssi.Command(QStringLiteral("/dcc close chat norvutest"));
    EXPECT_TRUE(WaitForLine(chat, "DCC Chat has been Terminated.")) << Seen(chat);
}

TEST_F(DccIrssiPeer, WeTakeIrssisChatTalkAndCloseIt) {
    Start();
    irssi.Command(QStringLiteral("/dcc chat norvutest"));
    Tpickeritem* chat = WaitForChat();
    ASSERT_TRUE(chat) << irssi.Log().toStdString();
    ASSERT_TRUE(irssi.WaitForLog(QStringLiteral("DCC CHAT connection with norvutest")))
        << Seen(chat);
    irssi.Command(QStringLiteral("/msg =norvutest first line"));
    EXPECT_TRUE(WaitForLine(chat, "<irs> first line")) << Seen(chat);
    client->Entry().Enter(*chat, "and back");
    EXPECT_TRUE(irssi.WaitForLog(QStringLiteral("<norvutest> and back"))) << Seen(chat);
    // Over the chat itself: irssi marks it as a DCC action, not a private one.
    client->Entry().Enter(*chat, "/me waves back");
    EXPECT_TRUE(irssi.WaitForLog(QStringLiteral("(*dcc*) norvutest waves back"))) << Seen(chat);
    // The log already names norvutest many times, so only text written after the close counts as
    // irssi noticing it.
    const int logBeforeClose = irssi.Log().size();
    client->Chats().CloseThisDccChat(*chat);
    // Closing on our side removes the chat from the registry at once, before irssi has reacted.
    EXPECT_EQ(client->Chats().FindDccChat("irs"), nullptr);
    EXPECT_TRUE(
        WaitUntil([&] { return irssi.Log().mid(logBeforeClose).contains("norvutest"); }, 10000))
        << irssi.Log().toStdString();
}

} // namespace
} // namespace norvu::test
