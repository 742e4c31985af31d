// The inquiries in the running program: the ban list window over the main window, and the
// "dnslookup" host lookup, against the scripted fake server.
#include "app/client.h"
#include "app/widgets/main_window.h"
#include "chat/chat_registry.h"
#include "irc/inquiries.h"
#include "irc/session.h"
#include "irc/widgets/ban_list_window.h"
#include "support/chat_lines.h"
#include "support/fake_irc_server.h"
#include "support/temp_program_folder.h"
#include "support/wait_until.h"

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

TEST(BanListWindowTest, UnBanReturnsTheSelectedMasksAndCloseNone) {
    struct Case {
        const char* name;
        QList<int> selected;
        bool unBan;
        QList<QByteArray> answer;
    };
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
        EXPECT_TRUE(WaitUntil([&] { return window.isNull(); })); // it deletes itself
    }
}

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
        server_.onLine = [this](const QByteArray& line) {
            if (line.startsWith("USER "))
                server_.Send(":irc.test.local 001 tester :Welcome\r\n"
                             ":irc.test.local 376 tester :End of /MOTD command.\r\n");
        };
        client_->ConnectTo(QStringLiteral("127.0.0.1"), server_.Port());
        ASSERT_TRUE(WaitUntil([&] { return client_->Session().LoginCompleted(); }));
    }
    void TearDown() override {
        if (window_)
            window_->close();
    }

    // The "Show Ban List" answer for #c, as the ban list replies complete it.
    void AnswerBanList() {
        Tinquiryitem& banlist =
            client_->Inquiry().StartInquiry("banlist", "getbanlist", "#c", {}, nullptr);
        banlist.banMasks = "*!*@one.example\x01*!*@two.example\x01*!*@three.example\x01";
        client_->Inquiry().ShowInquiryResult(client_->Inquiry().FindInquiry("banlist", "#c"));
    }
    BanListWindow* OpenBanWindow() {
        BanListWindow* ban = nullptr;
        WaitUntil([&] { return (ban = window_->findChild<BanListWindow*>()) != nullptr; }, 2000);
        return ban;
    }
    QByteArrayList ModeLinesReceived() const {
        QByteArrayList modes;
        for (const QByteArray& line : server_.Received())
            if (line.startsWith("MODE #c"))
                modes.append(line);
        return modes;
    }

    TempProgramFolder folder_;
    FakeIrcServer server_;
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
    EXPECT_EQ(ModeLinesReceived().size(), 2);
}

TEST_F(InquiriesWindowTest, WithTheMainWindowGoneABanListShowsNothing) {
    window_.reset();
    AnswerBanList(); // no window to show it over: nothing happens, nothing dangles
    EXPECT_EQ(client_->Inquiry().Count(), 0);
}

TEST_F(InquiriesWindowTest, DnsLooksUpAHostNameAndShowsItsAddress) {
    Tpickeritem* joe = client_->Chats().OpenPrivateChat("joe", "u@h");
    ASSERT_TRUE(client_->Inquiry().AskDns("joe", joe));
    ASSERT_TRUE(WaitUntil([&] { return server_.HasReceived("USERHOST joe"); }));
    client_->Inquiry().Find("dnsuserhost", "joe")->host = "localhost";
    client_->Inquiry().ShowInquiryResult(client_->Inquiry().FindInquiry("dnsuserhost", "joe"));
    ASSERT_TRUE(WaitUntil([&] { return !ChatLines(joe).isEmpty(); }));
    EXPECT_EQ(ChatLines(joe), QStringList{"- joe is at 127.0.0.1"});
    EXPECT_FALSE(client_->Inquiry().LookupRunning());

    ASSERT_TRUE(client_->Inquiry().AskDns("ann", joe));
    client_->Inquiry().Find("dnsuserhost", "ann")->host = "nobody.invalid";
    client_->Inquiry().ShowInquiryResult(client_->Inquiry().FindInquiry("dnsuserhost", "ann"));
    ASSERT_TRUE(WaitUntil([&] { return ChatLines(joe).size() == 2; }));
    EXPECT_EQ(ChatLines(joe).last(), "- ann is at Host not found");
}

TEST_F(InquiriesWindowTest, TheEndOfTheSessionForgetsARunningLookup) {
    Tpickeritem* joe = client_->Chats().OpenPrivateChat("joe", "u@h");
    client_->Inquiry().AskDns("joe", joe);
    client_->Inquiry().Find("dnsuserhost", "joe")->host = "localhost";
    client_->Inquiry().ShowInquiryResult(0);
    ASSERT_TRUE(client_->Inquiry().LookupRunning());
    client_->Session().Disconnect();
    EXPECT_FALSE(client_->Inquiry().LookupRunning());
    EXPECT_EQ(client_->Inquiry().Count(), 0);

    // The next /dns runs as if none had been running.
    joe = client_->Chats().OpenPrivateChat("joe", "u@h");
    ASSERT_TRUE(client_->Inquiry().AskDns("joe", joe));
    client_->Inquiry().Find("dnsuserhost", "joe")->host = "localhost";
    client_->Inquiry().ShowInquiryResult(0);
    ASSERT_TRUE(WaitUntil([&] { return !ChatLines(joe).isEmpty(); }));
    EXPECT_EQ(ChatLines(joe), QStringList{"- joe is at 127.0.0.1"});
}

} // namespace
} // namespace norvu
