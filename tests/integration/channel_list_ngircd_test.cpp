// The Public Chat page's channel list and favourites on a real ngircd, used as a new user
// would: fetch the list the peer's channels make, filter it, join from it, add to the
// favourites, join a channel with a password from there and invite the peer.
#include "channels/channel_list.h"
#include "channels/widgets/channel_list_page.h"
#include "channels/widgets/favourite_channels_page.h"
#include "talk_harness.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>

namespace norvu::test {
namespace {

using ChannelListNgircdTest = TalkNgircdTest;

TEST_F(ChannelListNgircdTest, FetchFilterJoinAndJoinAgainFromTheFavourites) {
    constexpr int kChannels = 30;
    const QByteArray tag = "lst" + nick.mid(5) + "x"; // this test's channels only
    for (int i = 0; i < kChannels; ++i) {
        const QByteArray name = "#" + tag + QByteArray::number(i);
        peer.Send("JOIN " + name);
        peer.Send("TOPIC " + name + " :topic " + QByteArray::number(i) +
                  (i % 2 ? " \x03"
                           "4,1red"
                         : " plain"));
    }
    const QByteArray keyed = "#" + tag + "keyed";
    peer.Send("JOIN " + keyed);
    peer.Send("MODE " + keyed + " +k sesame");
    ASSERT_TRUE(peer.WaitFor(" MODE " + keyed + " +k sesame"));

    ASSERT_TRUE(window->ShowPage("Public Chat"));
    ChannelListPage& page = *window->Chats().ChannelListTab();
    ChannelList& list = client->Channels();
    ASSERT_TRUE(page.ToolBar()->isEnabled());
    page.KeywordBox()->setChecked(true);
    page.KeywordField()->setText(QString::fromUtf8(tag));
    page.GetListAction()->trigger();
    ASSERT_TRUE(WaitUntil([&] { return !list.Busy() && list.Total() > 0; }))
        << Status().join('\n').toStdString();
    EXPECT_TRUE(sent.contains("LIST"));
    EXPECT_EQ(list.Shown(), kChannels + 1);
    QAbstractItemModel* model = page.View()->model();
    ASSERT_EQ(model->rowCount(), kChannels + 1);
    EXPECT_EQ(model->index(0, 0).data().toString(), "#" + tag + "0");
    EXPECT_EQ(model->index(1, 0).data().toString(), "#" + tag + "1");
    EXPECT_EQ(model->index(1, 2).data().toString(), "topic 1 red");
    EXPECT_EQ(Status().last(), QString("Channel List Ready (%1 of %2 Channels shown).")
                                   .arg(kChannels + 1)
                                   .arg(list.Total()));

    // Join the second row and add it to the favourites.
    page.View()->selectRow(1);
    page.JoinSelectedAction()->trigger();
    const QByteArray joined = "#" + tag + "1";
    EXPECT_TRUE(WaitUntil([&] { return Chats().FindChannelChat(joined) != nullptr; }));
    page.AddToFavouritesAction()->trigger();

    FavouriteChannelsPage& favourites = *window->Chats().FavouritesTab();
    ASSERT_EQ(favourites.List()->count(), 1);
    EXPECT_EQ(favourites.List()->item(0)->text(), QString::fromUtf8(joined));

    // The keyed channel, with its password, from the favourites' form.
    favourites.ChannelField()->setText(QString::fromUtf8(keyed.mid(1)));
    favourites.AddButton()->click();
    favourites.PasswordField()->setText("sesame");
    favourites.JoinButton()->click();
    EXPECT_TRUE(WaitUntil([&] { return Chats().FindChannelChat(keyed) != nullptr; }))
        << Status().join('\n').toStdString();
    EXPECT_EQ(favourites.List()->count(), 2);

    // The peer is on both: the invitation is to a channel it is not on.
    const QByteArray fresh = "#" + tag + "fresh";
    favourites.InviteNickField()->setText(QString::fromUtf8(peerNick));
    favourites.InviteChannelField()->setText(QString::fromUtf8(fresh));
    favourites.InviteButton()->click();
    EXPECT_TRUE(peer.WaitFor(" INVITE " + peerNick));
    EXPECT_TRUE(Status().contains("Invited " + peerNick + " to " + fresh + "."));
}

} // namespace
} // namespace norvu::test
