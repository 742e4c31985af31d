// The chat menu's pop-up and windows offscreen: what the pop-up shows for a prepared state,
// and each window answering each of its buttons once, over the real main window.
#include "app/client.h"
#include "app/widgets/chat_menu_dialogs_box.h"
#include "app/widgets/chat_menu_dialogs_windows.h"
#include "app/widgets/chat_pages.h"
#include "app/widgets/main_window.h"
#include "chat/chat_picker.h"
#include "chat/chat_registry.h"
#include "chat/widgets/chat_window.h"
#include "chat/widgets/tnicklistbox.h"
#include "dcc/widgets/select_files_dialog.h"
#include "handlers/widgets/chat_menu_popup.h"
#include "session/session.h"
#include "support/fake_link_client.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

namespace norvu {
namespace {

using test::FakeLinkClient;

// What a menu shows, in order: captions, "-" for a separator.
QStringList Shown(const QMenu& menu) {
    // Hidden actions are left out, so the list is what the user would see.
    QStringList shown;
    for (const QAction* action : menu.actions())
        if (action->isVisible())
            shown.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return shown;
}

ChatMenuState Showing(const QStringList& captions) {
    // Every listed caption gets the same flags {true, true, false}; captions left out have no
    // entry in the state.
    ChatMenuState state;
    for (const QString& caption : captions)
        state.insert(caption, {true, true, false});
    return state;
}

// The entries of one menu (null: the top level) as they show with everything visible.
QStringList EntriesOf(const char* parent) {
    QStringList captions;
    // The captions come in kChatMenuEntries order; a null parent matches only entries that have no
    // parent.
    for (const ChatMenuEntry& entry : kChatMenuEntries)
        if (parent ? entry.parent && qstrcmp(entry.parent, parent) == 0 : !entry.parent)
            captions.append(QString::fromLatin1(entry.caption));
    return captions;
}

TEST(ChatMenuPopupTest, ShowsThePreparedStateWithoutStraySeparators) {
    QStringList chosen;
    // The callback records each chosen caption, in order.
    ChatMenuPopup popup([&](const QString& caption) { chosen.append(caption); });

    // As a DCC chat might prepare it: whole groups hidden, sub-menus with few items left.
    ChatMenuState state =
        Showing({"Sound", "Sample a Sound", "Log to File", "Private Chat", "User", "Ignore",
                 "Inquire", "Lookup IP", "Show Theme Info", "Clear", "Tile"});
    // Two entries differ from the common flags: one is checked and one is disabled.
    state["Log to File"].checked = true;
    state["Clear"].enabled = false;
    popup.Apply(state);
    EXPECT_EQ(Shown(popup), QStringList({"Sound", "Log to File", "-", "Private Chat", "-",
                                         "Inquire", "-", "Show Theme Info", "Clear", "Tile"}))
        << "no doubled separator, none at the end, and \"User\" with nothing in it hidden";
    // Each sub-menu shows only its listed children.
    EXPECT_EQ(Shown(*popup.SubMenu("Sound")), QStringList({"Sample a Sound"}));
    EXPECT_EQ(Shown(*popup.SubMenu("Inquire")), QStringList({"Lookup IP"}));
    EXPECT_TRUE(popup.Item("Log to File")->isChecked());
    EXPECT_FALSE(popup.Item("Clear")->isEnabled());
    EXPECT_TRUE(popup.Item("Tile")->isEnabled());

    // The next opening shows its own state: everything, every separator back in place.
    ChatMenuState all;
    // Every entry gets {true, true, true}, so checkable items such as "Joins" show checked.
    for (const ChatMenuEntry& entry : kChatMenuEntries)
        all.insert(QString::fromLatin1(entry.caption), {true, true, true});
    popup.Apply(all);
    EXPECT_EQ(Shown(popup), EntriesOf(nullptr));
    for (const char* sub : {"Sound", "Channel", "User", "Ignore", "Inquire", "Server Messages"})
        EXPECT_EQ(Shown(*popup.SubMenu(sub)), EntriesOf(sub)) << sub;
    EXPECT_TRUE(popup.Item("Joins")->isChecked());
    // "Clear" is not checkable, whatever its state holds.
    EXPECT_FALSE(popup.Item("Clear")->isCheckable());
    EXPECT_TRUE(popup.Item("Clear")->isEnabled());

    // A disabled sub-menu stays visible but cannot be opened.
    all["Channel"].enabled = false;
    popup.Apply(all);
    EXPECT_TRUE(popup.Item("Channel")->isVisible());
    EXPECT_FALSE(popup.Item("Channel")->isEnabled());

    // Items of sub-menus report their own caption, just as top-level items do.
    popup.Item("Clear")->trigger();
    popup.Item("60 minutes")->trigger();
    popup.Item("Secret")->trigger();
    EXPECT_EQ(chosen, QStringList({"Clear", "60 minutes", "Secret"}));
}

// The real main window over the core on a fake link.
class ChatMenuWindowsBase : public ::testing::Test {
protected:
    void SetUp() override {
        // The main window runs over the client of this test's fake-link world.
        window_ = std::make_unique<MainWindow>(*world_.client);
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    }
    void TearDown() override { window_->close(); }

