// The main window offscreen over the real core: status strip, the Raw Data tab and closing
// the window, against the scripted fake server.
#include "app/client.h"
#include "app/widgets/about_page.h"
#include "app/widgets/chat_pages.h"
#include "app/widgets/main_window.h"
#include "app/widgets/server_info_page.h"
#include "app/widgets/settings_area.h"
#include "app/widgets/status_strip.h"
#include "base/status_history.h"
#include "chat/chat_picker.h"
#include "chat/chat_registry.h"
#include "chat/chat_text_model.h"
#include "chat/widgets/chat_window.h"
#include "chat/widgets/tchattext.h"
#include "servers/server_list.h"
#include "session/raw_data.h"
#include "session/session.h"
#include "session/widgets/raw_data_tab.h"
#include "session/widgets/raw_data_view.h"
#include "session/widgets/raw_input_box.h"
#include "support/closed_port.h"
#include "support/fake_irc_server.h"
#include "support/temp_program_folder.h"
#include "support/wait_until.h"

#include <QAction>
#include <QComboBox>
#include <QDesktopServices>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QUrl>
#include <gtest/gtest.h>

namespace norvu {
namespace {

using test::FakeIrcServer;
using test::TempProgramFolder;
using test::WaitUntil;

// Stands in for the browser: keeps the addresses it is asked to open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Every address handed to Open, as text, in the order of the calls. The About test clears it
    // before each case.
    QStringList opened;
    // Q_INVOKABLE because QDesktopServices calls the handler by the method name given to
    // setUrlHandler, through the meta-object system.
    Q_INVOKABLE void Open(const QUrl& url) { opened.append(url.toString()); }
};

// Each test gets a fresh program folder with its own settings file, a real Client and a MainWindow
// shown offscreen, and a FakeIrcServer. window_ is declared after client_ because the window holds
// a reference to the client; members are destroyed in reverse order, so the window goes first.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.IsValid());
        // The quit message goes through the settings file, as a user's would.
        folder_.Write("norvu.ini", "[USER]\nnicks=tester,tester2,\nlastnick=tester\n"
                                   "[MESSAGES]\nquit=Gone fishing\nxquit=1\n");
        client_ = std::make_unique<Client>(folder_.Path() + "/");
        window_ = std::make_unique<MainWindow>(*client_);
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        client_->Session().Settings().identPort = 0; // no privileged port in tests
        // Answering USER with 001 and 376 is what the tests treat as a completed login. Tests that
        // need more replies replace onLine before they connect.
        server_.onLine = [this](const QByteArray& line) {
            if (line.startsWith("USER "))
                server_.Send(":irc.test.local 001 tester :Welcome\r\n"
                             ":irc.test.local 376 tester :End of /MOTD command.\r\n");
        };
    }
    // The window is closed while the client still exists. Closing is what sends QUIT and saves the
    // settings, as the closing test shows.
    void TearDown() override {
        if (window_)
            window_->close();
    }

    // Connects through Client directly, not through the server field, and waits for the login. The
    // channel is passed on for the tests that expect it to be joined after login.
    void ConnectAndLogIn(const QByteArray& channel = {}) {
        client_->ConnectTo(QStringLiteral("127.0.0.1"), server_.Port(), channel);
        ASSERT_TRUE(WaitUntil([&] { return client_->Session().LoginCompleted(); }));
    }

    RawDataTab& Raw() { return *window_->ServerInfo().Raw(); }

    TempProgramFolder folder_;
    FakeIrcServer server_;
    std::unique_ptr<Client> client_;
    std::unique_ptr<MainWindow> window_;
};

TEST_F(MainWindowTest, StartsWithinTheScreen) {
    // The offscreen screen is smaller than the window would like to be.
    const QRect screen = window_->screen()->availableGeometry();
    EXPECT_LE(window_->width(), screen.width());
    EXPECT_LE(window_->height(), screen.height());
}

