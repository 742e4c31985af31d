/*
 * Tests of settings pages run offscreen, each writing straight into the values it was built over
 * as each control changes, so the tests read those values right after the clicks. CodeLineEdit
 * turns Ctrl+letter keys into placeholder characters and swallows Enter. MessagesPage and DccPage
 * edit a Settings, a SessionSettings and plain ints. The You page fixture builds a NicknameList
 * over a fake server that records the lines sent and reports the session's current nick. Its tests
 * check the page's sorted list, the add dialog, the double click and Delete against that list.
 */
#include "app/nickname_list.h"
#include "app/settings.h"
#include "app/widgets/add_nickname_dialog.h"
#include "app/widgets/messages_page.h"
#include "app/widgets/you_page.h"
#include "dcc/widgets/dcc_page.h"
#include "ui/code_line_edit.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace norvu;

TEST(CodeLineEdit, CodeKeysInsertPlaceholdersAndEnterIsSwallowed) {
    CodeLineEdit field;
    QSignalSpy returned(&field, &QLineEdit::returnPressed);
    QTest::keyClicks(&field, "a");
    // Each Ctrl key appends its own placeholder character. The loop builds the expected text in
    // the same order as the key presses.
    const std::pair<Qt::Key, char16_t> keys[] = {{Qt::Key_B, 0x81},
                                                 {Qt::Key_U, 0x82},
                                                 {Qt::Key_R, 0x83},
                                                 {Qt::Key_K, 0x84},
                                                 {Qt::Key_O, 0x85}};
    QString expected = "a";
    for (const auto& [key, placeholder] : keys) {
        QTest::keyClick(&field, key, Qt::ControlModifier);
        expected += QChar(placeholder);
    }
    QTest::keyClick(&field, Qt::Key_Return);
    QTest::keyClick(&field, Qt::Key_Enter);
    EXPECT_EQ(field.text(), expected);
    // Neither Return nor Enter changes the text, and returnPressed never fires.
    EXPECT_EQ(returned.count(), 0);
}

TEST(MessagesPage, EditsTheSettingsInPlaceWithinTwoHundredCharacters) {
    Settings settings;
    SessionSettings session;
    session.quit = "old quit";
    settings.messages.xping = true;
    MessagesPage page(session, settings);
    // TextField(0) is the quit message, and Switch(4) shows messages.xping.
    EXPECT_EQ(page.TextField(0)->text(), "old quit");
    EXPECT_TRUE(page.Switch(4)->isChecked());

    page.TextField(0)->clear();
    QTest::keyClicks(page.TextField(0), "bye");
    QTest::keyClick(page.TextField(0), Qt::Key_B, Qt::ControlModifier);
    // The field writes session.quit on every key, placeholder included, with no separate apply
    // step.
    EXPECT_EQ(session.quit, QString("bye") + QChar(0x81));
    page.TextField(5)->setText(QString(300, u'z'));
    // TextField(5) is the away message. Setting 300 characters stores only kMaxMessageLength of
    // them.
    EXPECT_EQ(session.away.size(), MessagesPage::kMaxMessageLength);
    page.Switch(0)->click();
    page.Switch(1)->click();
    page.JoinOnInvite()->click();
    page.IgnoreAllPrivateChat()->click();
    // Switch(0) sets session.xquit and Switch(1) sets messages.xleave, one in each of the two
    // structures.
    EXPECT_TRUE(session.xquit);
    EXPECT_TRUE(settings.messages.xleave);
    EXPECT_TRUE(settings.messages.joinOnInvite);
    EXPECT_TRUE(settings.ignoreAllPrivateChat);
}

namespace {

struct YouPageFixture : ::testing::Test {
    void SetUp() override {
        // The nicks are given unsorted with bob current, so the page's sorting and its choice of
        // current row can both be checked.
        session.nicks = {"carol", "alice", "bob"};
        session.currentNick = "bob";
        session.name = "Full";
        // The same Server object serves as both line sender and own-nick source. The first hook
        // reads the fixture's connected flag, and the second takes a QString and does nothing.
        nicks = std::make_unique<NicknameList>(
            session, server, server,
            NicknameList::Hooks{[this] { return connected; }, [](const QString&) {}});
        page = std::make_unique<YouPage>(*nicks, session);
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    }
    QStringList Shown() const {
        QStringList rows;
        for (int i = 0; i < page->Nicknames()->count(); ++i)
            rows << page->Nicknames()->item(i)->text();
        return rows;
    }

    SessionSettings session;
    bool connected = false;
    QStringList sent;
    // The lines the list sends, as text, and the nick the server knows.
    struct Server : ServerLineSender, OwnNickSource {
        Server(QStringList& sent, const SessionSettings& session) : sent(sent), session(session) {}
        void SendServerLine(const QByteArray& line, SendLane) override {
            sent << QString::fromUtf8(line);
        }
        QByteArray OwnNick() const override { return session.currentNick.toUtf8(); }
        QStringList& sent;
        const SessionSettings& session;
    } server{sent, session};
    std::unique_ptr<NicknameList> nicks;
    std::unique_ptr<YouPage> page;
};

} // namespace

