// Recorded user lines against the chat records: lines written, nick lists, channel flags
// and raised events.
#include "support/log_capture.h"
#include "support/user_lines_fixture.h"

using namespace norvu;
using namespace norvu::test;

namespace {

// Bits of a case's setup, combined with |. FreshChannel turns each bit into the matching chat
// flag, and kSecretAndPrivate sets secret and privateMode together.
enum Setup : unsigned {
    kPlain = 0,
    kHideJoins = 1,
    kHideParts = 2,
    kHideQuits = 4,
    kHideKicks = 8,
    kSecretAndPrivate = 16,
};

// One table case: the lines are fed in order to a fresh #c built by FreshChannel. Nick lists are
// written as a rank letter followed by the nick, and the expected lists run by rank letter, then
// by nick. events holds each event raised, in order, also for chats other than #c, since raised is
// compared whole.
struct ChannelCase {
    const char* name;
    unsigned setup;
    QByteArrayList lines;
    QStringList chatLines; // written into #c
    QByteArrayList nicks;  // #c afterwards
    QStringList events;
    // Lists the set flags, then the k= and l= values, then the user's own rank; the plain start
    // reads "own=slime".
    const char* modes; // Modes(#c) afterwards
};

// Starting members of #c. 'a' is the rank NickList::kOp shows as, 'b' the one +v gives, 'c' a
// plain member. Me is the user's own nick in the fixture, which the own-rank cases act on.
const QByteArrayList kStart = {"aOp", "bVee", "cAnn", "cJoe", "cMe"};

// Points the cases pin down: a hidden join still lists the nick and raises its event, a hidden
// part raises none, and a hidden kick still raises one. Quit and nick events begin with "-" rather
// than a channel. A kick whose reason equals the kicker's nick, ignoring case, is written without
// the reason. A topic line is stripped of codes while its event keeps them. +m raises an extra
// "now Moderated" event that -m does not.
const ChannelCase kChannelCases[] = {
    // --- JOIN
    {"join",
     kPlain,
     {":New!U@Host.Net JOIN :#c"},
     {"*** New (u@host.net) has Joined the Channel."},
     {"aOp", "bVee", "cAnn", "cJoe", "cMe", "cNew"},
     {"#c A User is Joining Channel|New|u@host.net|#c"},
     "own=slime"},
    {"join of a listed nick, other case and rank",
     kPlain,
     {":OP!x@y JOIN #c", ":vee!x@y JOIN #C"},
     {},
     kStart,
     {},
     "own=slime"},
    {"join with joins hidden: listed, event, no line",
     kHideJoins,
     {":New!u@h JOIN #c"},
     {},
     {"aOp", "bVee", "cAnn", "cJoe", "cMe", "cNew"},
     {"#c A User is Joining Channel|New|u@h|#c"},
     "own=slime"},
    {"join of a channel without a chat",
     kPlain,
     {":New!u@h JOIN #other"},
     {},
     kStart,
     {},
     "own=slime"},
    // --- PART
    {"part",
     kPlain,
     {":joe!u@h PART #c :see you"},
     {"*** joe has Left the Channel."},
     {"aOp", "bVee", "cAnn", "cMe"},
     {"#c A User is Leaving Channel|joe||#c"},
     "own=slime"},
    {"part with parts hidden: removed, no line, no event",
     kHideParts,
     {":Op!u@h PART :#c"},
     {},
     {"bVee", "cAnn", "cJoe", "cMe"},
     {},
     "own=slime"},
    {"part of a nick not listed", kPlain, {":Nobody!u@h PART #c"}, {}, kStart, {}, "own=slime"},
    // --- QUIT
    {"quit with a reason of several words",
     kPlain,
     {":Ann!u@h QUIT :gone for today"},
     {"*** Ann has Quit IRC (gone for today)"},
     {"aOp", "bVee", "cJoe", "cMe"},
     {"- A User is Quitting IRC|gone for today||"},
     "own=slime"},
    {"quit with a one-word reason",
     kPlain,
     {":Ann!u@h QUIT :bye"},
     {"*** Ann has Quit IRC (bye)"},
     {"aOp", "bVee", "cJoe", "cMe"},
     {"- A User is Quitting IRC|bye||"},
     "own=slime"},
    {"quit without a reason still leaves the list",
     kPlain,
     {":Ann!u@h QUIT"},
     {"*** Ann has Quit IRC ()"},
     {"aOp", "bVee", "cJoe", "cMe"},
     {"- A User is Quitting IRC|||"},
     "own=slime"},
    {"quit with quits hidden",
     kHideQuits,
     {":Ann!u@h QUIT :bye"},
     {},
     {"aOp", "bVee", "cJoe", "cMe"},
     {},
     "own=slime"},
    // --- NICK
    {"nick of another user keeps the rank",
     kPlain,
     {":Vee!u@h NICK :Victoria"},
     {"*** Vee is now Victoria."},
     {"aOp", "bVictoria", "cAnn", "cJoe", "cMe"},
     {"- A User is Changing Nickname|Vee||Victoria"},
     "own=slime"},
    {"nick lines ignore the hide flags",
     kHideJoins | kHideParts | kHideQuits | kHideKicks,
     {":Ann!u@h NICK Anna"},
     {"*** Ann is now Anna."},
     {"aOp", "bVee", "cAnna", "cJoe", "cMe"},
     {"- A User is Changing Nickname|Ann||Anna"},
     "own=slime"},
    // --- TOPIC
    {"topic",
     kPlain,
     {":Op!u@h TOPIC #c :\x02new\x02 topic"},
     {"TOPIC by Op: new topic"},
     kStart,
     {"#c Channel Topic has Changed|#c||\x02new\x02 topic"},
     "own=slime"},
    // --- KICK
    {"kick with a reason",
     kPlain,
     {":Op!u@h KICK #c Joe :flooding"},
     {"*** Joe has been Kicked by Op (flooding)"},
     {"aOp", "bVee", "cAnn", "cMe"},
     {"#c A User is Kicked from Channel|Op|flooding|Joe"},
     "own=slime"},
    {"kick whose reason is the kicker's nick",
     kPlain,
     {":Op!u@h KICK #c Joe :op"},
     {"*** Joe has been Kicked by Op."},
     {"aOp", "bVee", "cAnn", "cMe"},
     {"#c A User is Kicked from Channel|Op|op|Joe"},
     "own=slime"},
    {"kick with a one-word reason without colon",
     kPlain,
     {":Op!u@h KICK #c Joe spam"},
     {"*** Joe has been Kicked by Op (spam)"},
     {"aOp", "bVee", "cAnn", "cMe"},
     {"#c A User is Kicked from Channel|Op|spam|Joe"},
     "own=slime"},
    {"kick with kicks hidden: event, no line",
     kHideKicks,
     {":Op!u@h KICK #c Joe :x"},
     {},
     {"aOp", "bVee", "cAnn", "cMe"},
     {"#c A User is Kicked from Channel|Op|x|Joe"},
     "own=slime"},
    {"kick of a nick not listed",
     kPlain,
     {":Op!u@h KICK #c Nobody :x"},
     {},
     kStart,
     {},
     "own=slime"},
    // --- MODE: flags
    {"moderated and back",
     kPlain,
     {":Op!u@h MODE #c +m", ":Op!u@h MODE #c -m"},
     {"*** Op has changed the Channel Mode to: Moderated.",
      "*** Op has changed the Channel Mode to: UnModerated."},
     kStart,
     {"#c Channel Mode has Changed|#c||Op", "#c Channel now Moderated|#c||Op",
      "#c Channel Mode has Changed|#c||Op"},
     "own=slime"},
    {"n t i",
     kPlain,
     {":Op!u@h MODE #c +nti"},
     {"*** Op has changed the Channel Mode to: No Outside Messages Allowed.",
      "*** Op has changed the Channel Mode to: Topic Changes by Ops Only.",
      "*** Op has changed the Channel Mode to: Invite Only."},
     kStart,
     {"#c Channel Mode has Changed|#c||Op", "#c Channel Mode has Changed|#c||Op",
      "#c Channel Mode has Changed|#c||Op"},
     "nti own=slime"},
    {"n t i off",
     kPlain,
     {":Op!u@h MODE #c +nti", ":Op!u@h MODE #c -n-t-i"},
     {"*** Op has changed the Channel Mode to: No Outside Messages Allowed.",
      "*** Op has changed the Channel Mode to: Topic Changes by Ops Only.",
      "*** Op has changed the Channel Mode to: Invite Only.",
      "*** Op has changed the Channel Mode to: Outside Messages Allowed.",
      "*** Op has changed the Channel Mode to: Topic Changes can be made by anyone.",
      "*** Op has changed the Channel Mode to: Not Invite Only."},
     kStart,
     {"#c Channel Mode has Changed|#c||Op", "#c Channel Mode has Changed|#c||Op",
      "#c Channel Mode has Changed|#c||Op", "#c Channel Mode has Changed|#c||Op",
      "#c Channel Mode has Changed|#c||Op", "#c Channel Mode has Changed|#c||Op"},
     "own=slime"},
    {"-p while secret writes no Public, then -s does",
     kSecretAndPrivate,
     {":Op!u@h MODE #c -p", ":Op!u@h MODE #c -s"},
     {"*** Op has changed the Channel Mode to: Public"},
     kStart,
     {"#c Channel Mode has Changed|#c||Op"},
     "own=slime"},
    {"+p and +s",
     kPlain,
     {":Op!u@h MODE #c +ps"},
     {"*** Op has changed the Channel Mode to: Private.",
      "*** Op has changed the Channel Mode to: Secret."},
     kStart,
     {"#c Channel Mode has Changed|#c||Op", "#c Channel Mode has Changed|#c||Op"},
     "ps own=slime"},
    // --- MODE: key and limit
    {"key set and removed",
     kPlain,
     {":Op!u@h MODE #c +k s3cret", ":Op!u@h MODE #c -k s3cret"},
     {"*** Op has set Channel Password to s3cret.", "*** Op has removed Channel Password."},
     kStart,
     {"#c Channel Mode has Changed|#c||Op", "#c Channel Mode has Changed|#c||Op"},
     "own=slime"},
    {"key set",
     kPlain,
     {":Op!u@h MODE #c +k s3cret"},
     {"*** Op has set Channel Password to s3cret."},
     kStart,
     {"#c Channel Mode has Changed|#c||Op"},
     "k=s3cret own=slime"},
    {"limit set",
     kPlain,
     {":Op!u@h MODE #c +l 25"},
     {"*** Op has set Channel User Limit to 25."},
     kStart,
     {"#c Channel Mode has Changed|#c||Op"},
     "l=25 own=slime"},
    {"-l takes no parameter: the o gets x",
     kPlain,
     {":Op!u@h MODE #c +l 25", ":Op!u@h MODE #c -l+o Joe"},
     {"*** Op has set Channel User Limit to 25.", "*** Op has removed Channel User Limit.",
      "*** Op has given Joe Ops."},
     {"aJoe", "aOp", "bVee", "cAnn", "cMe"},
     {"#c Channel Mode has Changed|#c||Op", "#c Channel Mode has Changed|#c||Op",
      "#c A User is Promoted to Channel Operator|#c|Joe|Op"},
     "limit=100 own=slime"},
    {"a non-numeric limit is ignored, the rest of the line still applies",
     kPlain,
     {":Op!u@h MODE #c +lv many Ann"},
     {"*** Op has given Ann Voice."},
     {"aOp", "bAnn", "bVee", "cJoe", "cMe"},
     {"#c A User is Promoted to Channel Voice|#c|Ann|Op"},
     "own=slime"},
    {"a limit without its number is ignored",
     kPlain,
     {":Op!u@h MODE #c +l"},
     {},
     kStart,
     {},
     "own=slime"},
    // --- MODE: ranks
    {"+ov-v in order",
     kPlain,
     {":Op!u@h MODE #c +ov-v Ann Joe Vee"},
     {"*** Op has given Ann Ops.", "*** Op has given Joe Voice.", "*** Op has De-Voiced Vee."},
     {"aAnn", "aOp", "bJoe", "cMe", "cVee"},
     {"#c A User is Promoted to Channel Operator|#c|Ann|Op",
      "#c A User is Promoted to Channel Voice|#c|Joe|Op",
      "#c A User is No longer Channel Voice|#c|Vee|Op"},
     "own=slime"},
    {"the nick keeps its case in the list",
     kPlain,
     {":Op!u@h MODE #c +o ANN"},
     {"*** Op has given ANN Ops."},
     {"aAnn", "aOp", "bVee", "cJoe", "cMe"},
     {"#c A User is Promoted to Channel Operator|#c|ANN|Op"},
     "own=slime"},
    {"own ranks",
     kPlain,
     {":Op!u@h MODE #c +o me", ":Op!u@h MODE #c -o Me", ":Op!u@h MODE #c +v Me"},
     {"*** Op has given me Ops.", "*** Op has De-Opped Me.", "*** Op has given Me Voice."},
     {"aOp", "bMe", "bVee", "cAnn", "cJoe"},
     {"#c You are Promoted to Channel Operator|#c|me|Op",
      "#c You are No longer Channel Operator|#c|Me|Op",
      "#c You are Promoted to Channel Voice|#c|Me|Op"},
     "own=voice"},
    {"half-operators count as voiced, owners and admins as operators",
     kPlain,
     {":Op!u@h MODE #c +hv Joe Ann", ":Op!u@h MODE #c +qa Me Vee", ":Op!u@h MODE #c -h Joe"},
     {"*** Op has given Joe Voice.", "*** Op has given Ann Voice.", "*** Op has given Me Ops.",
      "*** Op has given Vee Ops.", "*** Op has De-Voiced Joe."},
     {"aMe", "aOp", "aVee", "bAnn", "cJoe"},
     {"#c A User is Promoted to Channel Voice|#c|Joe|Op",
      "#c A User is Promoted to Channel Voice|#c|Ann|Op",
      "#c You are Promoted to Channel Operator|#c|Me|Op",
      "#c A User is Promoted to Channel Operator|#c|Vee|Op",
      "#c A User is No longer Channel Voice|#c|Joe|Op"},
     "own=op"},
    {"+e takes its mask, the +o after it its nick",
     kPlain,
     {":Op!u@h MODE #c +e *!*@spam.example", ":Op!u@h MODE #c +eo *!*@x Joe",
      ":Op!u@h MODE #c +I *!*@friends +o"},
     {"*** Op has given Joe Ops."},
     {"aJoe", "aOp", "bVee", "cAnn", "cMe"},
     {"#c A User is Promoted to Channel Operator|#c|Joe|Op"},
     "own=slime"},
    {"a rank for a nick not listed changes nothing",
     kPlain,
     {":Op!u@h MODE #c +o Nobody"},
     {},
     kStart,
     {},
     "own=slime"},
    {"bans",
     kPlain,
     {":Op!u@h MODE #c +b *!*@bad.example", ":Op!u@h MODE #c -b *!*@bad.example"},
     {"*** Op has Banned *!*@bad.example", "*** Op has UnBanned *!*@bad.example"},
     kStart,
     {"#c Someone being Banned|#c|*!*@bad.example|Op",
      "#c Someone being UnBanned|#c|*!*@bad.example|Op"},
     "own=slime"},
    {"letters without an entry are skipped with their parameters",
     kPlain,
     {":Op!u@h MODE #c +cCo Joe"},
     {"*** Op has given Joe Ops."},
     {"aJoe", "aOp", "bVee", "cAnn", "cMe"},
     {"#c A User is Promoted to Channel Operator|#c|Joe|Op"},
     "own=slime"},
    {"mode lines ignore the hide flags",
     kHideJoins | kHideParts | kHideQuits | kHideKicks,
     {":Op!u@h MODE #c +v Ann"},
     {"*** Op has given Ann Voice."},
     {"aOp", "bAnn", "bVee", "cJoe", "cMe"},
     {"#c A User is Promoted to Channel Voice|#c|Ann|Op"},
     "own=slime"},
    {"mode of a channel without a chat, and user modes",
     kPlain,
     {":Op!u@h MODE #gone +o Joe", ":Me!u@h MODE Me :+i"},
     {},
     kStart,
     {},
     "own=slime"},
};

// Lines that must change nothing, each tried on its own so that a failure names it.
const QByteArray kMalformedLines[] = {
    "Joe!u@h JOIN #c",
    ":Joe JOIN #c",
    ":irc.server.example KICK #c Joe :x",
    ":Joe!u@h JOIN",
    ":Joe!u@h JOIN :",
    ":Op!u@h KICK #c Joe",
    ":Op!u@h KICK #c",
    ":Op!u@h MODE #c",
    ":Op!u@h MODE #c   ",
    ":Op!u@h TOPIC",
    ":Op!u@h NICK",
    ":Op!u@h NICK :",
    ":Op!u@h PART",
    ":Op!u@h INVITE Me",
    ":",
    ":!",
    "",
    ":Op!u@h",
    ":Op!u@h UNKNOWN #c :x",
    ":Op!u@h PRIVMSG",
    ":Op!u@h NOTICE",
};

// #c afresh: the starting nick list and the flags of the setup.
Tpickeritem* FreshChannel(ChatRegistry& registry, unsigned setup) {
    // Closing first discards whatever the previous case left in #c, so each case starts from
    // kStart and the flags of its own setup.
    registry.CloseChannelChat("#c");
    Tpickeritem* channel = registry.OpenChannelChat("#c");
    // Each kStart entry is split into its rank letter and the nick.
    for (const QByteArray& item : kStart)
        channel->nicks.Add(item.at(0), item.mid(1));
    channel->hideJoins = setup & kHideJoins;
    channel->hideParts = setup & kHideParts;
    channel->hideQuits = setup & kHideQuits;
    channel->hideKicks = setup & kHideKicks;
    // One bit sets both secret and private. In that state the "-p while secret" case expects -p to
    // write no Public line.
    channel->channel.secret = channel->channel.privateMode = setup & kSecretAndPrivate;
    return channel;
}

} // namespace

