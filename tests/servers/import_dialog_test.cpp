// The "Import" dialog offscreen, over folders written by the test.
#include "servers/widgets/import_dialog.h"

#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace norvu;

namespace {

// Collects the text of every QLabel under the widget, searching recursively, in findChildren
// order.
QStringList LabelTexts(const QWidget& widget) {
    QStringList texts;
    for (const QLabel* label : widget.findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

// The dialog hands each imported settings object to this callback, which keeps it, so the size of
// applied counts the successful imports.
TEST(ImportDialog, ShowsTheClientsAndReportsAFailedAndASuccessfulImport) {
    std::vector<ImportedSettings> applied;
    ImportDialog dialog([&](ImportedSettings settings) { applied.push_back(std::move(settings)); });
    const QStringList texts = LabelTexts(dialog);
    EXPECT_TRUE(texts.contains("You can import settings from other IRC Clients here."));
    EXPECT_TRUE(texts.contains("Import From:"));
    EXPECT_TRUE(texts.contains("The client is located in this folder:"));
    QStringList clients;
    for (int row = 0; row < dialog.Clients()->count(); ++row)
        clients << dialog.Clients()->item(row)->text();
    EXPECT_EQ(clients, QStringList({"Mirc 5.02", "Mirc 5.00", "Mirc 4.72", "Mirc 4.70", "Mirc 4.50",
                                    "Mirc 4.52", "Mirc 4.10", "NorvuIRC 1.20", "NorvuIRC 1.21",
                                    "NorvuIRC 1.22", "NorvuIRC 1.23", "NorvuIRC 1.24"}));
    EXPECT_EQ(dialog.Clients()->currentRow(), 0);
    EXPECT_EQ(dialog.Progress()->value(), 0);
    EXPECT_EQ(dialog.ImportNowButton()->text(), "Import Now");
    EXPECT_EQ(dialog.CloseButton()->text(), "Close");

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // ChooseFolder shows the path in the folder label. A failed import replaces it with an error
    // text, leaves the progress at 0 and keeps Import Now enabled.
    dialog.ChooseFolder(dir.path());
    EXPECT_EQ(dialog.FolderLabel()->text(), dir.path());
    dialog.ImportNowButton()->click();
    EXPECT_EQ(dialog.FolderLabel()->text(), "Cannot find settings in this Folder");
    EXPECT_EQ(dialog.Progress()->value(), 0);
    EXPECT_TRUE(applied.empty());
    EXPECT_TRUE(dialog.ImportNowButton()->isEnabled());

    // The sv form is only what the selected client reads.
    QFile ini(dir.filePath("mirc.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // With the first client row still selected, this file does not lead to a successful import.
    ini.write("[servers]\nsv0=Net: OneSERVER:one.example:6667\nsv1=SERVER:two.example:6668\n");
    ini.close();
    dialog.ImportNowButton()->click();
    EXPECT_EQ(dialog.FolderLabel()->text(), "Cannot find settings in this Folder");
    // Row 5 is the sixth client in the list, and its name follows "Imported " in the caption of
    // the imported folder. After success, the progress maximum and value are both 2 and Import Now
    // is disabled.
    dialog.Clients()->setCurrentRow(5);
    dialog.ImportNowButton()->click();
    EXPECT_EQ(dialog.FolderLabel()->text(), "Successfully Imported");
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied.front().folder->caption, "Imported Mirc 4.52");
    EXPECT_EQ(dialog.Progress()->maximum(), 2);
    EXPECT_EQ(dialog.Progress()->value(), 2);
    EXPECT_FALSE(dialog.ImportNowButton()->isEnabled());
}

} // namespace
