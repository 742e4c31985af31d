// The chat menu's pop-up and windows offscreen: what the pop-up shows for a prepared state,
// and each window answering each of its buttons once, over the real main window.
#include "app/client.h"
#include "app/widgets/chat_menu_dialogs_box.h"
#include "app/widgets/chat_menu_dialogs_windows.h"
#include "app/widgets/main_window.h"
#include "dcc/widgets/select_files_dialog.h"
#include "handlers/widgets/chat_menu_popup.h"
#include "support/fake_link.h"
#include "support/temp_program_folder.h"

#include <QAction>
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

using test::FakeLink;
using test::TempProgramFolder;

// What a menu shows, in order: captions, "-" for a separator.
QStringList Shown(const QMenu& menu) {
    QStringList shown;
    for (const QAction* action : menu.actions())
        if (action->isVisible())
            shown.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return shown;
}

ChatMenuState Showing(const QStringList& captions) {
    ChatMenuState state;
    for (const QString& caption : captions)
        state.insert(caption, {true, true, false});
    return state;
}

// The entries of one menu (null: the top level) as they show with everything visible.
QStringList EntriesOf(const char* parent) {
    QStringList captions;
    for (const ChatMenuEntry& entry : kChatMenuEntries)
        if (parent ? entry.parent && qstrcmp(entry.parent, parent) == 0 : !entry.parent)
            captions.append(QString::fromLatin1(entry.caption));
    return captions;
}

TEST(ChatMenuPopupTest, ShowsThePreparedStateWithoutStraySeparators) {
    QStringList chosen;
    ChatMenuPopup popup([&](const QString& caption) { chosen.append(caption); });

    // As a DCC chat might prepare it: whole groups hidden, sub-menus with few items left.
    ChatMenuState state =
        Showing({"Sound", "Sample a Sound", "Log to File", "Private Chat", "User", "Ignore",
                 "Inquire", "Lookup IP", "Show Theme Info", "Clear", "Tile"});
    state["Log to File"].checked = true;
    state["Clear"].enabled = false;
    popup.Apply(state);
    EXPECT_EQ(Shown(popup), QStringList({"Sound", "Log to File", "-", "Private Chat", "-",
                                         "Inquire", "-", "Show Theme Info", "Clear", "Tile"}))
        << "no doubled separator, none at the end, and \"User\" with nothing in it hidden";
    EXPECT_EQ(Shown(*popup.SubMenu("Sound")), QStringList({"Sample a Sound"}));
    EXPECT_EQ(Shown(*popup.SubMenu("Inquire")), QStringList({"Lookup IP"}));
    EXPECT_TRUE(popup.Item("Log to File")->isChecked());
    EXPECT_FALSE(popup.Item("Clear")->isEnabled());
    EXPECT_TRUE(popup.Item("Tile")->isEnabled());

    // The next opening shows its own state: everything, every separator back in place.
    ChatMenuState all;
    for (const ChatMenuEntry& entry : kChatMenuEntries)
        all.insert(QString::fromLatin1(entry.caption), {true, true, true});
    popup.Apply(all);
    EXPECT_EQ(Shown(popup), EntriesOf(nullptr));
    for (const char* sub : {"Sound", "Channel", "User", "Ignore", "Inquire", "Server Messages"})
        EXPECT_EQ(Shown(*popup.SubMenu(sub)), EntriesOf(sub)) << sub;
    EXPECT_TRUE(popup.Item("Joins")->isChecked());
    EXPECT_FALSE(popup.Item("Clear")->isCheckable());
    EXPECT_TRUE(popup.Item("Clear")->isEnabled());

    // A disabled sub-menu stays visible but cannot be opened.
    all["Channel"].enabled = false;
    popup.Apply(all);
    EXPECT_TRUE(popup.Item("Channel")->isVisible());
    EXPECT_FALSE(popup.Item("Channel")->isEnabled());

    popup.Item("Clear")->trigger();
    popup.Item("60 minutes")->trigger();
    popup.Item("Secret")->trigger();
    EXPECT_EQ(chosen, QStringList({"Clear", "60 minutes", "Secret"}));
}

class ChatMenuDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.IsValid());
        folder_.Write("norvu.ini", "[USER]\nnicks=tester,\nlastnick=tester\n");
        client_ = std::make_unique<Client>(folder_.Path() + "/", std::make_unique<FakeLink>());
        window_ = std::make_unique<MainWindow>(*client_);
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        boxes_ = std::make_unique<ChatMenuDialogBoxes>(*window_, window_->Chats());
    }
    void TearDown() override { window_->close(); }

    // Opens one of the windows; its answers are written to answers_ as text.
    ChatMenuWindow* Open(const QString& kind) {
        using Password = ChatMenuDialogs::PasswordAnswer;
        using Limit = ChatMenuDialogs::LimitAnswer;
        if (kind == "password") {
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
        const QList<ChatMenuWindow*> open = window_->findChildren<ChatMenuWindow*>();
        return open.isEmpty() ? nullptr : open.last();
    }
    // Answers and deletions of closed windows are through.
    void Settle() {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    TempProgramFolder folder_;
    std::unique_ptr<Client> client_;
    std::unique_ptr<MainWindow> window_;
    std::unique_ptr<ChatMenuDialogBoxes> boxes_;
    QStringList answers_;
};

TEST_F(ChatMenuDialogsTest, EachButtonAnswersOnceAndTheWindowGoes) {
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
        QPointer<ChatMenuWindow> dialog = Open(c.kind);
        ASSERT_TRUE(dialog);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
        if (auto* field = dialog->findChild<QLineEdit*>()) {
            field->end(false);
            QTest::keyClicks(field, QString::fromLatin1(c.kind) == "topic" ? ", new" : "key");
        }
        if (auto* slider = dialog->findChild<QSlider*>())
            slider->setValue(42);
        if (c.button) {
            ASSERT_TRUE(dialog->Button(c.button));
            dialog->Button(c.button)->click();
        } else {
            QTest::keyClick(dialog, Qt::Key_Escape);
        }
        Settle();
        EXPECT_EQ(answers_, QStringList({c.answer}));
        EXPECT_FALSE(dialog) << "deleted once closed";
    }
}

TEST_F(ChatMenuDialogsTest, EnterInThePasswordAndTopicFieldsDoesNotAnswer) {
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
    password->close();

    ChatMenuWindow* topic = Open("topic");
    ASSERT_TRUE(topic);
    EXPECT_EQ(topic->windowTitle(), "Enter Topic for #a");
    EXPECT_EQ(topic->findChild<QLineEdit*>()->text(), "old topic");
    topic->close();

    auto* limit = qobject_cast<UserLimitWindow*>(Open("limit"));
    ASSERT_TRUE(limit);
    EXPECT_EQ(limit->windowTitle(), "Enter User Limit for #a");
    EXPECT_EQ(limit->Slider()->minimum(), 1) << "a limit of 0 would lock the channel";
    EXPECT_EQ(limit->Slider()->maximum(), 100);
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
    ASSERT_TRUE(folder_.Write("sounds/ding.wav", "RIFF"));
    const QString sounds = folder_.FilePath("sounds");
    QStringList paths;
    const auto ask = [&] {
        boxes_->AskSoundFile("Play a Sound to User", sounds,
                             [&](const QString& path) { paths.append(path); });
        return QPointer<QFileDialog>(window_->findChild<QFileDialog*>());
    };
    QPointer<QFileDialog> dialog = ask();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), "Play a Sound to User");
    EXPECT_EQ(dialog->directory().absolutePath(), sounds);
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    EXPECT_TRUE(dialog->nameFilters().join(';').contains("*.wav"));
    EXPECT_TRUE(dialog->nameFilters().join(';').contains("*.mid"));
    dialog->reject();
    Settle();
    EXPECT_EQ(paths, QStringList({QString()}));
    EXPECT_FALSE(dialog);

    dialog = ask();
    ASSERT_TRUE(dialog);
    dialog->selectFile(sounds + "/ding.wav");
    static_cast<QDialog*>(dialog.data())->accept();
    Settle();
    EXPECT_EQ(paths, QStringList({QString(), sounds + "/ding.wav"}));
    EXPECT_FALSE(dialog);
}

TEST_F(ChatMenuDialogsTest, SendFileOpensTheFileDialogForTheNick) {
    boxes_->ChooseFilesToSend("bob");
    auto* dialog = window_->findChild<SelectFilesDialog*>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->NickField()->text(), "bob");
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    EXPECT_TRUE(dialog->isVisible());
    dialog->reject();
}

} // namespace
} // namespace norvu