// All cases share one test, so SCOPED_TRACE names the one that fails.
TEST_F(UserLinesTest, ChannelLinesByTable) {
    for (const ChannelCase& c : kChannelCases) {
        SCOPED_TRACE(c.name);
        // The fixture's channel pointer must follow the reopened chat, because Lines, Nicks and
        // Modes read through it.
        channel = FreshChannel(registry, c.setup);
        // Events from earlier cases are cleared. Chat lines need no clearing, since the chat is
        // new.
        raised.clear();

        Receive(c.lines);
        EXPECT_EQ(Lines(channel), c.chatLines);
        EXPECT_EQ(Nicks(channel), c.nicks);
        EXPECT_EQ(raised, c.events);
        EXPECT_EQ(Modes(channel), QString::fromLatin1(c.modes));
    }
}

// Beyond the table's checks, nothing may be sent to the server, so sent is cleared and compared
// too. The lines cover a missing colon or "!", a server prefix, too few fields and unknown
// commands.
TEST_F(UserLinesTest, MalformedLinesChangeNothing) {
    for (const QByteArray& line : kMalformedLines) {
        SCOPED_TRACE(line.isEmpty() ? "(an empty line)" : line.constData());
        channel = FreshChannel(registry, kPlain);
        raised.clear();
        sent.clear();

        Receive({line});
        EXPECT_EQ(Lines(channel), QStringList());
        EXPECT_EQ(Nicks(channel), kStart);
        EXPECT_EQ(raised, QStringList());
        EXPECT_EQ(sent, QByteArrayList());
        EXPECT_EQ(Modes(channel), "own=slime");
    }
}

