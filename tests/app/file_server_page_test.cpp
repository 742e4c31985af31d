// The "File Server" page edits the file server's settings in place, says which folder is
// served, and follows the server when the session's end switches it off.
#include "app/client.h"
#include "app/widgets/main_window.h"
#include "app/widgets/settings_area.h"
#include "dcc/file_server.h"
#include "dcc/widgets/file_server_page.h"
#include "support/fake_link_client.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

namespace norvu::test {
namespace {

// Every edit on the page lands in the server's settings at once, with no apply step.
TEST(FileServerPage, EditsTheSettingsAndSaysWhichFolderIsServed) {
    FakeLinkClient world;
    const QString home = world.client->ProgramFolder();
    QDir().mkpath(home + "fileserver/shared");
    // The files are written in reverse order, yet the greeting list shows "a-hello.txt" first and
    // selects it; the "shared" folder is not among the 2 entries.
    for (const char* name : {"fileserver/b-rules.txt", "fileserver/a-hello.txt"}) {
        QFile file(home + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    FileServer& server = world.client->FileService();
    FileServerPage page(server);
    const FileServerSettings& settings = server.Settings();

    // The defaults are off, 5 users, 3 gets, the "!FileServe" keyword and the "shared" folder as
    // root.
    EXPECT_TRUE(page.OffButton()->isChecked());
    EXPECT_EQ(page.UsersSlider()->value(), 5);
    EXPECT_EQ(page.UsersValue()->text(), "5");
    EXPECT_EQ(page.GetsValue()->text(), "3");
    EXPECT_EQ(page.KeywordField()->text(), "!FileServe");
    EXPECT_EQ(page.RootField()->text(), home + "fileserver/shared/");
    EXPECT_TRUE(
        page.ServedLine()->text().endsWith(QDir(home + "fileserver/shared").canonicalPath()))
        << page.ServedLine()->text().toStdString();
    ASSERT_EQ(page.GreetList()->count(), 2);
    EXPECT_EQ(page.GreetList()->item(0)->text(), "a-hello.txt");
    EXPECT_EQ(page.GreetList()->currentRow(), 0);

    page.OnButton()->click();
    EXPECT_TRUE(settings.on);
    page.UsersSlider()->setValue(20);
    page.GetsSlider()->setValue(1);
    EXPECT_EQ(settings.maxUsers, 20);
    EXPECT_EQ(page.UsersValue()->text(), "20");
    EXPECT_EQ(settings.maxGets, 1);
    EXPECT_EQ(page.GetsValue()->text(), "1");
    // A value past the slider's range leaves maxUsers at 20.
    page.UsersSlider()->setValue(99);
    EXPECT_EQ(settings.maxUsers, 20);

    page.KeywordField()->clear();
    QTest::keyClicks(page.KeywordField(), "!files");
    EXPECT_EQ(settings.keyword, "!files");
    page.GreetList()->setCurrentRow(1);
    EXPECT_EQ(settings.greetFile, "b-rules.txt");

    page.RootField()->clear();
    QTest::keyClicks(page.RootField(), home + "nowhere");
    EXPECT_EQ(settings.rootFolder, home + "nowhere");
    // A root that is not a folder is accepted into the settings, and the page says nothing is
    // served.
    EXPECT_EQ(page.ServedLine()->text(), "This is not a folder: nothing is served.");

    // The session ended.
    server.SetOn(false);
    // The page follows the server's switch back to Off.
    EXPECT_TRUE(page.OffButton()->isChecked());
}

TEST(FileServerPage, IsAmongTheSettingsPages) {
    FakeLinkClient world;
    MainWindow window(*world.client);
    // The page is registered under "File Server" among the settings pages.
    ASSERT_TRUE(window.ShowSettingsPage("File Server"));
    EXPECT_NE(qobject_cast<FileServerPage*>(window.Settings().Page("File Server")), nullptr);
}

} // namespace
} // namespace norvu::test
