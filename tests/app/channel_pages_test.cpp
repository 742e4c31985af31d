// The "Channel List" and "Favorite Channels" tabs of the Public Chat page in the main window
// offscreen: a fill from the server's replies, the buttons' states, joining and adding from
// the list, the favourites' forms and the favourites kept in norvu.ini.
#include "app/client.h"
#include "app/widgets/chat_pages.h"
#include "app/widgets/main_window.h"
#include "base/ini_file.h"
#include "channels/channel_list.h"
#include "channels/favourite_channels.h"
#include "channels/widgets/channel_list_page.h"
#include "channels/widgets/favourite_channels_page.h"
#include "session/session.h"
#include "support/fake_link.h"
#include "support/temp_program_folder.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

namespace norvu {
namespace {

using test::FakeLink;
using test::TempProgramFolder;

class ChannelPagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.IsValid());
        // The settings start with two favourites, and the first holds a description after "  -  ".
        folder_.Write("norvu.ini", "[USER]\nnicks=tester,\nlastnick=tester\n"
                                   "[CHANNELS]\ntopfav=1\nfav0=#zoo  -  animals\nfav1=#art\n");
        auto link = std::make_unique<FakeLink>();
        link_ = link.get();
        // The client owns the FakeLink; link_ keeps a plain pointer to it for feeding lines in and
        // reading sent lines out.
        client_ = std::make_unique<Client>(folder_.Path() + "/", std::move(link));
        window_ = std::make_unique<MainWindow>(*client_);
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        // Every test starts on the page that holds both tabs.
        ASSERT_TRUE(window_->ShowPage("Public Chat"));
    }
    void TearDown() override { window_->close(); }

    void Connect() {
        IrcSession& session = client_->Session();
        session.Settings().identPort = 0;
        // Each clock reading is 10000 ms past the last, so no queued line has to wait.
        session.SetClock([this] { return clockMs_ += 10000; });
        ASSERT_TRUE(session.Connect("irc.example", "6667", "x").isEmpty());
        // Finishes the fake lookup and connection, then feeds the welcome (001) and end of MOTD
        // (376) replies that complete the login.
        link_->events.lookupDone(0, "127.0.0.1");
        link_->Connect();
        Receive(":irc.example 001 tester :Welcome\r\n:irc.example 376 tester :End\r\n");
        ASSERT_TRUE(session.LoginCompleted());
        // Drops the login's lines so each test sees only what it sends itself.
        link_->TakeLines();
    }
    void Receive(const QByteArray& lines) {
        link_->Feed(lines);
        // The event loop runs until the session has stopped framing the fed bytes.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !client_->Session().FramingActive(); }));
    }
    ChannelListPage& ListPage() { return *window_->Chats().ChannelListTab(); }
    FavouriteChannelsPage& Favourites() { return *window_->Chats().FavouritesTab(); }
    // Gives one column's texts in the row order of the view's model.
    QStringList Column(int column) {
        QAbstractItemModel* model = ListPage().View()->model();
        QStringList texts;
        for (int row = 0; row < model->rowCount(); ++row)
            texts << model->index(row, column).data().toString();
        return texts;
    }
    QStringList FavouriteItems() {
        QStringList items;
        for (int row = 0; row < Favourites().List()->count(); ++row)
            items << Favourites().List()->item(row)->text();
        return items;
    }
    void SelectRows(QAbstractItemView* view, const QList<int>& rows) {
        // The selection is cleared first, so only the given rows end up selected, each as a whole
        // row.
        view->clearSelection();
        for (int row : rows)
            view->selectionModel()->select(view->model()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    TempProgramFolder folder_;
    FakeLink* link_ = nullptr;
    qint64 clockMs_ = 0;
    std::unique_ptr<Client> client_;
    std::unique_ptr<MainWindow> window_;
};

TEST_F(ChannelPagesTest, AFillShowsTheSortedListAndGivesTheButtonsBack) {
    ChannelListPage& page = ListPage();
    EXPECT_FALSE(page.ToolBar()->isEnabled()) << "usable once logged in";
    EXPECT_EQ(page.KeywordField()->text(), "Keyword");
    EXPECT_EQ(page.MinUsersBox()->value(), 1);
    EXPECT_EQ(page.MaxUsersBox()->value(), 500);
    Connect();
    EXPECT_TRUE(page.ToolBar()->isEnabled());

    page.GetListAction()->trigger();
    EXPECT_EQ(link_->TakeLines(), QByteArrayList({"LIST"}));
    EXPECT_FALSE(page.JoinSelectedAction()->isEnabled());
    EXPECT_FALSE(page.View()->isEnabled());
    // The topic of #zoo carries colour and bold codes, and "#a,0" has a comma in its name.
    Receive(":irc.example 321 tester Channel :Users Name\r\n"
            ":irc.example 322 tester #zoo 7 :\x03"
            "12,04animals\x03 and \x02more\r\n"
            ":irc.example 322 tester #Art 3 :paint\r\n"
            ":irc.example 322 tester #a,0 3 :hostile\r\n");
    EXPECT_FALSE(page.GetListAction()->isEnabled()) << "the fill goes on";
    Receive(":irc.example 323 tester :End of LIST\r\n");
    EXPECT_TRUE(page.GetListAction()->isEnabled());
    EXPECT_TRUE(page.View()->isEnabled());
    // "#a,0" sorts before "#Art", so the order ignores letter case.
    EXPECT_EQ(Column(0), QStringList({"#a,0", "#Art", "#zoo"}));
    EXPECT_EQ(Column(1), QStringList({"3", "3", "7"}));
    // The formatting codes are gone from the shown topic.
    EXPECT_EQ(Column(2).last(), "animals and more");
    EXPECT_EQ(client_->Status().Last(), "Channel List Ready (3 of 3 Channels shown).");
    EXPECT_EQ(page.Gauge()->value(), page.Gauge()->maximum());

    // Joining leaves the hostile name out; a double click joins the row clicked.
    SelectRows(page.View(), {0, 2});
    // Rows 0 and 2 are "#a,0" and "#zoo".
    page.JoinSelectedAction()->trigger();
    EXPECT_EQ(link_->TakeLines(), QByteArrayList({"JOIN #zoo"}));
    const QRect cell = page.View()->visualRect(page.View()->model()->index(1, 0));
    // The single click selects row 1, "#Art", before the double click joins it.
    QTest::mouseClick(page.View()->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(page.View()->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(link_->TakeLines(), QByteArrayList({"JOIN #Art"}));

    SelectRows(page.View(), {1, 2});
    page.AddToFavouritesAction()->trigger();
    // Rows 1 and 2 are added: "#Art" stands beside "#art" and "#zoo" beside "#zoo  -  animals",
    // all in sorted order.
    EXPECT_EQ(FavouriteItems(), QStringList({"#art", "#Art", "#zoo", "#zoo  -  animals"}));

    // The action toggles whether the topic column is hidden.
    page.ShortListAction()->trigger();
    EXPECT_TRUE(page.View()->isColumnHidden(2));
    page.ShortListAction()->trigger();
    EXPECT_FALSE(page.View()->isColumnHidden(2));
}

TEST_F(ChannelPagesTest, ADisconnectDuringAFillGivesTheButtonsBack) {
    Connect();
    ListPage().GetListAction()->trigger();
    Receive(":irc.example 322 tester #zoo 7 :x\r\n");
    // Ending the session mid-fill gives Get List back while the tool bar is disabled again, and
    // the row already received stays.
    client_->Session().EndSession();
    EXPECT_TRUE(ListPage().GetListAction()->isEnabled());
    EXPECT_FALSE(ListPage().ToolBar()->isEnabled());
    EXPECT_EQ(Column(0), QStringList({"#zoo"}));
}

TEST_F(ChannelPagesTest, FavouritesFormsJoinInviteAndAreKeptInTheSettings) {
    Connect();
    FavouriteChannelsPage& page = Favourites();
    EXPECT_EQ(FavouriteItems(), QStringList({"#art", "#zoo  -  animals"}));
    // The first favourite is current after loading.
    EXPECT_EQ(page.List()->currentRow(), 0);

    page.ChannelField()->setText("astro");
    page.DescriptionField()->setText("space talk");
    QTest::keyClick(page.ChannelField(), Qt::Key_Return); // does nothing
    EXPECT_EQ(FavouriteItems().size(), 2);
    // "astro" is shown with a "#" added and the description after "  -  ".
    page.AddButton()->click();
    EXPECT_EQ(FavouriteItems(), QStringList({"#art", "#astro  -  space talk", "#zoo  -  animals"}));
    QListWidget* list = page.List();
    const QPoint second = list->visualItemRect(list->item(1)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second);
    // Row 1 is now "#astro", and the double click joins it without the description.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second);
    EXPECT_EQ(link_->TakeLines(), QByteArrayList({"JOIN #astro"}));

    page.PasswordField()->setText("sesame");
    page.JoinButton()->click();
    page.PasswordField()->setText("open sesame");
    page.JoinButton()->click();
    // Only the first password is sent; the one with a blank is refused with the status message
    // below.
    EXPECT_EQ(link_->TakeLines(), QByteArrayList({"JOIN #astro sesame"}));
    EXPECT_EQ(client_->Status().Last(), "A channel password cannot hold a blank or a comma.");

    page.InviteNickField()->setText("bob");
    page.InviteChannelField()->setText("#astro");
    page.InviteButton()->click();
    EXPECT_EQ(link_->TakeLines(), QByteArrayList({"INVITE bob #astro"}));

    SelectRows(list, {0, 2});
    // Rows 0 and 2 are "#art" and "#zoo  -  animals", and each join sends the channel name only.
    page.JoinSelectedAction()->trigger();
    EXPECT_EQ(link_->TakeLines(), QByteArrayList({"JOIN #art", "JOIN #zoo"}));
    // Removing the same selection leaves only the new favourite.
    page.RemoveSelectedAction()->trigger();
    EXPECT_EQ(FavouriteItems(), QStringList({"#astro  -  space talk"}));

    // Shutdown writes the favourites back to norvu.ini, which is then read here from disk.
    client_->Shutdown();
    IniFile ini;
    ASSERT_TRUE(ini.Load(folder_.FilePath("norvu.ini")));
    EXPECT_EQ(ini.ReadString("CHANNELS", "topfav"), "0");
    EXPECT_EQ(ini.ReadString("CHANNELS", "fav0"), "#astro  -  space talk");
    // The old second entry is gone from the file rather than left behind.
    EXPECT_FALSE(ini.HasKey("CHANNELS", "fav1"));
}

} // namespace
} // namespace norvu
