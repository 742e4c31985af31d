// Chat windows in the main window offscreen: the picker follows the registry, the window
// parts, link clicks, the private chat page and the nick list box.
#include "app/client.h"
#include "app/widgets/chat_pages.h"
#include "app/widgets/main_window.h"
#include "app/widgets/settings_area.h"
#include "chat/chat_picker.h"
#include "chat/chat_registry.h"
#include "chat/widgets/chat_area.h"
#include "chat/widgets/chat_window.h"
#include "chat/widgets/tchattext.h"
#include "chat/widgets/tnicklistbox.h"
#include "chat/widgets/tpickerpanel.h"
#include "chat/widgets/ttextentry.h"
#include "handlers/entry_sender.h"
#include "session/session.h"
#include "support/chat_lines.h"
#include "support/fake_link.h"
#include "support/temp_program_folder.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSplitter>
#include <QTest>
#include <gtest/gtest.h>

namespace norvu {
namespace {

using test::FakeLink;
using test::TempProgramFolder;

// Each test gets a Client on a FakeLink in a temporary program folder, plus a MainWindow shown
// offscreen. The members are destroyed in reverse order, window_ before client_, which matters
// because the window was built on *client_.
class ChatPagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.IsValid());
        // One nickname, "tester". Connect logs in under it and the private chat test treats it as
        // the own nick.
        folder_.Write("norvu.ini", "[USER]\nnicks=tester,\nlastnick=tester\n");
        auto link = std::make_unique<FakeLink>();
        // The raw pointer is taken before the link is moved into the Client. The Client owns the
        // link, so link_ is valid as long as client_ lives.
        link_ = link.get();
        client_ = std::make_unique<Client>(folder_.Path() + "/", std::move(link));
        window_ = std::make_unique<MainWindow>(*client_);
        window_->show();
        // Visibility, focus and word rectangles are only meaningful once the window is exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    }
    void TearDown() override { window_->close(); }

    // Logged in as "tester"; the send queue's clock runs so fast that nothing waits.
    void Connect() {
        IrcSession& session = client_->Session();
        session.Settings().identPort = 0;
        // Each read of the clock adds 10 s (10000, 20000, ... ms), so any delay the session
        // computes from it has passed by the next read.
        session.SetClock([this] { return clockMs_ += 10000; });
        // Connect returns an error text, empty on success.
        ASSERT_TRUE(session.Connect("irc.example", "6667", "x").isEmpty());
        // The lookup finishes, the link connects, and the 001 and 376 replies complete the login.
        link_->events.lookupDone(0, "127.0.0.1");
        link_->Connect();
        Receive(":irc.example 001 tester :Welcome\r\n:irc.example 376 tester :End\r\n");
        ASSERT_TRUE(session.LoginCompleted());
        // Drains the lines sent during login, so later TakeLines calls see only what a test
        // caused.
        link_->TakeLines();
    }
    // Every line handled before going on: a slow line leaves the rest to the event loop.
    void Receive(const QByteArray& lines) {
        link_->Feed(lines);
        // Spins the event loop until framing is idle, and fails after qWaitFor's default timeout.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !client_->Session().FramingActive(); }));
    }
    void ClickWord(Tpickeritem* chat, const QString& word) {
        Tchattext& view = WindowOf(chat)->TextView();
        // The repaint is flushed so the model's word rectangles are laid out before one is used.
        view.FlushPendingRepaint();
        ChatTextModel& model = view.Model();
        // Clicks the centre of the word's rectangle with no modifier.
        QTest::mouseClick(&view, Qt::LeftButton, {}, model.WordRect(Find(model, word)).center());
    }

    ChatRegistry& Chats() { return client_->Chats(); }
    // Captions of every registry entry in registry order, headers included.
    QStringList ChatTitles() const {
        QStringList titles;
        for (int i = 0; i < client_->Chats().Count(); ++i)
            titles.append(client_->Chats().At(i).caption);
        return titles;
    }
    ChatWindow* WindowOf(Tpickeritem* record) {
        // Null when the record's page is not a ChatWindow.
        return qobject_cast<ChatWindow*>(window_->Chats().PageOf(record));
    }
    int Find(ChatTextModel& model, const QString& text) {
        for (int i = 0; i < model.WordCount(); ++i) {
            // Words are compared trimmed, and the first match wins.
            if (model.WordText(i).trimmed() == text)
                return i;
        }
        ADD_FAILURE() << "no word " << text.toStdString();
        return -1;
    }