TEST_F(MainWindowTest, TitleStartUpLinesAndNicknamePanel) {
    EXPECT_EQ(window_->windowTitle(), "NorvuIRC v2.00b3");
    EXPECT_EQ(window_->NickPanel()->text(), "Your Nickname is: tester");
    EXPECT_TRUE(window_->ConnectAction()->isEnabled());
    EXPECT_FALSE(window_->DisconnectAction()->isEnabled());
    EXPECT_NE(window_->Settings().Page("Server Info"), nullptr);
    EXPECT_EQ(window_->ServerInfo().Tabs()->tabText(0), "Message of the Day");
    EXPECT_EQ(window_->ServerInfo().Tabs()->tabText(1), "Raw Data");
}

// Nicks, topics and channel names come from the network: a label that read them as markup
// would show what the sender drew (and load images from local files).
TEST_F(MainWindowTest, LabelsShowNetworkTextAsPlainText) {
    ConnectAndLogIn();
    server_.Send(":tester!u@h NICK :<h1>big</h1>\r\n"
                 ":<h1>big</h1>!u@h JOIN :#c\r\n"
                 ":irc.test.local 332 <h1>big</h1> #c :<img src=x>topic\r\n");
    // The scan below must run only after the new nick has reached the panel and the topic has
    // reached the channel's strip; otherwise some labels would not yet carry network text.
    ASSERT_TRUE(WaitUntil([&] {
        return window_->NickPanel()->text().endsWith("<h1>big</h1>") &&
               client_->Chats().FindChannelChat("#c") &&
               client_->Chats().FindChannelChat("#c")->topStrip.contains("<img");
    }));
    QStringList shown;
    // Only labels that contain the markup are checked. Each one must be PlainText, so Qt cannot
    // take it as rich text.
    for (const QLabel* label : window_->findChildren<QLabel*>()) {
        if (!label->text().contains("<h1>") && !label->text().contains("<img"))
            continue;
        shown << label->text();
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
    }
    // The nickname panel, the You page and the channel's topic strip.
    EXPECT_EQ(shown.size(), 3) << shown.join(" | ").toStdString();
}

TEST_F(MainWindowTest, StatusStripShowsTheNewestLineAndKeepsTheHistory) {
    QComboBox* list = window_->Strip().HistoryList();
    // The history already holds start-up lines, such as the welcome line, so counts are measured
    // from that starting size.
    const int before = list->count();
    EXPECT_EQ(list->currentText(), "Welcome to NorvuIRC!");
    for (int i = 0; i < 300; ++i)
        client_->Status().AddStatus(QStringLiteral("line %1").arg(i));
    EXPECT_EQ(list->count(), before + 300);
    EXPECT_EQ(list->currentText(), "line 299");
    EXPECT_EQ(list->itemText(before), "line 0");
    // The drop-down holds exactly the history's lines, no more and no fewer.
    EXPECT_EQ(list->count(), client_->Status().Lines().size());
}

// Servers and other users can add status lines without end: the history keeps the newest
// 1,000, and the strip's drop-down shows the history itself rather than a copy of it.
TEST_F(MainWindowTest, StatusHistoryKeepsTheNewestThousandLinesOnce) {
    QComboBox* list = window_->Strip().HistoryList();
    StatusHistory& status = client_->Status();
    for (int i = 0; i < 2500; ++i)
        status.AddStatus(QStringLiteral("line %1").arg(i));
    ASSERT_EQ(status.Lines().size(), StatusHistory::kMaxLines);
    EXPECT_EQ(status.Lines().first(), "line 1500");
    EXPECT_EQ(status.Lines().last(), "line 2499");
    // The combo box uses the StatusHistory as its model, so trimming and clearing appear in it
    // without a copy to keep in step.
    EXPECT_EQ(list->model(), &status);
    EXPECT_EQ(list->count(), 1000);
    EXPECT_EQ(list->itemText(0), "line 1500");
    EXPECT_EQ(list->currentText(), "line 2499");
    status.Clear();
    EXPECT_EQ(list->count(), 0);
    status.AddStatus("after");
    EXPECT_EQ(list->currentText(), "after");
}

