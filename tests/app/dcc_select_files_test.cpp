// The "Select Files for DCC Send" dialog offscreen, over a real folder.
#include "dcc/widgets/select_files_dialog.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace norvu::test {
namespace {

// Item texts in display order, so tests compare order as well as contents.
QStringList Texts(const QListWidget& list) {
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        texts.append(list.item(i)->text());
    return texts;
}

// Selects the one item with exactly this text. A failed ASSERT returns only from this helper, so
// the calling test goes on.
void Select(QListWidget& list, const QString& text) {
    const QList<QListWidgetItem*> found = list.findItems(text, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    found[0]->setSelected(true);
}

// A folder with files of several types, a subfolder, and entries that are no regular files.
class SelectFilesTest : public ::testing::Test {
protected:
    // Names mix letter case and extensions: readme has none, x.txt.zip has .txt only inside its
    // name, and inner.txt sits one folder down, so no filter lists it at the top.
    void SetUp() override {
        ASSERT_TRUE(temp.isValid());
        root = temp.path() + QStringLiteral("/");
        QDir().mkpath(root + QStringLiteral("sub/deeper"));
        for (const char* name :
             {"b.TXT", "a.jpg", "readme", "night.nth", "Photo.JPG", "x.txt.zip", "sub/inner.txt"}) {
            QFile file(root + QString::fromLatin1(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("data") == 4);
        }
        // Opening a FIFO to send it would block; a broken link has nothing to send.
        ASSERT_EQ(mkfifo(QFile::encodeName(root + QStringLiteral("pipe.txt")).constData(), 0600),
                  0);
        ASSERT_TRUE(
            QFile::link(root + QStringLiteral("gone"), root + QStringLiteral("broken.txt")));
        // A link to a regular file counts as one and is listed like a.jpg.
        ASSERT_TRUE(QFile::link(root + QStringLiteral("a.jpg"), root + QStringLiteral("link.jpg")));
    }

    // Each dialog starts from last as it stands. A send writes back into it, as the send test
    // shows, so a later Open sees that nick and folder.
    std::unique_ptr<SelectFilesDialog> Open() {
        auto dialog = std::make_unique<SelectFilesDialog>(
            last, [this](const FilesToSend& chosen) { sent.append(chosen); });
        dialog->show();
        return dialog;
    }

    QTemporaryDir temp;
    QString root;
    LastFilesToSend last;
    QList<FilesToSend> sent;
};

// Captions are checked verbatim, stray spaces included. All files lists readme, which has no dot,
// so that pattern matches any name. The lists are sorted without regard to letter case, and
// pipe.txt, broken.txt and the subfolder are never shown.
TEST_F(SelectFilesTest, TheTypeFilterShowsOnlyRegularFilesOfItsPatternInAnyCase) {
    last.folder = root;
    auto dialog = Open();
    EXPECT_EQ(dialog->windowTitle(), u"Select Files for DCC Send");
    const struct {
        const char* caption;
        QStringList files;
    } cases[] = {
        {"All files (*.*)",
         {"a.jpg", "b.TXT", "link.jpg", "night.nth", "Photo.JPG", "readme", "x.txt.zip"}},
        {".JPG - Graphic File ", {"a.jpg", "link.jpg", "Photo.JPG"}},
        {".GIF - Graphic File", {}},
        {".BMP - Graphic File", {}},
        {".PCX - Graphic File", {}},
        {".EXE - Executable Files", {}},
        {".ZIP - Compressed Files", {"x.txt.zip"}},
        {".ARJ -Compressed Files", {}},
        {".RAR - Compressed Files", {}},
        {".TXT - Text Files", {"b.TXT"}},
        {".NTH - NorvuIRC Theme File", {"night.nth"}},
    };
    QComboBox& types = *dialog->TypeChoice();
    ASSERT_EQ(types.count(), qsizetype(std::size(cases)));
    for (int i = 0; i < types.count(); ++i) {
        SCOPED_TRACE(cases[i].caption);
        EXPECT_EQ(types.itemText(i), QString::fromLatin1(cases[i].caption));
        types.setCurrentIndex(i);
        // Changing the combo index lists the files again at once.
        EXPECT_EQ(Texts(*dialog->FileList()), cases[i].files);
    }
}

// Entering a folder clears the selection and the count, and sends nothing.
TEST_F(SelectFilesTest, TheCountFollowsTheSelectionAndStartsAgainInAnotherFolder) {
    last.folder = root;
    auto dialog = Open();
    QListWidget& files = *dialog->FileList();
    EXPECT_EQ(dialog->CountLine()->text(), u"0 files selected.");
    Select(files, QStringLiteral("readme"));
    Select(files, QStringLiteral("a.jpg"));
    EXPECT_EQ(dialog->CountLine()->text(), u"2 files selected.");

    // Into "sub" from the folder list with Enter: a new folder, nothing selected, nothing sent.
    QListWidget& folders = *dialog->FolderList();
    // Only .. and sub are listed; deeper sits inside sub.
    EXPECT_EQ(Texts(folders), (QStringList{"..", "sub"}));
    folders.setCurrentRow(1);
    QTest::keyClick(&folders, Qt::Key_Return);
    EXPECT_EQ(dialog->Folder(), root + "sub/");
    EXPECT_EQ(dialog->FolderField()->text(), root + "sub/");
    EXPECT_EQ(Texts(files), QStringList{"inner.txt"});
    EXPECT_EQ(dialog->CountLine()->text(), u"0 files selected.");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(sent.isEmpty());

    // Back up through "..", and to a folder typed in; a typed folder that is not there
    // changes nothing.
    Select(files, QStringLiteral("inner.txt"));
    folders.setCurrentRow(0);
    QTest::keyClick(&folders, Qt::Key_Return);
    EXPECT_EQ(dialog->Folder(), root);
    EXPECT_EQ(dialog->CountLine()->text(), u"0 files selected.");
    // nowhere does not exist and readme is a file, so both leave the folder as it was.
    // sub/deeper/../ exists and is stored as root plus sub/.
    for (const QString& typed : {root + "nowhere", root + "readme", root + "sub/deeper/../"}) {
        dialog->FolderField()->setText(typed);
        QTest::keyClick(dialog->FolderField(), Qt::Key_Return);
    }
    EXPECT_EQ(dialog->Folder(), root + "sub/");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(sent.isEmpty());

    // The place is the one that holds the folder.
    dialog->OpenFolder(QStringLiteral("/"));
    EXPECT_EQ(dialog->PlaceChoice()->currentData().toString(), u"/");
    EXPECT_FALSE(Texts(folders).contains(QStringLiteral(".."))) << "nothing above the root";
}

// The nick is trimmed, and files come in list order, b.TXT before readme, not in the order they
// were selected.
TEST_F(SelectFilesTest, SendAnswersTheFilesInListOrderAndIsRememberedForNextTime) {
    last.folder = root;
    auto dialog = Open();
    dialog->NickField()->setText(QStringLiteral("  Ann  "));
    Select(*dialog->FileList(), QStringLiteral("readme"));
    Select(*dialog->FileList(), QStringLiteral("b.TXT"));
    Select(*dialog->FileList(), QStringLiteral("Photo.JPG"));
    // Replaced by something that is no regular file after it was listed: left out.
    QFile::remove(root + QStringLiteral("Photo.JPG"));
    QDir().mkdir(root + QStringLiteral("Photo.JPG"));
    dialog->SendButton()->click();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].nick, u"Ann");
    EXPECT_EQ(sent[0].folder, root);
    // Photo.JPG is now a folder and is dropped from the answer.
    EXPECT_EQ(sent[0].files, (QStringList{"b.TXT", "readme"}));
    EXPECT_FALSE(dialog->isVisible());

    // The reopened dialog reads the nick and folder that the send stored in last.
    dialog = Open();
    EXPECT_EQ(dialog->NickField()->text(), u"Ann");
    EXPECT_EQ(dialog->Folder(), root);
}

TEST_F(SelectFilesTest, CancelOrNoSingleNicknameSendsNothingAndRemembersNothing) {
    // Bob and sub/ are remembered; every case below must leave them so, though each one opens
    // root.
    last = {QStringLiteral("Bob"), root + QStringLiteral("sub/")};
    const struct {
        const char* label;
        const char* nick;
        bool cancel;
    } cases[] = {
        {"Cancel", "Cid", true},
        {"no nickname", "   ", false},
        // Each would name other targets than one user.
        {"two words", "Cid Dan", false},
        {"list", "Cid,Dan", false},
        {"channel", "#norvu", false},
        {"line break", "Cid\r\nQUIT", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto dialog = Open();
        EXPECT_EQ(dialog->Folder(), root + "sub/");
        // setText puts the value in unfiltered, so it reaches the send check; typing the same
        // characters is filtered, as shown after the loop.
        dialog->NickField()->setText(QString::fromLatin1(c.nick));
        dialog->OpenFolder(root);
        Select(*dialog->FileList(), QStringLiteral("readme"));
        (c.cancel ? dialog->CancelButton() : dialog->SendButton())->click();
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_TRUE(sent.isEmpty());
        EXPECT_EQ(last.nick, u"Bob");
        EXPECT_EQ(last.folder, root + "sub/");
    }
    // Typed, such a nickname never gets into the field.
    auto dialog = Open();
    dialog->NickField()->clear();
    QTest::keyClicks(dialog->NickField(), QStringLiteral("#a b,c"));
    // The hash, the space and the comma are dropped as they are typed, leaving abc.
    EXPECT_EQ(dialog->NickField()->text(), u"abc");

    // A remembered folder that went away: the home folder instead.
    QDir(root + QStringLiteral("sub")).removeRecursively();
    const QString home = QDir::homePath();
    EXPECT_EQ(Open()->Folder(), home.endsWith(u'/') ? home : home + u'/');
}

} // namespace
} // namespace norvu::test
