/*
 * Drives the message handler and the channel-reply handler with raw server lines. Each test then
 * checks which chat lines, raised events, sent lines and hook calls result. MessagesTest cuts each
 * line into a UserLine using the fixture's ServerTraits and hands PRIVMSG to HandlePrivmsg and
 * anything else to HandleNotice; its hooks report the away state and collect CTCP bodies.
 * ChannelRepliesTest installs ChannelReplies into a ReplyTable and dispatches parsed numeric
 * lines, checking rank letters, the own rank, the topic strip and the hooks for modes and names.
 */
#include "chat/chat_fixture.h"
#include "handlers/channel_replies.h"
#include "handlers/messages.h"
#include "handlers/user_lines.h"
#include "session/server_traits.h"
#include "support/chat_lines.h"

namespace norvu::test {

namespace {

// A failed cut is reported as a non-fatal expectation naming the line, and the default UserLine is
// still returned, so the test carries on and fails at its later checks.
UserLine Cut(const QByteArray& line, const ServerTraits& traits) {
    UserLine cut;
    EXPECT_TRUE(CutUserLine(line, traits, cut)) << line.constData();
    return cut;
}

} // namespace

class MessagesTest : public ChatFixture {
protected:
    // The hooks capture this and read away and awayText only when they are called. Those members
    // are built after handler, but they are ready before any line is fed.
    MessagesTest() : handler(registry, events, server, Hooks()) {
        // "#Chan" is the only chat opened here, so a message to any other channel has nowhere to
        // go. The cases reach it as "#chan" and "#CHAN", so targets match it regardless of case.
        channel = registry.OpenChannelChat("#Chan");
    }
    MessageHandler::Hooks Hooks() {
        MessageHandler::Hooks hooks;
        hooks.awayOn = [this] { return away; };
        hooks.awayText = [this] { return awayText; };
        hooks.ctcpRequest = [this](const UserLine&, const QByteArray& body) { ctcp.append(body); };
        return hooks;
    }
    void Feed(const QByteArray& line) {
        // The current traits are read at every Feed, so a test may change them between lines and
        // alter how targets are classified.
        const UserLine cut = Cut(line, traits);
        if (cut.command == "PRIVMSG")
            handler.HandlePrivmsg(cut);
        else
            handler.HandleNotice(cut);
    }
    QStringList AllLines() { return norvu::test::AllChatLines(registry); }

    ServerTraits traits;
    MessageHandler handler;
    Tpickeritem* channel = nullptr;
    bool away = false;
    // The spaces at both ends and the U+0081 character give the away tests something to convert:
    // the expected reply is trimmed and carries byte 0x02 in that place.
    QString awayText = QStringLiteral("  gone\u0081fishing  ");
    // Bodies the ctcpRequest hook received, without their \x01 delimiters.
    QList<QByteArray> ctcp;
};

struct MessageCase {
    const char* label;
    QByteArray line;
    bool away;
    QStringList lines;  // "caption: text" in every chat afterwards
    QStringList events; // "event|nick|address"
};

// Each MessageCase runs on a fresh fixture, so the away state, chats and recordings start empty.
class PlainMessageTest : public MessagesTest, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(PlainMessageTest, LineGoesToTheRightChat) {
    const MessageCase& c = GetParam();
    away = c.away;
    Feed(c.line);
    // Both lists are compared whole, so an empty list in a case asserts that nothing was shown or
    // raised.
    EXPECT_EQ(AllLines(), c.lines);
    EXPECT_EQ(raised, c.events);
}

// The final lambda turns each case's label into the suffix of its test name.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlainMessageTest,
    ::testing::Values(
        MessageCase{"ChannelMessage",
                    ":Bob!b@Host PRIVMSG #chan :hello there",
                    false,
                    {"#Chan: <Bob> hello there"},
                    {"Inbound Message|Bob|"}},
        MessageCase{"UnknownChannel", ":Bob!b@h PRIVMSG #other :hi", false, {}, {}},
        MessageCase{"ChannelNotice",
                    ":Bob!b@h NOTICE #CHAN :heads up",
                    false,
                    {"#Chan: NOTICE: heads up"},
                    {"Channel Notice|Bob|"}},
        MessageCase{"PrivateMessage",
                    ":Bob!b@Host PRIVMSG Me :psst",
                    false,
                    {"Bob: <Bob> psst"},
                    {"A User is Requesting a Private Chat|Bob|b@host"}},
        MessageCase{"PrivateNotice",
                    ":Bob!b@h NOTICE Me :note",
                    false,
                    {"Bob: <Bob> note"},
                    {"A User is Requesting a Private Chat|Bob|b@h"}},
        MessageCase{"SoundRequestNeverShown", ":Bob!b@h PRIVMSG Me :!Me song.wav", false, {}, {}},
        MessageCase{"AwayAnswersAndStillShows",
                    ":Bob!b@h PRIVMSG Me :you there?",
                    true,
                    {"Bob: <Bob> you there?"},
                    {"A User is Requesting a Private Chat|Bob|b@h"}},
        MessageCase{"DccNoticeHidden", ":Bob!b@h NOTICE Me :DCC Send file.txt", false, {}, {}},
        MessageCase{"OtherCtcpReplyShownPlain",
                    ":Bob!b@h NOTICE Me :\x01"
                    "FINGER none \x01",
                    false,
                    {"Bob: <Bob> FINGER none"},
                    {"A User is Requesting a Private Chat|Bob|b@h"}},
        MessageCase{"CtcpRequestNotShown",
                    ":Bob!b@h PRIVMSG #chan :\x01"
                    "VERSION\x01",
                    false,
                    {},
                    {}}),
    [](const auto& info) { return std::string(info.param.label); });

