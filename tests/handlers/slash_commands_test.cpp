// Typed "/" lines against a registry without widgets: the lines sent, the chat lines and
// status lines written, and the inquiries, nick changes, sounds and events they start.
#include "base/program_events.h"
#include "base/status_history.h"
#include "chat/chat_registry.h"
#include "handlers/inquiries.h"
#include "handlers/slash_commands.h"
#include "interfaces/dcc_chat_writer.h"
#include "support/chat_lines.h"
#include "support/fake_server_side.h"
#include "support/temp_program_folder.h"

#include <QByteArrayList>
#include <QStringList>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace norvu::test {
namespace {

// Lists compared as one readable text, one item a line, the CTCP delimiter shown as "^A".
std::string Text(const QStringList& list) {
    // Joining with newlines makes an empty list an empty string, which the check on untouched
    // chats compares against, and a CTCP line reads as ^AVERSION^A in a failure message.
    return list.join(u'\n').replace(u'\x01', QStringLiteral("^A")).toStdString();
}
// Byte lines are decoded as UTF-8 and then go through the same conversion, so sent lines and
// expected lines compare in one form.
std::string Text(const QByteArrayList& list) {
    QStringList lines;
    for (const QByteArray& line : list)
        lines.append(QString::fromUtf8(line));
    return Text(lines);
}

// The user is "Me". Channel #c (topic "hello world") holds @Op, @Me, @deputy, +Vee and Joe;
// there is a private chat with joe and a DCC chat with Zed. Everything the commands do is
// recorded: sent lines, status lines, and as effects the nick changes ("nick ..."), sounds
// ("sound ..."), events ("event ...|nick"), what goes over a DCC chat ("dcc caption: bytes")
// and inquiries ("kind target purpose chat").
class SlashWorld : public DccChatWriter {
public:
    // Members are built in declaration order, so folder, status, events and server exist before
    // registry, inquiries and slash take them; the same fake server fills two parameters of both
    // the registry and slash. Chats are opened only in the body, once every member, effects
    // included, exists for the hooks to write into.
    SlashWorld()
        : registry(status, events, folder.Path() + QStringLiteral("/"), server, server,
                   ChatHooks()),
          inquiries(registry, status, events, server, InquiryHooks()),
          slash(registry, inquiries, status, events, server, server, *this, SlashHooks()) {
        // A fixed clock makes the ping inquiry send PING 1000, the value the ping case expects.
        inquiries.SetClock([] { return qint64(1000); });

        // Every program event is recorded with its nick, as "event You Leaving Channel|#c" in the
        // leave test.
        events.Attach([this](const ProgramEvent& e) {
            effects.append("event " + ProgramEventText(e.event) + "|" + QString::fromUtf8(e.nick));
        });

        channel = registry.OpenChannelChat("#c");
        channel->channel.topic = "hello world";
        // The rank "op" is what lets /omsg send; the omsg test swaps in "voice" and "slime" to see
        // nothing go out.
        channel->channel.ownRank = QStringLiteral("op");
        // The first character of each item is the rank passed to Add and the rest is the nick:
        // "aOp" gives Op with rank a. Op, Me and deputy share rank a, and the omsg test shows
        // those are the ones messaged, Me left out as the own nick.
        for (const char* item : {"aOp", "aMe", "adeputy", "bVee", "cJoe"})
            channel->nicks.Add(item[0], QByteArray(item + 1));
        privateChat = registry.OpenPrivateChat("joe", "u@h");
        // The first DCC chat gets a socket; the leave test opens a second one without a socket,
        // and only leaving the first is recorded as "close dcc Zed".
        dccChat = registry.OpenDccChatOut("Zed", "10.0.0.1", &dccSocket);
    }

    // Nick changes and closed DCC connections become effects, so a test sees them without widgets
    // or sockets.
    ChatRegistry::Hooks ChatHooks() {
        ChatRegistry::Hooks chatHooks;
        chatHooks.changeNick = [this](const QString& nick) { effects.append("nick " + nick); };
        chatHooks.closeDccConnection = [this](Tpickeritem& chat) {
            effects.append("close dcc " + chat.caption);
        };
        return chatHooks;
    }