TEST_F(MainWindowTest, SettingsPagesCanBeAddedAndShown) {
    auto* page = new QLabel("extra");
    window_->AddSettingsPage("Extra", page);
    // ShowSettingsPage returns true for a page added by title and false for a title it does not
    // know.
    EXPECT_TRUE(window_->ShowSettingsPage("Extra"));
    EXPECT_TRUE(page->isVisible());
    EXPECT_FALSE(window_->ShowSettingsPage("Nowhere"));
}

TEST_F(MainWindowTest, RawViewShowsLinesOnlyWhileSwitchedOnAndSentLinesBold) {
    RawData& raw = client_->Raw();
    RawDataView* view = Raw().View();
    ASSERT_FALSE(Raw().ShowButton()->isChecked());
    // A line logged while showing is off is not stored, so it does not appear when showing is
    // turned on later.
    raw.RawLog("PING :hidden", RawDirection::Server);
    EXPECT_TRUE(view->Lines().isEmpty());

    Raw().ShowButton()->click();
    ASSERT_TRUE(raw.ShowRawData());
    raw.RawLog(":irc.test.local NOTICE * :<b>not markup</b>", RawDirection::Server);
    raw.RawLog("PRIVMSG #x :mine", RawDirection::User);
    // Markup in a line stays as literal text in the view.
    ASSERT_EQ(view->Lines(),
              QStringList({":irc.test.local NOTICE * :<b>not markup</b>", "PRIVMSG #x :mine"}));
    const QTextBlock first = view->document()->begin();
    const QTextBlock second = first.next();
    // Lines from the server are drawn at normal weight, and lines the user sent are drawn bold.
    EXPECT_EQ(first.begin().fragment().charFormat().fontWeight(), QFont::Normal);
    EXPECT_EQ(second.begin().fragment().charFormat().fontWeight(), QFont::Bold);

    Raw().ClearButton()->click();
    EXPECT_TRUE(view->Lines().isEmpty());
    // This second click turns showing off again, so the line logged after it stays out.
    Raw().ShowButton()->click();
    raw.RawLog("PING :after", RawDirection::Server);
    EXPECT_TRUE(view->Lines().isEmpty());
}

TEST_F(MainWindowTest, RawViewFollowsTheEndUnlessScrolledAway) {
    // The raw view is switched on and put on screen so that its scroll bar has a real range.
    Raw().ShowButton()->click();
    window_->ShowSettingsPage("Server Info");
    window_->ServerInfo().ShowRawTab();
    RawDataView* view = Raw().View();
    for (int i = 0; i < 300; ++i)
        client_->Raw().RawLog(QByteArray("line ") + QByteArray::number(i), RawDirection::Server);
    QScrollBar* bar = view->verticalScrollBar();
    // 300 lines are taller than the view, so there is something to scroll. While the view sits at
    // the end, it follows new lines.
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());

    bar->setValue(0); // the user reads the start
    client_->Raw().RawLog("one more", RawDirection::Server);
    // Once the user has scrolled away from the end, a new line leaves the position where it was.
    EXPECT_EQ(bar->value(), 0);

    bar->setValue(bar->maximum());
    client_->Raw().RawLog("and another", RawDirection::Server);
    EXPECT_EQ(bar->value(), bar->maximum());
}

TEST_F(MainWindowTest, LogButtonFollowsTheCore) {
    Raw().LogButton()->click();
    EXPECT_TRUE(client_->Raw().RawLogActive());
    // Logging is ended from the core's side, and the button must uncheck to match.
    client_->Raw().EndLoggingByShutdown();
    EXPECT_FALSE(Raw().LogButton()->isChecked());
    // The log file is expected to start with the facility's header text.
    EXPECT_TRUE(folder_.Read("logs/Norvuraw.txt").contains("Raw Data Facility"));
}