// Our own JOIN is recognised by nick in any case and opens the chat under the spelling the server
// used. A second JOIN that differs only in case finds the same chat, yet its MODE query, status
// line and event are repeated. The count of 2 includes the fixture's #c.
TEST_F(UserLinesTest, OwnJoinOpensTheChannelAndAsksForItsModes) {
    Receive({":me!~me@Host JOIN :#New", ":Me!~me@host JOIN #new"});
    Tpickeritem* chat = registry.FindChannelChat("#new");
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(chat->name, "#New");
    int channels = 0;
    for (int i = 0; i < registry.Count(); ++i)
        channels += registry.At(i).IsChannel() ? 1 : 0;
    EXPECT_EQ(channels, 2) << "a second JOIN of ours opens no second window";
    // One MODE query for each JOIN, each with the channel as the server spelled it.
    EXPECT_EQ(sent, QByteArrayList({"MODE #New", "MODE #new"}));
    EXPECT_EQ(status.Lines().mid(0, 2), QStringList({"Joined #New", "Joined #new"}));
    EXPECT_EQ(raised,
              QStringList({"- You Joining Channel|#New||", "- You Joining Channel|#new||"}));
    // The join is reported in the status window, not in the new chat.
    EXPECT_TRUE(Lines(chat).isEmpty());
}

