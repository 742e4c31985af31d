/*
 * Tests of the chat registry, run through the shared fixture. They cover where channel, private
 * and DCC chats sort under the five fixed headers, lookups that ignore case, bold marking of
 * unread text, inbound private messages and the rate gate for new senders, joins the user asked
 * for, and removal of all chats. Results are read through the fixture's key list, chat lines,
 * raised notices, status lines and sent commands. A test that installs a local window factory sets
 * it back to null before it ends, because the factory goes out of scope first.
 */
#include "chat_fixture.h"

namespace norvu::test {

using ChatRegistryTest = ChatFixture;

// A window reduced to the two objects the lookups go by.
class ObjectViews : public ChatViews {
public:
    // The top strip text is dropped. These tests only need the two objects that the registry's
    // page and view lookups compare against.
    void SetTopStrip(const QString&) override {}
    const QObject* Page() const override { return &page_; }
    const QObject* TextView() const override { return &view_; }

private:
    // These are members, so each window has two distinct addresses for FindChatByPage and
    // FindChatByView to match, and both live exactly as long as the views object.
    QObject page_;
    QObject view_;
};

// Gives the registry one ObjectViews per chat and ignores which chat it is for. The registry takes
// ownership through the returned unique_ptr.
class ObjectWindowFactory : public ChatWindowFactory {
public:
    std::unique_ptr<ChatViews> CreateWindow(Tpickeritem&) override {
        return std::make_unique<ObjectViews>();
    }
};

TEST_F(ChatRegistryTest, ChatsGoUnderTheirHeadersInCreationOrder) {
    ObjectWindowFactory windows;
    registry.SetWindowFactory(&windows);
    // Before any chat opens only the five headers exist. The last header is keyed Filest but
    // captioned Files, so keys and captions are separate.
    EXPECT_EQ(Keys(),
              QStringList({"Settings", "Public Chat", "Private Chat", "DCC Chat", "Filest"}));
    EXPECT_EQ(registry.Header("Filest")->caption, "Files");
    registry.OpenPrivateChat("bob", "b@host");
    registry.OpenChannelChat("#one");
    registry.OpenDccChatOut("dave", "d@host", nullptr);
    registry.OpenChannelChat("#two");
    registry.OpenPrivateChat("carol", "c@host");
    registry.OpenChannelChat("#three");
    // Each chat goes after the last chat of its own header, in opening order. #one, #two and
    // #three sit together under Public Chat even though private and DCC chats were opened between
    // them.
    EXPECT_EQ(Keys(), QStringList({"Settings", "Public Chat", "#one", "#two", "#three",
                                   "Private Chat", "bob", "carol", "DCC Chat", "dave", "Filest"}));
    // The lookup ignores case, so #TWO finds #two.
    Tpickeritem* chat = registry.FindChannelChat("#TWO");
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(chat->imageIndex, kChannelChatImage);
    EXPECT_TRUE(chat->newText); // a new chat is announced in bold
    // A fresh channel chat starts with own rank slime and with sound on.
    EXPECT_EQ(chat->channel.ownRank, "slime");
    EXPECT_TRUE(chat->soundEnabled);
    EXPECT_EQ(registry.FindPrivateChat("CAROL")->imageIndex, kPrivateChatItemImage);
    EXPECT_EQ(registry.FindChatByPage(chat->views->Page()), chat);
    EXPECT_EQ(registry.FindChatByView(chat->views->TextView()), chat);
    // Lookups are per kind, so a channel name is not found among the private chats.
    EXPECT_EQ(registry.FindPrivateChat("#two"), nullptr);
    registry.SetWindowFactory(nullptr);
}

TEST_F(ChatRegistryTest, LineToAHiddenChatMakesItBoldAndAShownChatStaysPlain) {
    Tpickeritem* hidden = registry.OpenChannelChat("#a");
    Tpickeritem* shown = registry.OpenChannelChat("#b");
    registry.SetShown(hidden, false);
    registry.SetShown(shown, true);
    // Cleared by hand because a new chat starts bold, so only the write below can set it again.
    hidden->newText = false;
    int repaints = 0;
    QObject::connect(&registry, &ChatRegistry::PickerChanged, [&] { ++repaints; });
    registry.WriteChatLine(hidden, QByteArray("<x> hi"), kOriginOther);
    registry.WriteChatLine(shown, QByteArray("<x> hi"), kOriginOther);
    EXPECT_TRUE(hidden->newText);
    EXPECT_FALSE(shown->newText);
    // Only one PickerChanged is seen: the hidden chat's change from plain to bold repaints the
    // picker, and the write to the shown chat emits nothing.
    EXPECT_EQ(repaints, 1);
    EXPECT_EQ(Lines(hidden), QStringList({"<x> hi"}));
}

// Anyone can share a user@host (a shared shell, a bouncer, a forged ident): a message from
// it under another nick must not take over the chat, or our typing would go to that nick.
TEST_F(ChatRegistryTest, AnotherNickFromAKnownAddressGetsItsOwnChat) {
    Tpickeritem* bob = registry.OpenPrivateChat("Bob", "bob@host.example");
    // Same address as Bob's chat but another nick. Sending two messages checks both that the new
    // chat gets every line and that the old chat is told only once.
    registry.InboundPrivateMessage("mallory", "bob@host.example", "<mallory> it's me");
    registry.InboundPrivateMessage("mallory", "bob@host.example", "<mallory> really");
    Tpickeritem* mallory = registry.FindPrivateChat("mallory");
    ASSERT_NE(mallory, nullptr);
    EXPECT_NE(mallory, bob);
    EXPECT_EQ(registry.FindPrivateChat("bob"), bob);
    EXPECT_EQ(bob->caption, "Bob");
    EXPECT_EQ(Lines(mallory), QStringList({"<mallory> it's me", "<mallory> really"}));
    // The old chat hears of it once.
    EXPECT_EQ(Lines(bob), QStringList({"*** A message from this address came from mallory, in "
                                       "a chat of its own."}));
    // Raised notices read title|nick|address. The first message raises a chat request; the second,
    // sent to a chat that now exists, raises an inbound message.
    EXPECT_EQ(raised, QStringList({"A User is Requesting a Private Chat|mallory|bob@host.example",
                                   "Inbound Message|mallory|bob@host.example"}));
}

TEST_F(ChatRegistryTest, PartnerRenameNeverMakesTwoChatsForOneNick) {
    Tpickeritem* alice = registry.OpenPrivateChat("alice", "a@h");
    Tpickeritem* bob = registry.OpenPrivateChat("bob", "b@h");
    // Renaming alice to BOB is refused because bob already has a chat, matched without case. Both
    // alice's nick and bob's lookup stay as they were.
    EXPECT_FALSE(registry.RenamePartner(alice, "BOB"));
    EXPECT_EQ(alice->nick, "alice");
    EXPECT_EQ(registry.FindPrivateChat("bob"), bob);
    // A change of case, or a nick nobody has a chat with, is followed.
    EXPECT_TRUE(registry.RenamePartner(bob, "Bob"));
    EXPECT_TRUE(registry.RenamePartner(alice, "carol"));
    EXPECT_EQ(registry.FindPrivateChat("carol"), alice);
    QStringList keys = Keys();
    // removeDuplicates returns how many entries it removed, so 0 means no picker key appears
    // twice.
    EXPECT_EQ(keys.removeDuplicates(), 0) << keys.join(",").toStdString();
}

// One row of the parameterised test: whether ignore-all is on, the sender's nick, and whether a
// chat should open.
struct InboundCase {
    const char* name;
    bool ignoreAll;
    QByteArray nick;
    bool opens;
};

class InboundPrivateTest : public ChatFixture, public ::testing::WithParamInterface<InboundCase> {};

TEST_P(InboundPrivateTest, NewSenderOpensAChatUnlessAllAreIgnored) {
    const InboundCase& c = GetParam();
    ignoreAll = c.ignoreAll;
    registry.InboundPrivateMessage(c.nick, "u@h", "<" + c.nick + "> hello");
    Tpickeritem* chat = registry.FindPrivateChat(c.nick);
    ASSERT_EQ(chat != nullptr, c.opens);
    if (!c.opens) {
        // A refused message raises no notice either.
        EXPECT_TRUE(raised.isEmpty());
        return;
    }
    EXPECT_EQ(chat->address, "u@h");
    // The chat keeps the sender's address and the line exactly as it arrived.
    EXPECT_EQ(Lines(chat), QStringList({"<" + QString::fromUtf8(c.nick) + "> hello"}));
    EXPECT_EQ(raised, QStringList({"A User is Requesting a Private Chat|" +
                                   QString::fromUtf8(c.nick) + "|u@h"}));
}

// ChanServ and NICKSERV open chats even with ignore-all on, so services pass the ignore in any
// case. The name field becomes each case's test name.
INSTANTIATE_TEST_SUITE_P(Cases, InboundPrivateTest,
                         ::testing::Values(InboundCase{"Open", false, "alice", true},
                                           InboundCase{"Ignored", true, "alice", false},
                                           InboundCase{"ChanServ", true, "ChanServ", true},
                                           InboundCase{"NickServ", true, "NICKSERV", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChatRegistryTest, StrangersOpenAtMostTwentyChatsAMinuteAndTheRestIsSummedUp) {
    qint64 nowMs = 0;
    // An injected clock lets the test cross the one-minute window without waiting.
    registry.NewChats().SetClock([&nowMs] { return nowMs; });
    const auto fromStranger = [&](int i) {
        const QByteArray nick = "stranger" + QByteArray::number(i);
        registry.InboundPrivateMessage(nick, nick + "@h", "<" + nick + "> buy now");
    };
    const auto summaries = [&] { return status.Lines().filter("were not opened as chats").size(); };
    // Thirty strangers arrive 100 ms apart, from 0 to 2900 ms, all inside one window. stranger0 to
    // stranger19 open chats and stranger20 to stranger29 are refused.
    for (int i = 0; i < 30; ++i) {
        fromStranger(i);
        nowMs += 100;
    }
    // A repeat from a refused sender counts as a refused message but not as a new sender.
    fromStranger(25); // a second message of a refused sender
    EXPECT_NE(registry.FindPrivateChat("stranger19"), nullptr);
    EXPECT_EQ(registry.FindPrivateChat("stranger20"), nullptr);
    // The five headers plus one private chat per sender that was let through.
    EXPECT_EQ(Keys().size(), 5 + NewChatGate::kLimit);
    EXPECT_EQ(summaries(), 0) << "nothing is said while the crowd goes on";

    // Those already talking to us, services and the user's own chats are not held back.
    fromStranger(3);
    // stranger3 already has a chat, so its message lands there, giving two lines, instead of
    // counting against the gate.
    EXPECT_EQ(Lines(registry.FindPrivateChat("stranger3")).size(), 2);
    registry.InboundPrivateMessage("NickServ", "services@h", "<NickServ> identify");
    EXPECT_NE(registry.FindPrivateChat("nickserv"), nullptr);
    // A chat the user asks for opens even while the gate is full.
    registry.RequestPrivateChat("friend");
    EXPECT_NE(registry.FindPrivateChat("friend"), nullptr);

    // A minute after the first chats opened, new ones may open again, and the refused
    // messages are summed up in one line.
    nowMs = NewChatGate::kWindowMs;
    // At kWindowMs the first chats, opened at 0 ms, are a minute old, so stranger40 is let through
    // and the pending summary is written. The ten messages from stranger20 to stranger29 plus the
    // repeat from stranger25 give 11 messages from 10 senders.
    fromStranger(40);
    EXPECT_NE(registry.FindPrivateChat("stranger40"), nullptr);
    EXPECT_EQ(status.Lines().filter("were not opened as chats"),
              QStringList({"11 private messages from 10 new senders were not opened as chats: "
                           "more than 20 new private chats in a minute."}));
    // Writing the summary clears it, so it is said only once.
    EXPECT_FALSE(registry.NewChats().SummaryPending());
}

TEST_F(ChatRegistryTest, KnownNickTakesTheNewAddressAndNoSecondChat) {
    Tpickeritem* chat = registry.OpenPrivateChat("bob", "");
    // BOB matches bob without case. The existing chat takes the new address, and keys stay at 6
    // (the five headers plus bob).
    registry.InboundPrivateMessage("BOB", "bob@new", "<BOB> hi");
    EXPECT_EQ(chat->address, "bob@new");
    EXPECT_EQ(Keys().count(), 6);
    // A chat the user opened has no address yet: it must not catch other senders.
    registry.OpenPrivateChat("carol", "");
    // dave and carol both have an empty address, and an empty address must not match, so dave gets
    // a chat of his own.
    registry.InboundPrivateMessage("dave", "", "<dave> x");
    EXPECT_NE(registry.FindPrivateChat("dave"), nullptr);
    EXPECT_NE(registry.FindPrivateChat("carol"), nullptr);
}

TEST_F(ChatRegistryTest, RequestPrivateChat) {
    registry.RequestPrivateChat("mE");
    // No chat opens for mE: keys stay at the five headers.
    EXPECT_EQ(Keys().count(), 5);
    registry.RequestPrivateChat("bob");
    EXPECT_NE(registry.FindPrivateChat("bob"), nullptr);
    // A second request in another case leaves the status line and opens no second chat.
    registry.RequestPrivateChat("BOB");
    EXPECT_EQ(status.Last(), "Already in a Private Chat with BOB");
    EXPECT_EQ(Keys().count(), 6);
}

TEST_F(ChatRegistryTest, JoinChannelTrimsAndRefusesAChannelAlreadyOpen) {
    // A name that is empty after trimming sends nothing.
    registry.JoinChannel("   ");
    EXPECT_TRUE(sent.isEmpty());
    // The name is trimmed before both the JOIN command and the status line.
    registry.JoinChannel("  #new ");
    EXPECT_EQ(sent, QList<QByteArray>({"JOIN #new"}));
    EXPECT_EQ(status.Last(), "Trying to Join #new.");
    registry.OpenChannelChat("#Here");
    // #here matches the open #Here without case, so nothing more is sent.
    registry.JoinChannel("#here");
    EXPECT_EQ(sent.size(), 1);
    EXPECT_EQ(status.Last(), "You are already on #here.");
}

TEST_F(ChatRegistryTest, OnlyChatsTheUserAskedForAreRequested) {
    QStringList requested;
    QObject::connect(&registry, &ChatRegistry::ChatRequested,
                     [&](Tpickeritem* chat) { requested.append(chat->caption); });
    // A join with a key: #One and #two are awaited, and the word after the space is a key, not a
    // channel.
    registry.JoinChannel("#One,#two key");
    // The awaited #One matches #one without case, and the request is reported with the server's
    // spelling.
    registry.OpenChannelChat("#one"); // the server may spell it otherwise
    registry.OpenChannelChat("#two");
    registry.OpenChannelChat("key");
    registry.OpenChannelChat("#unasked");
    registry.RequestPrivateChat("bob");
    // Neither an unasked channel nor an inbound private message counts as requested.
    registry.InboundPrivateMessage("carol", "c@h", "hi");
    EXPECT_EQ(requested, QStringList({"#one", "#two", "bob"}));

    // Asked for again while open: refused with its line, and it comes up.
    requested.clear();
    // Asking again for a chat that is open emits ChatRequested for the existing chat, reported in
    // its own spelling, so it comes up.
    registry.JoinChannel("#UNASKED");
    EXPECT_EQ(status.Last(), "You are already on #UNASKED.");
    registry.RequestPrivateChat("Carol");
    EXPECT_EQ(status.Last(), "Already in a Private Chat with Carol");
    EXPECT_EQ(requested, QStringList({"#unasked", "carol"}));

    // A join the server refused never comes back: the oldest names give way.
    requested.clear();
    // Eight more joins than the cap: the oldest eight, #c0 to #c7, are dropped, so #c0 arriving
    // later is not treated as asked for.
    const int asked = ChatRegistry::kMaxAwaitedJoins + 8;
    for (int i = 0; i < asked; ++i)
        registry.JoinChannel("#c" + QByteArray::number(i));
    EXPECT_EQ(registry.AwaitedJoinCount(), ChatRegistry::kMaxAwaitedJoins);
    registry.OpenChannelChat("#c0");
    registry.OpenChannelChat("#c" + QByteArray::number(asked - 1));
    EXPECT_EQ(requested, QStringList({"#c" + QString::number(asked - 1)}));
    // Nor does one asked for before the session ended.
    registry.RemoveAllChats();
    EXPECT_EQ(registry.AwaitedJoinCount(), 0);
}

TEST_F(ChatRegistryTest, EndOfSessionRemovesEveryChatAndShutdownEverything) {
    registry.OpenChannelChat("#a");
    registry.OpenPrivateChat("b", "b@h");
    registry.OpenDccChatIn("c", nullptr, nullptr);
    QStringList removed;
    QObject::connect(&registry, &ChatRegistry::ChatRemoving, [&](Tpickeritem* r, bool atShutdown) {
        EXPECT_TRUE(atShutdown);
        removed.append(r->caption);
    });
    registry.RemoveAllChats();
    // Chats are removed last opened first, each with atShutdown true.
    EXPECT_EQ(removed, QStringList({"c", "b", "#a"})); // last to first
    EXPECT_EQ(Keys(),
              QStringList({"Settings", "Public Chat", "Private Chat", "DCC Chat", "Filest"}));
    registry.OpenChannelChat("#a");
    // CloseAllChats goes further than RemoveAllChats: the headers go too, so Count drops to 0
    // where it stayed at 5.
    registry.CloseAllChats();
    EXPECT_EQ(registry.Count(), 0);
}

TEST_F(ChatRegistryTest, ClosingAChatByNameAndChangeNickGoesThrough) {
    registry.OpenChannelChat("#a");
    registry.OpenPrivateChat("bob", "");
    registry.CloseChannelChat("#A");
    registry.ClosePrivateChat("BOB");
    // Count includes the five headers, so 5 means both chats were closed, found by name without
    // case.
    EXPECT_EQ(registry.Count(), 5);
    registry.ChangeNick("other");
    // ChangeNick hands the new nick to the fixture, which records it in changedTo.
    EXPECT_EQ(changedTo, QStringList({"other"}));
}

// The DCC chat list frees its sockets; a chat must not keep pointing at one that went.
TEST_F(ChatRegistryTest, CloseDccChatClosesOnlyASocketThatStillExists) {
    // Held in a unique_ptr so the test can destroy the socket while the chat still exists.
    auto gone = std::make_unique<QTcpSocket>();
    QTcpSocket kept;
    QTcpServer listening;
    Tpickeritem* first = registry.OpenDccChatOut("pal", "10.0.0.3", gone.get());
    Tpickeritem* second = registry.OpenDccChatIn("pal", &kept, &listening);
    EXPECT_EQ(first->dcc.connectingSocket, gone.get());
    EXPECT_EQ(second->dcc.acceptedConnection, &kept);
    // Destroying the socket must clear the chat's pointer, and HasOwnSocket then reports false.
    gone.reset();
    EXPECT_FALSE(first->dcc.HasOwnSocket());
    // Both chats are with pal. Closing PAL closes only the chat whose socket still exists, so the
    // first chat stays.
    registry.CloseDccChat("PAL");
    EXPECT_EQ(closedDcc, QStringList({"pal"}));
    EXPECT_FALSE(registry.Contains(second));
    EXPECT_TRUE(registry.Contains(first));
}

} // namespace norvu::test
