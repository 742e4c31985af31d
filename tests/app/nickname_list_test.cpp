#include "app/nickname_list.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace norvu;

namespace {
struct Wire {
    bool connected = false;
    QStringList sent;
    QStringList status;
    NicknameList::Hooks Hooks() {
        return {[this] { return connected; }, [this](const QString& l) { sent << l; },
                [this](const QString& t) { status << t; }};
    }
};
} // namespace

TEST(NicknameList, KeepsTheListSortedAndIgnoresBlankNames) {
    SessionSettings settings;
    settings.nicks = {"zed", "Alpha", "beta"};
    NicknameList list(settings);
    EXPECT_EQ(settings.nicks, (QStringList{"Alpha", "beta", "zed"}));
    EXPECT_EQ(list.Add("  carol  "), 2);
    EXPECT_EQ(list.Add("   "), -1);
    EXPECT_EQ(list.Add("beta"), 1);
    EXPECT_EQ(settings.nicks, (QStringList{"Alpha", "beta", "carol", "zed"}));
}

TEST(NicknameList, DeleteNeverRemovesTheLastNicknameAndChangesToTheCurrentOne) {
    SessionSettings settings;
    settings.nicks = {"a", "b", "c"};
    settings.currentNick = "b";
    NicknameList list(settings);
    Wire wire;
    list.SetHooks(wire.Hooks());
    QSignalSpy panel(&list, &NicknameList::CurrentNickChanged);
    EXPECT_EQ(list.Delete({0, 2}), 0);
    EXPECT_EQ(settings.nicks, QStringList{"b"});
    EXPECT_EQ(panel.last().at(0).toString(), "Your Nickname is: b");

    settings.nicks = {"a", "b", "c"};
    EXPECT_EQ(list.Delete({0, 1, 2}), 0); // stops with one left
    EXPECT_EQ(settings.nicks.size(), 1);
    EXPECT_EQ(settings.currentNick, settings.nicks.first());
}

TEST(NicknameList, ChangeNickAsksTheServerWhileConnected) {
    SessionSettings settings;
    settings.nicks = {"me", "other"};
    settings.currentNick = "me";
    NicknameList list(settings);
    Wire wire;
    list.SetHooks(wire.Hooks());

    list.ChangeNick("other");
    EXPECT_EQ(settings.currentNick, "other");
    EXPECT_TRUE(wire.sent.isEmpty());

    wire.connected = true;
    list.ChangeNick("me");
    list.ChangeNick("other"); // already current: nothing to ask
    EXPECT_EQ(wire.sent, QStringList{"NICK me"});
    EXPECT_EQ(wire.status, QStringList{"Trying to your change Nickname to me."});
    EXPECT_EQ(settings.currentNick, "other"); // until the server confirms
}
