// The chat entry in the real main window offscreen, over a scripted server link: code keys,
// Enter, pasted blocks, long lines, sound requests, slash commands, DCC text, the history
// keys and the away switch.
#include "app/client.h"
#include "app/settings.h"
#include "app/widgets/main_window.h"
#include "app/widgets/messages_page.h"
#include "chat/chat_picker.h"
#include "chat/chat_registry.h"
#include "chat/widgets/chat_area.h"
#include "chat/widgets/chat_window.h"
#include "chat/widgets/ttextentry.h"
#include "handlers/entry_sender.h"
#include "session/message_split.h"
#include "session/session.h"
#include "support/chat_lines.h"
#include "support/fake_link.h"
#include "support/temp_program_folder.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace norvu {
namespace {

using test::ChatLines;
using test::FakeLink;
using test::TempProgramFolder;

class EntryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.IsValid());
        // Each line in the [MESSAGES] away text holds code placeholders; the away tests expect
        // them to reach the server converted to mIRC codes.
        folder_.Write("norvu.ini", "[USER]\nnicks=tester,\nlastnick=tester\nemail=me@example.org\n"
                                   "[MESSAGES]\naway=gone \xc2\x81"
                                   "for\xc2\x81 lunch\n");
        auto link = std::make_unique<FakeLink>();
        // The raw pointer is taken before the unique_ptr is handed to the Client, so tests can
        // still drive the link and read what was written to it.
        link_ = link.get();
        LaterSubsystems later;
        // DCC chat output goes to the dccChats_ recorder, so tests read it from dccChats_.written
        // rather than from real sockets.
        later.dccChatWriter = &dccChats_;
        client_ = std::make_unique<Client>(folder_.Path() + "/", std::move(link), later);
        window_ = std::make_unique<MainWindow>(*client_);
        window_->show();
        // Key clicks and focus need a window that is really shown; setup stops here if it never
        // is.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        IrcSession& session = client_->Session();
        session.Settings().identPort = 0;
        // The session's clock reads nowMs_, which only Sent() moves forward, so the pacing of the
        // send queue is fully under the test's control.
        session.SetClock([this] { return nowMs_; });
        // Every YouSendingMessage subject is collected, so tests can check which texts raised the
        // event; for a pasted block that is only the last line.
        client_->Events().Attach([this](const ProgramEvent& e) {
            if (e.event == ProgramEventId::YouSendingMessage)
                sending_.append(e.subject);
        });
    }
    void TearDown() override { window_->close(); }

    // The lookup answer and the link's connect are delivered by hand after Session().Connect
    // accepted the server; NICK and USER are taken here so Sent() afterwards holds only what the
    // test itself caused.
    void Connect() {
        ASSERT_TRUE(client_->Session().Connect("irc.example", "6667", "Example").isEmpty());
        link_->events.lookupDone(0, "127.0.0.1");
        link_->Connect();
        link_->TakeLines(); // NICK, USER
    }
    // Every line sent so far, past the pacing of the send queue.
    QByteArrayList Sent() {
        // Each round moves the fake clock 2 s and pumps the queue until nothing waits; the cap of
        // 100 rounds, 200 s of fake time, keeps a queue that never empties from hanging the test.
        for (int i = 0; i < 100 && client_->Session().SendQueueWaiting() > 0; ++i) {
            nowMs_ += 2000;
            client_->Session().PumpSendQueue();
        }
        return link_->TakeLines();
    }
    Ttextentry& EntryOf(Tpickeritem* chat) {
        // The page the chat area shows for this chat is expected to be a ChatWindow; its entry is
        // the one the user types into.
        auto* window = qobject_cast<ChatWindow*>(window_->Area().PageOf(*chat));
        return window->Entry();
    }
    // Enter in the entry; the text goes on from the event loop.
    void PressEnter(Ttextentry& entry) {
        QTest::keyClick(&entry, Qt::Key_Return);
        // The entry hands its text on through the event loop, so without this the expectations
        // would run before anything was sent or shown.
        QCoreApplication::processEvents();
    }
    void Type(Tpickeritem* chat, const QString& text) {
        Ttextentry& entry = EntryOf(chat);
        // setText skips typing, so no code keys are involved, and the text may hold line breaks.
        entry.setText(text);
        PressEnter(entry);
    }
    Tpickeritem* Channel(const QByteArray& name, const QList<QByteArray>& members = {}) {
        Tpickeritem* chat = client_->Chats().OpenChannelChat(name);
        // Members go into the chat's nick list, which is where the sound request tests look up the
        // requested nick.
        for (const QByteArray& nick : members)
            chat->nicks.Add('c', nick);
        return chat;
    }

    // Stands in for DCC chat: what each chat's sockets were given.
    struct DccChats : DccChatWriter {
        void WriteDccChat(Tpickeritem& record, const QByteArray& bytes) override {
            written.append(record.nick + ":" + bytes);
        }
        QList<QByteArray> written;
    } dccChats_;
    TempProgramFolder folder_;
    FakeLink* link_ = nullptr;
    qint64 nowMs_ = 0;
    QStringList sending_;
    // Members are destroyed in reverse order, so window_, declared after client_, goes first and
    // never outlives the Client it was built on.
    std::unique_ptr<Client> client_;
    std::unique_ptr<MainWindow> window_;
};