    norvu::Inquiries::Hooks InquiryHooks() {
        norvu::Inquiries::Hooks inquiryHooks;
        // Host lookups are recorded as "lookup host" rather than run.
        inquiryHooks.lookupHost = [this](const QString& host) { effects.append("lookup " + host); };
        return inquiryHooks;
    }

    SlashCommands::Hooks SlashHooks() {
        SlashCommands::Hooks hooks;
        // The leave hooks read leaveOn and leaveText at call time, so a test can set them after
        // the world is built.
        hooks.leaveMessageOn = [this] { return leaveOn; };
        hooks.leaveMessage = [this] { return leaveText; };
        hooks.playSound = [this](const QString& file) { effects.append("sound " + file); };
        // Without a budget of the test's, a message goes in one line.
        hooks.textBudget = [this](const QByteArray& head, const QByteArray& tail) {
            // Otherwise the test's own function decides; the long-message test returns 12 for
            // every head and tail.
            return textBudget ? textBudget(head, tail) : std::numeric_limits<int>::max();
        };
        return hooks;
    }

    // SlashWorld is itself the DCC writer handed to slash as *this, so text bound for a DCC chat
    // lands in effects, as the action case's line ending in \r\n.
    void WriteDccChat(Tpickeritem& record, const QByteArray& bytes) override {
        effects.append("dcc " + record.caption + ": " + QString::fromUtf8(bytes));
    }

    Tpickeritem* Chat(ChatKind kind) const {
        // Any kind other than channel or private yields the DCC chat.
        return kind == kChannelKind ? channel : (kind == kPrivateKind ? privateChat : dccChat);
    }
    void Type(ChatKind kind, const QString& text) {
        Tpickeritem* chat = Chat(kind);
        // Channels are addressed by name, private and DCC chats by the partner's nick, and that is
        // what ExecuteSlashCommand receives as target.
        const QByteArray target = kind == kChannelKind ? chat->name : chat->nick;
        slash.ExecuteSlashCommand(*chat, kind, target, text);
    }
    // The pending inquiries, oldest first.
    QStringList Inquiries() {
        QStringList list;
        // Walking from the highest index down gives the order the comment above calls oldest
        // first; an inquiry without a chat shows "-" in its last field.
        for (int i = inquiries.Count() - 1; i >= 0; --i) {
            const Tinquiryitem& item = inquiries.At(i);
            list.append(item.kind + " " + QString::fromUtf8(item.target) + " " + item.purpose +
                        " " + (item.chat ? item.chat->caption : QStringLiteral("-")));
        }
        return list;
    }