    TempProgramFolder folder_;
    FakeLink* link_ = nullptr;
    qint64 clockMs_ = 0;
    std::unique_ptr<Client> client_;
    std::unique_ptr<MainWindow> window_;
};

TEST_F(ChatPagesTest, PickerFollowsTheRegistryAndShowsTheSelectedChat) {
    // At start the registry holds only these five headers.
    EXPECT_EQ(ChatTitles(),
              QStringList({"Settings", "Public Chat", "Private Chat", "DCC Chat", "Files"}));
    EXPECT_TRUE(window_->Settings().isVisible()) << "the settings page comes first";
    // New chats go under their header in the order they were opened: channels under "Public Chat",
    // private chats under "Private Chat".
    Tpickeritem* channel = Chats().OpenChannelChat("#a");
    Chats().OpenPrivateChat("bob", "b@h");
    Chats().OpenChannelChat("#b");
    EXPECT_EQ(ChatTitles(), QStringList({"Settings", "Public Chat", "#a", "#b", "Private Chat",
                                         "bob", "DCC Chat", "Files"}));
    // A chat that is opened but not selected starts marked as having new text, with its window
    // hidden.
    EXPECT_TRUE(channel->newText);
    EXPECT_FALSE(WindowOf(channel)->isVisible());
    client_->Picker().Select(channel);
    EXPECT_TRUE(channel->shown);
    EXPECT_FALSE(channel->newText);
    EXPECT_TRUE(WindowOf(channel)->isVisible());
    EXPECT_FALSE(window_->Settings().isVisible());
    // Text written to the shown chat never sets newText.
    Chats().WriteChatLine(channel, QByteArray("seen at once"), kOriginOther);
    EXPECT_FALSE(channel->newText);
    // Showing another page hides this one: new text makes it bold again.
    EXPECT_TRUE(window_->ShowPage("Files"));
    Chats().WriteChatLine(channel, QByteArray("unseen"), kOriginOther);
    EXPECT_TRUE(channel->newText);

    // The end of the session leaves the headers, with the first one shown.
    client_->Picker().Select(channel);
    client_->Session().EndSession();
    EXPECT_EQ(ChatTitles(),
              QStringList({"Settings", "Public Chat", "Private Chat", "DCC Chat", "Files"}));
    // The picker falls back to registry entry 0, the Settings header.
    EXPECT_EQ(client_->Picker().Shown(), &Chats().At(0));
    EXPECT_TRUE(window_->Settings().isVisible());
}

TEST_F(ChatPagesTest, ChannelAndPrivateWindowsHaveTheirParts) {
    ChatWindow* channel = WindowOf(Chats().OpenChannelChat("#a"));
    ChatWindow* privateChat = WindowOf(Chats().OpenPrivateChat("bob", ""));
    ASSERT_TRUE(channel && privateChat);
    // Only channel windows have a nick list, a splitter and a top strip.
    EXPECT_NE(channel->NickListBox(), nullptr);
    EXPECT_NE(channel->Splitter(), nullptr);
    EXPECT_NE(channel->TopStrip(), nullptr);
    EXPECT_EQ(channel->ControlButton().text(), "Control");
    // The control button's tag tells the two kinds apart: 1 for a channel, 2 for a private chat.
    EXPECT_EQ(channel->ControlButton().Tag(), 1);
    EXPECT_EQ(privateChat->NickListBox(), nullptr);
    EXPECT_EQ(privateChat->TopStrip(), nullptr);
    EXPECT_EQ(privateChat->ControlButton().Tag(), 2);
    // The private chat entry is capped at 20 pixels high.
    EXPECT_EQ(privateChat->Entry().maximumHeight(), 20);
}

TEST_F(ChatPagesTest, LinksJoinChannelsAndOpenPrivateChats) {
    Tpickeritem* channel = Chats().OpenChannelChat("#a");
    client_->Picker().Select(channel);
    Tchattext& view = WindowOf(channel)->TextView();
    Chats().WriteChatLine(channel, QByteArray("<dave> come to #other"), kOriginOther);
    view.FlushPendingRepaint();
    ChatTextModel& model = view.Model();
    QTest::mouseClick(&view, Qt::LeftButton, {}, model.WordRect(Find(model, "#other")).center());
    // There is no connection here, so a channel link only shows up as the join attempt in the
    // status line.
    EXPECT_EQ(client_->Status().Last(), "Trying to Join #other.");
    QTest::mouseClick(&view, Qt::LeftButton, {}, model.WordRect(Find(model, "<dave>")).center());
    // The speaker's "<dave>" word opens a private chat under the bare nick.
    EXPECT_NE(Chats().FindPrivateChat("dave"), nullptr);
}