    FakeLinkClient world_;
    std::unique_ptr<MainWindow> window_;
};

class ChatMenuDialogsTest : public ChatMenuWindowsBase {
protected:
    void SetUp() override {
        ChatMenuWindowsBase::SetUp();
        // The boxes open their windows over this main window and its chat pages.
        boxes_ = std::make_unique<ChatMenuDialogBoxes>(*window_, window_->Chats());
    }

    // Opens one of the windows; its answers are written to answers_ as text.
    ChatMenuWindow* Open(const QString& kind) {
        using Password = ChatMenuDialogs::PasswordAnswer;
        using Limit = ChatMenuDialogs::LimitAnswer;
        if (kind == "password") {
            // Each kind opens one window, and its callback turns the answer into text such as
            // "Okay key" or "NoLimit" so that the tests compare strings.
            boxes_->AskPassword(
                "Enter Password for #a", [this](Password answer, const QString& text) {
                    answers_.append(answer == Password::Okay         ? "Okay " + text
                                    : answer == Password::NoPassword ? QStringLiteral("NoPassword")
                                                                     : QStringLiteral("Cancel"));
                });
        } else if (kind == "limit") {
            boxes_->AskUserLimit("Enter User Limit for #a", 100, [this](Limit answer, int limit) {
                answers_.append(answer == Limit::Okay      ? "Okay " + QString::number(limit)
                                : answer == Limit::NoLimit ? QStringLiteral("NoLimit")
                                                           : QStringLiteral("Cancel"));
            });
        } else if (kind == "topic") {
            boxes_->AskTopic("Enter Topic for #a", "old topic",
                             [this](bool okay, const QString& text) {
                                 answers_.append(okay ? "Okay " + text : QStringLiteral("Cancel"));
                             });
        } else {
            boxes_->AskSendTheme("night", "bob", [this](bool send) {
                answers_.append(send ? QStringLiteral("Send") : QStringLiteral("Cancel"));
            });
        }
        // The last ChatMenuWindow found under the main window is taken as the one just opened; the
        // result is null when there is none.
        const QList<ChatMenuWindow*> open = window_->findChildren<ChatMenuWindow*>();
        return open.isEmpty() ? nullptr : open.last();
    }
    // Answers and deletions of closed windows are through.
    void Settle() {
        // processEvents runs queued answers but not deferred deletes, which need DeferredDelete
        // sent on their own.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::unique_ptr<ChatMenuDialogBoxes> boxes_;
    QStringList answers_;
};

TEST_F(ChatMenuDialogsTest, EachButtonAnswersOnceAndTheWindowGoes) {
    // Each case opens one window, fills it in, then presses one button or Escape and expects
    // exactly one answer.
    const struct {
        const char* kind;
        const char* button; // null: Escape
        const char* answer;
    } cases[] = {
        {"password", "Okay", "Okay key"},
        {"password", "Cancel", "Cancel"},
        {"password", "No Password Required", "NoPassword"},
        {"password", nullptr, "Cancel"},
        {"limit", "Okay", "Okay 42"},
        {"limit", "Cancel", "Cancel"},
        {"limit", "No User Limit", "NoLimit"},
        {"limit", nullptr, "Cancel"},
        {"topic", "Okay", "Okay old topic, new"},
        {"topic", "Cancel", "Cancel"},
        {"topic", nullptr, "Cancel"},
        {"theme", "Send", "Send"},
        {"theme", "Cancel", "Cancel"},
        {"theme", nullptr, "Cancel"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + (c.button ? c.button : "Escape"));
        answers_.clear();
        // QPointer turns null once the window is deleted, which the last check relies on.
        QPointer<ChatMenuWindow> dialog = Open(c.kind);
        ASSERT_TRUE(dialog);
        EXPECT_TRUE(dialog->isVisible());
        // Each window blocks only the main window, not the whole application.
        EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
        if (auto* field = dialog->findChild<QLineEdit*>()) {
            // The cursor goes after the text already there, so typing appends: "old topic" plus ",
            // new" gives "Okay old topic, new".
            field->end(false);
            QTest::keyClicks(field, QString::fromLatin1(c.kind) == "topic" ? ", new" : "key");
        }
        if (auto* slider = dialog->findChild<QSlider*>())
            slider->setValue(42);
        if (c.button) {
            ASSERT_TRUE(dialog->Button(c.button));
            dialog->Button(c.button)->click();
        } else {
            // Escape answers as Cancel in every kind.
            QTest::keyClick(dialog, Qt::Key_Escape);
        }
        Settle();
        EXPECT_EQ(answers_, QStringList({c.answer}));
        EXPECT_FALSE(dialog) << "deleted once closed";
    }
}

TEST_F(ChatMenuDialogsTest, EnterInThePasswordAndTopicFieldsDoesNotAnswer) {
    // Return and keypad Enter in a field must leave the window open and unanswered, and Okay
    // afterwards still answers once with the typed text.
    for (const char* kind : {"password", "topic"}) {
        SCOPED_TRACE(kind);
        answers_.clear();
        QPointer<ChatMenuWindow> dialog = Open(kind);
        ASSERT_TRUE(dialog);
        auto* field = dialog->findChild<QLineEdit*>();
        ASSERT_TRUE(field);
        field->setFocus();
        field->setText("typed");
        QTest::keyClick(field, Qt::Key_Return);
        QTest::keyClick(field, Qt::Key_Enter);
        Settle();
        EXPECT_TRUE(answers_.isEmpty());
        ASSERT_TRUE(dialog && dialog->isVisible());
        dialog->Button("Okay")->click();
        Settle();
        EXPECT_EQ(answers_, QStringList({"Okay typed"}));
    }
}

TEST_F(ChatMenuDialogsTest, WindowsShowWhatTheyAskAbout) {
    ChatMenuWindow* password = Open("password");
    ASSERT_TRUE(password);
    EXPECT_EQ(password->windowTitle(), "Enter Password for #a");
    // Closing the window instead of pressing a button answers Cancel, which is checked at the end.
    password->close();

    ChatMenuWindow* topic = Open("topic");
    ASSERT_TRUE(topic);
    EXPECT_EQ(topic->windowTitle(), "Enter Topic for #a");
    EXPECT_EQ(topic->findChild<QLineEdit*>()->text(), "old topic");
    topic->close();

    // qobject_cast yields null if the limit window is not a UserLimitWindow, and the assert
    // catches that.
    auto* limit = qobject_cast<UserLimitWindow*>(Open("limit"));
    ASSERT_TRUE(limit);
    EXPECT_EQ(limit->windowTitle(), "Enter User Limit for #a");
    EXPECT_EQ(limit->Slider()->minimum(), 1) << "a limit of 0 would lock the channel";
    EXPECT_EQ(limit->Slider()->maximum(), 100);
    // The label mirrors the slider both before and after it moves.
    EXPECT_EQ(limit->ValueLabel()->text(), QString::number(limit->Slider()->value()));
    limit->Slider()->setValue(77);
    EXPECT_EQ(limit->ValueLabel()->text(), "77");
    limit->close();

    ChatMenuWindow* theme = Open("theme");
    ASSERT_TRUE(theme);
    QStringList texts;
    for (const QLabel* label : theme->findChildren<QLabel*>())
        texts.append(label->text());
    EXPECT_TRUE(texts.contains("Theme Name: night")) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains("Sending to: bob"));
    EXPECT_TRUE(texts.contains("You are about to send this Theme to the Nickname listed below.  "
                               "NorvuIRC Themes can only be used by other NorvuIRC v2.00+ users."));
    theme->close();
    Settle();
    EXPECT_EQ(answers_, QStringList({"Cancel", "Cancel", "Cancel", "Cancel"}))
        << "closing a window answers as its Cancel";
}

TEST_F(ChatMenuDialogsTest, SoundFileDialogOpensInTheFolderForSoundTypes) {
    // The file makes the sounds folder exist for the dialog to open in.
    ASSERT_TRUE(world_.folder.Write("sounds/ding.wav", "RIFF"));
    const QString sounds = world_.folder.FilePath("sounds");
    QStringList paths;
    // Each call opens a new file dialog and returns a pointer that turns null once the dialog is
    // deleted.
    const auto ask = [&] {
        boxes_->AskSoundFile("Play a Sound to User", sounds,
                             [&](const QString& path) { paths.append(path); });
        return QPointer<QFileDialog>(window_->findChild<QFileDialog*>());
    };
    QPointer<QFileDialog> dialog = ask();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), "Play a Sound to User");
    // The dialog opens in the folder it was given.
    EXPECT_EQ(dialog->directory().absolutePath(), sounds);
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    // Its filters offer both WAV and MIDI files.
    EXPECT_TRUE(dialog->nameFilters().join(';').contains("*.wav"));
    EXPECT_TRUE(dialog->nameFilters().join(';').contains("*.mid"));
    // Rejecting still answers, with an empty path.
    dialog->reject();
    Settle();
    EXPECT_EQ(paths, QStringList({QString()}));
    EXPECT_FALSE(dialog);

