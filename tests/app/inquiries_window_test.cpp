// The inquiries in the running program: the ban list window over the main window, and the
// "dnslookup" host lookup, against the scripted fake server.
#include "app/client.h"
#include "app/widgets/main_window.h"
#include "chat/chat_registry.h"
#include "handlers/inquiries.h"
#include "session/session.h"
#include "handlers/widgets/ban_list_window.h"
#include "support/chat_lines.h"
#include "support/fake_irc_server.h"
#include "support/temp_program_folder.h"
#include "support/wait_until.h"

#include <QHash>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace norvu {
namespace {

using test::ChatLines;
using test::FakeIrcServer;
using test::TempProgramFolder;
using test::WaitUntil;

// The callback runs exactly once per window. Unban passes the selected masks in list order, so
// rows {2, 0} give mask 0 then mask 2; no selection, or Close, passes an empty list.
TEST(BanListWindowTest, UnBanReturnsTheSelectedMasksAndCloseNone) {
    struct Case {
        const char* name;
        QList<int> selected;
        bool unBan;
        QList<QByteArray> answer;
    };
    // The raw \xe9 bytes in the channel and the mask must be shown as é in the title and the list.
    const QList<QByteArray> masks = {"*!*@a.example", "nick!*@*", "*!*@\xe9t\xe9.example"};
    const Case cases[] = {
        {"unban two", {2, 0}, true, {"*!*@a.example", "*!*@\xe9t\xe9.example"}},
        {"unban none selected", {}, true, {}},
        {"close with a selection", {1}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int answers = 0;
        QList<QByteArray> answer;
        QPointer<BanListWindow> window =
            new BanListWindow("#c\xe9", masks, [&](const QList<QByteArray>& remove) {
                ++answers;
                answer = remove;
            });
        window->open();
        EXPECT_EQ(window->windowTitle(), QString::fromUtf8("Ban List for #c\u00e9"));
        ASSERT_EQ(window->Masks()->count(), 3);
        EXPECT_EQ(window->Masks()->item(2)->text(), QString::fromUtf8("*!*@\u00e9t\u00e9.example"));
        EXPECT_EQ(window->Masks()->selectionMode(), QAbstractItemView::ExtendedSelection);
        for (int row : c.selected)
            window->Masks()->item(row)->setSelected(true);
        (c.unBan ? window->UnBanButton() : window->CloseButton())->click();
        EXPECT_EQ(answers, 1);
        EXPECT_EQ(answer, c.answer);
        // After answering, the window deletes itself, which clears the QPointer.
        EXPECT_TRUE(WaitUntil([&] { return window.isNull(); })); // it deletes itself
    }
}

// A real local FakeIrcServer answers USER with welcome and end-of-MOTD so login completes, and
// answers USERHOST with the host set in hostOf_.
class InquiriesWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.IsValid());
        folder_.Write("norvu.ini", "[USER]\nnicks=tester,\nlastnick=tester\n");
        client_ = std::make_unique<Client>(folder_.Path() + "/");
        window_ = std::make_unique<MainWindow>(*client_);
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        client_->Session().Settings().identPort = 0;
        // USERHOST answers with the host of the test's choice.
        server_.onLine = [this](const QByteArray& line) {
            if (line.startsWith("USER "))
                server_.Send(":irc.test.local 001 tester :Welcome\r\n"
                             ":irc.test.local 376 tester :End of /MOTD command.\r\n");
            if (line.startsWith("USERHOST ")) {
                // "USERHOST " is 9 characters, so the rest of the line is the nick; a nick missing
                // from hostOf_ gets an empty host.
                const QByteArray nick = line.mid(9);
                server_.Send(":irc.test.local 302 tester :" + nick + "=+u@" + hostOf_[nick] +
                             "\r\n");
            }
        };
        client_->ConnectTo(QStringLiteral("127.0.0.1"), server_.Port());
        ASSERT_TRUE(WaitUntil([&] { return client_->Session().LoginCompleted(); }));
    }
    void TearDown() override {
        // One test resets window_ early, so it may already be gone here.
        if (window_)
            window_->close();
    }

    // "Show Ban List" for #c and the server's answer.
    void AnswerBanList() {
        // Starts the ban list inquiry for #c; the server then sends three 367 entries and the 368
        // end line.
        client_->Inquiry().StartInquiry("banlist", "getbanlist", "#c", {}, nullptr);
        server_.Send(":irc.test.local 367 tester #c *!*@one.example op 1700000000\r\n"
                     ":irc.test.local 367 tester #c *!*@two.example op 1700000000\r\n"
                     ":irc.test.local 367 tester #c *!*@three.example op 1700000000\r\n"
                     ":irc.test.local 368 tester #c :End of Channel Ban List\r\n");
    }
    BanListWindow* OpenBanWindow() {
        BanListWindow* ban = nullptr;
        // Returns null if no ban window appears in time, so callers assert on it.
        WaitUntil([&] { return (ban = window_->findChild<BanListWindow*>()) != nullptr; }, 2000);
        return ban;
    }
    QByteArrayList ModeLinesReceived() const {
        QByteArrayList modes;
        // Only MODE lines for #c are kept, which are the unbans.
        for (const QByteArray& line : server_.Received())
            if (line.startsWith("MODE #c"))
                modes.append(line);
        return modes;
    }

    TempProgramFolder folder_;
    FakeIrcServer server_;
    QHash<QByteArray, QByteArray> hostOf_;
    std::unique_ptr<Client> client_;
    std::unique_ptr<MainWindow> window_;
};