// ApplyInitialModes takes the channel name in any case and hands out the parameters in letter
// order, so l gets 25 and k gets key. The event fields keep "#C" as it was passed.
TEST_F(UserLinesTest, InitialModesAreSilent) {
    handler.ApplyInitialModes("#C", "+mntpslk 25 key");
    EXPECT_TRUE(Lines(channel).isEmpty());
    EXPECT_EQ(Modes(channel), "mntps k=key l=25 own=slime");
    // Only the events raised also without a line: +m, +l and +k.
    EXPECT_EQ(raised,
              QStringList({"#c Channel Mode has Changed|#C||", "#c Channel Mode has Changed|#C||",
                           "#c Channel Mode has Changed|#C||"}));
    // A nick that a user could take is not a marker: this is an ordinary MODE line.
    raised.clear();
    Receive({":joinmodecuziamawhanger!mode@bypass MODE #c +i"});
    EXPECT_EQ(
        Lines(channel),
        QStringList({"*** joinmodecuziamawhanger has changed the Channel Mode to: Invite Only."}));
    // These two calls have no expectations; they only run the cases of a channel without a chat
    // and of an empty mode string.
    handler.ApplyInitialModes("#nochat", "+i");
    handler.ApplyInitialModes("#c", "");
}

// The user's own NICK is written into each of the fixture's chats, channel, private and DCC alike.
// It renames the user in each channel's list at the rank held there: operator in #d, plain in #c.
TEST_F(UserLinesTest, UsersNickFollowsInEveryChat) {
    Tpickeritem* second = registry.OpenChannelChat("#d");
    second->nicks.Add(NickList::kOp, "ME");
    Receive({":Me!u@h NICK :Myself"});
    EXPECT_EQ(status.Last(), "You are now Myself.");
    EXPECT_EQ(ownNickChanges, QByteArrayList({"Myself"}));
    EXPECT_EQ(raised, QStringList({"- You Changing Nickname|Me||Myself"}));
    EXPECT_EQ(Nicks(channel), QByteArrayList({"aOp", "bVee", "cAnn", "cJoe", "cMyself"}));
    EXPECT_EQ(Nicks(second), QByteArrayList({"aMyself"}));
    const QString line = "*** Me is now Myself.";
    for (Tpickeritem* chat : {channel, second, privateChat, dccChat})
        EXPECT_EQ(Lines(chat), QStringList({line})) << chat->caption.toStdString();
    EXPECT_EQ(privateChat->nick, "joe") << "the partner did not change";
    // The new nick is ours now: a JOIN under it is our own.
    Receive({":myself!u@h JOIN #e"});
    // Found only because the handler now takes "myself", in lower case, as the user's nick.
    EXPECT_NE(registry.FindChannelChat("#e"), nullptr);
}

// Ann quits, then joe takes the nick ANN while the private chat with Ann is still open. That chat
// gets the nick line and the later message, and joe's chat keeps the nick joe, so no two private
// chats end up sharing a nick in any case.
TEST_F(UserLinesTest, PartnersNickOntoAnotherChatsNickLeavesOneChatPerNick) {
    Tpickeritem* ann = registry.OpenPrivateChat("Ann", "ann@h");
    Receive({":Ann!ann@h QUIT :bye", ":joe!u@h NICK :ANN", ":ANN!u@h PRIVMSG Me :hi"});
    // The chat that already had the nick is the partner's now; joe's chat keeps its nick.
    EXPECT_EQ(registry.FindPrivateChat("ann"), ann);
    EXPECT_EQ(privateChat->nick, "joe");
    EXPECT_EQ(Lines(privateChat), QStringList({"*** joe is now ANN."}));
    EXPECT_EQ(Lines(ann),
              QStringList({"*** Ann has Quit IRC (bye)", "*** joe is now ANN.", "<ANN> hi"}));
    // Counted by lower-cased nick, matching the way FindPrivateChat("ann") found the chat opened
    // as "Ann".
    int annChats = 0;
    for (int i = 0; i < registry.Count(); ++i)
        annChats += registry.At(i).IsPrivate() && registry.At(i).nick.toLower() == "ann";
    EXPECT_EQ(annChats, 1);
}