    TempProgramFolder folder;
    StatusHistory status;
    ProgramEvents events;
    // Declared before server, which is built from it and from sent; the omsg test changes it to
    // "ME" after construction.
    QString ownNick = QStringLiteral("Me");
    QByteArrayList sent;
    FakeServerSide server{sent, ownNick};
    ChatRegistry registry;
    norvu::Inquiries inquiries;
    SlashCommands slash;
    QTcpSocket dccSocket;
    // Leaving messages stay off unless a test turns them on.
    bool leaveOn = false;
    QString leaveText;
    // Empty by default, which makes the budget hook give the largest int.
    std::function<int(const QByteArray& head, const QByteArray& tail)> textBudget;
    // Appended in the order the hooks fire, the order the table's effects lists are written in.
    QStringList effects;
    Tpickeritem* channel = nullptr;
    Tpickeritem* privateChat = nullptr;
    Tpickeritem* dccChat = nullptr;
};

// One typed line and everything it must produce; an empty list means nothing of that sort may
// appear.
struct SlashCase {
    const char* label;
    ChatKind kind;
    QString text;
    QByteArrayList sent;
    QStringList chatLines; // in the chat typed in
    QStringList statusLines;
    QStringList effects; // nick changes, sounds, events, then the pending inquiries
};

// Matching ignores case and goes by the start of the typed word, so "/joins #x" joins #x.
// Arguments begin one character past the command word: "/message bob" matches /me, four characters
// are skipped and "sage bob" becomes the action. Single names such as the nick or channel are
// trimmed of blanks, while /mode keeps every word. A command missing its argument, or meant for
// channels but typed elsewhere, does nothing at all, whereas an unmatched word writes "Unknown
// command:" to the status list.
const SlashCase kCases[] = {
    // --- the chat itself
    {"showtopic", kChannelKind, "/showtopic", {}, {"TOPIC: hello world"}, {}, {}},
    {"showtopic in capitals", kChannelKind, "/SHOWTOPIC", {}, {"TOPIC: hello world"}, {}, {}},
    {"showtopic is for channels", kPrivateKind, "/showtopic", {}, {}, {}, {}},
    // --- join and nick
    {"join", kChannelKind, "/join #new", {"JOIN #new"}, {}, {"Trying to Join #new."}, {}},
    {"join in capitals, blanks around the name",
     kPrivateKind,
     "/JOIN   #new  ",
     {"JOIN #new"},
     {},
     {"Trying to Join #new."},
     {}},
    {"a longer word is the command",
     kDccKind,
     "/joins #x",
     {"JOIN #x"},
     {},
     {"Trying to Join #x."},
     {}},
    {"join without a channel", kChannelKind, "/join", {}, {}, {}, {}},
    {"join of a channel already open",
     kChannelKind,
     "/join #C",
     {},
     {},
     {"You are already on #C."},
     {}},
    {"nick", kDccKind, "/nick  Neo ", {}, {}, {}, {"nick Neo"}},
    {"nick without a nick", kChannelKind, "/nick ", {}, {}, {}, {}},
    // --- inquiries, answered in the chat typed in
    {"whois", kChannelKind, "/whois bob", {"WHOIS bob"}, {}, {}, {"whois bob display #c"}},
    {"whois takes one nick",
     kPrivateKind,
     "/Whois bob extra",
     {"WHOIS bob"},
     {},
     {},
     {"whois bob display joe"}},
    {"whois without a nick", kChannelKind, "/whois   ", {}, {}, {}, {}},
    {"version",
     kPrivateKind,
     "/version bob",
     {"PRIVMSG bob :\x01VERSION\x01"},
     {},
     {},
     {"version bob display joe"}},
    {"ping",
     kDccKind,
     "/ping bob",
     {"PRIVMSG bob :\x01PING 1000\x01"},
     {},
     {},
     {"ping bob display Zed"}},
    {"time",
     kChannelKind,
     "/TIME bob",
     {"PRIVMSG bob :\x01TIME\x01"},
     {},
     {},
     {"time bob display #c"}},
    {"dns",
     kChannelKind,
     "/dns bob",
     {"USERHOST bob"},
     {"- Finding IP Address for bob..."},
     {},
     {"dnsuserhost bob display #c"}},
    {"names of an open channel",
     kPrivateKind,
     "/names #C",
     {},
     {"*** You are already on #C"},
     {},
     {}},
    {"names of another channel",
     kChannelKind,
     "/names #other",
     {"NAMES #other"},
     {},
     {},
     {"names #other display #c"}},
    {"names without a channel", kChannelKind, "/names", {}, {}, {}, {}},
    // --- messages
    {"me",
     kChannelKind,
     "/me waves",
     {"PRIVMSG #c :\x01"
      "ACTION waves\x01"},
     {"* Me waves"},
     {},
     {}},
    {"action in a private chat",
     kPrivateKind,
     "/action waves back",
     {"PRIVMSG joe :\x01"
      "ACTION waves back\x01"},
     {"* Me waves back"},
     {},
     {}},
    {"action in a DCC chat goes over the chat",
     kDccKind,
     "/me waves",
     {},
     {"* Me waves"},
     {},
     {"dcc Zed: \x01"
      "ACTION waves\x01\r\n"}},
    {"me without a message", kChannelKind, "/me  ", {}, {}, {}, {}},
    {"a word beginning with /me is /me, before /msg is tried",
     kChannelKind,
     "/message bob",
     {"PRIVMSG #c :\x01"
      "ACTION sage bob\x01"},
     {"* Me sage bob"},
     {},
     {}},
    {"msg",
     kDccKind,
     "/msg bob hi there",
     {"PRIVMSG bob :hi there"},
     {"-- Message to bob: hi there"},
     {},
     {}},
    {"msg in capitals",
     kChannelKind,
     "/MSG bob hi",
     {"PRIVMSG bob :hi"},
     {"-- Message to bob: hi"},
     {},
     {}},
    {"msg without a message", kChannelKind, "/msg bob", {}, {}, {}, {}},
    {"msg without anything", kChannelKind, "/msg", {}, {}, {}, {}},
    {"ctcp",
     kPrivateKind,
     "/ctcp bob CLIENTINFO",
     {"PRIVMSG bob :\x01"
      "CLIENTINFO\x01"},
     {"-- CTCP to bob: CLIENTINFO"},
     {},
     {}},
    {"ctcp without a message", kPrivateKind, "/ctcp bob ", {}, {}, {}, {}},
    {"sound",
     kChannelKind,
     "/sound ding.wav",
     {"PRIVMSG #c :\x01SOUND ding.wav\x01"},
     {"* Me Plays ding.wav"},
     {},
     {"sound ding.wav"}},
    {"sound without a file", kChannelKind, "/sound", {}, {}, {}, {}},
    // --- channel operations
    {"kick", kChannelKind, "/kick Joe bye now", {"KICK #c Joe :bye now"}, {}, {}, {}},
    {"kick without a reason", kChannelKind, "/KICK Joe", {"KICK #c Joe :"}, {}, {}, {}},
    {"kick without a nick", kChannelKind, "/kick", {}, {}, {}, {}},
    {"kick is for channels", kPrivateKind, "/kick joe", {}, {}, {}, {}},
    {"invite", kPrivateKind, "/invite bob #x", {"INVITE bob #x"}, {}, {"Invited bob to #x."}, {}},
    {"invite without a channel", kPrivateKind, "/invite bob", {}, {}, {}, {}},
    {"topic", kChannelKind, "/topic new topic", {"TOPIC #c :new topic"}, {}, {}, {}},
    {"topic alone shows the topic instead of wiping it",
     kChannelKind,
     "/topic  ",
     {},
     {"TOPIC: hello world"},
     {},
     {}},
    {"topic is for channels", kDccKind, "/topic x", {}, {}, {}, {}},
    {"mode", kPrivateKind, "/mode #c +o Joe", {"MODE #c +o Joe"}, {"-- MODE: #c +o Joe"}, {}, {}},
    {"mode with a key of several words",
     kChannelKind,
     "/mode #c +k a b",
     {"MODE #c +k a b"},
     {"-- MODE: #c +k a b"},
     {},
     {}},
    {"mode without a target", kChannelKind, "/mode", {}, {}, {}, {}},
    {"omsg is for channels", kPrivateKind, "/omsg hi", {}, {}, {}, {}},
    // --- what is not a command
    {"unknown command", kChannelKind, "/frob x y", {}, {}, {"Unknown command: /frob"}, {}},
    {"a lone slash", kPrivateKind, "/", {}, {}, {"Unknown command: /"}, {}},
};

TEST(SlashCommands, EachCommandInEachKindOfChat) {
    for (const SlashCase& c : kCases) {
        SCOPED_TRACE(c.label);
        // A fresh world for each case keeps one command's output out of the next case's checks.
        SlashWorld world;
        world.Type(c.kind, c.text);
        EXPECT_EQ(Text(world.sent), Text(c.sent));
        EXPECT_EQ(Text(ChatLines(world.Chat(c.kind))), Text(c.chatLines));
        EXPECT_EQ(Text(world.status.Lines()), Text(c.statusLines));
        // Effects come before pending inquiries, the same order the SlashCase effects lists use.
        EXPECT_EQ(Text(world.effects + world.Inquiries()), Text(c.effects));
        // Nothing is ever written into the other chats.
        for (ChatKind other : {kChannelKind, kPrivateKind, kDccKind}) {
            if (other != c.kind) {
                EXPECT_EQ(Text(ChatLines(world.Chat(other))), "")
                    << "written into the chat of kind " << other;
            }
        }
    }
}

TEST(SlashCommands, HelpWritesTheReferenceAsServerText) {
    const QStringList expected = {
        "----- Command Reference -----",
        "  /showtopic  -  Shows the current Topic",
        "  /leave  -  Exits the current Chat",
        "  /clear  -  Exits the Chat window",
        "  /join #channelname  -  Joins the channel called #channelname",
        "  /nick  -  Changes your Nickname to nick",
        "  /whois nick  -  Does a Whois on nick",
        "  /version nick  -  Does a Version on nick",
        "  /ping nick  -  Does a Ping on nick",
        "  /time nick  -  Does a Time on nick",
        "  /action message  -  Does action with message in current Chat",
        "  /me message  -  Does action with message in current Chat",
        "  /msg dest message -  Sends a Private Message to dest",
        "  /ctcp dest message -  Sends a CTCP to dest with message",
        "  /kick nick message  -  Kicks nick with message",
        "  /invite nick #channelname -  Invites nick to channelname",
        "  /topic topictext  -  Sets the Topic to topictext in current Channel",
        "  /omsg message  -  Sends message to Ops in Channel.",
        "  /mode nickorchannel mode argument -  Sets mode in nickorchannel",
        "  /sound soundfile  -  Plays soundfile (.wav or .mid) in current Chat",
        "  /names #channelname  - List the users in #channelname",
        "  /statusclear  -  Clears the status list",
        "  /dns nickname  -  Gets the IP address for nickname",
        "----- End -----",
    };
    SlashWorld world;
    // The reference goes into the chat it was typed in, here the DCC chat, and nothing reaches the
    // server.
    world.Type(kDccKind, "/HELPME");
    EXPECT_EQ(Text(ChatLines(world.dccChat)), Text(expected));
    EXPECT_TRUE(world.sent.isEmpty());
}

TEST(SlashCommands, OmsgGoesToTheOtherOperatorsOnlyWhenTheUserIsOne) {
    SlashWorld world;
    world.ownNick = QStringLiteral("ME"); // the own nick is skipped ignoring case
    // Of the rank-a nicks Op, ME and deputy, the own nick is skipped, so two private messages go
    // out, one per operator, while the channel shows the text once.
    world.Type(kChannelKind, "/omsg meet in #ops");
    EXPECT_EQ(Text(world.sent),
              Text(QByteArrayList({"PRIVMSG deputy :meet in #ops", "PRIVMSG Op :meet in #ops"})));
    EXPECT_EQ(Text(ChatLines(world.channel)),
              Text(QStringList({"-- Message to Ops Only: meet in #ops"})));

    // Any rank but "op" is refused, with no line sent and none written.
    for (const char* rank : {"voice", "slime"}) {
        SCOPED_TRACE(rank);
        SlashWorld member;
        member.channel->channel.ownRank = QString::fromLatin1(rank);
        member.Type(kChannelKind, "/omsg meet in #ops");
        EXPECT_TRUE(member.sent.isEmpty());
        EXPECT_TRUE(ChatLines(member.channel).isEmpty());
    }
}

TEST(SlashCommands, LeaveChannelSendsTheLeavingMessageAndClosesTheChat) {
    struct LeaveCase {
        const char* label;
        bool on;
        QString text;
        QByteArrayList sent;
    };
    // The leaving message goes out before the PART only when it is switched on and not empty; the
    // first case's special characters come out as the bytes shown.
    const LeaveCase cases[] = {
        {"message on, codes converted",
         true,
         "bye \u0081all\u0081",
         {"PRIVMSG #c :bye \x02"
          "all\x02",
          "PART :#c"}},
        {"message on but empty", true, "", {"PART :#c"}},
        {"message off", false, "bye", {"PART :#c"}},
    };
    for (const LeaveCase& c : cases) {
        SCOPED_TRACE(c.label);
        SlashWorld world;
        world.leaveOn = c.on;
        world.leaveText = c.text;
        // Every case ends the same way: one leaving event, one status line, and the chat removed
        // from the registry.
        world.Type(kChannelKind, "/Leave");
        EXPECT_EQ(Text(world.sent), Text(c.sent));
        EXPECT_EQ(Text(world.effects), Text(QStringList({"event You Leaving Channel|#c"})));
        EXPECT_EQ(Text(world.status.Lines()), Text(QStringList({"Left #c."})));
        EXPECT_EQ(world.registry.FindChannelChat("#c"), nullptr);
    }
}

TEST(SlashCommands, LeavePrivateAndDccChats) {
    SlashWorld world;
    world.Type(kPrivateKind, "/leave");
    // Leaving a private chat removes it from the registry and sends nothing.
    EXPECT_EQ(world.registry.FindPrivateChat("joe"), nullptr);

    // A second DCC chat with the same partner, its connection already ended: "/leave" in it
    // closes that chat and leaves the first one and its connection alone.
    Tpickeritem* ended = world.registry.OpenDccChatOut("Zed", "10.0.0.1", nullptr);
    // Type always uses world.dccChat, so the second chat is driven directly, with the partner's
    // nick as target.
    world.slash.ExecuteSlashCommand(*ended, kDccKind, "Zed", "/leave");
    EXPECT_FALSE(world.registry.Contains(ended));
    EXPECT_TRUE(world.registry.Contains(world.dccChat));
    EXPECT_TRUE(world.effects.isEmpty());

    // The first chat has a socket, so its /leave both removes it and records its connection being
    // closed; no server line is sent for DCC.
    world.Type(kDccKind, "/leave");
    EXPECT_FALSE(world.registry.Contains(world.dccChat));
    EXPECT_EQ(Text(world.effects), Text(QStringList({"close dcc Zed"})));
    EXPECT_TRUE(world.sent.isEmpty());
}

TEST(SlashCommands, ClearAndStatusClearEmptyTheirLists) {
    SlashWorld world;
    // Lines in two chats and one status line show what /clear leaves alone.
    world.registry.WriteChatLine(world.privateChat, "old text", kOriginOther);
    world.registry.WriteChatLine(world.channel, "channel text", kOriginOther);
    world.status.AddStatus(QStringLiteral("old status"));
    int cleared = 0;
    // Counts Cleared signals to show that /statusclear emits exactly one.
    QObject::connect(&world.status, &StatusHistory::Cleared, [&] { ++cleared; });

    // /clear empties only the chat it was typed in and keeps the status history.
    world.Type(kPrivateKind, "/clear");
    EXPECT_TRUE(ChatLines(world.privateChat).isEmpty());
    EXPECT_EQ(Text(ChatLines(world.channel)), Text(QStringList({"channel text"})));
    EXPECT_EQ(Text(world.status.Lines()), Text(QStringList({"old status"})));

    // Typed from the DCC chat, /statusclear still clears the one status history shared by all
    // chats.
    world.Type(kDccKind, "/STATUSCLEAR");
    EXPECT_TRUE(world.status.Lines().isEmpty());
    EXPECT_EQ(cleared, 1);
    // The history goes on afterwards.
    world.status.AddStatus(QStringLiteral("new"));
    EXPECT_EQ(Text(world.status.Lines()), Text(QStringList({"new"})));
}

TEST(SlashCommands, DnsWhileALookupRunsDoesNothing) {
    SlashWorld world;
    // Starts a dnsuserhost inquiry for bob, answered in #c.
    world.Type(kChannelKind, "/dns bob");
    // bob's host is a name: the lookup starts and stays pending.
    const int position = world.inquiries.FindInquiry("dnsuserhost", "bob");
    ASSERT_GE(position, 0);
    world.inquiries.At(position).host = "bob.example.org";
    world.inquiries.ShowInquiryResult(position);
    ASSERT_TRUE(world.inquiries.LookupRunning());
    // Forgets the first USERHOST line so that the second /dns is judged alone.
    world.sent.clear();

    // From another chat and for another nick, /dns is refused while the lookup runs: no USERHOST
    // goes out and no Finding line is written.
    world.Type(kPrivateKind, "/dns ann");
    EXPECT_TRUE(world.sent.isEmpty());
    EXPECT_TRUE(ChatLines(world.privateChat).isEmpty());
}

TEST(SlashCommands, LongMessagesGoInPiecesThatEachFitALine) {
    SlashWorld world;
    QByteArrayList heads;
    // The pieces fit a budget of 12: "one two three" has 13 characters, so the first piece ends at
    // "one two", and the next keeps its leading blank, " three four" being 11. "meet in #ops"
    // fills exactly 12, leaving " now".
    world.textBudget = [&](const QByteArray& head, const QByteArray& tail) {
        // Called once per target rather than once per piece: four targets give four entries, with
        // the action's closing CTCP mark as the tail.
        heads.append(head + "|" + tail);
        return 12;
    };
    world.Type(kPrivateKind, "/msg bob one two three four five");
    world.Type(kChannelKind, "/me waves at everybody here");
    world.Type(kChannelKind, "/omsg meet in #ops now");
    EXPECT_EQ(Text(heads), Text(QByteArrayList({"PRIVMSG bob :|",
                                                "PRIVMSG #c :\x01"
                                                "ACTION |\x01",
                                                "PRIVMSG deputy :|", "PRIVMSG Op :|"})));
    EXPECT_EQ(Text(world.sent), Text(QByteArrayList({
                                    "PRIVMSG bob :one two",
                                    "PRIVMSG bob : three four",
                                    "PRIVMSG bob : five",
                                    "PRIVMSG #c :\x01"
                                    "ACTION waves at\x01",
                                    "PRIVMSG #c :\x01"
                                    "ACTION  everybody\x01",
                                    "PRIVMSG #c :\x01"
                                    "ACTION  here\x01",
                                    "PRIVMSG deputy :meet in #ops",
                                    "PRIVMSG deputy : now",
                                    "PRIVMSG Op :meet in #ops",
                                    "PRIVMSG Op : now",
                                })));
    // The chat shows each message once, whole.
    EXPECT_EQ(Text(ChatLines(world.privateChat)),
              Text(QStringList({"-- Message to bob: one two three four five"})));
    EXPECT_EQ(Text(ChatLines(world.channel)),
              Text(QStringList(
                  {"* Me waves at everybody here", "-- Message to Ops Only: meet in #ops now"})));
}

TEST(SlashCommands, HeadersAndUnknownKindsAreIgnored) {
    SlashWorld world;
    Tpickeritem* header = world.registry.Header(QStringLiteral("Public Chat"));
    ASSERT_NE(header, nullptr);
    // A header item is no chat, so "/join #x" typed there sends nothing.
    world.slash.ExecuteSlashCommand(*header, kHeaderKind, "", "/join #x");
    // Kind 7 is none of the known kinds, so even an unknown command writes no status line, unlike
    // the table's unknown command case.
    world.slash.ExecuteSlashCommand(*world.channel, ChatKind(7), "#c", "/frob");
    EXPECT_TRUE(world.sent.isEmpty());
    EXPECT_TRUE(world.status.Lines().isEmpty());
}

} // namespace
} // namespace norvu::test