    dialog = ask();
    ASSERT_TRUE(dialog);
    dialog->selectFile(sounds + "/ding.wav");
    // After a file is selected, accepting the dialog answers with its full path.
    static_cast<QDialog*>(dialog.data())->accept();
    Settle();
    // The answers pile up across both openings.
    EXPECT_EQ(paths, QStringList({QString(), sounds + "/ding.wav"}));
    EXPECT_FALSE(dialog);
}

TEST_F(ChatMenuDialogsTest, SendFileOpensTheFileDialogForTheNick) {
    // The nick passed in ends up in the dialog's nick field.
    boxes_->ChooseFilesToSend("bob");
    auto* dialog = window_->findChild<SelectFilesDialog*>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->NickField()->text(), "bob");
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    EXPECT_TRUE(dialog->isVisible());
    dialog->reject();
}

// The menu opened from a chat window, logged in and an operator in #a.
class ChatMenuWindowTest : public ChatMenuWindowsBase {
protected:
    void SetUp() override {
        ChatMenuWindowsBase::SetUp();
        // The send queue's clock runs so fast that no line waits.
        world_.Session().SetClock([this] { return clockMs_ += 10000; });
        world_.LogIn();
        // Joins #a with Me marked "@" in the names reply, so Me is an operator there, alongside
        // alice, bob and carol.
        world_.link->Feed(":Me!u@h JOIN #a\r\n:irc.test 353 Me = #a :@Me alice bob carol\r\n"
                          ":irc.test 366 Me #a :End\r\n");
        // Drops what has been sent so far, so each test checks only its own lines.
        world_.link->TakeLines();
        channel_ = world_.client->Chats().FindChannelChat("#a");
        ASSERT_TRUE(channel_);
    }

