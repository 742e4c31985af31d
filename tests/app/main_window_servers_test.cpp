// The settings pages and the recent-servers menu in the real main window, offscreen.
#include "app/client.h"
#include "app/widgets/main_window.h"
#include "app/widgets/settings_area.h"
#include "servers/server_list.h"
#include "servers/widgets/connect_page.h"
#include "servers/widgets/recent_connect_button.h"
#include "session/session.h"
#include "support/closed_port.h"
#include "support/fake_link.h"
#include "support/temp_program_folder.h"
#include "support/wait_until.h"

#include <QAction>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <gtest/gtest.h>

namespace norvu {
namespace {

using test::TempProgramFolder;
using test::WaitUntil;

// The toolbar's Connect button and the Connect page's RecentConnectButton are expected to open one
// shared recent-server menu, so the menu is taken from the page button and opened by pressing the
// toolbar button. The recent entry points at a ClosedPort, so any connection that choosing it
// starts reaches nothing that listens.
TEST(MainWindowServers, HoldingTheToolbarConnectButtonOffersTheRecentServers) {
    TempProgramFolder folder;
    ASSERT_TRUE(folder.IsValid());
    const test::ClosedPort closed;
    const quint16 closedPort = closed.Port();
    folder.Write("nrvsrvs.txt", "SERVER LIST\r\n\tLocal\r\n");
    // The recent port is written from the closed port's number, so the session's port can be
    // compared with it after the entry is chosen.
    folder.Write("norvu.ini", "[USER]\nnicks=tester,\n[servers]\nrecent0=Local - closed\n"
                              "recenthost0=127.0.0.1\nrecentport0=" +
                                  QByteArray::number(closedPort) + "\n");
    Client client(folder.Path() + "/");
    MainWindow window(client);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    client.Session().Settings().identPort = 0;
    EXPECT_EQ(window.Settings().CurrentTitle(), "Connect");
    ASSERT_NE(window.Settings().Page("You"), nullptr);
    ASSERT_NE(window.Settings().Page("Messages"), nullptr);

    auto* button =
        qobject_cast<QToolButton*>(window.ToolBar()->widgetForAction(window.ConnectAction()));
    ASSERT_NE(button, nullptr);
    auto* panelButton = window.Settings().Page("Connect")->findChild<RecentConnectButton*>();
    ASSERT_NE(panelButton, nullptr);
    QMenu* menu = panelButton->RecentMenu();
    // Only a press is sent, with no release: the menu is expected to open while the button is
    // held, and the button is not expected to stay drawn as pressed.
    QTest::mousePress(button, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return menu->isVisible(); }, 3000));
    EXPECT_FALSE(button->isDown());
    // recent0 is expected as the first action of the menu.
    QAction* first = menu->actions().first();
    EXPECT_EQ(first->text(), "Local - closed");
    first->trigger();
    menu->close();
    // Choosing the entry is expected to copy its label, host and port into the session straight
    // away.
    EXPECT_EQ(client.Session().ServerLabel(), "Local - closed");
    EXPECT_EQ(client.Session().ServerHost(), "127.0.0.1");
    EXPECT_EQ(client.Session().ServerPort(), closedPort);
    window.close();
}

