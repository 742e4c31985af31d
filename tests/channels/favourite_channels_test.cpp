// The favourite channels: the add and join forms, invite, the sorted list, joining and
// removing the selected items, and the names and passwords that are refused.
#include "channel_list_fixture.h"

#include <gtest/gtest.h>

namespace norvu::test {
namespace {

// Each test gets a fresh fixture, so the favourites list, the status lines and the recorded joins
// and sends carry over only between the cases of one loop.
class FavouriteChannelsTest : public ::testing::Test, public ChannelListWorld {};

TEST_F(FavouriteChannelsTest, AddFormMakesItemsAndRefusesNamesThatWouldJoinSomethingElse) {
    struct Case {
        QString channel;
        QString description;
        QString item; // empty: nothing added
        bool refused; // with a status line
    } const cases[] = {
        {"astro", " space talk ", "#astro  -  space talk", false},
        {" #news ", "", "#news", false},
        {"", "only a description", "", false},
        {"two words", "", "", true},
        {"#a,0", "", "", true},
        {QString("#bell") + QChar(7), "", "", true},
        {QString("#nul") + QChar(0) + "x", "", "", true},
    };
    for (const Case& c : cases) {
        // The list is emptied before each case, so Items() holds at most the one item this case
        // may add.
        favourites.Load({});
        // The status count is taken before the call, so the difference below counts only the lines
        // this case wrote.
        const qsizetype lines = status.Lines().size();
        // AddFromForm returns true exactly when an item was added. A missing '#' is put in front,
        // the channel and description are trimmed and joined by "  -  ", so "astro" with " space
        // talk " becomes "#astro  -  space talk".
        EXPECT_EQ(favourites.AddFromForm(c.channel, c.description), !c.item.isEmpty())
            << c.channel.toStdString();
        EXPECT_EQ(favourites.Items(), c.item.isEmpty() ? QStringList() : QStringList{c.item});
        EXPECT_EQ(status.Lines().size() - lines, c.refused ? 1 : 0) << c.channel.toStdString();
    }
}

// The channel gets a '#' and the trimmed password follows after one blank. An empty channel, or a
// password holding a blank or a comma, joins nothing.
TEST_F(FavouriteChannelsTest, JoinFormSendsTheChannelWithItsPasswordOrRefuses) {
    struct Case {
        QString channel;
        QString password;
        QByteArray joined; // empty: nothing joined
    } const cases[] = {
        {"chan", "", "#chan"}, {"#chan", " sesame ", "#chan sesame"},
        {"", "sesame", ""},    {"#chan", "open sesame", ""},
        {"#chan", "a,b", ""},  {"#a,0", "", ""},
    };
    for (const Case& c : cases) {
        joined.clear();
        favourites.JoinFromForm(c.channel, c.password);
        EXPECT_EQ(joined, c.joined.isEmpty() ? QByteArrayList() : QByteArrayList{c.joined})
            << c.channel.toStdString() << " / " << c.password.toStdString();
    }
    // Only the last refused case's message is checked, since the loop ends with "#a,0".
    EXPECT_EQ(status.Last(), "A channel name cannot hold a blank, a comma or a control "
                             "character: #a,0.");
}

TEST_F(FavouriteChannelsTest, InviteNeedsBothFields) {
    favourites.Invite("", "#c");
    favourites.Invite("bob", " ");
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_TRUE(status.Lines().isEmpty());
    // The nick is trimmed but the channel is sent as typed, with no '#' put in front as the join
    // form does.
    favourites.Invite(" bob ", "c");
    EXPECT_EQ(sent, QByteArrayList({"INVITE bob c"})); // the channel as typed
    EXPECT_EQ(status.Last(), "Invited bob to c.");
}

TEST_F(FavouriteChannelsTest, TheListStaysSortedAndJoinsAndRemovesInListOrder) {
    // Load keeps items the add form would refuse, such as "#a,0". The order ignores case, so
    // "#Beta  -  b" sorts after "#a,0" and after "#beta".
    favourites.Load({"#zeta", "#a,0  -  from an old file", "#Beta  -  b"});
    EXPECT_EQ(favourites.Items(),
              QStringList({"#a,0  -  from an old file", "#Beta  -  b", "#zeta"}));
    favourites.AddFavourite("#alpha");
    favourites.AddFavourite("#beta");
    favourites.AddFavourite("#zeta"); // twice is allowed
    EXPECT_EQ(favourites.Items(), QStringList({"#a,0  -  from an old file", "#alpha", "#beta",
                                               "#Beta  -  b", "#zeta", "#zeta"}));
    // Indices 4, 2 and 0 are "#zeta", "#beta" and the "#a,0" item. Joins go out in list order, and
    // only the channel before "  -  " is joined.
    favourites.JoinItems({4, 2, 0});
    EXPECT_EQ(joined, QByteArrayList({"#beta", "#zeta"})); // the file's "#a,0" is refused
    // This removes indices 0, 2 and 5 ("#a,0  -  ...", "#beta" and the second "#zeta"). The
    // repeated 0 removes nothing more.
    favourites.RemoveItems({5, 0, 2, 0});
    EXPECT_EQ(favourites.Items(), QStringList({"#alpha", "#Beta  -  b", "#zeta"}));
}

} // namespace
} // namespace norvu::test