    ChatWindow* WindowOf(Tpickeritem* record) {
        // The result is null when the record's page is not a ChatWindow.
        return qobject_cast<ChatWindow*>(window_->Chats().PageOf(record));
    }
    ChatMenuPopup& Popup() { return window_->Chats().MenuPopup(); }
    // Chooses an item of the open menu as the user would, which closes it.
    void Choose(const QString& caption) {
        // The asserts make a hidden menu or a disabled item fail the test instead of triggering
        // nothing.
        ASSERT_TRUE(Popup().isVisible());
        ASSERT_TRUE(Popup().Item(caption)->isEnabled()) << caption.toStdString();
        Popup().Item(caption)->trigger();
        Popup().hide();
    }
    void RightClickNick(Tnicklistbox& box, int row) {
        const QPoint at = box.visualRect(box.model()->index(row, 0)).center();
        // The press as the window system delivers it, then the context menu event it sets
        // off (the test's synthetic press sets off none).
        QTest::mousePress(box.viewport(), Qt::RightButton, {}, at);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, box.viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(box.viewport(), &event);
        QTest::mouseRelease(box.viewport(), Qt::RightButton, {}, at);
    }

    qint64 clockMs_ = 0;
    // The #a record, found after the join.
    Tpickeritem* channel_ = nullptr;
};