// The toolbar's buttons and the Connect page's own, through the stages of a connection.
TEST(MainWindowServers, BothConnectPanelsFollowTheConnection) {
    TempProgramFolder folder;
    ASSERT_TRUE(folder.IsValid());
    folder.Write("norvu.ini", "[USER]\nnicks=tester,\n");
    auto owned = std::make_unique<test::FakeLink>();
    test::FakeLink* link = owned.get();
    Client client(folder.Path() + "/", std::move(owned));
    MainWindow window(client);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    client.Session().Settings().identPort = 0;
    auto* page = window.Settings().Page("Connect")->findChild<ConnectPage*>();
    ASSERT_NE(page, nullptr);

    // One row per step: a label for the trace, the action to run, and the enabled state expected
    // afterwards for Connect and for Disconnect. Both flags are checked on the toolbar actions and
    // on the page's buttons alike, so the two panels must agree at every step.
    struct Stage {
        const char* name;
        std::function<void()> act;
        bool connect;
        bool disconnect;
    };
    // The rows run in order over the one FakeLink, and each row builds on the state the row before
    // it left. For example, "logging in" needs the lookup that the previous row reported. Only a
    // host lookup leaves both Connect and Disconnect disabled.
    const Stage stages[] = {
        {"idle", [] {}, true, false},
        {"looking the host up", [&] { window.ConnectToServerField(); }, false, false},
        {"lookup done, connecting", [&] { link->events.lookupDone(0, "127.0.0.1"); }, false, true},
        {"logging in", [&] { link->Connect(); }, false, true},
        {"logged in",
         [&] { link->Feed(":irc.example 001 tester :Hi\r\n:irc.example 376 tester :End\r\n"); },
         false, true},
        {"disconnected", [&] { window.DisconnectAction()->trigger(); }, true, false},
        {"looking up again", [&] { window.ConnectToServerField(); }, false, false},
        {"the socket fails at once",
         [&] {
             // openError is set before the lookup result arrives, so opening the socket fails
             // right after the lookup. Both panels are expected to go straight back to idle, with
             // Connect on and Disconnect off.
             link->openError = "Error 99 (Cannot assign requested address) connecting";
             link->events.lookupDone(0, "127.0.0.1");
         },
         true, false},
    };
    // The field is filled before the loop so that both lookup rows have a host and port to connect
    // to.
    window.ServerField()->setText("irc.example:6667");
    for (const Stage& stage : stages) {
        SCOPED_TRACE(stage.name);
        stage.act();
        EXPECT_EQ(window.ConnectAction()->isEnabled(), stage.connect);
        EXPECT_EQ(window.DisconnectAction()->isEnabled(), stage.disconnect);
        EXPECT_EQ(page->ConnectButton()->isEnabled(), stage.connect);
        EXPECT_EQ(page->DisconnectButton()->isEnabled(), stage.disconnect);
    }
    window.close();
}

// The tool tip a button shows when the pointer rests on it, or "" when it shows none.
QString HintOf(QWidget* button) {
    QToolTip::hideText(); // after a short delay
    // If an earlier tip is still up when the wait ends, a marker string is returned, so the
    // comparison fails with a readable message instead of reading the old tip's text.
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }))
        return QStringLiteral("an earlier tip stays");
    const QPoint at = button->rect().center();
    // A ToolTip help event at the button's centre, with both positions given, makes the widget
    // show its tool tip at once, without any pointer movement or hover delay.
    QHelpEvent event(QEvent::ToolTip, at, button->mapToGlobal(at));
    QCoreApplication::sendEvent(button, &event);
    // A button whose tool tip text is empty shows nothing, which gives the empty result.
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

// While a recent server exists, neither Connect button shows a hint, and Disconnect keeps its hint
// throughout. Clearing the list brings "Connect to Server" back on both buttons, and adding an
// entry hides it again, so the hint follows the recent list while the window is open.
TEST(MainWindowServers, ConnectHintsShowOnlyWhileNoRecentServerExists) {
    TempProgramFolder folder;
    ASSERT_TRUE(folder.IsValid());
    folder.Write("nrvsrvs.txt", "SERVER LIST\r\n\tLocal\r\n");
    folder.Write("norvu.ini", "[USER]\nnicks=tester,\n[servers]\nrecent0=Local - a\n"
                              "recenthost0=127.0.0.1\nrecentport0=6667\n");
    Client client(folder.Path() + "/");
    MainWindow window(client);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QWidget* toolbarConnect = window.ToolBar()->widgetForAction(window.ConnectAction());
    QWidget* toolbarDisconnect = window.ToolBar()->widgetForAction(window.DisconnectAction());
    auto* page = window.Settings().Page("Connect")->findChild<ConnectPage*>();
    ASSERT_TRUE(toolbarConnect && toolbarDisconnect && page);
    window.DisconnectAction()->setEnabled(true); // a disabled button shows no hint

    EXPECT_EQ(HintOf(toolbarConnect), "");
    EXPECT_EQ(HintOf(page->ConnectButton()), "");
    EXPECT_EQ(HintOf(toolbarDisconnect), "Disconnect from Server");
    client.Servers().ClearRecent();
    EXPECT_EQ(HintOf(toolbarConnect), "Connect to Server");
    EXPECT_EQ(HintOf(page->ConnectButton()), "Connect to Server");
    client.Servers().Recent().Add("Local - a", "127.0.0.1", 6667);
    EXPECT_EQ(HintOf(toolbarConnect), "");
    // The last tip is hidden so it cannot show up in a later test.
    QToolTip::hideText();
    window.close();
}

} // namespace
} // namespace norvu