TEST_F(MainWindowTest, RawInputSendsTypedLinesAndWalksTheHistory) {
    RawInputBox* input = Raw().Input();
    // The input stays disabled until login completes, and it limits lines to 250 characters.
    EXPECT_FALSE(input->isEnabled());
    EXPECT_EQ(input->maxLength(), 250);
    ConnectAndLogIn();
    EXPECT_TRUE(input->isEnabled());
    EXPECT_FALSE(window_->ConnectAction()->isEnabled());
    EXPECT_TRUE(window_->DisconnectAction()->isEnabled());

    window_->ShowSettingsPage("Server Info");
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    // Tab 0 is selected first, so ShowRawTab really switches tabs; switching is what moves the
    // focus into the input.
    window_->ServerInfo().Tabs()->setCurrentIndex(0);
    window_->ServerInfo().ShowRawTab();
    EXPECT_EQ(QApplication::focusWidget(), input);

    // Each typed | is expected to reach the server as the CTCP 0x01 byte, as the check after the
    // MODE wait shows.
    QTest::keyClicks(input, "PRIVMSG someone :|VERSION|");
    QTest::keyClick(input, Qt::Key_Return);
    EXPECT_TRUE(input->text().isEmpty());
    QTest::keyClicks(input, "   ");
    QTest::keyClick(input, Qt::Key_Return); // blank: swallowed, nothing sent
    EXPECT_EQ(input->text(), "   ");
    input->clear();
    QTest::keyClicks(input, "MODE tester +w");
    // The keypad's Enter key sends a line just as Return does.
    QTest::keyClick(input, Qt::Key_Enter);
    // Lines on one connection arrive in order. Waiting for the later MODE line therefore means the
    // earlier PRIVMSG has arrived too.
    ASSERT_TRUE(WaitUntil([&] { return server_.HasReceived("MODE tester +w"); }));
    EXPECT_TRUE(server_.HasReceived("PRIVMSG someone :\x01VERSION\x01"));

    // Up steps to older lines and stops at the oldest. After the extra Up, the first Down still
    // shows the oldest line. Two more Downs reach the newest line and then an empty field.
    QTest::keyClick(input, Qt::Key_Up);
    EXPECT_EQ(input->text(), "MODE tester +w");
    QTest::keyClick(input, Qt::Key_Up);
    EXPECT_EQ(input->text(), "PRIVMSG someone :|VERSION|");
    QTest::keyClick(input, Qt::Key_Up); // nothing older: stays
    EXPECT_EQ(input->text(), "PRIVMSG someone :|VERSION|");
    QTest::keyClick(input, Qt::Key_Down);
    EXPECT_EQ(input->text(), "PRIVMSG someone :|VERSION|");
    QTest::keyClick(input, Qt::Key_Down);
    EXPECT_EQ(input->text(), "MODE tester +w");
    QTest::keyClick(input, Qt::Key_Down);
    EXPECT_TRUE(input->text().isEmpty());
}

TEST_F(MainWindowTest, MessageOfTheDayIsShownAndEmptiedWhenTheSessionEnds) {
    // A full MOTD is sent between 375 and 376. The bold control bytes are expected to be gone from
    // the word text.
    server_.onLine = [this](const QByteArray& line) {
        if (line.startsWith("USER "))
            server_.Send(":irc.test.local 001 tester :Welcome\r\n"
                         ":irc.test.local 375 tester :- irc.test.local Message of the day -\r\n"
                         ":irc.test.local 372 tester :- Have a \x02nice\x02 stay\r\n"
                         ":irc.test.local 376 tester :End of /MOTD command.\r\n");
    };
    ConnectAndLogIn();
    ChatTextModel& motd = window_->ServerInfo().MotdView()->Model();
    QStringList words;
    for (int i = 0; i < motd.WordCount(); ++i)
        words << motd.WordText(i);
    // The view keeps words with their blanks; compare the letters.
    const QString letters = words.join(QString()).remove(QLatin1Char(' '));
    EXPECT_TRUE(letters.contains("Haveanicestay")) << letters.toStdString();
    // The welcome line, though the login took the nickname from it.
    EXPECT_TRUE(letters.startsWith("Welcome")) << letters.toStdString();

    // Ending the session empties the MOTD view.
    window_->DisconnectAction()->trigger();
    EXPECT_EQ(motd.WordCount(), 0);
}