TEST_F(ChatMenuWindowTest, ControlOpensTheMenuPreparedForItsChat) {
    // The channel's window is made current before its Control button is clicked.
    world_.client->Picker().Select(channel_);
    Tchatcontrol& control = WindowOf(channel_)->ControlButton();
    QTest::mouseClick(&control, Qt::LeftButton);
    ASSERT_TRUE(Popup().isVisible());
    EXPECT_TRUE(Popup().Item("Channel")->isVisible());
    EXPECT_TRUE(Popup().Item("Password...")->isEnabled()) << "we are an operator";
    EXPECT_FALSE(Popup().Item("Give Ops")->isEnabled()) << "no nick selected";
    // The chosen item goes out as a mode change on #a.
    Choose("Moderated");
    EXPECT_EQ(world_.link->TakeLines(), QByteArrayList({"MODE #a +m"}));
    // The windows the items open are the main window's.
    QTest::mouseClick(&control, Qt::LeftButton);
    Choose("Topic...");
    // The window is found as a child of the main window, which shows that it belongs there.
    auto* topic = window_->findChild<TopicWindow*>();
    ASSERT_TRUE(topic);
    topic->Field()->setText("fresh topic");
    topic->Button("Okay")->click();
    // Okay sends the field's text as the new topic.
    EXPECT_EQ(world_.link->TakeLines(), QByteArrayList({"TOPIC #a :fresh topic"}));

    // In a private chat with bob there is no Channel menu and only Ignore under User, and Inquire
    // acts on bob.
    Tpickeritem* bob = world_.client->Chats().OpenPrivateChat("bob", "b@h");
    world_.client->Picker().Select(bob);
    QTest::mouseClick(&WindowOf(bob)->ControlButton(), Qt::LeftButton);
    ASSERT_TRUE(Popup().isVisible());
    EXPECT_FALSE(Popup().Item("Channel")->isVisible());
    EXPECT_EQ(Shown(*Popup().SubMenu("User")), QStringList({"Ignore"}));
    EXPECT_TRUE(Popup().Item("Inquire")->isVisible());
    Choose("Who Is");
    EXPECT_EQ(world_.link->TakeLines(), QByteArrayList({"WHOIS bob"}));
}

TEST_F(ChatMenuWindowTest, RightClickOnTheNickListOpensTheMenuForTheRowsSelected) {
    world_.client->Picker().Select(channel_);
    Tnicklistbox& box = *WindowOf(channel_)->NickListBox();
    // Gives the row of a nick in the box, or -1 when it is not listed.
    const auto rowOf = [&](const QByteArray& nick) {
        for (int row = 0; row < box.model()->rowCount(); ++row)
            if (channel_->nicks.Nick(row) == nick)
                return row;
        return -1;
    };
    // alice starts selected, so the first right click meets a selection it is not part of.
    box.selectionModel()->select(box.model()->index(rowOf("alice"), 0),
                                 QItemSelectionModel::Select);

    // An unselected row is selected alone before the menu opens on it.
    RightClickNick(box, rowOf("bob"));
    ASSERT_TRUE(Popup().isVisible());
    EXPECT_EQ(box.SelectedNicks(), QList<QByteArray>({"bob"}));
    // Give Ops acts on bob alone, not on alice.
    Choose("Give Ops");
    EXPECT_EQ(world_.link->TakeLines(), QByteArrayList({"MODE #a +o bob"}));

    // A right click on one of several selected rows keeps them all.
    box.selectionModel()->select(box.model()->index(rowOf("carol"), 0),
                                 QItemSelectionModel::Select);
    RightClickNick(box, rowOf("carol"));
    ASSERT_TRUE(Popup().isVisible());
    Choose("Give Voice");
    // One MODE line is sent for each of the two selected nicks.
    EXPECT_EQ(world_.link->TakeLines(), QByteArrayList({"MODE #a +v bob", "MODE #a +v carol"}));
}

} // namespace
} // namespace norvu