TEST_F(YouPageFixture, AddNicknameDialogAddsTheTrimmedName) {
    // The rows are sorted, and the current row 1 is bob, the session's current nick.
    EXPECT_EQ(Shown(), (QStringList{"alice", "bob", "carol"}));
    EXPECT_EQ(page->NickLabel()->text(), "Your Nickname is: bob");
    EXPECT_EQ(page->Nicknames()->currentRow(), 1);

    QTest::mouseClick(page->AddButton(), Qt::LeftButton);
    AddNicknameDialog* dialog = page->AddDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowTitle(), "Add a Nickname to the List");
    QTest::keyClicks(dialog->Field(), "   ");
    QTest::mouseClick(dialog->OkayButton(), Qt::LeftButton);
    // A name of only spaces adds nothing, and the dialog stays open.
    EXPECT_TRUE(dialog->isVisible()); // blank: nothing added
    QTest::keyClicks(dialog->Field(), "dave  ");
    QTest::keyClick(dialog->Field(), Qt::Key_Return); // swallowed
    EXPECT_TRUE(dialog->isVisible());
    // Okay adds "dave" with its trailing spaces trimmed and makes it the current row.
    QTest::mouseClick(dialog->OkayButton(), Qt::LeftButton);
    EXPECT_EQ(Shown(), (QStringList{"alice", "bob", "carol", "dave"}));
    EXPECT_EQ(page->Nicknames()->currentItem()->text(), "dave");

    QTest::mouseClick(page->AddButton(), Qt::LeftButton);
    dialog = page->AddDialog();
    ASSERT_NE(dialog, nullptr);
    QTest::keyClicks(dialog->Field(), QString(40, u'x'));
    // The field accepts no more than kMaxNickLength of the 40 characters typed.
    EXPECT_EQ(dialog->Field()->text().size(), AddNicknameDialog::kMaxNickLength);
    QTest::mouseClick(dialog->CancelButton(), Qt::LeftButton);
    EXPECT_EQ(Shown().size(), 4);
}

// A name added (by the user or granted by the server) is inserted as one row: the rows
// shown stay the same items and the selection stays, rather than the list being rebuilt.
TEST_F(YouPageFixture, AnAddedNameIsInsertedWithoutRebuildingTheList) {
    QListWidget* list = page->Nicknames();
    QListWidgetItem* alice = list->item(0);
    QListWidgetItem* carol = list->item(2);
    // Add returns the insertion row. "Bea" sorts between alice and bob without regard to case, so
    // it goes in at row 1. The alice and carol items keep their identity, which shows the list was
    // not rebuilt.
    EXPECT_EQ(nicks->Add("Bea"), 1);
    EXPECT_EQ(Shown(), (QStringList{"alice", "Bea", "bob", "carol"}));
    EXPECT_EQ(list->item(0), alice);
    EXPECT_EQ(list->item(3), carol);
    EXPECT_EQ(list->currentItem()->text(), "bob");
}

TEST_F(YouPageFixture, DoubleClickChangesNickAndDeleteKeepsOne) {
    QListWidget* list = page->Nicknames();
    const QRect carol = list->visualItemRect(list->item(2));
    // The click selects carol. The hand-built double-click event then makes carol the current
    // nick, and the label follows.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, carol.center());
    QMouseEvent dclick(QEvent::MouseButtonDblClick, carol.center(),
                       list->viewport()->mapToGlobal(carol.center()), Qt::LeftButton,
                       Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &dclick);
    EXPECT_EQ(session.currentNick, "carol");
    EXPECT_EQ(page->NickLabel()->text(), "Your Nickname is: carol");

    // Deleting every selected row still leaves one row, the current nick, and the label keeps
    // naming it.
    list->selectAll();
    QTest::mouseClick(page->DeleteButton(), Qt::LeftButton);
    EXPECT_EQ(Shown().size(), 1);
    EXPECT_EQ(list->currentItem()->text(), session.currentNick);
    EXPECT_EQ(page->NickLabel()->text(), "Your Nickname is: " + session.currentNick);
}

TEST_F(YouPageFixture, IdentityFieldsAndInvisible) {
    EXPECT_EQ(page->NameField()->text(), "Full");
    page->NameField()->setText("New Name");
    page->EmailField()->setText("me@example.org");
    page->IdentField()->setText("me");
    // Each setText writes the session field at once.
    EXPECT_EQ(session.name, "New Name");
    EXPECT_EQ(session.email, "me@example.org");
    EXPECT_EQ(session.identd, "me");

    page->InvisibleBox()->click();
    EXPECT_TRUE(session.invisible);
    page->InvisibleBox()->click();
    // Each click on the invisible box sends a MODE line for the nick OwnNick reports: +i when
    // ticked, then -i when cleared.
    EXPECT_EQ(sent, (QStringList{"MODE bob +i", "MODE bob -i"}));
}

TEST(DccPage, ShowsAndEditsBothChoicesInPlace) {
    int chat = 2;
    int file = 0;
    DccPage page(chat, file);
    // The button ids are the stored values. Clicking id 1 writes 1 into chat, and clicking id 2
    // writes 2 into file, through the references the page holds.
    EXPECT_TRUE(page.ChatChoices()->button(2)->isChecked());
    EXPECT_EQ(page.ChatChoices()->button(2)->text(), "Prompt");
    EXPECT_TRUE(page.FileChoices()->button(0)->isChecked());
    page.ChatChoices()->button(1)->click();
    page.FileChoices()->button(2)->click();
    EXPECT_EQ(chat, 1);
    EXPECT_EQ(file, 2);
    EXPECT_EQ(page.FileChoices()->button(2)->text(), "Ignore It");
    EXPECT_TRUE(page.PlainNote()->text().contains("not encrypted"));
}
