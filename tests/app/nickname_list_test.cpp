/*
 * Drives NicknameList against a Wire that records the server lines and status text it is given.
 * The tests check that the settings' nick list stays sorted, trimmed and bounded, that deletion
 * always leaves one name, and that nick and mode changes go to the server only while connected.
 * Each test builds SessionSettings first and hands it to the list, which edits it in place, so
 * results are read straight from settings.
 */
#include "app/nickname_list.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace norvu;

namespace {
// The session's side of the list: the lines it sends and the nick the server knows.
struct Wire : ServerLineSender, OwnNickSource {
    bool connected = false;
    QByteArray ownNick = "me";
    QList<QByteArray> sent;
    QStringList status;
    void SendServerLine(const QByteArray& line, SendLane) override { sent << line; }
    QByteArray OwnNick() const override { return ownNick; }
    // The hooks capture this, so the Wire must outlive the list. connected is read on each call,
    // which lets a test switch it partway through.
    NicknameList::Hooks Hooks() {
        return {[this] { return connected; }, [this](const QString& t) { status << t; }};
    }
};
} // namespace

TEST(NicknameList, KeepsTheListSortedAndIgnoresBlankNames) {
    SessionSettings settings;
    settings.nicks = {"zed", "Alpha", "beta"};
    Wire wire;
    NicknameList list(settings, wire, wire, wire.Hooks());
    EXPECT_EQ(settings.nicks, (QStringList{"Alpha", "beta", "zed"}));
    // Add trims the name and returns its sorted index, so carol lands between beta and zed at 2. A
    // blank name gives -1, and a name already listed returns its existing index without adding a
    // second copy.
    EXPECT_EQ(list.Add("  carol  "), 2);
    EXPECT_EQ(list.Add("   "), -1);
    EXPECT_EQ(list.Add("beta"), 1);
    EXPECT_EQ(settings.nicks, (QStringList{"Alpha", "beta", "carol", "zed"}));
}

TEST(NicknameList, DeleteNeverRemovesTheLastNicknameAndChangesToTheCurrentOne) {
    SessionSettings settings;
    settings.nicks = {"a", "b", "c"};
    settings.currentNick = "b";
    Wire wire;
    NicknameList list(settings, wire, wire, wire.Hooks());
    QSignalSpy panel(&list, &NicknameList::CurrentNickChanged);
    // Deleting rows 0 and 2 leaves only the current b, and the panel receives its new text through
    // CurrentNickChanged.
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
    Wire wire;
    NicknameList list(settings, wire, wire, wire.Hooks());

    list.ChangeNick("other");
    EXPECT_EQ(settings.currentNick, "other");
    EXPECT_TRUE(wire.sent.isEmpty());

    // Offline, the change is applied at once. Once connected, it becomes a NICK request and a
    // status line, and settings keep the old nick.
    wire.connected = true;
    list.ChangeNick("me");
    list.ChangeNick("other"); // already current: nothing to ask
    EXPECT_EQ(wire.sent, QList<QByteArray>{"NICK me"});
    EXPECT_EQ(wire.status, QStringList{"Trying to your change Nickname to me."});
    EXPECT_EQ(settings.currentNick, "other"); // until the server confirms
}

TEST(NicknameList, InvisibleNamesTheNickWithTheBytesTheServerKnows) {
    SessionSettings settings;
    settings.nicks = {QString::fromLatin1("j\xe9r\xf4me")};
    settings.currentNick = settings.nicks.first();
    Wire wire;
    wire.connected = true;
    wire.ownNick = "j\xe9r\xf4me"; // Latin-1, as it arrived
    NicknameList list(settings, wire, wire, wire.Hooks());
    // Both MODE lines carry OwnNick's raw bytes, not a re-encoding of the stored QString.
    list.SetInvisible(true);
    list.SetInvisible(false);
    EXPECT_EQ(wire.sent, (QList<QByteArray>{"MODE j\xe9r\xf4me +i", "MODE j\xe9r\xf4me -i"}));
}

TEST(NicknameList, HoldsAtMostAHundredNames) {
    SessionSettings settings;
    // Three-digit zero padding makes the names sort in the order they are made, so n050 sits at
    // index 50.
    for (int i = 0; i < NicknameList::kMaxNicknames; ++i)
        settings.nicks << QStringLiteral("n%1").arg(i, 3, 10, QLatin1Char('0'));
    Wire wire;
    NicknameList list(settings, wire, wire, wire.Hooks());
    QSignalSpy inserted(&list, &NicknameList::NickInserted);
    EXPECT_EQ(list.Add("n050"), 50); // listed already: found, not added
    EXPECT_EQ(list.Add("extra"), -1);
    EXPECT_EQ(settings.nicks.size(), NicknameList::kMaxNicknames);
    EXPECT_FALSE(settings.nicks.contains("extra"));
    EXPECT_EQ(inserted.count(), 0);
    EXPECT_EQ(wire.status, QStringList{"The Nickname list is full: extra was not added."});
    list.Delete({0});
    // Deleting n000 frees a slot, and extra sorts before every remaining n-name, so it lands at
    // index 0.
    EXPECT_EQ(list.Add("extra"), 0);
    EXPECT_EQ(inserted.count(), 1);
}