TEST_F(MainWindowTest, UrlChannelIsJoinedAfterLoginAndComesUpReadyForTyping) {
    server_.onLine = [this](const QByteArray& line) {
        if (line.startsWith("USER "))
            server_.Send(":irc.test.local 001 tester :Welcome\r\n"
                         ":irc.test.local 376 tester :End of /MOTD command.\r\n");
        // The server echoes the JOIN so that the client creates the channel chat.
        if (line == "JOIN #norvu")
            server_.Send(":tester!t@127.0.0.1 JOIN #norvu\r\n");
    };
    // Focus starts in the server field, so the final check shows that the join moved the focus
    // into the chat's entry.
    window_->ServerField()->setFocus();
    ConnectAndLogIn("#norvu");
    ASSERT_TRUE(WaitUntil([&] { return client_->Chats().FindChannelChat("#norvu") != nullptr; }));
    // The channel is joined exactly once after login.
    EXPECT_EQ(server_.Received().count("JOIN #norvu"), 1);
    EXPECT_EQ(window_->NickPanel()->text(), "Your Nickname is: tester");
    Tpickeritem* channel = client_->Chats().FindChannelChat("#norvu");
    EXPECT_EQ(client_->Picker().Shown(), channel);
    auto* chatWindow = qobject_cast<ChatWindow*>(window_->Chats().PageOf(channel));
    ASSERT_NE(chatWindow, nullptr);
    EXPECT_TRUE(chatWindow->isVisible());
    EXPECT_EQ(window_->focusWidget(), &chatWindow->Entry());
}

TEST_F(MainWindowTest, AboutPageGoesToTheAddressInItsField) {
    // Addresses go to the browser through the desktop services; catch them here instead.
    UrlCatcher catcher;
    // Both schemes go to the catcher here and are unset at the end, so no later test routes an
    // address to the destroyed catcher.
    for (const char* scheme : {"http", "https"})
        QDesktopServices::setUrlHandler(scheme, &catcher, "Open");
    ASSERT_TRUE(window_->ShowSettingsPage("About"));
    auto* about = qobject_cast<AboutPage*>(window_->Settings().Page("About"));
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->isVisible());
    EXPECT_EQ(about->GoThereButton()->text(), "Go There");
    struct Case {
        QString typed;
        QString opened; // empty: nothing opened
    };
    const Case cases[] = {
        {AboutPage::kWebAddress, AboutPage::kWebAddress},
        {" www.example.org\\docs ", "http://www.example.org/docs"},
        {"   ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        catcher.opened.clear();
        about->AddressField()->setText(c.typed);
        QTest::mouseClick(about->GoThereButton(), Qt::LeftButton);
        EXPECT_EQ(catcher.opened, c.opened.isEmpty() ? QStringList() : QStringList{c.opened});
    }
    for (const char* scheme : {"http", "https"})
        QDesktopServices::unsetUrlHandler(scheme);
}

TEST_F(MainWindowTest, UrlChannelIsForgottenWhenThatAttemptFails) {
    // Nothing listens on that port: the attempt ends, and a later connection made by hand
    // must not join the command line's channel.
    const test::ClosedPort closed;
    client_->ConnectTo(QStringLiteral("127.0.0.1"), closed.Port(), "#elsewhere");
    // Connect becoming enabled again marks the end of the failed attempt; the wait allows up to
    // ten seconds.
    ASSERT_TRUE(WaitUntil([&] { return window_->ConnectAction()->isEnabled(); }, 10000));
    ConnectAndLogIn();
    // A join started by the login would be sent before this PING. Once the marker arrives, the
    // absence of the JOIN therefore means it was never sent.
    client_->Session().SendServerLine("PING :marker");
    ASSERT_TRUE(WaitUntil([&] { return server_.HasReceived("PING :marker"); }));
    EXPECT_FALSE(server_.HasReceived("JOIN #elsewhere"));
}

