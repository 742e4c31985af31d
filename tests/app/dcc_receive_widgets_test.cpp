// The "Receiving" page and the "Receiving File" dialog offscreen, over real transfers on
// loopback.
#include "app/client.h"
#include "app/widgets/chat_pages.h"
#include "app/widgets/main_window.h"
#include "dcc/dcc_receives.h"
#include "dcc/scripted_sender.h"
#include "dcc/widgets/dcc_chat_prompt_box.h"
#include "dcc/widgets/dcc_file_prompt_box.h"
#include "dcc/widgets/dcc_receive_page.h"
#include "support/fake_link_client.h"
#include "support/fake_server_side.h"
#include "support/wait_until.h"
#include "tree_rows.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace norvu::test {
namespace {

// Each test gets a DccReceives whose hooks report a fixed inbound action and this test's temporary
// folder, and do nothing for folder changes, ignores and user lines; a receive page is then built
// over it. Members initialise in declaration order, so temp, events, sent and ownNick exist before
// server and the two pointers. Page, declared last, is destroyed before the receives it was built
// over.
class ReceivingPageTest : public ::testing::Test {
protected:
    ReceivingPageTest() {
        DccReceives::Hooks hooks;
        hooks.fileInboundAction = [] { return 0; };
        // Reads temp's path on every call, so receives land in this test's own temporary folder.
        hooks.receiveFolder = [this] { return temp.path(); };
        hooks.setReceiveFolder = [](const QString&) {};
        hooks.addIgnore = [](const QByteArray&, const QByteArray&) {};
        hooks.handleUserLine = [](const QByteArray&) {};
        receives = std::make_unique<DccReceives>(events, server, server, prompt, std::move(hooks));
        page = std::make_unique<DccReceivePage>(*receives);
    }
    // Hands receives the text of a DCC SEND offer from nick, with a fixed host mask and address
    // field, the port of a local ScriptedSender and the announced size.
    void Offer(const QByteArray& nick, const QByteArray& name, quint16 port, quint64 size) {
        receives->HandleDccSendOffer(nick, "u@h",
                                     "DCC SEND " + name + " 2130706433 " +
                                         QByteArray::number(port) + " " + QByteArray::number(size),
                                     {});
    }

