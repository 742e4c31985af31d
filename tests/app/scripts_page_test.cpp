// The Scripts page and its dialogs offscreen over a real Scripts and real files: what the
// dialogs show of an object file and what "Okay" writes back.
#include "automation/widgets/add_object_dialog.h"
#include "automation/widgets/auto_op_dialog.h"
#include "automation/widgets/prompted_list.h"
#include "automation/widgets/rename_object_dialog.h"
#include "automation/widgets/script_object_dialog.h"
#include "automation/widgets/scripts_page.h"
#include "support/scripts_world.h"
#include "ui/code_line_edit.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace norvu::test {
namespace {

// Members are built before the constructor body runs, so page already exists over scripts when
// LoadScript is called. The page therefore shows s.sct only by following the load. s.sct lists
// hello ticked and ops unticked. It leaves out spare, so the add dialog has a file to offer.
class ScriptsPageTest : public ::testing::Test, public ScriptsWorld {
protected:
    ScriptsPageTest() {
        folder.Write("scripts/objects/hello.obj",
                     "[DATA]\ntype=channelautogreet\nchannel=#c\nmessage=hi <nick>\nsendto=1\n"
                     "sendnicklist=ann,bob,\nsendas=1\n");
        folder.Write("scripts/objects/ops.obj",
                     "[DATA]\ntype=channelautoop\nchannel=all\naddresslist=*!*@*.a.org,\n");
        folder.Write("scripts/objects/spare.obj", "[DATA]\ntype=channelautofarewell\n");
        folder.Write("scripts/s.sct", "[DATA]\nmaxobject=1\n0=1,hello\n1=0,ops\n");
        scripts.LoadScript("s.sct");
    }