TEST_F(ChatPagesTest, SoundLinksAskTheSpeakerInTheChannelOrPrivately) {
    Connect();
    Tpickeritem* channel = Chats().OpenChannelChat("#a");
    client_->Picker().Select(channel);
    Chats().WriteChatLine(channel, QByteArray("<dave> listen: tada.wav"), kOriginOther);
    struct Case {
        bool toNick; // "Your Requests go to:" "Private"
        QByteArray sent;
    };
    const Case cases[] = {
        {false, "PRIVMSG #a :!dave tada.wav"},
        {true, "PRIVMSG dave :!dave tada.wav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sent.constData());
        // rPrivate picks the target, the channel or the speaker's nick. The request text "!dave
        // tada.wav" is the same either way.
        client_->SettingsFile().Values().sound.rPrivate = c.toNick;
        ClickWord(channel, "tada.wav");
        EXPECT_EQ(link_->TakeLines(), QByteArrayList{c.sent});
        // Each request also leaves a notice line in the channel.
        EXPECT_EQ(test::ChatLines(channel).constLast(), "- Requesting tada.wav from dave.");
    }
}

TEST_F(ChatPagesTest, ChatsTheUserAsksForComeUpWithTheFocusInTheirEntry) {
    Connect();
    Tpickeritem* home = Chats().OpenChannelChat("#home");
    Chats().WriteChatLine(home, QByteArray("<dave> see #linked and ask <erin>"), kOriginOther);
    client_->Picker().Select(home);
    struct Case {
        const char* name;
        std::function<void()> act;
        const char* opens; // the chat that opens
        bool comesUp;      // shown, with the focus in its entry
    };
    const Case cases[] = {
        {"/join typed in a chat",
         [&] {
             // The chat opens only once the server echoes the JOIN, fed right after.
             client_->Entry().Enter(*home, "/join #typed");
             Receive(":tester!t@h JOIN #typed\r\n");
         },
         "#typed", true},
        {"a channel link",
         [&] {
             ClickWord(home, "#linked");
             Receive(":tester!t@h JOIN #linked\r\n");
         },
         "#linked", true},
        {"a nick link", [&] { ClickWord(home, "<erin>"); }, "erin", true},
        {"Do on the private chat page",
         [&] {
             // The field is filled and the button found by its object name, as a user would use
             // the page.
             window_->Chats().PrivateChatField()->setText("frank");
             window_->findChild<QPushButton*>("privatechatdo")->click();
         },
         "frank", true},
        {"a join the server forced", [&] { Receive(":tester!t@h JOIN #forced\r\n"); }, "#forced",
         false},
        {"a private message from someone", [&] { Receive(":gina!g@h PRIVMSG tester :psst\r\n"); },
         "gina", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The user was last typing in the server field, on the page of the first chat.
        client_->Picker().Select(home);
        // Focus is put elsewhere so the test can see whether the act moves it.
        window_->ServerField()->setFocus();
        c.act();
        Tpickeritem* opened = nullptr;
        // Finds the chat by caption. The last match wins.
        for (int i = 0; i < Chats().Count(); ++i)
            if (Chats().At(i).caption == c.opens)
                opened = &Chats().At(i);
        ASSERT_NE(opened, nullptr);
        // Chats the user asked for are shown with the focus in their entry and newText cleared.
        // Chats the server opens leave the shown chat and the focus alone and are marked as having
        // new text.
        if (c.comesUp) {
            EXPECT_EQ(client_->Picker().Shown(), opened);
            EXPECT_TRUE(WindowOf(opened)->isVisible());
            EXPECT_EQ(window_->focusWidget(), &WindowOf(opened)->Entry());
            EXPECT_FALSE(opened->newText);
        } else {
            EXPECT_EQ(client_->Picker().Shown(), home);
            EXPECT_FALSE(WindowOf(opened)->isVisible());
            EXPECT_EQ(window_->focusWidget(), window_->ServerField());
            EXPECT_TRUE(opened->newText);
        }
    }
}

TEST_F(ChatPagesTest, AChatClickedInThePickerTakesWhatIsTyped) {
    Tpickeritem* first = Chats().OpenChannelChat("#first");
    Tpickeritem* second = Chats().OpenPrivateChat("bob", "b@h");
    for (Tpickeritem* chat : {first, second}) {
        SCOPED_TRACE(chat->caption.toStdString());
        window_->ServerField()->setFocus();
        // The row is the registry index minus the first visible row. y = row * kRowHeight + 10
        // lands inside that row, for example row 3 gives 3 * kRowHeight + 10.
        const int row = Chats().IndexOf(chat) - client_->Picker().TopEntry();
        QTest::mouseClick(&window_->Picker(), Qt::LeftButton, {},
                          QPoint(40, row * ChatPicker::kRowHeight + 10));
        ASSERT_EQ(client_->Picker().Shown(), chat);
        Ttextentry& entry = WindowOf(chat)->Entry();
        EXPECT_EQ(window_->focusWidget(), &entry);

        // A click in the text, then typing: the letters land in the entry, not in the view.
        Tchattext& view = WindowOf(chat)->TextView();
        // A click in the text takes the focus into the view.
        QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(window_->focusWidget(), &view);
        // Keys that type text are forwarded to the entry, and the focus moves there with them.
        QTest::keyClicks(&view, "hi there");
        EXPECT_EQ(entry.toPlainText(), "hi there");
        EXPECT_EQ(window_->focusWidget(), &entry);
        // Keys that type nothing stay with the view.
        view.setFocus();
        // Ctrl+C and PageUp type nothing, so the entry text stays as it was.
        QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
        QTest::keyClick(&view, Qt::Key_PageUp);
        EXPECT_EQ(window_->focusWidget(), &view);
        EXPECT_EQ(entry.toPlainText(), "hi there");
    }
}

TEST_F(ChatPagesTest, PrivateChatPageStartsAChat) {
    QLineEdit* field = window_->Chats().PrivateChatField();
    // Surrounding spaces are trimmed, so "  carol " opens "carol".
    field->setText("  carol ");
    window_->Chats().PrivateChatDo();
    EXPECT_NE(Chats().FindPrivateChat("carol"), nullptr);
    field->setText("tester"); // the own nick
    window_->Chats().PrivateChatDo();
    // The own nick is refused, and no chat with it appears.
    EXPECT_EQ(Chats().FindPrivateChat("tester"), nullptr);
}

TEST_F(ChatPagesTest, NickListBoxShowsRanksAndTakesTheNamesAsOneBatch) {
    Tpickeritem* channel = Chats().OpenChannelChat("#big");
    Tnicklistbox* box = WindowOf(channel)->NickListBox();
    QSignalSpy resets(&box->Model(), &QAbstractItemModel::modelReset);
    QSignalSpy inserts(&box->Model(), &QAbstractItemModel::rowsInserted);
    QList<NickList::Member> names;
    for (int i = 0; i < 10000; ++i)
        names.append({"abc"[i % 3], "user" + QByteArray::number(i)});
    channel->nicks.AddBatch(names);
    // Even 10000 names come in as a single model reset, with no row inserts.
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(inserts.count(), 0);
    EXPECT_EQ(box->model()->rowCount(), 10000);
    channel->nicks.Add('c', "late");
    // A single Add inserts exactly one row.
    EXPECT_EQ(inserts.count(), 1);
    // A row holds the rank letter, then the name. RowText shows 'a' as '@', 'b' as '+', 'c' as
    // nothing, and an unknown letter blanks the row.
    EXPECT_EQ(box->model()->index(0, 0).data().toString(), "@user0");
    EXPECT_EQ(Tnicklistbox::RowText("bvoice"), "+voice");
    EXPECT_EQ(Tnicklistbox::RowText("cplain"), "plain");
    EXPECT_EQ(Tnicklistbox::RowText("xodd"), "");
    box->selectionModel()->select(box->model()->index(1, 0), QItemSelectionModel::Select);
    box->selectionModel()->select(box->model()->index(3, 0), QItemSelectionModel::Select);
    // Both selected rows come back, so SelectedNicks reads the whole selection.
    EXPECT_EQ(box->SelectedNicks().size(), 2);
}

TEST_F(ChatPagesTest, AutoLogSwitchLogsNewChats) {
    window_->AutoLogAction()->setChecked(true);
    Tpickeritem* channel = Chats().OpenChannelChat("#logged");
    // The switch's state at the moment a chat opens decides whether that chat logs.
    EXPECT_TRUE(channel->logging);
    window_->AutoLogAction()->setChecked(false);
    EXPECT_FALSE(Chats().OpenChannelChat("#plain")->logging);
}

} // namespace
} // namespace norvu