    QTemporaryDir temp;
    ProgramEvents events;
    QByteArrayList sent;
    QString ownNick = QStringLiteral("Me");
    // Built from sent and ownNick, which must stay declared above it so the references point at
    // initialised members.
    FakeServerSide server{sent, ownNick};
    DccFilePromptRelay prompt;
    std::unique_ptr<DccReceives> receives;
    std::unique_ptr<DccReceivePage> page;
};

// Rows are listed newest first: after the three offers, Cid's is row 0, Bob's row 1 and Ann's row
// 2.
TEST_F(ReceivingPageTest, RowsFollowTheirTransfersAndTheButtonsRemoveByIdentity) {
    QTreeWidget& list = *page->List();
    EXPECT_EQ(list.headerItem()->text(0), u"From");
    EXPECT_EQ(list.headerItem()->text(6), u"Status");
    EXPECT_EQ(list.columnWidth(6), 400);

    page->show();
    // Ann's sender has all 5000 bytes and finishes. The two held senders keep their connections
    // open with no data, so Bob's and Cid's receives stay live.
    ScriptedSender done(QByteArray(5000, 'd'), 5000);
    ScriptedSender waiting({}, 100, /*hold=*/true);
    ScriptedSender alsoWaiting({}, 100, /*hold=*/true);
    Offer("Ann", "report.pdf", done.Port(), 5000);
    Offer("Bob", "same", waiting.Port(), 100);
    Offer("Cid", "same", alsoWaiting.Port(), 100);
    // The timer brings the rows up to date; nothing else touches the list.
    ASSERT_TRUE(WaitUntil([&] {
        return list.topLevelItemCount() == 3 && list.topLevelItem(2)->text(6) == u"Done." &&
               list.topLevelItem(0)->text(6) == u"Receiving...";
    }));
    // Column 5 is compared with itself, as its value depends on how fast the loopback transfer
    // ran.
    EXPECT_EQ(RowTexts(list, 2), (QStringList{"Ann", "report.pdf", "100%", "5000", "5000",
                                              list.topLevelItem(2)->text(5), "Done."}));
    EXPECT_EQ(RowTexts(list, 1),
              (QStringList{"Bob", "same", "0%", "100", "0", "0", "Receiving..."}));
    // The second offer named "same" is shown as same.1.
    EXPECT_EQ(list.topLevelItem(0)->text(1), u"same.1");

    // Cid's row, though Bob's reads the same but for the nick and the name.
    list.topLevelItem(0)->setSelected(true);
    // Remove acts on the selected row's own transfer: only Cid's sender sees its connection
    // closed, while Bob's stays open.
    page->RemoveButton()->click();
    EXPECT_TRUE(WaitUntil([&] { return alsoWaiting.closed; }));
    EXPECT_FALSE(waiting.closed);
    ASSERT_EQ(list.topLevelItemCount(), 2);
    EXPECT_EQ(list.topLevelItem(0)->text(0), u"Bob");

    // Remove dead drops Ann's finished row and keeps Bob's live one.
    page->RemoveDeadButton()->click();
    ASSERT_EQ(list.topLevelItemCount(), 1);
    EXPECT_EQ(list.topLevelItem(0)->text(0), u"Bob");
}

// The folder part holds a 4000-byte night.nth against an offer of 10000 bytes; the folder empty
// holds none.
TEST(ReceivingFileDialog, OffersResumeOnlyForAShorterFileInTheChosenFolder) {
    QTemporaryDir temp;
    const QString withPart = temp.path() + QStringLiteral("/part/");
    const QString empty = temp.path() + QStringLiteral("/empty/");
    QDir().mkpath(withPart);
    QDir().mkpath(empty);
    QFile part(withPart + QStringLiteral("night.nth"));
    ASSERT_TRUE(part.open(QIODevice::WriteOnly) && part.write(QByteArray(4000, 'x')) == 4000);
    part.close();

    QList<std::pair<DccFileAnswer, QString>> answers;
    DccFileQuestion question{"Ann", QStringLiteral("night.nth"), 10000, true, withPart};
    // The callback records every answer with the folder it came with, so a double answer would
    // show as a second entry.
    auto* dialog = new DccFilePromptDialog(question, [&](DccFileAnswer a, const QString& folder) {
        answers.append({a, folder});
    });
    // The dialog frees itself when closed, so it is not touched after the Accept click.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    EXPECT_EQ(dialog->windowTitle(), u"Receiving File");
    EXPECT_TRUE(dialog->ThemeNote()->isVisible());
    EXPECT_EQ(dialog->ThemeNote()->text(),
              u"This is a Theme file and should be placed in the 'Themes' folder.");
    EXPECT_TRUE(dialog->ResumeButton()->isEnabled());
    EXPECT_EQ(dialog->ResumeButton()->text(), u"Resume from 4000 bytes.");

    // setText alone updates the Resume button; no Return is pressed, so the check runs on each
    // change of the field.
    dialog->FolderField()->setText(empty);
    EXPECT_FALSE(dialog->ResumeButton()->isEnabled());
    EXPECT_EQ(dialog->ResumeButton()->text(), u"Resume");
    // A file as long as the offer has nothing left to resume.
    ASSERT_TRUE(part.open(QIODevice::Append) && part.write(QByteArray(6000, 'y')) == 6000);
    part.close();
    dialog->FolderField()->setText(withPart);
    EXPECT_FALSE(dialog->ResumeButton()->isEnabled());

    // Accept works while Resume is disabled and answers with the folder in the field at the click.
    dialog->AcceptButton()->click();
    // Answered once, with the folder chosen; closing the dialog adds no second answer.
    ASSERT_EQ(answers.size(), 1);
    EXPECT_EQ(answers[0].first, DccFileAnswer::Accept);
    EXPECT_EQ(answers[0].second, withPart);
}

// The dialog lives on the stack and does not delete itself, so Escape's close is checked only
// through the answer: a single Reject.
TEST(ReceivingFileDialog, ClosingItRejectsAndAPlainFileHasNoThemeNote) {
    QList<DccFileAnswer> answers;
    DccFileQuestion question{"Ann", QStringLiteral("notes.txt"), 10, false, QDir::tempPath()};
    DccFilePromptDialog dialog(question,
                               [&](DccFileAnswer a, const QString&) { answers.append(a); });
    dialog.show();
    EXPECT_FALSE(dialog.ThemeNote()->isVisible());
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(answers, QList<DccFileAnswer>{DccFileAnswer::Reject});
}

// Inbound file action 1 is set before the window exists. With it, the offer fed below opens a
// Receiving File dialog among the window's children.
TEST(ReceivingFileDialog, TheWindowAsksAndItsFilesPageListsTheReceives) {
    FakeLinkClient world;
    world.client->SettingsFile().Values().dcc.fileInboundAction = 1;
    auto window = std::make_unique<MainWindow>(*world.client);
    window->show();
    world.LogIn();
    ScriptedSender sender(QByteArray("hello"), 5);
    // The literal is split after \x01 so the following D is not read as more hex digits of that
    // escape.
    world.link->Feed(":bob!b@h PRIVMSG Me :\x01"
                     "DCC SEND hello.txt 2130706433 " +
                     QByteArray::number(sender.Port()) + " 5\x01\r\n");
    DccFilePromptDialog* dialog = nullptr;
    ASSERT_TRUE(
        WaitUntil([&] { return (dialog = window->findChild<DccFilePromptDialog*>()) != nullptr; }));
    dialog->AcceptButton()->click();
    DccReceivePage* page = window->Chats().ReceivePage();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(WaitUntil([&] {
        // Each poll refreshes the page itself, so the row state read is the one of that moment.
        page->Refresh();
        return page->List()->topLevelItemCount() == 1 &&
               page->List()->topLevelItem(0)->text(6) == u"Done.";
    }));
    // Accepting with the default folder stores Received Files/ under the client's folder as the
    // save folder, and the five bytes land there.
    EXPECT_EQ(world.client->SettingsFile().Values().dcc.fileSaveFolder,
              world.folder.Path() + QStringLiteral("/Received Files/"));
    EXPECT_EQ(world.folder.Read(QStringLiteral("Received Files/hello.txt")), "hello");
}

// Offers arrive while the user types in a chat: what is typed on must not change the offer's
// folder nor answer it; only a deliberate click does.
TEST(OfferPrompts, KeysTypedForTheChatNeitherFillInNorAnswerAnOffer) {
    struct Case {
        const char* name;
        QString accepted; // the answer of a click on Accept
        // Asks over window and returns the dialog that opened, with the button that accepts.
        std::function<std::pair<QDialog*, QPushButton*>(QWidget& window, QStringList& answers)> ask;
    };
    const QString folder = QDir::tempPath() + u'/';
    // Each ask builds its prompt box locally. The box is gone when ask returns, yet the dialog is
    // used afterwards, so the dialog must survive the box as a child of window.
    const Case cases[] = {
        {"a file offer", QStringLiteral("accepted into ") + folder,
         [&](QWidget& window, QStringList& answers) -> std::pair<QDialog*, QPushButton*> {
             DccFilePromptBox box(&window);
             // This folder is what the field must still show after the typing.
             box.AskDccFile({"Ann", QStringLiteral("notes.txt"), 10, false, folder},
                            [&](DccFileAnswer a, const QString& chosen) {
                                answers.append(a == DccFileAnswer::Accept
                                                   ? QStringLiteral("accepted into ") + chosen
                                                   : QStringLiteral("answered otherwise"));
                            });
             auto* dialog = window.findChild<DccFilePromptDialog*>();
             return {dialog, dialog ? dialog->AcceptButton() : nullptr};
         }},
        {"a chat offer", QStringLiteral("accepted"),
         [](QWidget& window, QStringList& answers) -> std::pair<QDialog*, QPushButton*> {
             DccChatPromptBox box(&window);
             box.AskDccChat("Ann", [&](DccChatAnswer a) {
                 answers.append(a == DccChatAnswer::Accept ? QStringLiteral("accepted")
                                                           : QStringLiteral("answered otherwise"));
             });
             // The chat prompt is a message box found by its object name, and its accept button by
             // its text.
             auto* dialog = window.findChild<QMessageBox*>(QStringLiteral("dccchatrequest"));
             QPushButton* accept = nullptr;
             if (dialog)
                 for (QAbstractButton* b : dialog->buttons())
                     if (b->text() == u"Accept")
                         accept = qobject_cast<QPushButton*>(b);
             return {dialog, accept};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh window with a focused line edit per case stands for the chat the user is typing
        // into.
        QWidget window;
        auto* entry = new QLineEdit(&window);
        window.show();
        window.activateWindow();
        // Waiting for activation makes the line edit's focus real, so the prompt later takes focus
        // from it as on a desktop.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        entry->setFocus();
        QStringList answers;
        // Plain variables: clang lets no lambda capture a structured binding.
        const std::pair<QDialog*, QPushButton*> asked = c.ask(window, answers);
        QDialog* dialog = asked.first;
        QPushButton* accept = asked.second;
        ASSERT_TRUE(dialog && accept);
        const QPointer<QDialog> open(dialog); // closing deletes it
        // As a desktop does with a new dialog.
        dialog->activateWindow();
        // Keys are sent only once the dialog is active, so they reach whatever widget it gave
        // focus to.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == dialog; }));

        // Typed to whatever has the keyboard now, as a user typing on would.
        QWidget* keyboard = QApplication::focusWidget();
        ASSERT_NE(keyboard, nullptr);
        QTest::keyClicks(keyboard, "ok sure");
        QTest::keyClick(keyboard, Qt::Key_Return);
        // Flushing pending events lets any answer queued by the Return arrive before answers is
        // checked.
        QCoreApplication::processEvents();
        EXPECT_TRUE(answers.isEmpty());
        // The QPointer is null if the dialog was deleted; then there is no Accept to click and the
        // case ends.
        if (!open || !dialog->isVisible()) {
            ADD_FAILURE() << "answered by the typing";
            continue;
        }
        if (auto* file = qobject_cast<DccFilePromptDialog*>(dialog)) {
            // The field may show native separators, so it is compared after converting them.
            EXPECT_EQ(QDir::fromNativeSeparators(file->FolderField()->text()), folder);
        }

        accept->click();
        // The single click gives exactly one answer, the accepted one.
        EXPECT_EQ(answers, QStringList{c.accepted});
    }
}

} // namespace
} // namespace norvu::test