// Two messages from one nick while away bring a single reply.
TEST_F(MessagesTest, AwayReplyHasCodesConvertedAndGoesOnceToEachNick) {
    away = true;
    Feed(":Bob!b@h PRIVMSG Me :one");
    Feed(":Bob!b@h PRIVMSG Me :two");
    EXPECT_EQ(sent, QList<QByteArray>({"PRIVMSG Bob :gone\x02"
                                       "fishing"}));
}

TEST_F(MessagesTest, BlankAwayTextAnswersNothing) {
    away = true;
    // SCOPED_TRACE tags any failure inside the loop with the blank text under test; a null string,
    // spaces, and spaces around a tab each count as blank.
    for (const QString& blank : {QString(), QStringLiteral("   "), QStringLiteral(" \t ")}) {
        SCOPED_TRACE(blank.toStdString());
        awayText = blank;
        Feed(":Bob!b@h PRIVMSG Me :hello");
    }
    EXPECT_TRUE(sent.isEmpty());
    // Once there is a text, the first answer still goes.
    awayText = QStringLiteral("out");
    Feed(":Bob!b@h PRIVMSG Me :hello");
    EXPECT_EQ(sent, QList<QByteArray>({"PRIVMSG Bob :out"}));
}

TEST_F(MessagesTest, CtcpBodyGoesToItsHandler) {
    // The \x01 delimiters are stripped, and only the body reaches the ctcpRequest hook.
    Feed(":Bob!b@h PRIVMSG Me :\x01PING 123\x01");
    EXPECT_EQ(ctcp, QList<QByteArray>({"PING 123"}));
}

TEST_F(MessagesTest, ChannelTargetsFollowTheAnnouncedTypes) {
    // What the server announces decides what is a channel: "&" channels are channels where
    // they exist, and "@#chan" (to the channel's operators) belongs in the channel, marked,
    // where the server has status messages. (Other targets never get here: the user-line
    // handler passes on only messages to a channel or to us.)
    registry.OpenChannelChat("&Local");
    struct Case {
        const char* announced;
        QByteArray line;
        QStringList shown; // "caption: text", the lines the case added
    };
    // The first two cases keep the default traits, under which "&" starts a channel. In the last
    // case CHANTYPES=# is announced, so "&local" is no channel: the line goes to a private chat
    // captioned with the sender.
    const Case cases[] = {
        {"", ":Bob!b@h PRIVMSG &local :here", {"&Local: <Bob> here"}},
        {"", ":Bob!b@h NOTICE &LOCAL :note", {"&Local: NOTICE: note"}},
        {"CHANTYPES=# STATUSMSG=@+",
         ":Bob!b@h PRIVMSG @#chan :to ops",
         {"#Chan: <Bob> [@#chan] to ops"}},
        {"CHANTYPES=# STATUSMSG=@+",
         ":Bob!b@h NOTICE +#chan :voiced",
         {"#Chan: NOTICE: [+#chan] voiced"}},
        {"CHANTYPES=# STATUSMSG=@+", ":Bob!b@h PRIVMSG &local :hi", {"Bob: <Bob> hi"}},
    };
    for (const Case& c : cases) {
        // Reset drops what the previous case announced, so each case sees only its own support
        // line.
        traits.Reset();
        traits.ReadSupportLine(c.announced);
        const QStringList before = AllLines();
        Feed(c.line);
        QStringList added = AllLines();
        // removeOne takes out one copy per earlier line, so a repeated text the case added still
        // shows up in added.
        for (const QString& line : before)
            added.removeOne(line);
        EXPECT_EQ(added, c.shown) << c.announced << " " << c.line.toStdString();
    }
}