// Ctrl+K and Ctrl+B put placeholders in the entry that go out as \x03 and \x02; the chat shows the
// line with codes and the colour numbers removed, so "4,1hi" appears as "hi".
TEST_F(EntryTest, CodeKeysReachTheServerAsMircCodes) {
    Connect();
    Tpickeritem* chat = Channel("#room");
    Ttextentry& entry = EntryOf(chat);
    QTest::keyClick(&entry, Qt::Key_K, Qt::ControlModifier);
    QTest::keyClicks(&entry, "4,1hi");
    QTest::keyClick(&entry, Qt::Key_B, Qt::ControlModifier);
    QTest::keyClicks(&entry, " there");
    PressEnter(entry);
    EXPECT_EQ(Sent(), QByteArrayList({"PRIVMSG #room :\x03"
                                      "4,1hi\x02 there"}));
    // A successful send clears the entry.
    EXPECT_EQ(entry.text(), "");
    EXPECT_EQ(ChatLines(chat).last(), "<tester> hi there");
    EXPECT_EQ(sending_, QStringList({"\x03"
                                     "4,1hi\x02 there"}));
}

// Text made only of spaces, tabs or line breaks counts as empty: Enter keeps it, and nothing is
// sent, shown, added to history or raised as an event.
TEST_F(EntryTest, EnterOnBlanksSendsNothingAndKeepsTheText) {
    Connect();
    Tpickeritem* chat = Channel("#room");
    Ttextentry& entry = EntryOf(chat);
    const int lines = int(ChatLines(chat).size());
    for (const QString& blank : {QString("   "), QString(" \n \t")}) {
        entry.setText(blank);
        PressEnter(entry);
        EXPECT_EQ(entry.text(), blank);
    }
    EXPECT_TRUE(Sent().isEmpty());
    EXPECT_EQ(ChatLines(chat).size(), lines);
    EXPECT_TRUE(entry.History().isEmpty());
    EXPECT_TRUE(sending_.isEmpty());
}

TEST_F(EntryTest, PastedLinesAreSentAndShownOneByOne) {
    Connect();
    Tpickeritem* chat = Channel("#room");
    Ttextentry& entry = EntryOf(chat);
    // The pasted \r\n becomes \n, and the empty third line stays in the entry; on sending it is
    // dropped, so four lines give three PRIVMSGs.
    QGuiApplication::clipboard()->setText("one\r\ntwo\n\nthree");
    entry.paste();
    ASSERT_EQ(entry.text(), "one\ntwo\n\nthree") << "the entry keeps the line breaks";
    PressEnter(entry);
    EXPECT_EQ(Sent(),
              QByteArrayList({"PRIVMSG #room :one", "PRIVMSG #room :two", "PRIVMSG #room :three"}));
    EXPECT_EQ(ChatLines(chat).mid(ChatLines(chat).size() - 3),
              QStringList({"<tester> one", "<tester> two", "<tester> three"}));
    EXPECT_EQ(sending_, QStringList({"three"}));
}