    // The dialog of a type the page has opened, once it is open.
    template <typename Dialog> Dialog* Opened() {
        // Only a visible child counts. A dialog kept as the page's child after it closes is
        // skipped, and nullptr means nothing is open.
        for (Dialog* dialog : page.template findChildren<Dialog*>())
            if (dialog->isVisible())
                return dialog;
        return nullptr;
    }
    void Press(const char* text) {
        // An ASSERT inside this void helper ends only Press, not the calling test. The click is
        // then skipped, and the failure message names the button text.
        QToolButton* button = page.Button(text);
        ASSERT_NE(button, nullptr) << text;
        button->click();
    }
    ScriptsPage page{scripts};
};

TEST_F(ScriptsPageTest, TheListShowsTheRowsAndTicksSwitchObjects) {
    EXPECT_EQ(page.CaptionLabel()->text(), "Current Script is: s.sct");
    ASSERT_EQ(page.Objects()->count(), 2);
    EXPECT_EQ(page.Objects()->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(page.Objects()->item(1)->checkState(), Qt::Unchecked);
    // Ticking row 1 switches ops on, so both objects become active.
    page.Objects()->item(1)->setCheckState(Qt::Checked);
    EXPECT_EQ(scripts.ActiveObjects().size(), 2u);

    page.Objects()->setCurrentRow(0);
    // Moving hello from row 0 down swaps it with ops, and the current row moves with it to row 1.
    Press("Move Object Down");
    EXPECT_EQ(page.Objects()->item(1)->text(), "hello");
    EXPECT_EQ(page.Objects()->currentRow(), 1);
    Press("Disable");
    EXPECT_TRUE(scripts.Disabled());
    // A new script starts with no objects. The caption shows NewScript with no .sct suffix.
    Press("Create New Script");
    EXPECT_EQ(page.CaptionLabel()->text(), "Current Script is: NewScript");
    EXPECT_EQ(page.Objects()->count(), 0);
}

TEST_F(ScriptsPageTest, TheGreeterDialogShowsTheFileAndOkayWritesItBack) {
    page.Objects()->setCurrentRow(0);
    Press("Edit Object");
    auto* dialog = Opened<ScriptObjectDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Channel Auto-Greeter");
    EXPECT_EQ(dialog->ChannelField()->text(), "#c");
    EXPECT_EQ(dialog->MessageField()->text(), "hi <nick>");
    // sendto=1 in the file ticks "send to listed", and sendas=1 ticks SendAs(1).
    EXPECT_TRUE(dialog->SendToListed()->isChecked());
    EXPECT_TRUE(dialog->SendAs(1)->isChecked());
    EXPECT_EQ(dialog->Nicks()->Entries(), QStringList({"ann", "bob"}));

    // The surrounding spaces are trimmed on Okay, so the file gets "#d".
    dialog->ChannelField()->setText("  #d  ");
    QTest::keyClick(dialog->ChannelField(), Qt::Key_Return); // Enter presses nothing
    EXPECT_TRUE(dialog->isVisible());
    // Ctrl+B appends the same placeholder character that CodeLineEdit inserts, and the file stores
    // it unchanged.
    QTest::keyClick(dialog->MessageField(), Qt::Key_B, Qt::ControlModifier);
    // Duplicates are compared without case, so BOB is refused because bob is already there.
    dialog->Nicks()->AddEntry("BOB"); // listed already
    dialog->Nicks()->AddEntry("carl");
    dialog->Nicks()->List()->setCurrentRow(0);
    dialog->Nicks()->DeleteButton()->click();
    dialog->SendAs(3)->click();
    dialog->SendToAll()->click();
    dialog->OkayButton()->click();

    const IniFile file = Ini("scripts/objects/hello.obj");
    EXPECT_EQ(file.ReadString("DATA", "channel"), "#d");
    EXPECT_EQ(file.ReadString("DATA", "message"), QString("hi <nick>") + QChar(0x81));
    // ann is deleted, BOB is refused and carl is appended. Every entry is written followed by a
    // comma.
    EXPECT_EQ(file.ReadString("DATA", "sendnicklist"), "bob,carl,");
    EXPECT_EQ(file.ReadString("DATA", "sendto"), "0");
    EXPECT_EQ(file.ReadString("DATA", "sendas"), "3");
    // Okay also updates the loaded Scripts, not only the file, so the active object already
    // carries the new channel.
    EXPECT_EQ(scripts.ActiveObjects().at(0).channel, "#d");
}

TEST_F(ScriptsPageTest, TheAutoOpDialogEditsTheAddressList) {
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    const QPoint second = page.Objects()->visualItemRect(page.Objects()->item(1)).center();
    // The single click makes ops the current row. The double click then opens its editor.
    QTest::mouseClick(page.Objects()->viewport(), Qt::LeftButton, {}, second);
    QTest::mouseDClick(page.Objects()->viewport(), Qt::LeftButton, {}, second);
    auto* dialog = Opened<AutoOpDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Channel Auto-Op List");
    EXPECT_EQ(dialog->Addresses()->Entries(), QStringList({"*!*@*.a.org"}));
    dialog->Addresses()->AddEntry("bob!*@home");
    // Rejecting the dialog writes nothing, so the file keeps its one address.
    dialog->reject();
    EXPECT_EQ(Ini("scripts/objects/ops.obj").ReadString("DATA", "addresslist"), "*!*@*.a.org,");

    // Edit Object opens the row still current from the earlier click, which is ops.
    Press("Edit Object");
    dialog = Opened<AutoOpDialog>();
    ASSERT_NE(dialog, nullptr);
    dialog->Addresses()->AddEntry("bob!*@home");
    dialog->OkayButton()->click();
    // The added address goes after the existing one, each followed by a comma.
    EXPECT_EQ(Ini("scripts/objects/ops.obj").ReadString("DATA", "addresslist"),
              "*!*@*.a.org,bob!*@home,");
}

TEST_F(ScriptsPageTest, AddingAndRenamingGoThroughTheirDialogs) {
    Press("Add Script Object");
    auto* add = Opened<AddObjectDialog>();
    ASSERT_NE(add, nullptr);
    // The add dialog lists all three .obj files in the objects folder, including the two the
    // script already uses.
    ASSERT_EQ(add->Files()->count(), 3);
    add->Files()->setCurrentRow(2); // spare.obj
    add->OkayButton()->click();
    ASSERT_EQ(page.Objects()->count(), 3);
    // The added object takes the last row and is shown under its file name without .obj.
    EXPECT_EQ(page.Objects()->item(2)->text(), "spare");

    page.Objects()->setCurrentRow(2);
    Press("Rename this Object");
    auto* rename = Opened<RenameObjectDialog>();
    ASSERT_NE(rename, nullptr);
    rename->Field()->setText("../../x");
    QTest::keyClick(rename->Field(), Qt::Key_Return);
    // A name containing ".." and slashes is refused through the asker with Scripts::kInvalidName.
    // The row is selected again before the next attempt.
    EXPECT_EQ(asker.told, QStringList{Scripts::kInvalidName});

    page.Objects()->setCurrentRow(2);
    Press("Rename this Object");
    rename = Opened<RenameObjectDialog>();
    ASSERT_NE(rename, nullptr);
    rename->Field()->setText("good.bye");
    // A dot inside a name is accepted, and the row shows the new name.
    QTest::keyClick(rename->Field(), Qt::Key_Return);
    EXPECT_EQ(page.Objects()->item(2)->text(), "good.bye");
    Press("Delete Object");
    EXPECT_EQ(page.Objects()->count(), 2);
}

} // namespace
} // namespace norvu::test