TEST(UserLineCut, FieldsAsTheHandlersSeeThem) {
    UserLine cut;
    // Lowercase "privmsg" comes out as "PRIVMSG". Nick keeps its case, lnick and address are
    // lowered, and rest loses only the colon that starts the trailing text.
    ASSERT_TRUE(CutUserLine(":Nick!User@Host.Example privmsg #c :a :b", ServerTraits(), cut));
    EXPECT_EQ(cut.nick, "Nick");
    EXPECT_EQ(cut.lnick, "nick");
    EXPECT_EQ(cut.address, "user@host.example");
    EXPECT_EQ(cut.command, "PRIVMSG");
    EXPECT_EQ(cut.target, "#c");
    EXPECT_EQ(cut.rest, "a :b");
    // A target given as the trailing parameter is still read into target.
    ASSERT_TRUE(CutUserLine(":n!u@h JOIN :#c", ServerTraits(), cut));
    EXPECT_EQ(cut.target, "#c");
    EXPECT_TRUE(cut.rest.isEmpty());
    // A prefix without "!" names a server, not a user, so the cut fails.
    EXPECT_FALSE(CutUserLine(":server.example PRIVMSG #c :x", ServerTraits(), cut));
    // A QUIT needs no target: its handler takes the nick out of the lists all the same.
    ASSERT_TRUE(CutUserLine(":n!u@h QUIT", ServerTraits(), cut));
    EXPECT_EQ(cut.fields, 3);
}

class ChannelRepliesTest : public ChatFixture {
protected:
    ChannelRepliesTest() : replies(registry, events, traits, server, Hooks()) {
        // Install runs in the constructor body, after table has been built, although table is
        // declared after replies.
        replies.Install(table);
        chat = registry.OpenChannelChat("#Chan");
    }
    ChannelReplies::Hooks Hooks() {
        ChannelReplies::Hooks hooks;
        hooks.initialModes = [this](const QByteArray& channel, const QByteArray& modes) {
            userLines.append(channel + "|" + modes);
        };
        hooks.namesForInquiry = [this](const QByteArray& channel, const QByteArray& names) {
            inquiry.append(channel + "=" + names);
        };
        hooks.namesEnded = [this](const QByteArray& channel) { ended.append(channel); };
        return hooks;
    }
    // ASSERT_TRUE in a void helper returns only from Feed, so a line that fails to parse is
    // reported and not dispatched.
    void Feed(const QByteArray& line) {
        ServerLine parsed;
        ASSERT_TRUE(ServerLine::Parse(line, parsed));
        table.Dispatch(parsed);
    }
    QStringList Items() const {
        QStringList items;
        // Each item is a rank letter followed by the nick, as the expected lists spell them.
        for (int row = 0; row < chat->nicks.Count(); ++row)
            items.append(QString::fromUtf8(chat->nicks.Item(row)));
        return items;
    }

    ServerTraits traits;
    ChannelReplies replies;
    ReplyTable table;
    Tpickeritem* chat = nullptr;
    QList<QByteArray> userLines, inquiry, ended;
};

TEST_F(ChannelRepliesTest, NamesFoldEveryPrefixIntoTheThreeRanks) {
    Feed(":srv 353 Me = #chan :~owner &admin @Op %half +Voice me plain");
    // "~", "&" and "@" all fold into 'a', "%" and "+" into 'b', and no mark into 'c'. Within a
    // rank, names sort ignoring case: admin, Op, owner.
    EXPECT_EQ(Items(),
              QStringList({"aadmin", "aOp", "aowner", "bhalf", "bVoice", "cme", "cplain"}));
    EXPECT_EQ(chat->channel.ownRank, "slime");
    // "@ME" matches our own nick regardless of case and sets the own rank to "op". "@plain" raises
    // an existing entry to 'a' without adding one, so the count stays 7.
    Feed(":srv 353 Me @ #chan :@ME @plain");
    EXPECT_EQ(chat->channel.ownRank, "op");
    EXPECT_EQ(chat->nicks.RankOf("plain"), 'a');
    EXPECT_EQ(chat->nicks.Count(), 7);
    // The 366 end reply reaches the namesEnded hook with the channel as written.
    Feed(":srv 366 Me #chan :End of /NAMES list.");
    EXPECT_EQ(ended, QList<QByteArray>({"#chan"}));
}

