// The slash commands through the composition root with the real main window offscreen and
// the scripted fake server, typed into the channel's entry: what reaches the wire, the real
// chat view and the status strip.
#include "app/client.h"
#include "app/widgets/main_window.h"
#include "app/widgets/status_strip.h"
#include "chat/chat_registry.h"
#include "chat/widgets/chat_window.h"
#include "chat/widgets/tchattext.h"
#include "handlers/entry_sender.h"
#include "handlers/slash_commands.h"
#include "handlers/sound_requests.h"
#include "session/session.h"
#include "support/fake_irc_server.h"
#include "support/temp_program_folder.h"
#include "support/wait_until.h"

#include <QComboBox>
#include <QTest>
#include <gtest/gtest.h>

namespace norvu {
namespace {

using test::FakeIrcServer;
using test::TempProgramFolder;
using test::WaitUntil;

class SlashWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.IsValid());
        // The nick is the one the fake server greets; with xleave set, the leave message is what
        // the leave test expects to see sent to the channel besides the PART.
        folder_.Write("norvu.ini", "[USER]\nnicks=tester,\nlastnick=tester\n"
                                   "[MESSAGES]\nleave=so long\xC2\x81!\nxleave=1\n");
        // The folder goes in with a trailing slash, and the fixture's Player is the sound
        // subsystem, so /sound can be observed.
        client_ = std::make_unique<Client>(folder_.Path() + "/", nullptr,
                                           LaterSubsystems{&player_, nullptr});
        window_ = std::make_unique<MainWindow>(*client_);
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        // Set before ConnectTo, so the connection made below already uses it.
        client_->Session().Settings().identPort = 0;
        // The welcome and end of MOTD answering USER are enough for the session to count the login
        // as complete.
        server_.onLine = [this](const QByteArray& line) {
            if (line.startsWith("USER "))
                server_.Send(":irc.test.local 001 tester :Welcome\r\n"
                             ":irc.test.local 376 tester :End of /MOTD command.\r\n");
        };
        client_->ConnectTo(QStringLiteral("127.0.0.1"), server_.Port());
        ASSERT_TRUE(WaitUntil([&] { return client_->Session().LoginCompleted(); }));
        // Opened after login; every Type goes to this channel's entry.
        channel_ = client_->Chats().OpenChannelChat("#room");
    }
    void TearDown() override {
        // Guarded because a failed ASSERT in SetUp returns before the window is created.
        if (window_)
            window_->close();
    }

    // As Enter in the channel's entry hands it over.
    void Type(const QString& text) { client_->Entry().Enter(*channel_, text); }
    Tchattext& View() {
        // The cast assumes the channel's views are the widget views of its chat window.
        return static_cast<WidgetChatViews&>(*channel_->views).Window()->TextView();
    }

    TempProgramFolder folder_;
    FakeIrcServer server_;
    // Stands in for the event sounds: what "/sound" asks to play.
    struct Player : SoundPlayer {
        bool AllSoundsDisabled() const override { return false; }
        // Records each requested path without playing it, so tests compare the list.
        void PlaySound(SoundInterruption, const QString& path) override { played.append(path); }
        QStringList played;
    } player_;
    std::unique_ptr<Client> client_;
    std::unique_ptr<MainWindow> window_;
    Tpickeritem* channel_ = nullptr;
};

TEST_F(SlashWindowTest, LineBreaksInAnArgumentNeverStartASecondCommand) {
    Type("/msg bob hi\r\nQUIT :bye");
    Type("/me waves\nPRIVMSG x :y");
    // Waits for the ACTION from the second command, then compares the last two lines the server
    // got.
    ASSERT_TRUE(WaitUntil([&] { return server_.Received().last().contains("ACTION"); }));
    const QByteArrayList last = server_.Received().mid(server_.Received().size() - 2);
    // Line breaks are removed, not split on: the injected QUIT and PRIVMSG stay text inside the
    // first message, and the session stays connected.
    EXPECT_EQ(last, QByteArrayList({"PRIVMSG bob :hiQUIT :bye", "PRIVMSG #room :\x01"
                                                                "ACTION wavesPRIVMSG x :y\x01"}));
    EXPECT_TRUE(client_->Session().IsConnected());
}

TEST_F(SlashWindowTest, ClearEmptiesTheViewAndStatusClearTheStrip) {
    // Written directly so the view has words before /clear.
    client_->Chats().WriteChatLine(channel_, "old line", kOriginOther);
    ASSERT_GT(View().Model().WordCount(), 0);
    Type("/clear");
    EXPECT_EQ(View().Model().WordCount(), 0);
    Type("/help");
    EXPECT_GT(View().Model().WordCount(), 0); // the view goes on after a clear

    QComboBox* strip = window_->Strip().HistoryList();
    // The strip already holds history from the connection; after /statusclear a new status is its
    // only and current entry.
    ASSERT_GT(strip->count(), 0);
    Type("/statusclear");
    EXPECT_EQ(strip->count(), 0);
    client_->Status().AddStatus(QStringLiteral("after"));
    EXPECT_EQ(strip->count(), 1);
    EXPECT_EQ(strip->currentText(), "after");
}

TEST_F(SlashWindowTest, LeaveTakesTheLeavingMessageOfTheSettings) {
    Type("/leave");
    ASSERT_TRUE(WaitUntil([&] { return server_.HasReceived("PART :#room"); }));
    EXPECT_TRUE(server_.HasReceived("PRIVMSG #room :so long\x02!"));
    // Leaving also closes the channel's chat and reports the leave in the status.
    EXPECT_EQ(client_->Chats().FindChannelChat("#room"), nullptr);
    EXPECT_EQ(client_->Status().Last(), "Left #room.");
}

TEST_F(SlashWindowTest, SoundPlaysAFileOfTheSoundFolderOnly) {
    ASSERT_TRUE(folder_.Write("sounds/Ding.wav", "RIFF"));
    // Set after the client is built; /sound reads the folder when it runs.
    client_->SettingsFile().Values().sound.pDefaultSoundPath = folder_.FilePath("sounds");
    Type("/sound ding.wav");
    Type("/sound ../norvu.ini");
    Type("/sound missing.wav");
    // Only the first plays, as the file's own path with its capitals; a path leaving the folder
    // and a missing file play nothing.
    EXPECT_EQ(player_.played, QStringList({folder_.FilePath("sounds/Ding.wav")}));
    // Each is still announced to the channel: the others may have the file.
    ASSERT_TRUE(
        WaitUntil([&] { return server_.HasReceived("PRIVMSG #room :\x01SOUND missing.wav\x01"); }));
}

} // namespace
} // namespace norvu
