// The numeric replies of a real ngircd, in its own formats: whois, USERHOST, names of a
// channel we are not in, the channel list, ISON and an error reply.
#include "app/client.h"
#include "chat/chat_registry.h"
#include "handlers/inquiries.h"
#include "handlers/ison_reply.h"
#include "handlers/server_replies.h"
#include "interfaces/channel_list_receiver.h"
#include "interfaces/notify_view.h"
#include "ngircd_login.h"
#include "session/session.h"
#include "support/chat_lines.h"
#include "support/irc_peer.h"
#include "support/ngircd_server.h"
#include "support/temp_program_folder.h"
#include "support/wait_until.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace norvu::test {
namespace {

// Every call is recorded as one string in arrival order, so the test can check that "begin" comes
// first, then the rows, then "end".
class RecordingChannelList : public ChannelListReceiver {
public:
    QStringList calls;
    void BeginChannelList(int) override { calls.append("begin"); }
    void AddChannelListRow(const QByteArray& row) override { calls.append(QString::fromUtf8(row)); }
    void EndChannelList() override { calls.append("end"); }
    void ChannelListRefused() override { calls.append("refused"); }
};

// Row 0 holds PEER in a letter case other than the server's "peer". The ISON answer marking it
// online shows that matching ignores case. Row 1 names a nick that is never on the server.
class TwoRowNotifyView : public NotifyView {
public:
    QByteArray nicks[2] = {"PEER", "absent"};
    bool online[2] = {false, false};
    bool firstCheck = true;
    int refreshes = 0;
    int RowCount() const override { return 2; }
    QByteArray RowNick(int row) const override { return nicks[row]; }
    bool RowOnline(int row) const override { return online[row]; }
    void SetRowOnline(int row, bool on) override { online[row] = on; }
    void ClearRowDetails(int) override {}
    bool FirstCheckMark() const override { return firstCheck; }
    // The first answer clears the first-check mark, and each refresh is counted.
    void IsonLineAnswered(const QByteArray&) override { firstCheck = false; }
    void Refresh() override { ++refreshes; }
};

TEST(NumericRepliesNgircd, InquiriesListIsonAndErrorsWithARealServer) {
    NORVU_REQUIRE_NGIRCD();
    NgircdServer server;
    ASSERT_TRUE(server.Start()) << server.Error().toStdString();
    TempProgramFolder folder;
    folder.Write("norvu.ini", kTestClientSettings);
    RecordingChannelList list;
    TwoRowNotifyView view;
    LaterSubsystems later;
    later.channelListReceiver = &list;
    later.notifyView = &view;
    // The fake receivers are passed through LaterSubsystems at construction, so the LIST and ISON
    // replies reach them.
    Client client(folder.Path() + "/", nullptr, later);
    client.Startup();
    IrcSession& session = client.Session();
    // Pacing is turned off so that the many inquiries below go out at once.
    WithoutSendPacing(session);
    ASSERT_TRUE(LogIn(client, server.Port()));

    IrcPeer peer;
    ASSERT_TRUE(peer.Connect(server.Port(), "peer"));
    peer.Send("JOIN #room");
    // Because peer joins first it holds ops, which is why the whois shows "@#room" and the names
    // show "- @peer".
    ASSERT_TRUE(peer.WaitFor(" 366 "));

    Tpickeritem* chat = client.Chats().OpenPrivateChat("peer", "");
    const auto chatHas = [&](const QString& line) {
        return WaitUntil([&] { return ChatLines(chat).contains(line); });
    };
    Inquiries& inquiries = client.Inquiry();

    inquiries.AskWhois("peer", "display", chat);
    // The line of stars marks the end of the whois, so every whois line is in the chat before it
    // is read.
    ASSERT_TRUE(chatHas("*******************************"))
        << ChatLines(chat).join("\n").toStdString();
    const QStringList whois = ChatLines(chat);
    EXPECT_EQ(whois.first(), "********  Who Is Response For peer  ********");
    EXPECT_TRUE(whois.contains("*** peer's Name is peer."));
    EXPECT_TRUE(whois.contains("*** peer is on: @#room"));
    // The user part may carry a leading ~ or not, so the match allows either form.
    EXPECT_TRUE(whois.filter(QRegularExpression("^\\*\\*\\* peer is ~?peer@")).size() == 1);

    inquiries.AskUserHost("peer", "display", chat);
    EXPECT_TRUE(chatHas("- peer is at 127.0.0.1")) << ChatLines(chat).join("\n").toStdString();

    inquiries.AskNames("#room", "display", chat);
    EXPECT_TRUE(chatHas("- @peer")) << ChatLines(chat).join("\n").toStdString();

    session.SendServerLine("LIST");
    ASSERT_TRUE(WaitUntil([&] { return list.calls.contains("end"); }));
    EXPECT_EQ(list.calls.first(), "begin");
    // The row's user count is 1: only peer is in #room, and our client never joined it.
    EXPECT_EQ(list.calls.filter(QRegularExpression("^#room 1 :")).size(), 1)
        << list.calls.join("\n").toStdString();

    session.SendServerLine("ISON PEER absent");
    // One ISON answer gives exactly one refresh.
    ASSERT_TRUE(WaitUntil([&] { return view.refreshes == 1; }));
    EXPECT_TRUE(view.online[0]);
    EXPECT_FALSE(view.online[1]);
    EXPECT_TRUE(client.Status().Lines().contains("peer is on IRC."));

    // A message to a nick that does not exist brings an error reply, which shows in the status
    // window prefixed by that nick.
    session.SendServerLine("PRIVMSG nobody.here :hello?");
    EXPECT_TRUE(WaitUntil([&] {
        return !client.Status().Lines().filter(QRegularExpression("^nobody.here: ")).isEmpty();
    })) << client.Status().Lines().join("\n").toStdString();

    // A whois of a nick not on IRC: the error is shown, the end of the whois shows nothing,
    // and the inquiry waits. A later answer tells that the server got past both.
    inquiries.AskWhois("ghost", "display", chat);
    inquiries.AskUserHost("peer", "display", chat);
    // The count is 2 because the earlier USERHOST answer is already in the chat.
    ASSERT_TRUE(WaitUntil([&] { return ChatLines(chat).count("- peer is at 127.0.0.1") == 2; }));
    EXPECT_FALSE(client.Status().Lines().filter(QRegularExpression("^ghost: ")).isEmpty());
    EXPECT_TRUE(ChatLines(chat).filter("ghost").isEmpty());
    // A result of zero or more means the ghost whois is still pending.
    EXPECT_GE(inquiries.FindInquiry("whois", "ghost"), 0);
}

} // namespace
} // namespace norvu::test