// Multi-prefix servers name every rank a member holds: taking one back leaves the others.
TEST_F(ChannelRepliesTest, NamesGiveEveryRankHeldSoAModeTakesBackOnlyOne) {
    MessageHandler messages(registry, events, server);
    // Both handlers share the registry, so MODE lines change the nick list that the NAMES reply
    // filled.
    UserLineHandler modes(registry, status, events, traits, server, server, messages);
    Feed(":srv 353 Me = #chan :@+Both ~@Owner +%Half @+me");
    EXPECT_EQ(Items(), QStringList({"aBoth", "ame", "aOwner", "bHalf"}));
    EXPECT_EQ(chat->channel.ownRank, "op");
    modes.HandleUserLine(":X!u@h MODE #chan -o Both");
    modes.HandleUserLine(":X!u@h MODE #chan -o Owner");
    modes.HandleUserLine(":X!u@h MODE #chan -v Half");
    modes.HandleUserLine(":X!u@h MODE #chan -o Me");
    // Worked through: Both keeps "+" after losing "@", so it drops to 'b'. Owner keeps "~", so it
    // stays 'a'. Half keeps "%", so it stays 'b'. Me keeps "+", so it drops to 'b' and the own
    // rank becomes "voice".
    EXPECT_EQ(Items(), QStringList({"aOwner", "bBoth", "bHalf", "bme"}));
    EXPECT_EQ(chat->channel.ownRank, "voice");
}

TEST_F(ChannelRepliesTest, NamesOfAChannelWithoutChatGoToTheInquiry) {
    Feed(":srv 353 Me = #elsewhere :a b");
    // The names text reaches the hook as the line gave it, leading space included; the open chat's
    // list is untouched.
    EXPECT_EQ(inquiry, QList<QByteArray>({"#elsewhere= a b"}));
    EXPECT_TRUE(chat->nicks.IsEmpty());
    // "nochannel" does not start with a channel type, so it reaches neither the chat nor the
    // inquiry hook.
    Feed(":srv 353 Me = nochannel :a b");
    EXPECT_EQ(inquiry.size(), 1);
}

TEST_F(ChannelRepliesTest, NamesReadTheAnnouncedMarksAndChannelTypes) {
    // Libera has only "@" and "+": a "~" before a name is part of the nick.
    traits.ReadSupportLine("PREFIX=(ov)@+ CHANTYPES=# :are supported");
    Feed(":srv 353 Me = #chan :@Op +Voice ~tilde %pct");
    // Only "@" and "+" are announced, so "~tilde" and "%pct" keep their marks as part of the nick
    // and rank 'c'.
    EXPECT_EQ(Items(), QStringList({"aOp", "bVoice", "c%pct", "c~tilde"}));
    // A server with "&" channels has their names answered; one without ignores them.
    Feed(":srv 353 Me = &elsewhere :a");
    Feed(":srv 366 Me &elsewhere :End of /NAMES list.");
    EXPECT_TRUE(inquiry.isEmpty());
    EXPECT_TRUE(ended.isEmpty());
    traits.Reset();
    Feed(":srv 353 Me = &elsewhere :a");
    Feed(":srv 366 Me &elsewhere :End of /NAMES list.");
    EXPECT_EQ(inquiry, QList<QByteArray>({"&elsewhere= a"}));
    EXPECT_EQ(ended, QList<QByteArray>({"&elsewhere"}));
    // Older servers leave out the kind of channel before its name.
    Feed(":srv 353 Me #chan :@Late");
    EXPECT_EQ(chat->nicks.RankOf("Late"), 'a');
}

TEST_F(ChannelRepliesTest, TopicOnJoiningGoesToTheTopStripWithoutCodes) {
    Feed(":srv 332 Me #chan :\x02Welcome\x02 to \x03"
         "4,12red");
    // The topic is kept with its codes; only the strip shown at the top has bold and colour codes
    // removed, digits and comma included.
    EXPECT_EQ(chat->channel.topic, "\x02Welcome\x02 to \x03"
                                   "4,12red");
    EXPECT_EQ(chat->topStrip, "#chan: Welcome to red");
    EXPECT_EQ(raised, QStringList({"Initial TOPIC|#chan|"}));
}

TEST_F(ChannelRepliesTest, InitialModesGoToTheUserLineHandler) {
    Feed(":srv 324 Me #chan +ntl 10");
    // A 324 with no modes after the channel does not reach the initialModes hook.
    Feed(":srv 324 Me #chan");
    EXPECT_EQ(userLines, QList<QByteArray>({"#chan|+ntl 10"}));
}

} // namespace norvu::test