// Pieces must fit the 510 bytes of an IRC line without CR LF, even after the server adds our full
// prefix; they must also not split a UTF-8 character, and joined again they must rebuild the text
// byte for byte.
TEST_F(EntryTest, LongLinesGoOutInPiecesThatFitWhenRelayed) {
    Connect();
    // A 30-character nick makes the private chat's PRIVMSG head much longer than "#room"'s, so
    // each target leaves a different amount of room per piece.
    const QByteArray longNick(30, 'n');
    // The chunk is 27 UTF-8 bytes: 17 one-byte characters, ü ß ö at two bytes, € at three and the
    // emoji at four. Repeated 60 times that is 1620 bytes, which needs more than three pieces.
    const QString text = QString::fromUtf8("Grüße aus Köln € 😀 ").repeated(60);
    for (Tpickeritem* chat : {Channel("#room"), client_->Chats().OpenPrivateChat(longNick, "")}) {
        const QByteArray target = chat->IsChannel() ? chat->name : chat->nick;
        SCOPED_TRACE(target.toStdString());
        const qsizetype linesBefore = ChatLines(chat).size();
        Type(chat, text);
        const QByteArrayList sent = Sent();
        ASSERT_GT(sent.size(), 3);
        QByteArray joined;
        for (const QByteArray& line : sent) {
            const QByteArray head = "PRIVMSG " + target + " :";
            ASSERT_TRUE(line.startsWith(head));
            // What other users get: our prefix with a "~" user and a host of 63 characters.
            const QByteArray relayed =
                ":tester!~me@" + QByteArray(kMaxRelayHostLength, 'h') + " " + line;
            EXPECT_LE(relayed.size(), 510);
            // A cut inside a character would not survive the round trip through QString, so the
            // bytes would differ.
            EXPECT_EQ(QString::fromUtf8(line).toUtf8(), line) << "cut inside a character";
            joined += line.mid(head.size());
        }
        EXPECT_EQ(joined, text.toUtf8());
        // Each piece is shown as its own chat line.
        EXPECT_EQ(ChatLines(chat).size() - linesBefore, sent.size());
    }
}