TEST_F(InquiriesWindowTest, TheBanListWindowUnBansTheSelectedMasks) {
    AnswerBanList();
    BanListWindow* ban = OpenBanWindow();
    ASSERT_NE(ban, nullptr);
    EXPECT_TRUE(ban->isVisible());
    EXPECT_EQ(ban->windowModality(), Qt::WindowModal);
    EXPECT_EQ(ban->windowTitle(), "Ban List for #c");
    ban->Masks()->item(0)->setSelected(true);
    ban->Masks()->item(2)->setSelected(true);
    ban->UnBanButton()->click();
    ASSERT_TRUE(WaitUntil([&] { return ModeLinesReceived().size() == 2; }));
    // Rows 0 and 2 give one -b line each, in list order.
    EXPECT_EQ(ModeLinesReceived(),
              (QByteArrayList{"MODE #c -b *!*@one.example", "MODE #c -b *!*@three.example"}));

    // "Close" removes nothing: a later line is the first to arrive after it.
    AnswerBanList();
    ban = OpenBanWindow();
    ASSERT_NE(ban, nullptr);
    ban->Masks()->item(1)->setSelected(true);
    ban->CloseButton()->click();
    client_->Session().SendServerLine("PING :after");
    ASSERT_TRUE(WaitUntil([&] { return server_.HasReceived("PING :after"); }));
    // The count stays at 2, so Close sent no unban.
    EXPECT_EQ(ModeLinesReceived().size(), 2);
}

TEST_F(InquiriesWindowTest, WithTheMainWindowGoneABanListShowsNothing) {
    window_.reset();
    AnswerBanList(); // no window to show it over: nothing happens, nothing dangles
    // The answered inquiry is still completed and removed from the inquiry list.
    EXPECT_TRUE(WaitUntil([&] { return client_->Inquiry().Count() == 0; }));
}

TEST_F(InquiriesWindowTest, DnsShowsAnAddressAtOnceAndLooksUpAHostName) {
    hostOf_ = {{"joe", "localhost"}, {"ann", "nobody.invalid"}, {"zed", "192.0.2.8"}};
    Tpickeritem* joe = client_->Chats().OpenPrivateChat("joe", "u@h");
    ASSERT_TRUE(client_->Inquiry().AskDns("zed", joe));
    ASSERT_TRUE(WaitUntil([&] { return !ChatLines(joe).isEmpty(); }));
    // A host that is already an address is shown at once.
    EXPECT_EQ(ChatLines(joe), QStringList{"- zed is at 192.0.2.8"});

    ASSERT_TRUE(client_->Inquiry().AskDns("joe", joe));
    ASSERT_TRUE(WaitUntil([&] { return ChatLines(joe).size() == 2; }));
    // A host name is resolved before it is shown, and no lookup is left running.
    EXPECT_EQ(ChatLines(joe).last(), "- joe is at 127.0.0.1");
    EXPECT_FALSE(client_->Inquiry().LookupRunning());

    ASSERT_TRUE(client_->Inquiry().AskDns("ann", joe));
    ASSERT_TRUE(WaitUntil([&] { return ChatLines(joe).size() == 3; }));
    // A failed lookup shows "Host not found" in place of the address, and the inquiry is removed.
    EXPECT_EQ(ChatLines(joe).last(), "- ann is at Host not found");
    EXPECT_EQ(client_->Inquiry().Count(), 0);
}

TEST_F(InquiriesWindowTest, TheEndOfTheSessionForgetsARunningLookup) {
    hostOf_ = {{"joe", "localhost"}};
    Tpickeritem* joe = client_->Chats().OpenPrivateChat("joe", "u@h");
    // The USERHOST answer taken directly, so that the lookup surely still runs.
    client_->Inquiry().AskUserHost("joe", "display", joe);
    // Filling the host and showing the result stands in for the server's 302 reply, so the name
    // lookup starts at once.
    client_->Inquiry().At(0).host = "localhost";
    client_->Inquiry().ShowInquiryResult(0);
    ASSERT_TRUE(client_->Inquiry().LookupRunning());
    // Disconnecting stops the running lookup and drops every inquiry.
    client_->Session().Disconnect();
    EXPECT_FALSE(client_->Inquiry().LookupRunning());
    EXPECT_EQ(client_->Inquiry().Count(), 0);

    // The next /dns runs as if none had been running.
    client_->ConnectTo(QStringLiteral("127.0.0.1"), server_.Port());
    ASSERT_TRUE(WaitUntil([&] { return client_->Session().LoginCompleted(); }));
    // The chat pointer is fetched again after the reconnect, before /dns is asked.
    joe = client_->Chats().OpenPrivateChat("joe", "u@h");
    ASSERT_TRUE(client_->Inquiry().AskDns("joe", joe));
    ASSERT_TRUE(WaitUntil([&] { return !ChatLines(joe).isEmpty(); }));
    EXPECT_EQ(ChatLines(joe), QStringList{"- joe is at 127.0.0.1"});
}

} // namespace
} // namespace norvu
