// The picker in the real main window, connected to the scripted server: a Ctrl+click on a
// channel sends the leave message and the PART the user configured, a right click tiles.
#include "app/client.h"
#include "app/widgets/main_window.h"
#include "chat/chat_picker.h"
#include "chat/chat_registry.h"
#include "chat/widgets/chat_area.h"
#include "chat/widgets/tpickerpanel.h"
#include "session/session.h"
#include "support/fake_irc_server.h"
#include "support/temp_program_folder.h"
#include "support/wait_until.h"

#include <QTest>
#include <gtest/gtest.h>

namespace norvu {
namespace {

using test::FakeIrcServer;
using test::TempProgramFolder;
using test::WaitUntil;

// Each test starts from a program folder whose norvu.ini sets the nick, a leave message with
// xleave on and a tile frame colour. It then logs in to the scripted server through a shown main
// window.
class PickerWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.IsValid());
        folder_.Write("norvu.ini", "[USER]\nnicks=tester,\nlastnick=tester\n"
                                   "[MESSAGES]\nleave=Off to bed\nxleave=1\n"
                                   "[MISC]\ntileframecolor=255\n");
        client_ = std::make_unique<Client>(folder_.Path() + "/");
        window_ = std::make_unique<MainWindow>(*client_);
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        // Set after the client is built and before ConnectTo, so the value is in place when the
        // connection starts.
        client_->Session().Settings().identPort = 0;
        server_.onLine = [this](const QByteArray& line) {
            // The server answers USER with the 001 welcome and the 376 end of MOTD, after which
            // SetUp waits for LoginCompleted.
            if (line.startsWith("USER "))
                server_.Send(":irc.test.local 001 tester :Welcome\r\n"
                             ":irc.test.local 376 tester :End of /MOTD command.\r\n");
        };
        client_->ConnectTo(QStringLiteral("127.0.0.1"), server_.Port());
        ASSERT_TRUE(WaitUntil([&] { return client_->Session().LoginCompleted(); }));
    }
    // Closes the window while the client still exists. window_ is declared after client_, so it is
    // also destroyed first.
    void TearDown() override {
        if (window_)
            window_->close();
    }

    QPoint RowOf(const Tpickeritem* entry) const {
        // The registry index minus the picker's top entry gives the visible row. For example,
        // index 3 with top entry 1 puts the click at x = 50, y = 2 * kRowHeight + 11.
        const int row = client_->Chats().IndexOf(entry) - client_->Picker().TopEntry();
        return QPoint(50, row * ChatPicker::kRowHeight + 11);
    }

    TempProgramFolder folder_;
    FakeIrcServer server_;
    std::unique_ptr<Client> client_;
    std::unique_ptr<MainWindow> window_;
};

TEST_F(PickerWindowTest, CtrlClickPartsTheChannelOnTheServer) {
    Tpickeritem* channel = client_->Chats().OpenChannelChat("#room");
    QTest::mouseClick(&window_->Picker(), Qt::LeftButton, Qt::ControlModifier, RowOf(channel));
    ASSERT_TRUE(WaitUntil([&] { return server_.HasReceived("PART :#room"); }));
    const QByteArrayList& received = server_.Received();
    const qsizetype part = received.indexOf("PART :#room");
    // Requiring a position above 0 guarantees a line before PART, so the next check can read it:
    // the leave message must go out just before the PART.
    ASSERT_GT(part, 0);
    EXPECT_EQ(received[part - 1], "PRIVMSG #room :Off to bed");
    EXPECT_EQ(client_->Chats().FindChannelChat("#room"), nullptr);
    EXPECT_EQ(client_->Status().Last(), "Left #room.");
}

TEST_F(PickerWindowTest, RightClicksTileTheChatWindowsInTheChatArea) {
    ChatRegistry& chats = client_->Chats();
    Tpickeritem* first = chats.OpenPrivateChat("ann", "a@h");
    Tpickeritem* second = chats.OpenPrivateChat("ben", "b@h");
    // A left click shows the first chat. The right click on the second adds it as a tile, so the
    // first sits on top at full width and the second reaches the bottom of the page box.
    QTest::mouseClick(&window_->Picker(), Qt::LeftButton, {}, RowOf(first));
    QTest::mouseClick(&window_->Picker(), Qt::RightButton, {}, RowOf(second));
    ChatArea& area = window_->Area();
    QWidget* top = area.PageOf(*first);
    QWidget* bottom = area.PageOf(*second);
    ASSERT_TRUE(top && bottom);
    EXPECT_TRUE(top->isVisible() && bottom->isVisible());
    EXPECT_EQ(top->width(), area.PageBox()->width());
    EXPECT_EQ(top->y(), 0);
    EXPECT_EQ(bottom->y() + bottom->height(), area.PageBox()->height());
    // The stored frame colour (red in the low byte) replaced the first yellow.
    EXPECT_EQ(area.TileFrameColor(), QColor(255, 0, 0));
    // The end of the session takes the tiles away and shows the first row again.
    client_->Session().EndSession();
    // After EndSession no tiles remain, and the picker shows the entry at index 0.
    EXPECT_EQ(client_->Picker().TileCount(), 0);
    EXPECT_EQ(client_->Picker().Shown(), &chats.At(0));
}

} // namespace
} // namespace norvu