// The nick is matched without regard to case ("bob" against "Bob"), runs of spaces collapse, and
// the trailing space goes. The rPrivate setting picks the channel or the nick, while in a private
// chat the request goes to the nick that was typed. A file name may hold a space.
TEST_F(EntryTest, SoundRequestsGoToTheChannelOrTheNick) {
    Connect();
    Tpickeritem* room = Channel("#room", {"Bob"});
    Tpickeritem* other = Channel("#other", {"bob"});
    Tpickeritem* partner = client_->Chats().OpenPrivateChat("carol", "");
    const struct {
        Tpickeritem* chat;
        bool toNick;
        QString typed;
        QByteArray sent;
        QString shown;
    } cases[] = {
        {room, false, "!bob  bell.wav ", "PRIVMSG #room :!bob bell.wav",
         "- Requesting bell.wav from bob."},
        {room, true, "!BOB song.mid", "PRIVMSG BOB :!BOB song.mid",
         "- Requesting song.mid from BOB."},
        {other, false, "!bob x y.wav", "PRIVMSG #other :!bob x y.wav",
         "- Requesting x y.wav from bob."},
        {partner, false, "!dave tune.wav", "PRIVMSG dave :!dave tune.wav",
         "- Requesting tune.wav from dave."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // Each case sets rPrivate before typing, so it chooses its own target.
        client_->SettingsFile().Values().sound.rPrivate = c.toNick;
        Type(c.chat, c.typed);
        EXPECT_EQ(Sent(), QByteArrayList({c.sent}));
        EXPECT_EQ(ChatLines(c.chat).last(), c.shown);
    }
    EXPECT_TRUE(sending_.isEmpty()) << "only DCC sound requests raise the event";
}

// If the nick is not in the channel's list, only a status line reports it; nothing goes to the
// server or into the chat.
TEST_F(EntryTest, SoundRequestForANickNotInTheChannelSendsNothing) {
    Connect();
    Tpickeritem* room = Channel("#room", {"bob"});
    const qsizetype linesBefore = ChatLines(room).size();
    Type(room, "!zed bell.wav");
    EXPECT_TRUE(Sent().isEmpty());
    EXPECT_EQ(client_->Status().Last(), "Can't get Sound from zed. Nick is not on this Channel");
    EXPECT_EQ(ChatLines(room).size(), linesBefore);
}

TEST_F(EntryTest, DccChatTextGoesToTheChatsSockets) {
    Connect();
    QList<QByteArray>& written = dccChats_.written;
    Tpickeritem* dcc = client_->Chats().OpenDccChatIn("dave", nullptr, nullptr);
    Type(dcc, "hi\nthere");
    // Each line goes to the chat's sockets on its own with \r\n appended, and nothing reaches the
    // server.
    EXPECT_EQ(written, QList<QByteArray>({"dave:hi\r\n", "dave:there\r\n"}));
    EXPECT_TRUE(Sent().isEmpty());
    EXPECT_EQ(ChatLines(dcc).last(), "<tester> there");

    written.clear();
    Type(dcc, "!dave tune.wav");
    // In a DCC chat a sound request sends only the file name over DCC, and the full request as a
    // PRIVMSG to the server.
    EXPECT_EQ(written, QList<QByteArray>({"dave:tune.wav\r\n"}));
    EXPECT_EQ(Sent(), QByteArrayList({"PRIVMSG dave :!dave tune.wav"}));
    // Both DCC sends raise the event, the first with its last line only.
    EXPECT_EQ(sending_, QStringList({"there", "!dave tune.wav"}));
}

TEST_F(EntryTest, SlashCommandsGoToTheCommandsWithTheCodesConverted) {
    Connect();
    Tpickeritem* partner = client_->Chats().OpenPrivateChat("carol", "");
    // A command nobody knows only raises the event.
    Type(partner, "/nothing");
    EXPECT_TRUE(Sent().isEmpty());
    // 0x82 is the Ctrl+U placeholder; it goes out as \x1f, and /me wraps the text as a CTCP ACTION
    // between \x01 bytes.
    Type(partner, QString("/me waves") + QChar(0x82));
    EXPECT_EQ(Sent(), QByteArrayList({"PRIVMSG carol :\x01"
                                      "ACTION waves\x1f\x01"}));
    // The unknown command still raises the event, and the /me subject carries the converted code
    // rather than the placeholder.
    EXPECT_EQ(sending_, QStringList({"/nothing", QString("/me waves") + QChar(0x1F)}));
}

TEST_F(EntryTest, ACommandMayCloseTheChatItWasTypedIn) {
    Connect();
    Tpickeritem* room = Channel("#room");
    // The room becomes the current chat so that /leave acts on the chat it was typed in.
    client_->Picker().Select(room);
    std::vector<Tpickeritem*> chats;
    client_->Events().Attach([&chats](const ProgramEvent& e) {
        if (e.event == ProgramEventId::YouSendingMessage)
            chats.push_back(e.chat);
    });
    Ttextentry& entry = EntryOf(room);
    entry.setFocus();
    QTest::keyClicks(&entry, "/leave");
    PressEnter(entry); // the window and its entry go while the text is handed over
    EXPECT_EQ(client_->Chats().FindChannelChat("#room"), nullptr);
    // The chat is gone by the time the event fires, so its chat field is null.
    EXPECT_EQ(chats, std::vector<Tpickeritem*>({nullptr})) << "the event names no dead chat";
}

TEST_F(EntryTest, AwaySwitchSendsAwayOnlyWhileConnected) {
    auto* page = window_->findChild<MessagesPage*>();
    ASSERT_NE(page, nullptr);
    // While disconnected a click only flips the xaway setting and writes no status line.
    QCheckBox* away = page->Switch(5);
    const qsizetype statusBefore = client_->Status().Lines().size();
    away->click(); // disconnected: the setting changes, nothing else
    EXPECT_TRUE(client_->Session().Settings().xaway);
    EXPECT_EQ(client_->Status().Lines().size(), statusBefore);
    // The second click turns it off again, so the connected part starts from not away.
    away->click();

    Connect();
    away->click();
    // Placeholders in the away text go out as mIRC codes.
    EXPECT_EQ(Sent(), QByteArrayList({"AWAY :gone \x02"
                                      "for\x02 lunch"}));
    EXPECT_EQ(client_->Status().Last(), "You are now AWAY");
    away->click();
    // Coming back is an AWAY line with nothing after the space.
    EXPECT_EQ(Sent(), QByteArrayList({"AWAY "}));
    EXPECT_EQ(client_->Status().Last(), "You are no longer AWAY");

    // An empty away text would read as coming back: nothing is sent and nothing claimed.
    client_->Session().Settings().away = QStringLiteral("  ");
    const qsizetype linesBefore = client_->Status().Lines().size();
    away->click();
    EXPECT_TRUE(Sent().isEmpty());
    EXPECT_EQ(client_->Status().Lines().size(), linesBefore);
}

TEST_F(EntryTest, GoingAwayAgainAnswersTheSameNickAgain) {
    auto* page = window_->findChild<MessagesPage*>();
    ASSERT_NE(page, nullptr);
    QCheckBox* away = page->Switch(5);
    // Every fed line is handled before Feed returns, however slow the machine.
    client_->Session().SetFramingSlice(60000);
    Connect();
    const QByteArray answer = "PRIVMSG bob :gone \x02"
                              "for\x02 lunch";
    // The welcome and end-of-MOTD lines log the session in before the away switch is used.
    link_->Feed(":irc.example 001 tester :Welcome\r\n:irc.example 376 tester :End\r\n");
    away->click();
    // This drains the AWAY line, so the next check sees only the automatic answer.
    Sent();
    link_->Feed(":bob!b@host PRIVMSG tester :hi\r\n");
    EXPECT_EQ(Sent(), QByteArrayList({answer}));
    away->click(); // back, with no message in between to show it
    away->click();
    EXPECT_EQ(Sent(), QByteArrayList({"AWAY ", "AWAY :gone \x02"
                                               "for\x02 lunch"}));
    link_->Feed(":bob!b@host PRIVMSG tester :still there?\r\n");
    // Going away again resets who has had the answer, so bob gets it once more.
    EXPECT_EQ(Sent(), QByteArrayList({answer}));
    link_->Feed(":bob!b@host PRIVMSG tester :hello?\r\n");
    EXPECT_TRUE(Sent().isEmpty()) << "within one absence a nick hears it once";
}

TEST(Ttextentry, HistoryKeepsTheLast99LinesAndTheKeysWalkIt) {
    Ttextentry entry(kChannelKind);
    QSignalSpy returned(&entry, &Ttextentry::Return);
    for (int i = 1; i <= 100; ++i) {
        QTest::keyClicks(&entry, QString("line %1").arg(i));
        QTest::keyClick(&entry, Qt::Key_Return);
    }
    ASSERT_EQ(returned.count(), 100);
    EXPECT_EQ(returned.last().at(0).toString(), "line 100");
    ASSERT_EQ(entry.History().size(), Ttextentry::kHistoryLimit);
    EXPECT_EQ(entry.History().first(), "line 2");
    EXPECT_EQ(entry.History().last(), "line 100");

    const auto press = [&entry](Qt::Key key) {
        QTest::keyClick(&entry, key);
        return entry.text();
    };
    EXPECT_EQ(press(Qt::Key_Up), "line 100");
    EXPECT_EQ(press(Qt::Key_Up), "line 99");
    EXPECT_EQ(press(Qt::Key_Up), "line 98");
    // Down raises the index first: it shows the line the next Up would have shown.
    EXPECT_EQ(press(Qt::Key_Down), "line 98");
    EXPECT_EQ(press(Qt::Key_Down), "line 99");
    EXPECT_EQ(press(Qt::Key_Down), "line 100");
    EXPECT_EQ(press(Qt::Key_Down), "") << "past the newest line the entry empties";
    for (int i = 0; i < 99; ++i)
        press(Qt::Key_Up);
    EXPECT_EQ(entry.text(), "line 2");
    EXPECT_EQ(entry.HistoryIndex(), -1);
    EXPECT_EQ(press(Qt::Key_Up), "line 2") << "nothing older";

    // Sending again starts over from the newest line.
    entry.setText("again");
    QTest::keyClick(&entry, Qt::Key_Enter);
    EXPECT_EQ(entry.History().first(), "line 3");
    EXPECT_EQ(press(Qt::Key_Up), "again");
}

// Ctrl+B, U, R, K and O insert the placeholders 0x81 to 0x85 in that order. Shift+Return sends
// once, with the text unchanged, rather than inserting a line break.
TEST(Ttextentry, CodeKeysInsertPlaceholdersAndEnterNeverBreaksTheLine) {
    Ttextentry entry(kDccKind);
    QSignalSpy returned(&entry, &Ttextentry::Return);
    QTest::keyClicks(&entry, "a");
    const Qt::Key keys[] = {Qt::Key_B, Qt::Key_U, Qt::Key_R, Qt::Key_K, Qt::Key_O};
    for (Qt::Key key : keys)
        QTest::keyClick(&entry, key, Qt::ControlModifier);
    const QString expected =
        QString("a") + QChar(0x81) + QChar(0x82) + QChar(0x83) + QChar(0x84) + QChar(0x85);
    EXPECT_EQ(entry.text(), expected);
    QTest::keyClick(&entry, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(returned.count(), 1);
    EXPECT_EQ(returned.last().at(0).toString(), expected);
    EXPECT_EQ(entry.Tag(), 2);
}

} // namespace
} // namespace norvu
