// The settings pages and the recent-servers menu in the real main window, offscreen.
#include "app/client.h"
#include "app/widgets/main_window.h"
#include "app/widgets/settings_area.h"
#include "servers/server_list.h"
#include "servers/widgets/recent_connect_button.h"
#include "session/session.h"
#include "support/closed_port.h"
#include "support/temp_program_folder.h"
#include "support/wait_until.h"

#include <QAction>
#include <QMenu>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

namespace norvu {
namespace {

using test::TempProgramFolder;
using test::WaitUntil;

TEST(MainWindowServers, HoldingTheToolbarConnectButtonOffersTheRecentServers) {
    TempProgramFolder folder;
    ASSERT_TRUE(folder.IsValid());
    const test::ClosedPort closed;
    const quint16 closedPort = closed.Port();
    folder.Write("nrvsrvs.txt", "SERVER LIST\r\n\tLocal\r\n");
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
    QTest::mousePress(button, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return menu->isVisible(); }, 3000));
    EXPECT_FALSE(button->isDown());
    QAction* first = menu->actions().first();
    EXPECT_EQ(first->text(), "Local - closed");
    first->trigger();
    menu->close();
    EXPECT_EQ(client.Session().ServerLabel(), "Local - closed");
    EXPECT_EQ(client.Session().ServerHost(), "127.0.0.1");
    EXPECT_EQ(client.Session().ServerPort(), closedPort);
    window.close();
}

} // namespace
} // namespace norvu
