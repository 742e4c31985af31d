// "Import settings" on the connect panel, in the real main window offscreen: the dialog
// opens, and an import shows in the server tree and on the "You" page.
#include "app/client.h"
#include "app/nickname_list.h"
#include "app/widgets/main_window.h"
#include "app/widgets/settings_area.h"
#include "app/widgets/you_page.h"
#include "servers/server_list.h"
#include "servers/widgets/connect_page.h"
#include "servers/widgets/import_dialog.h"
#include "support/temp_program_folder.h"
#include "support/wait_until.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace norvu {
namespace {

using test::TempProgramFolder;
using test::WaitUntil;

// The old client's ini names one user, one nick and one server. Importing it adds a server tree
// node, makes "ann" the current nick and fills the You page's name.
TEST(ImportWindow, TheConnectPanelsButtonImportsIntoTheTreeAndTheYouPage) {
    TempProgramFolder folder;
    ASSERT_TRUE(folder.IsValid());
    // The program folder starts with a server list holding one group, and "old" as the current
    // nick.
    folder.Write("nrvsrvs.txt", "SERVER LIST\r\n\tMine\r\n");
    folder.Write("norvu.ini", "[USER]\nnicks=old,\nlastnick=old\n");
    folder.Write("old/norvuirc.ini", "[user]\nname=Ann Example\ntopnick=1\nnick0=ann\n"
                                     "[servers]\ntopserver=0\n0serverdescription=Hub\n"
                                     "0serverhostname=hub.example\n0serverport=6667\n");
    Client client(folder.Path() + "/");
    MainWindow window(client);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* page = window.Settings().Page("Connect")->findChild<ConnectPage*>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->ImportButton()->text(), "Import settings");
    page->ImportButton()->click();
    ImportDialog* dialog = nullptr;
    // The dialog is looked up once the click has returned, and the test waits until it is visible.
    ASSERT_TRUE(WaitUntil([&] {
        dialog = window.findChild<ImportDialog*>();
        return dialog != nullptr && dialog->isVisible();
    }));
    EXPECT_TRUE(dialog->isModal());

    dialog->Clients()->setCurrentRow(10); // NorvuIRC 1.23
    dialog->ChooseFolder(folder.FilePath("old"));
    dialog->ImportNowButton()->click();
    // The folder label reports the result once Import is clicked.
    EXPECT_EQ(dialog->FolderLabel()->text(), "Successfully Imported");
    const ServerNode* root = client.Servers().Model().Root();
    EXPECT_EQ(root->children.back()->caption, "Imported NorvuIRC 1.23");
    EXPECT_EQ(client.Nicknames().CurrentNick(), "ann");
    auto* you = window.Settings().Page("You")->findChild<YouPage*>();
    ASSERT_NE(you, nullptr);
    EXPECT_EQ(you->NameField()->text(), "Ann Example");
    dialog->CloseButton()->click();
    // Closing deletes the dialog, so it disappears from the window's children.
    EXPECT_TRUE(WaitUntil([&] { return window.findChild<ImportDialog*>() == nullptr; }));
    window.close();
}

} // namespace
} // namespace norvu
