// Flood protection and the notify list against a real ngircd: other users flood us in a
// channel and privately (they end up ignored, our nick changes once), and the notify list
// sees a watched user arrive, gathers its whois, and sees it leave.
#include "app/client.h"
#include "automation/ignore_list.h"
#include "automation/notify_list.h"
#include "chat/chat_registry.h"
#include "ngircd_login.h"
#include "session/session.h"
#include "support/chat_lines.h"
#include "support/irc_peer.h"
#include "support/ngircd_server.h"
#include "support/temp_program_folder.h"
#include "support/wait_until.h"

#include <QTest>
#include <gtest/gtest.h>

namespace norvu::test {
namespace {

// Two nicks are listed so a private flood has a second nick to switch to. floodlines=10 is the
// number of channel lines expected to get through before the flooder is ignored. The notify list
// holds the single entry "watched", so it is always row 0.
constexpr char kSettings[] = "[USER]\nnicks=norvutest,norvutwo,\nlastnick=norvutest\n"
                             "[IGNORE]\nfloodprotection=1\nfloodlines=10\nignoretime=2\n"
                             "[NOTIFY]\nnotifies=watched\nnotifylimit=00000000\n";

class IgnoreNotifyNgircd : public ::testing::Test {
protected:
    void SetUp() override {
        NORVU_REQUIRE_NGIRCD();
        ASSERT_TRUE(server.Start()) << server.Error().toStdString();
        folder.Write("norvu.ini", kSettings);
        client = std::make_unique<Client>(folder.Path() + "/");
        client->Startup();
        WithoutSendPacing(client->Session());
        ASSERT_TRUE(LogIn(*client, server.Port()));
    }
    // Waits, with WaitUntil's default timeout, for an exact line in the status window and not just
    // for text contained in one.
    bool StatusHas(const QString& line) {
        return WaitUntil([&] { return client->Status().Lines().contains(line); });
    }
    QString StatusText() const { return client->Status().Lines().join("\n"); }

    NgircdServer server;
    TempProgramFolder folder;
    std::unique_ptr<Client> client;
};

TEST_F(IgnoreNotifyNgircd, FloodsAreIgnoredAndAPrivateOneChangesOurNickOnce) {
    client->Chats().JoinChannel("#room");
    ASSERT_TRUE(WaitUntil([&] { return client->Chats().FindChannelChat("#room") != nullptr; }));
    Tpickeritem* room = client->Chats().FindChannelChat("#room");

    IrcPeer channelFlooder;
    ASSERT_TRUE(channelFlooder.Connect(server.Port(), "chanflood"));
    channelFlooder.Send("JOIN #room");
    ASSERT_TRUE(channelFlooder.WaitFor(" 366 "));
    // Fifteen lines exceed floodlines=10, so the flooder ends up ignored partway through.
    for (int i = 0; i < 15; ++i)
        channelFlooder.Send("PRIVMSG #room :line " + QByteArray::number(i));
    ASSERT_TRUE(
        StatusHas("WARNING!  chanflood is Flooding you and has been placed on the Ignore List."))
        << StatusText().toStdString();
    // ngircd handles one client's lines in order, so the PONG shows that "after" has already been
    // relayed; the short wait then gives our client time to process it.
    channelFlooder.Send("PRIVMSG #room :after");
    channelFlooder.Send("PING :done");
    ASSERT_TRUE(channelFlooder.WaitFor("PONG"));
    QTest::qWait(200);
    // Only the first ten lines show; the rest and "after" are dropped once the sender is ignored.
    EXPECT_EQ(ChatLines(room).filter("<chanflood> line").size(), 10);
    EXPECT_TRUE(ChatLines(room).filter("after").isEmpty());
    EXPECT_EQ(client->Session().CurrentNick(), "norvutest");

    // The first private flood switches us to norvutwo. The second flooder then targets the new
    // nick and is only ignored, showing the nick changes just once.
    IrcPeer first, second;
    ASSERT_TRUE(first.Connect(server.Port(), "pflood"));
    ASSERT_TRUE(second.Connect(server.Port(), "pflood2"));
    for (int i = 0; i < 15; ++i)
        first.Send("PRIVMSG norvutest :private " + QByteArray::number(i));
    ASSERT_TRUE(StatusHas("WARNING!  Due to Flooding, your Nickname is being changed to norvutwo."))
        << StatusText().toStdString();
    ASSERT_TRUE(WaitUntil([&] { return client->Session().CurrentNick() == "norvutwo"; }));
    for (int i = 0; i < 15; ++i)
        second.Send("PRIVMSG norvutwo :private " + QByteArray::number(i));
    ASSERT_TRUE(
        StatusHas("WARNING!  pflood2 is Flooding you and has been placed on the Ignore List."));
    EXPECT_EQ(client->Status().Lines().filter("your Nickname is being changed").size(), 1);
    EXPECT_EQ(client->Session().CurrentNick(), "norvutwo");

    IgnoreList& ignore = client->Ignore();
    // Three entries: the channel flooder and both private flooders.
    EXPECT_EQ(ignore.Count(), 3);
    for (int row = 0; row < ignore.Count(); ++row)
        EXPECT_EQ(ignore.At(row).TimeLeftText(), "5 minutes");
}

TEST_F(IgnoreNotifyNgircd, NotifySeesAWatchedUserArriveAndLeave) {
    NotifyList& notify = client->Notify();
    // The login's check found nobody; the next check runs on housekeeping, here at once.
    ASSERT_TRUE(WaitUntil([&] { return !notify.RoundPending(); }));
    ASSERT_FALSE(notify.At(0).online);

    auto watched = std::make_unique<IrcPeer>();
    ASSERT_TRUE(watched->Connect(server.Port(), "watched"));
    notify.NotifyCheck();
    ASSERT_TRUE(StatusHas("watched has joined IRC.")) << StatusText().toStdString();
    // The joined line comes before the whois details, so the test waits for the Server column to
    // fill before reading the name and address.
    ASSERT_TRUE(WaitUntil([&] { return !notify.At(0).Detail(NotifyColumn::Server).isEmpty(); }));
    EXPECT_EQ(notify.At(0).Detail(NotifyColumn::Name), "peer");
    EXPECT_TRUE(notify.At(0).Detail(NotifyColumn::Address).contains("@"));

    // The peer quits and is destroyed, and the pause lets the server drop it before the next check
    // looks for it.
    watched->Send("QUIT :bye");
    watched.reset();
    QTest::qWait(200);
    notify.NotifyCheck();
    ASSERT_TRUE(StatusHas("watched has Left IRC.")) << StatusText().toStdString();
    EXPECT_FALSE(notify.At(0).online);
}

} // namespace
} // namespace norvu::test