TEST_F(MainWindowTest, ConnectButtonUsesTheServerField) {
    window_->ServerField()->setText(QStringLiteral("127.0.0.1:%1").arg(server_.Port()));
    window_->ConnectAction()->trigger();
    ASSERT_TRUE(WaitUntil([&] { return client_->Session().LoginCompleted(); }));
    window_->DisconnectAction()->trigger();
    // The QUIT text comes from quit= in the settings file.
    ASSERT_TRUE(WaitUntil([&] { return server_.HasReceived("QUIT :Gone fishing"); }));
    EXPECT_TRUE(window_->ConnectAction()->isEnabled());
}

TEST_F(MainWindowTest, EmptyServerFieldConnectsTheSelectedServerListEntry) {
    folder_.Write("nrvsrvs.txt", QStringLiteral("SERVER LIST\n\tTests\n\t\tFake\n"
                                                "\t\t\tHOST: 127.0.0.1\n\t\t\tPORT: %1\n")
                                     .arg(server_.Port())
                                     .toUtf8());
    client_->Servers().Load(folder_.FilePath("nrvsrvs.txt"), 2); // root, folder, entry
    window_->ServerField()->clear();
    // With the field empty, Connect uses the selected server list entry. Its label is the folder
    // name and the entry name joined by " - ".
    window_->ConnectAction()->trigger();
    ASSERT_TRUE(WaitUntil([&] { return client_->Session().LoginCompleted(); }));
    EXPECT_EQ(client_->Session().ServerLabel(), "Tests - Fake");
}

TEST_F(MainWindowTest, InvalidPortInTheServerFieldShowsAMessageAndDoesNotConnect) {
    window_->ServerField()->setText(QStringLiteral("127.0.0.1:66a7"));
    window_->ConnectAction()->trigger();
    QMessageBox* box = nullptr;
    // The box is found by polling the window's children, since it may appear only after the
    // trigger returns.
    ASSERT_TRUE(WaitUntil([&] {
        for (QMessageBox* shown : window_->findChildren<QMessageBox*>())
            if (shown->isVisible() && shown->text().contains("Port"))
                box = shown;
        return box != nullptr;
    }));
    EXPECT_EQ(box->text(), "You have specified an invalid Port: 66a7");
    EXPECT_TRUE(window_->ConnectAction()->isEnabled());
    // An invalid port leaves the Connect action on and no host stored in the session.
    EXPECT_TRUE(client_->Session().ServerHost().isEmpty()); // nothing else changed
    // Accepting the box closes it, so it does not stay open into teardown.
    box->accept();
}

TEST_F(MainWindowTest, ClosingTheWindowQuitsWithTheMessageOnceAndSavesSettings) {
    ConnectAndLogIn();
    // A snapshot of the history taken here lets the checks look only at lines added by the close.
    const QStringList before = client_->Status().Lines();
    window_->close();
    ASSERT_TRUE(WaitUntil([&] { return server_.HasReceived("QUIT :Gone fishing"); }));
    ASSERT_TRUE(WaitUntil([&] { return !server_.HasClient(); }));
    EXPECT_TRUE(client_->ShutDown());
    EXPECT_TRUE(client_->Status().Lines().contains("Shutting Down..."));
    // The connection closed without the disconnect handling.
    EXPECT_FALSE(client_->Status().Lines().mid(before.size()).contains("Disconnected."));

    window_->close(); // a second close (a second signal) runs nothing again
    // The short wait gives anything the second close queued a chance to run before the counts are
    // taken.
    QTest::qWait(50);
    EXPECT_EQ(server_.Received().count("QUIT :Gone fishing"), 1);
    EXPECT_EQ(client_->Status().Lines().count("Shutting Down..."), 1);
    // Closing saves the settings, which keep the quit message and the last nick.
    const QByteArray ini = folder_.Read("norvu.ini");
    EXPECT_TRUE(ini.contains("quit=Gone fishing"));
    EXPECT_TRUE(ini.contains("lastnick=tester"));
}

} // namespace
} // namespace norvu

#include "main_window_test.moc"