// Only messages to a channel or to us reach the chats. Anything else (a server-wide notice,
// a mask, a name that is no channel here) opens no private chat and gets no answer.
TEST_F(UserLinesTest, MessageTargetsAreChannelsOrUs) {
    // Status lines join sender and target with a colon, inside <> for PRIVMSG and inside - - for
    // NOTICE, with codes stripped. Status-message lines that do reach a channel show the full
    // target in brackets.
    const struct {
        const char* announced;
        QByteArray line;
        QStringList chatLines; // "caption: text" added to the chats
        QStringList statusLines;
    } cases[] = {
        {"", ":Oper!o@h NOTICE $* :\x02server\x02 going down", {}, {"-Oper:$*- server going down"}},
        {"", ":Oper!o@h PRIVMSG $$*.example :hello all", {}, {"<Oper:$$*.example> hello all"}},
        {"", ":Oper!o@h NOTICE * :star", {}, {"-Oper:*- star"}},
        {"", ":Bob!b@h PRIVMSG SomeoneElse :misrouted", {}, {"<Bob:SomeoneElse> misrouted"}},
        // Without status messages announced, "@#c" is no channel here.
        {"", ":Bob!b@h PRIVMSG @#c :ops only", {}, {"<Bob:@#c> ops only"}},
        {"CHANTYPES=# STATUSMSG=@+",
         ":Bob!b@h PRIVMSG @#c :ops only",
         {"#c: <Bob> [@#c] ops only"},
         {}},
        {"CHANTYPES=# STATUSMSG=@+",
         ":Bob!b@h NOTICE +#C :voiced",
         {"#c: NOTICE: [+#C] voiced"},
         {}},
        {"CHANTYPES=#", ":Bob!b@h PRIVMSG &c :no such kind", {}, {"<Bob:&c> no such kind"}},
        {"", ":Bob!b@h PRIVMSG mE :to us", {"Bob: <Bob> to us"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        // Reset before each announcement, so an empty one means the defaults and not the previous
        // case's traits.
        traits.Reset();
        traits.ReadSupportLine(c.announced);
        const QStringList chatsBefore = AllChatLines(registry);
        const qsizetype statusBefore = status.Lines().size();
        const int chatsOpen = registry.Count();
        Receive({c.line});
        QStringList added = AllChatLines(registry);
        // removeOne takes each earlier line out once, leaving only what this line added, even
        // where the same text appears twice.
        for (const QString& line : chatsBefore)
            added.removeOne(line);
        EXPECT_EQ(added, c.chatLines);
        EXPECT_EQ(status.Lines().mid(statusBefore), c.statusLines);
        // Only the line to "mE", which matches our nick Me ignoring case, may open a chat: the
        // private chat with Bob.
        EXPECT_EQ(registry.Count(), chatsOpen + (c.line.contains("mE") ? 1 : 0));
    }
    // No line in the table, including the messages to masks and to other users, may send anything
    // to the server.
    EXPECT_TRUE(sent.isEmpty()) << sent.join("|").toStdString();
}

// A partner's NICK, matched ignoring case, renames their private chat's nick, caption and lookup
// key. It also renames the DCC chat of Zed and keeps Joe's plain rank in #c. Nothing treats it as
// the user's own change.
TEST_F(UserLinesTest, PartnersNickRenamesTheirPrivateAndDccChats) {
    Receive({":JOE!u@h NICK :Joseph", ":Zed!z@h NICK Zedd"});
    EXPECT_EQ(Lines(privateChat), QStringList({"*** JOE is now Joseph."}));
    EXPECT_EQ(privateChat->nick, "Joseph");
    EXPECT_EQ(privateChat->caption, "Joseph");
    EXPECT_EQ(registry.FindPrivateChat("joseph"), privateChat);
    EXPECT_EQ(registry.FindPrivateChat("joe"), nullptr);
    EXPECT_EQ(dccChat->nick, "Zedd");
    EXPECT_EQ(Lines(dccChat), QStringList({"*** Zed is now Zedd."}));
    EXPECT_EQ(Nicks(channel), QByteArrayList({"aOp", "bVee", "cAnn", "cJoseph", "cMe"}));
    EXPECT_TRUE(status.Lines().filter("You are now").isEmpty());
    EXPECT_TRUE(ownNickChanges.isEmpty());
}

// Only chats where the quitting nick is present get the line: #c, which lists Joe, and the private
// chat with joe. The DCC chat is Zed's.
TEST_F(UserLinesTest, QuitReachesChannelsAndThePartnersChats) {
    Receive({":joe!u@h QUIT :Ping timeout"});
    const QString line = "*** joe has Quit IRC (Ping timeout)";
    EXPECT_EQ(Lines(channel), QStringList({line}));
    EXPECT_EQ(Lines(privateChat), QStringList({line}));
    EXPECT_TRUE(Lines(dccChat).isEmpty());
}

// A KICK naming the user, in any case, closes the channel's chat and reports the reason in the
// status window. The event fields run kicker, channel, reason.
TEST_F(UserLinesTest, KickOfTheUserClosesTheChannel) {
    Receive({":Op!u@h KICK #c me :bye now"});
    EXPECT_EQ(registry.FindChannelChat("#c"), nullptr);
    EXPECT_EQ(status.Last(), "You were Kicked from #c by Op (bye now).");
    EXPECT_EQ(raised, QStringList({"- You Being Kicked from Channel|Op|#c|bye now"}));

    // The chat is reopened for the second kick. Its reason "OP" equals the kicker's nick ignoring
    // case, so it is left out of the status line.
    registry.OpenChannelChat("#c");
    Receive({":Op!u@h KICK #c Me :OP"});
    EXPECT_EQ(registry.FindChannelChat("#c"), nullptr);
    EXPECT_EQ(status.Last(), "You were Kicked from #c by Op.");
}

TEST_F(UserLinesTest, OwnPartConfirmedByTheServerClosesTheChannel) {
    // A part the user did not make here (the raw box, a bouncer, services) closes that
    // window only, whatever case and colon the server writes.
    Tpickeritem* other = registry.OpenChannelChat("#d");
    // Prefix, channel and colon all differ in case or form from the stored "#c". The status line
    // keeps the server's "#C".
    Receive({":ME!u@h PART :#C"});
    EXPECT_EQ(registry.FindChannelChat("#c"), nullptr);
    EXPECT_EQ(registry.FindChannelChat("#d"), other);
    EXPECT_EQ(status.Last(), "Left #C.");
    EXPECT_EQ(raised, QStringList({"#c You Leaving Channel|#C||"}));

    // The user closed the window already: the server's confirmation adds nothing.
    raised.clear();
    const qsizetype statusLines = status.Lines().size();
    // #c is already closed, so this PART finds no chat and adds nothing.
    Receive({":Me!u@h PART #c :bye"});
    EXPECT_EQ(status.Lines().size(), statusLines);
    EXPECT_TRUE(raised.isEmpty());
}

TEST_F(UserLinesTest, OwnJoinNobodyAskedForStillOpensItsChat) {
    // Bouncers and services join for us; after a server-side part the channel comes back.
    Receive({":Me!u@h PART #c", ":Me!u@h JOIN #c"});
    ASSERT_NE(registry.FindChannelChat("#c"), nullptr);
    // Only the JOIN sends something, the MODE query for the reopened chat; the PART sends nothing.
    EXPECT_EQ(sent, QByteArrayList({"MODE #c"}));
}

// With joinOnInvite off, an invitation is only shown and raised. With it on, a JOIN is sent when
// the invitation names a single channel. A list, "0" or several words send nothing, and the status
// line shows the whole rest as the channel.
TEST_F(UserLinesTest, InvitationJoinsOnlyWhenSwitchedOnAndOnlyOneChannel) {
    Receive({":Friend!u@h INVITE Me :#party"});
    EXPECT_EQ(status.Last(), "Friend has Invited you to #party.");
    EXPECT_EQ(raised, QStringList({"- You Receiving Invitation to Join a Channel|#party||Friend"}));
    EXPECT_TRUE(sent.isEmpty());

    joinOnInvite = true;
    Receive({":Friend!u@h INVITE Me :#party"});
    EXPECT_EQ(sent, QByteArrayList({"JOIN #party"}));
    EXPECT_EQ(status.Last(), "Trying to Join #party.");

    // An inviter must not steer us into several channels or out of all of them.
    sent.clear();
    Receive({":Evil!u@h INVITE Me :#a,#b", ":Evil!u@h INVITE Me :0", ":Evil!u@h INVITE Me :#a 0"});
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_EQ(status.Last(), "Evil has Invited you to #a 0.");

    // Which names are channels is the server's word.
    Receive({":Friend!u@h INVITE Me :&local"});
    // With the default channel types, "&" starts a channel name.
    EXPECT_EQ(sent, QByteArrayList({"JOIN &local"}));
    sent.clear();
    // After CHANTYPES=# is announced, "&local" is no channel and the invitation sends nothing.
    traits.ReadSupportLine("CHANTYPES=#");
    Receive({":Friend!u@h INVITE Me :&local"});
    EXPECT_TRUE(sent.isEmpty());
}

// Which letters are ranks, and which take a parameter, comes from PREFIX and CHANMODES. With the
// defaults q and a promote to operator. On Libera q takes a mask, h is neither a rank nor a listed
// mode so +h Joe writes nothing, and j takes "3:5" when set. In "(Yohv)" Y stands above o and
// counts as operator, and -o on the setter Op demotes it to plain.
TEST_F(UserLinesTest, ModeLinesReadTheServersRanksAndModes) {
    const QByteArray ngircd = "PREFIX=(qaohv)~&@%+ CHANTYPES=#&+ CHANMODES=beI,k,l,imMnOPQRstVz";
    const QByteArray libera = "PREFIX=(ov)@+ CHANTYPES=# CHANMODES=eIbq,k,flj,CFLMPQRSTcgimnprstuz";
    const QByteArray ircnet = "PREFIX=(ov)@+ CHANTYPES=#&!+ CHANMODES=beIR,k,l,imnpstaqrzcC";
    struct Case {
        const char* server;
        QByteArray announced;
        QByteArray line;
        QStringList chatLines;
        QByteArrayList nicks;
    };
    const Case cases[] = {
        {"defaults",
         "",
         ":Op!u@h MODE #c +q Ann",
         {"*** Op has given Ann Ops."},
         {"aAnn", "aOp", "bVee", "cJoe", "cMe"}},
        {"ngircd",
         ngircd,
         ":Op!u@h MODE #c +a Ann",
         {"*** Op has given Ann Ops."},
         {"aAnn", "aOp", "bVee", "cJoe", "cMe"}},
        // Libera's +q quiets a mask: nobody is promoted.
        {"libera", libera, ":Op!u@h MODE #c +q Ann", {}, kStart},
        {"libera",
         libera,
         ":Op!u@h MODE #c +jv 3:5 Ann",
         {"*** Op has given Ann Voice."},
         {"aOp", "bAnn", "bVee", "cJoe", "cMe"}},
        {"libera", libera, ":Op!u@h MODE #c +h Joe", {}, kStart},
        // IRCnet's +a makes the channel anonymous; the nick is the voice's.
        {"defaults",
         "",
         ":Op!u@h MODE #c +av Joe",
         {"*** Op has given Joe Ops."},
         {"aJoe", "aOp", "bVee", "cAnn", "cMe"}},
        {"ircnet",
         ircnet,
         ":Op!u@h MODE #c +av Joe",
         {"*** Op has given Joe Voice."},
         {"aOp", "bJoe", "bVee", "cAnn", "cMe"}},
        // A rank above the operator's is an operator, one below it voice.
        {"owner Y",
         "PREFIX=(Yohv)!@%+",
         ":Op!u@h MODE #c +Y-o Ann Op",
         {"*** Op has given Ann Ops.", "*** Op has De-Opped Op."},
         {"aAnn", "bVee", "cJoe", "cMe", "cOp"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.server) + ": " + c.line.toStdString());
        traits.Reset();
        traits.ReadSupportLine(c.announced);
        // The same start as FreshChannel with the plain setup, set up after the traits are read.
        registry.CloseChannelChat("#c");
        channel = registry.OpenChannelChat("#c");
        for (const QByteArray& item : kStart)
            channel->nicks.Add(item.at(0), item.mid(1));
        Receive({c.line});
        EXPECT_EQ(Lines(channel), c.chatLines);
        EXPECT_EQ(Nicks(channel), c.nicks);
    }
}

namespace {

// Ignores one sender and counts the messages of everyone else as a flood after two.
class TestGates : public UserLineGates {
public:
    // Records each question with the nick and address it received, then drops only "pest".
    bool IsIgnored(const QByteArray& lnick, const QByteArray& address) override {
        ignoredAsked.append(lnick + " " + address);
        return lnick == "pest";
    }
    bool FloodProtectionOn() const override { return floodOn; }
    // Counts calls across all senders. The third and each later call return true, so each check
    // after two is a flood.
    bool CheckFlood(const QByteArray& target, const QByteArray& nick,
                    const QByteArray& address) override {
        floodAsked.append(target + " " + nick + " " + address);
        return floodAsked.size() > 2;
    }
    // Read through FloodProtectionOn; the next test expects CheckFlood to be asked only while it
    // is true.
    bool floodOn = false;
    QByteArrayList ignoredAsked;
    QByteArrayList floodAsked;
};

} // namespace

// Gates().Add returns a registration that keeps the gate in place until it is reset or destroyed.
// PRIVMSG and NOTICE both pass through IsIgnored, which receives nick and address lower-cased,
// while CheckFlood receives the nick as sent.
TEST_F(UserLinesTest, MessagesPassTheGatesToTheMessageHandler) {
    TestGates gates;
    auto registration = handler.Gates().Add(gates);
    Receive({":Pest!P@H PRIVMSG #c :buy now", ":Joe!u@h PRIVMSG #c :hello",
             ":Joe!u@h NOTICE #c :note"});
    EXPECT_EQ(Lines(channel), QStringList({"<Joe> hello", "NOTICE: note"}));
    EXPECT_EQ(gates.ignoredAsked, QByteArrayList({"pest p@h", "joe u@h", "joe u@h"}));
    EXPECT_TRUE(gates.floodAsked.isEmpty()) << "flood protection is off";

    gates.floodOn = true;
    Receive({":Joe!u@h PRIVMSG #c :one", ":Joe!u@h PRIVMSG #c :two", ":Joe!u@h PRIVMSG #c :three"});
    // The third message is dropped: floodAsked then had three entries, so CheckFlood returned
    // true.
    EXPECT_EQ(Lines(channel).mid(2), QStringList({"<Joe> one", "<Joe> two"}));
    EXPECT_EQ(gates.floodAsked.first(), "#c Joe u@h");
    // The gates are for messages only.
    Receive({":Pest!p@h JOIN #c"});
    EXPECT_TRUE(Nicks(channel).contains("cPest"));
    // Resetting the registration removes the gate, so Pest's next message is written.
    registration.Reset();
    Receive({":Pest!P@H PRIVMSG #c :back"});
    EXPECT_EQ(Lines(channel).last(), "<Pest> back");
}

// Ignore and flood protection each register gates: a message any of them drops goes no
// further, the later gates are not asked, and a gate that goes is no longer asked.
TEST_F(UserLinesTest, EveryRegisteredGateIsAskedInOrderUntilItGoes) {
    TestGates first;
    // The second argument orders the gates: earlier, added with 0, is asked before first, added
    // with 1.
    auto keepFirst = handler.Gates().Add(first, 1);
    {
        TestGates earlier;
        // keepEarlier is declared after earlier, so it is destroyed first and the gate leaves the
        // list before the object itself goes.
        auto keepEarlier = handler.Gates().Add(earlier, 0);
        Receive({":Pest!p@h PRIVMSG #c :buy", ":Joe!u@h PRIVMSG #c :hi"});
        EXPECT_EQ(earlier.ignoredAsked, QByteArrayList({"pest p@h", "joe u@h"}));
        EXPECT_EQ(first.ignoredAsked, QByteArrayList({"joe u@h"})); // pest was dropped before
    }
    // Only first is left to be asked.
    Receive({":Ann!a@h PRIVMSG #c :still here"});
    EXPECT_EQ(first.ignoredAsked, QByteArrayList({"joe u@h", "ann a@h"}));
    EXPECT_EQ(Lines(channel), QStringList({"<Joe> hi", "<Ann> still here"}));
}

// An ignored user's invitation is still shown, but never joins us to the channel.
TEST_F(UserLinesTest, IgnoredInviterNeverJoinsUs) {
    TestGates gates;
    auto registration = handler.Gates().Add(gates);
    joinOnInvite = true;
    Receive({":Pest!p@h INVITE Me :#trap"});
    EXPECT_EQ(status.Last(), "Pest has Invited you to #trap.");
    EXPECT_EQ(raised, QStringList({"- You Receiving Invitation to Join a Channel|#trap||Pest"}));
    EXPECT_TRUE(sent.isEmpty());
    // The gate stays registered, yet Friend's invitation still joins: only the ignored sender is
    // refused.
    Receive({":Friend!u@h INVITE Me :#party"});
    EXPECT_EQ(sent, QByteArrayList({"JOIN #party"}));
}

// ModeChangeList holds the changes of the last MODE line only, and -l appears with an empty
// parameter. A MODE line for a channel without a chat leaves the list empty instead of keeping the
// previous line's changes.
TEST_F(UserLinesTest, ModeChangeListHoldsTheLastLine) {
    Receive({":Op!u@h MODE #c +ov Joe Ann", ":Op!u@h MODE #c -l"});
    EXPECT_EQ(handler.ModeChangeList(), QList<ModeChange>({{'l', '-', ""}}));
    Receive({":Op!u@h MODE #none +o x"});
    EXPECT_TRUE(handler.ModeChangeList().isEmpty());
}

TEST_F(UserLinesTest, ChatClosedByAnEventReactionStopsTheModeLine) {
    // A reaction (a script object, a menu) may close the chat while the line is handled.
    events.Attach([this](const ProgramEvent& e) {
        if (e.event == ProgramEventId::UserOpped)
            registry.CloseChannelChat("#c");
    });
    // After the chat closes, Ann's +o raises nothing, and the following +v line finds no chat, so
    // only one event is raised.
    Receive({":Op!u@h MODE #c +oo Joe Ann", ":Op!u@h MODE #c +v Ann"});
    EXPECT_EQ(registry.FindChannelChat("#c"), nullptr);
    EXPECT_EQ(raised, QStringList({"#c A User is Promoted to Channel Operator|#c|Joe|Op"}));
}

// Each line lacks the fifth field after the target that KICK, MODE and INVITE need. The handler
// drops it without touching the nick list or raising an event, and logs a debug message in the
// norvu.handlers category.
TEST_F(UserLinesTest, LinesWithTooFewFieldsAreDroppedAndLoggedForDevelopers) {
    // Rules from QT_LOGGING_RULES can override the capture's rule, so the logged lines could not
    // be relied on.
    if (LogCapture::EnvironmentHasRules())
        GTEST_SKIP() << "QT_LOGGING_RULES is set";
    const LogCapture capture(QStringLiteral("norvu.handlers.debug=true"));
    raised.clear();
    const QByteArrayList nicks = Nicks(channel);
    Receive({":Op!o@h KICK #c", ":Op!o@h MODE #c", ":Joe!j@h INVITE Me"});
    EXPECT_EQ(Nicks(channel), nicks);
    EXPECT_EQ(raised, QStringList());
    EXPECT_EQ(LogCapture::Norvu(),
              QStringList({
                  "norvu.handlers: dropped \"KICK\" with 4 fields, it needs 5",
                  "norvu.handlers: dropped \"MODE\" with 4 fields, it needs 5",
                  "norvu.handlers: dropped \"INVITE\" with 4 fields, it needs 5",
              }));
}

// A MODE line is hostile input: every change it holds becomes a chat line with the setter
// in it, so one 40 KB line could write thousands of lines. The changes are bounded.
TEST_F(UserLinesTest, HostileModeLinesWriteBoundedLines) {
    // A 20000-byte setter, so any line written per change would be costly. With no mask given,
    // nothing may be written.
    const QByteArray longSetter(20000, 'S');
    const auto masks = [](int count) {
        QByteArray words;
        for (int i = 0; i < count; ++i)
            words += " m" + QByteArray::number(i) + "!*@*";
        return words;
    };
    struct Case {
        const char* name;
        QByteArray announced;
        QByteArray line;
        int chatLines;
        // Compared with ModeChangeList only when not empty; the cases with many bans check the
        // count of lines alone.
        QList<ModeChange> kept; // checked when not empty
    };
    // From the cases: a flag counts once and keeps its first sign. A rank or key without its
    // parameter is dropped, and bytes that are not letters are passed over. Changes with a
    // parameter are cut at the larger of MODES and 64, so MODES=3 and a bare MODES both give 64,
    // while MODES=100 gives 100.
    const Case cases[] = {
        {"ban letters without masks write nothing",
         "",
         ":" + longSetter + "!u@h MODE #c +" + QByteArray(20000, 'b'),
         0,
         {}},
        {"a flag repeated counts once",
         "",
         ":Op!u@h MODE #c +" + QByteArray(5000, 'm'),
         1,
         {{'m', '+', ""}}},
        {"each flag once, its first sign",
         "",
         ":Op!u@h MODE #c +mnt-m-n",
         3,
         {{'m', '+', ""}, {'n', '+', ""}, {'t', '+', ""}}},
        {"ranks without nicks are dropped, the rest stays",
         "",
         ":Op!u@h MODE #c +ovmk Joe",
         2,
         {{'o', '+', "Joe"}, {'m', '+', ""}}},
        {"changes with a parameter stop at 64 where MODES is smaller",
         "MODES=3",
         ":Op!u@h MODE #c +" + QByteArray(200, 'b') + masks(200),
         64,
         {}},
        {"a larger MODES is taken",
         "MODES=100",
         ":Op!u@h MODE #c +" + QByteArray(200, 'b') + masks(200),
         100,
         {}},
        {"MODES without a number still stops at 64",
         "MODES",
         ":Op!u@h MODE #c +" + QByteArray(200, 'b') + masks(200),
         64,
         {}},
        {"bytes that are no mode letters are passed over",
         "",
         ":Op!u@h MODE #c +m\x01\xff\x7f!1",
         1,
         {{'m', '+', ""}}},
        // ngircd sends more letters than its MODES=5 in one line.
        {"an ngircd burst",
         "MODES=5 CHANMODES=beI,k,l,imMnOPQRstVz",
         ":Op!u@h MODE #c +imnstQRV",
         5,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        traits.Reset();
        traits.ReadSupportLine(c.announced);
        registry.CloseChannelChat("#c");
        channel = registry.OpenChannelChat("#c");
        for (const QByteArray& item : kStart)
            channel->nicks.Add(item.at(0), item.mid(1));
        Receive({c.line});
        // The number of chat lines is the measure of how many changes were kept.
        EXPECT_EQ(Lines(channel).size(), c.chatLines);
        if (!c.kept.isEmpty()) {
            EXPECT_EQ(handler.ModeChangeList(), c.kept);
        }
    }
}

// A member may hold several ranks at once; the nick list shows the highest, and taking one
// back leaves the others. The user's own rank (which "/omsg" and the chat menu read)
// follows the same way.
TEST_F(UserLinesTest, MembersKeepEveryRankTheyHold) {
    struct Case {
        const char* name;
        QByteArray announced;
        QByteArrayList lines;
        QByteArrayList nicks;
        const char* modes;
        // Defaults to true. false leaves Me out of #c, to show that the user's own rank is tracked
        // before the names arrive.
        bool userListed = true; // false: the names have not arrived yet
    };
    const QByteArray libera = "PREFIX=(ov)@+ CHANMODES=eIbq,k,flj,CFLMPQRSTcgimnprstuz";
    // With only CHANMODES announced the default PREFIX still holds, yet q moves to the list modes.
    // "+qv Ann!*@* Joe" gives the mask to q and voice to Joe, and "-q Ann" removes a mask, leaving
    // Ann an operator.
    const Case cases[] = {
        {"a half-operator's rank on an operator",
         "",
         {":X!u@h MODE #c +o Joe", ":X!u@h MODE #c +h Joe"},
         {"aJoe", "aOp", "bVee", "cAnn", "cMe"},
         "own=slime"},
        {"taking back a rank not held",
         "",
         {":X!u@h MODE #c +o Joe", ":X!u@h MODE #c -h Joe", ":X!u@h MODE #c -q Joe",
          ":X!u@h MODE #c -a Joe"},
         {"aJoe", "aOp", "bVee", "cAnn", "cMe"},
         "own=slime"},
        {"voice under operator comes back",
         "",
         {":X!u@h MODE #c +v Ann", ":X!u@h MODE #c +o Ann", ":X!u@h MODE #c -o Ann"},
         {"aOp", "bAnn", "bVee", "cJoe", "cMe"},
         "own=slime"},
        {"owner and operator: both must go",
         "",
         {":X!u@h MODE #c +qo Ann Ann", ":X!u@h MODE #c -o Ann"},
         {"aAnn", "aOp", "bVee", "cJoe", "cMe"},
         "own=slime"},
        {"the user's own ranks",
         "",
         {":X!u@h MODE #c +ov Me Me", ":X!u@h MODE #c -h Me", ":X!u@h MODE #c -o Me"},
         {"aOp", "bMe", "bVee", "cAnn", "cJoe"},
         "own=voice"},
        {"the user's own ranks while not listed",
         "",
         {":X!u@h MODE #c +oh me me", ":X!u@h MODE #c -h me"},
         {"aOp", "bVee", "cAnn", "cJoe"},
         "own=op",
         false},
        // Libera's q quiets a mask, also while the usual ranks are still assumed.
        {"a list mode q is no rank",
         "CHANMODES=eIbq,k,flj,CFLMPQRSTcgimnprstuz",
         {":X!u@h MODE #c +o Ann", ":X!u@h MODE #c +qv Ann!*@* Joe", ":X!u@h MODE #c -q Ann"},
         {"aAnn", "aOp", "bJoe", "bVee", "cMe"},
         "own=slime"},
        {"libera",
         libera,
         {":X!u@h MODE #c +vo Ann Ann", ":X!u@h MODE #c -qo Ann!*@* Ann"},
         {"aOp", "bAnn", "bVee", "cJoe", "cMe"},
         "own=slime"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        traits.Reset();
        traits.ReadSupportLine(c.announced);
        registry.CloseChannelChat("#c");
        channel = registry.OpenChannelChat("#c");
        // Me is left out when the case says the user is not listed yet.
        for (const QByteArray& item : kStart)
            if (c.userListed || item != "cMe")
                channel->nicks.Add(item.at(0), item.mid(1));
        Receive(c.lines);
        EXPECT_EQ(Nicks(channel), c.nicks);
        // own= follows the highest rank the user still holds: "+oh me me" then "-h me" leaves
        // own=op.
        EXPECT_EQ(Modes(channel), QString::fromLatin1(c.modes));
    }
}
