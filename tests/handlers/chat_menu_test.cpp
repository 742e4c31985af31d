// The chat menu of the whole client over a fake link: what it shows for each kind of chat
// and rank, and what each item sends, writes and asks.
#include "app/client.h"
#include "chat/chat_picker.h"
#include "chat/chat_registry.h"
#include "handlers/chat_menu.h"
#include "handlers/inquiries.h"
#include "interfaces/dcc_chat_offerer.h"
#include "interfaces/sound_player.h"
#include "session/session.h"
#include "support/chat_lines.h"
#include "support/chat_menu_dialogs_double.h"
#include "support/fake_link.h"
#include "support/temp_program_folder.h"
#include "support/user_lines_fixture.h" // readable failures for texts and byte lines

#include <gtest/gtest.h>

namespace norvu::test {
namespace {

// Stands in for the DCC chat subsystem. Each offer becomes one text, "dcc chat <nick>", with "
// (server)" added for a file-server offer, and the action cases compare these among their effects.
class RecordingDccChats final : public DccChatOfferer {
public:
    // Cleared before each action case, so it holds only the offers of the item just chosen.
    QStringList offers;
    void OfferDccChat(const QByteArray& nick, bool fileServer) override {
        offers.append("dcc chat " + QString::fromUtf8(nick) + (fileServer ? " (server)" : ""));
    }
};

// Stands in for the sound player. It never reports sounds disabled, so every sound the menu plays
// reaches the record as "play <path>", whatever interruption kind is asked.
class RecordingSounds final : public SoundPlayer {
public:
    QStringList played;
    bool AllSoundsDisabled() const override { return false; }
    void PlaySound(SoundInterruption, const QString& path) override {
        played.append("play " + path);
    }
};

// The user "Me" is an operator of #c (topic "old topic", key "sekrit", modes n and t) with
// Vee (voiced) and Joe; there is a private chat with joe and a DCC chat with Zed. The
// menu's dialogs are FakeChatMenuDialogs; DCC chat offers and sounds are recorded.
class ChatMenuTest : public ::testing::Test {
protected:
    // The recorders go into LaterSubsystems before the Client exists, so the client is built
    // around them. The FakeLink is handed over as a unique_ptr, which leaves link a borrowed
    // pointer that the tests use only while client lives.
    ChatMenuTest() {
        LaterSubsystems later;
        later.dccChatOfferer = &dccChats;
        later.soundPlayer = &sounds;
        auto owned = std::make_unique<FakeLink>();
        link = owned.get();
        client = std::make_unique<Client>(folder.Path() + "/", std::move(owned), later);
        IrcSession& session = client->Session();
        session.SetFramingSlice(60000);
        // Ten seconds between two sends: the pacing never holds a line back.
        session.SetClock([this] { return nowMs += 10000; });
        // The inquiry clock stays at 1000, which is why the "All" action expects "PING 1000" among
        // its requests.
        client->Inquiry().SetClock([] { return qint64(1000); });
        SessionSettings settings;
        settings.nicks = {"Me"};
        settings.currentNick = "Me";
        settings.identPort = 0;
        session.SetSettings(settings);
        // The fake dialogs must be in place before any menu item runs, since items that ask read
        // their answers from this object.
        client->SetChatMenuDialogs(&dialogs);

        // The test expects Connect to return an empty text. The lookup is then completed by hand
        // with a loopback address and the fake link connected, in that order, before any server
        // line is fed.
        EXPECT_TRUE(session.Connect("irc.test", "6667", "Test - irc").isEmpty());
        link->events.lookupDone(0, "127.0.0.1");
        link->Connect();
        // These replies build the state the tests rely on. "@Me" makes Me an op and "+Vee" voices
        // Vee. 332 gives the topic "old topic". 324 sets modes n, t and k with the key "sekrit",
        // which "Password..." later removes as "MODE #c -k sekrit".
        Receive({":irc.test 001 Me :Welcome", ":irc.test 376 Me :End of MOTD", ":Me!u@h JOIN :#c",
                 ":irc.test 353 Me = #c :@Me +Vee Joe", ":irc.test 366 Me #c :End of NAMES",
                 ":irc.test 332 Me #c :old topic", ":irc.test 324 Me #c +ntk sekrit"});
        // The channel chat exists only after the JOIN above. The private and DCC chats are opened
        // directly in the registry, the DCC one with nothing connected behind it.
        channel = client->Chats().FindChannelChat("#c");
        privateChat = client->Chats().OpenPrivateChat("joe", "u@h");
        dccChat = client->Chats().OpenDccChatOut("Zed", "10.0.0.1", nullptr);
        // Throws away whatever the setup sent, so each test's first TakeLines returns only what
        // its own steps sent.
        link->TakeLines();
    }

    // Each line is framed with CR LF as a server would send it, and fed in order.
    void Receive(const QByteArrayList& lines) {
        for (const QByteArray& line : lines)
            link->Feed(line + "\r\n");
    }
    // Any kind other than the channel or private kind maps to the DCC chat.
    Tpickeritem* Chat(ChatKind kind) const {
        return kind == kChannelKind ? channel : (kind == kPrivateKind ? privateChat : dccChat);
    }
    ChatMenu& Menu() { return client->Menu(); }

    TempProgramFolder folder;
    FakeChatMenuDialogs dialogs;
    RecordingDccChats dccChats;
    RecordingSounds sounds;
    FakeLink* link = nullptr;
    std::unique_ptr<Client> client;
    Tpickeritem* channel = nullptr;
    Tpickeritem* privateChat = nullptr;
    Tpickeritem* dccChat = nullptr;
    // Advanced by the session clock on every reading, so the first reading already returns 10000.
    qint64 nowMs = 0;
};

// Each caption as "caption=on", "=off" or "=hidden", ",checked" added when checked.
QString Show(const ChatMenuState& state, const QStringList& captions) {
    QStringList shown;
    for (const QString& caption : captions) {
        const ChatMenuItemState item = state.value(caption);
        // Visibility is tested first, so a hidden item is never reported as on or off.
        QString text = caption + "=" + (!item.visible ? "hidden" : item.enabled ? "on" : "off");
        if (item.checked)
            text += ",checked";
        shown.append(text);
    }
    return shown.join(' ');
}

// One fixture serves all cases. Each case first sets the channel's own rank and topic rule, then
// toggles the chosen chat's tiling only when it differs, since ToggleTile flips the state.
TEST_F(ChatMenuTest, PreparedStateFollowsTheChatKindRankSelectionAndTiling) {
    ASSERT_NE(channel, nullptr);
    // The "@Me" entry of the NAMES reply gives the rank "op".
    EXPECT_EQ(channel->channel.ownRank, "op");
    const QStringList opItems = {"Give Ops",      "Kick",   "Ban",      "Password...",
                                 "User Limit...", "Secret", "Topic...", "Show Ban List"};
    const QStringList nickItems = {"Who Is",       "Lookup IP", "Send File...",      "DCC Chat",
                                   "Private Chat", "Ignore",    "Play Sound to User"};
    const QStringList kindItems = {
        "Channel",   "User", "Server Messages", "Show Topic", "Play Sound to Channel",
        "5 minutes", "Leave"};
    // Each case names the chat kind, the rank and topic rule set on the channel, the nicks
    // selected, whether the chat is tiled, and the captions to render through Show. The "nothing
    // selected" and "spoiled" cases show that items acting on nicks turn off when no usable nick
    // is selected, while channel-wide items keep their state.
    const struct {
        const char* name;
        ChatKind kind;
        const char* rank;
        bool topicByOps;
        QList<QByteArray> selected;
        bool tiled;
        QStringList captions;
        QString expected;
    } cases[] = {
        {"op with a nick selected",
         kChannelKind,
         "op",
         true,
         {"Vee"},
         false,
         opItems,
         "Give Ops=on Kick=on Ban=on Password...=on User Limit...=on Secret=on Topic...=on "
         "Show Ban List=on"},
        {"voice, topic by ops only",
         kChannelKind,
         "voice",
         true,
         {"Vee"},
         false,
         opItems,
         "Give Ops=off Kick=off Ban=off Password...=off User Limit...=off Secret=off "
         "Topic...=off Show Ban List=on"},
        {"slime, topic open to all",
         kChannelKind,
         "slime",
         false,
         {"Vee"},
         false,
         opItems,
         "Give Ops=off Kick=off Ban=off Password...=off User Limit...=off Secret=off "
         "Topic...=on Show Ban List=on"},
        {"op, nothing selected",
         kChannelKind,
         "op",
         true,
         {},
         false,
         opItems + nickItems,
         "Give Ops=off Kick=off Ban=off Password...=on User Limit...=on Secret=on Topic...=on "
         "Show Ban List=on Who Is=off Lookup IP=off Send File...=off DCC Chat=off "
         "Private Chat=off Ignore=off Play Sound to User=off"},
        {"op, only nicks a server spoiled",
         kChannelKind,
         "op",
         true,
         {":x", "a b", "a,b", ""},
         false,
         {"Give Ops", "Kick", "Who Is"},
         "Give Ops=off Kick=off Who Is=off"},
        {"channel",
         kChannelKind,
         "op",
         true,
         {"Joe"},
         false,
         kindItems + nickItems,
         "Channel=on User=on Server Messages=on Show Topic=on Play Sound to Channel=on "
         "5 minutes=on Leave=on Who Is=on Lookup IP=on Send File...=on DCC Chat=on "
         "Private Chat=on Ignore=on Play Sound to User=on"},
        {"private chat",
         kPrivateKind,
         "slime",
         false,
         {},
         false,
         kindItems + nickItems,
         "Channel=hidden User=on Server Messages=hidden Show Topic=hidden "
         "Play Sound to Channel=hidden 5 minutes=on Leave=on Who Is=on Lookup IP=on "
         "Send File...=on DCC Chat=on Private Chat=hidden Ignore=on Play Sound to User=on"},
        {"DCC chat",
         kDccKind,
         "slime",
         false,
         {},
         false,
         kindItems + nickItems,
         "Channel=hidden User=on Server Messages=hidden Show Topic=hidden "
         "Play Sound to Channel=hidden 5 minutes=on Leave=on Who Is=on Lookup IP=on "
         "Send File...=on DCC Chat=hidden Private Chat=on Ignore=on Play Sound to User=on"},
        {"private chat, untiled",
         kPrivateKind,
         "slime",
         false,
         {},
         false,
         {"Tile", "Untile"},
         "Tile=on Untile=off"},
        {"private chat, tiled",
         kPrivateKind,
         "slime",
         false,
         {},
         true,
         {"Tile", "Untile"},
         "Tile=off Untile=on"},
        {"private chat: only the ignore items of User",
         kPrivateKind,
         "slime",
         false,
         {},
         false,
         {"Give Ops", "Kick-Ban", "Show Ban List", "Refresh User List"},
         "Give Ops=hidden Kick-Ban=hidden Show Ban List=hidden Refresh User List=hidden"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tpickeritem& chat = *Chat(c.kind);
        // The rank and topic rule are set on the channel even when a case prepares the private or
        // DCC chat. Those cases use "slime" and false.
        channel->channel.ownRank = QString::fromLatin1(c.rank);
        channel->channel.topicByOpsOnly = c.topicByOps;
        if (IsTiledState(chat.displayState) != c.tiled)
            client->Picker().ToggleTile(&chat);
        // Prepare takes the selection and returns the item states that Show renders.
        EXPECT_EQ(Show(Menu().Prepare(chat, c.selected), c.captions), c.expected);
    }
}

// A mark means the chat shows that kind of line or has that switch on. With hideJoins set, Joins
// is unmarked while Parts is marked; with sound off, "Enable for this Chat" is unmarked. n and t
// come from the 324 reply, so those modes are marked, and Secret and Moderated are not.
TEST_F(ChatMenuTest, CheckMarksShowTheChatsSwitchesAndTheChannelModes) {
    channel->hideJoins = true;
    channel->soundEnabled = false;
    EXPECT_EQ(Show(Menu().Prepare(*channel, {}),
                   {"No Outside Messages", "Topic by Ops Only", "Secret", "Moderated", "Joins",
                    "Parts", "Enable for this Chat", "Log to File"}),
              "No Outside Messages=on,checked Topic by Ops Only=on,checked Secret=on "
              "Moderated=on Joins=on Parts=on,checked Enable for this Chat=on Log to File=on");

    // "Hide All" sets every hide flag; the marks follow at the next opening.
    Menu().Select("Hide All");
    EXPECT_TRUE(channel->hideParts && channel->hideQuits && channel->hideKicks);
    // After "Hide All", choosing "Parts" turns part lines back on and "Enable for this Chat" turns
    // sound back on. So only those two are marked, while Joins and Quits stay hidden.
    Menu().Select("Parts");
    Menu().Select("Enable for this Chat");
    EXPECT_EQ(
        Show(Menu().Prepare(*channel, {}), {"Joins", "Parts", "Quits", "Enable for this Chat"}),
        "Joins=on Parts=on,checked Quits=on Enable for this Chat=on,checked");
}

// One row per menu item: the dialog answers to prepare, the lines expected on the link, the lines
// added to the menu's chat, and the expected dialogs asked, sounds played and DCC chat offers, in
// that order.
struct ActionCase {
    const char* name;
    ChatKind kind;
    QList<QByteArray> selected;
    const char* caption;
    // Runs against fresh fake dialogs just before the menu is prepared.
    std::function<void(FakeChatMenuDialogs&)> answers;
    QByteArrayList sent;
    QStringList written; // into the menu's chat
    QStringList effects; // dialogs asked, sounds played, DCC chats offered
};

// Leaves the fake dialogs at their defaults. The "topic cancelled" and "sound dialog cancelled"
// cases show that the defaults lead to nothing being sent.
void NoAnswers(FakeChatMenuDialogs&) {}

using Password = ChatMenuDialogs::PasswordAnswer;
using LimitAnswer = ChatMenuDialogs::LimitAnswer;

// Captures the answer and text by value, so the returned function stays valid after the case table
// is built.
std::function<void(FakeChatMenuDialogs&)> Key(Password answer, const QString& text) {
    return [=](FakeChatMenuDialogs& d) {
        d.password = answer;
        d.passwordText = text;
    };
}
// Works like Key, for the user-limit dialog. The "0" case shows that Okay with a zero limit sends
// nothing.
std::function<void(FakeChatMenuDialogs&)> Limit(LimitAnswer answer, int limit) {
    return [=](FakeChatMenuDialogs& d) {
        d.limit = answer;
        d.limitValue = limit;
    };
}

TEST_F(ChatMenuTest, EachItemSendsWritesAndAsksExactlyThis) {
    // "/snd" shows up in every sound dialog's asked text. Choosing a sound moves this path, so the
    // loop below sets it again before each case.
    client->SettingsFile().Values().sound.pSoundDialogPath = "/snd";
    const QString ding = folder.FilePath("sounds/ding.wav");
    // The fake dialog answers with the full path, while the lines sent and written carry only the
    // file name "ding.wav".
    const auto chooseDing = [ding](FakeChatMenuDialogs& d) { d.soundPath = ding; };
    const QString askUser = "sound: Play a Sound to User in /snd";
    const QString play = "play " + ding;
    // The text written for each refused password: one with a blank, one with a comma, and one
    // starting with a colon.
    const QString refused = "*** A Channel Password cannot contain a blank or a comma, nor "
                            "begin with \":\". Nothing was set.";
    // Of note in the table: " new " and " new topic " are trimmed before use, and a blank-only
    // password sends and writes nothing. "Lookup IP" and "Send File..." use only the first
    // selected nick, while the mode, ignore, sound and DCC chat items act on each selected nick.
    // The limit dialog is asked with an upper bound of 100.
    const ActionCase cases[] = {
        {"ops for every selected nick",
         kChannelKind,
         {"Vee", "Joe"},
         "Give Ops",
         NoAnswers,
         {"MODE #c +o Vee", "MODE #c +o Joe"},
         {},
         {}},
        {"ops taken", kChannelKind, {"Vee"}, "Remove Ops", NoAnswers, {"MODE #c -o Vee"}, {}, {}},
        {"voice given", kChannelKind, {"Joe"}, "Give Voice", NoAnswers, {"MODE #c +v Joe"}, {}, {}},
        {"spoiled nicks are skipped",
         kChannelKind,
         {":evil", "Joe", "a b", "x,y", ""},
         "Remove Voice",
         NoAnswers,
         {"MODE #c -v Joe"},
         {},
         {}},
        {"kick", kChannelKind, {"Joe", ":x"}, "Kick", NoAnswers, {"KICK #c :Joe"}, {}, {}},
        {"kick-ban asks the address first",
         kChannelKind,
         {"Joe"},
         "Kick-Ban",
         NoAnswers,
         {"WHOIS Joe"},
         {"*** Prepping Joe for KickBan..."},
         {}},
        {"ban asks the address first",
         kChannelKind,
         {"Vee"},
         "Ban",
         NoAnswers,
         {"WHOIS Vee"},
         {"*** Prepping Vee for Ban..."},
         {}},
        {"ban list",
         kChannelKind,
         {},
         "Show Ban List",
         NoAnswers,
         {"MODE #c b"},
         {"*** Getting Ban List..."},
         {}},
        {"user list", kChannelKind, {}, "Refresh User List", NoAnswers, {"NAMES #c"}, {}, {}},
        {"a mode the channel lacks is set",
         kChannelKind,
         {},
         "Secret",
         NoAnswers,
         {"MODE #c +s"},
         {"*** Trying to make Channel Secret..."},
         {}},
        {"a mode the channel has is removed",
         kChannelKind,
         {},
         "No Outside Messages",
         NoAnswers,
         {"MODE #c -n"},
         {"*** Trying to remove No Outside Messages Mode..."},
         {}},
        {"password",
         kChannelKind,
         {},
         "Password...",
         Key(Password::Okay, " new "),
         {"MODE #c +k new"},
         {"*** Trying to set Channel Password to new..."},
         {"password: Enter Password for #c"}},
        {"password with a blank",
         kChannelKind,
         {},
         "Password...",
         Key(Password::Okay, "two words"),
         {},
         {refused},
         {"password: Enter Password for #c"}},
        {"password with a comma",
         kChannelKind,
         {},
         "Password...",
         Key(Password::Okay, "a,b"),
         {},
         {refused},
         {"password: Enter Password for #c"}},
        {"password with a leading colon",
         kChannelKind,
         {},
         "Password...",
         Key(Password::Okay, ":key"),
         {},
         {refused},
         {"password: Enter Password for #c"}},
        {"blank password",
         kChannelKind,
         {},
         "Password...",
         Key(Password::Okay, "   "),
         {},
         {},
         {"password: Enter Password for #c"}},
        {"no password: the known key goes",
         kChannelKind,
         {},
         "Password...",
         Key(Password::NoPassword, ""),
         {"MODE #c -k sekrit"},
         {"*** Trying to Remove Channel Password..."},
         {"password: Enter Password for #c"}},
        {"password cancelled",
         kChannelKind,
         {},
         "Password...",
         Key(Password::Cancel, "typed"),
         {},
         {},
         {"password: Enter Password for #c"}},
        {"user limit",
         kChannelKind,
         {},
         "User Limit...",
         Limit(LimitAnswer::Okay, 25),
         {"MODE #c +l 25"},
         {"*** Trying to set User Limit to 25..."},
         {"limit: Enter User Limit for #c up to 100"}},
        {"a limit of 0 is never sent",
         kChannelKind,
         {},
         "User Limit...",
         Limit(LimitAnswer::Okay, 0),
         {},
         {},
         {"limit: Enter User Limit for #c up to 100"}},
        {"no user limit",
         kChannelKind,
         {},
         "User Limit...",
         Limit(LimitAnswer::NoLimit, 0),
         {"MODE #c -l"},
         {"***Trying to Remove User Limit."},
         {"limit: Enter User Limit for #c up to 100"}},
        {"topic",
         kChannelKind,
         {},
         "Topic...",
         [](FakeChatMenuDialogs& d) { d.topic = " new topic "; },
         {"TOPIC #c :new topic"},
         {"*** Trying to set Topic to: new topic..."},
         {"topic: Enter Topic for #c [old topic]"}},
        {"topic with an entry code",
         kChannelKind,
         {},
         "Topic...",
         [](FakeChatMenuDialogs& d) { d.topic = QString(QChar(0x82)) + "under"; },
         {"TOPIC #c :\x1funder"},
         {"*** Trying to set Topic to: under..."},
         {"topic: Enter Topic for #c [old topic]"}},
        {"topic cancelled",
         kChannelKind,
         {},
         "Topic...",
         NoAnswers,
         {},
         {},
         {"topic: Enter Topic for #c [old topic]"}},
        {"who is", kChannelKind, {"Joe"}, "Who Is", NoAnswers, {"WHOIS Joe"}, {}, {}},
        {"all four inquiries in order",
         kChannelKind,
         {"Joe"},
         "All",
         NoAnswers,
         {"WHOIS Joe", "PRIVMSG Joe :\x01TIME\x01", "PRIVMSG Joe :\x01PING 1000\x01",
          "PRIVMSG Joe :\x01VERSION\x01"},
         {},
         {}},
        {"ignore every selected nick",
         kChannelKind,
         {"Joe", "Vee"},
         "10 minutes",
         NoAnswers,
         {"WHOIS Joe", "WHOIS Vee"},
         {"*** Prepping Joe for Ignore...", "*** Prepping Vee for Ignore..."},
         {}},
        {"lookup of the first nick",
         kChannelKind,
         {"Joe", "Vee"},
         "Lookup IP",
         NoAnswers,
         {"USERHOST Joe"},
         {"- Finding IP Address for Joe..."},
         {}},
        {"show topic", kChannelKind, {}, "Show Topic", NoAnswers, {}, {"TOPIC: old topic"}, {}},
        {"sound to each selected nick",
         kChannelKind,
         {"Joe", "Vee"},
         "Play Sound to User",
         chooseDing,
         {"PRIVMSG Joe :\x01SOUND ding.wav\x01", "PRIVMSG Vee :\x01SOUND ding.wav\x01"},
         {"* Me Plays ding.wav to Joe", "* Me Plays ding.wav to Vee"},
         {askUser, play}},
        {"sound to the channel",
         kChannelKind,
         {},
         "Play Sound to Channel",
         chooseDing,
         {"PRIVMSG #c :\x01SOUND ding.wav\x01"},
         {"* Me Plays ding.wav"},
         {"sound: Play a Sound to #c in /snd", play}},
        {"sample",
         kChannelKind,
         {},
         "Sample a Sound",
         chooseDing,
         {},
         {},
         {"sound: Sample a Sound in /snd", play}},
        {"sound dialog cancelled",
         kChannelKind,
         {"Joe"},
         "Play Sound to User",
         NoAnswers,
         {},
         {},
         {askUser}},
        {"files to the first nick",
         kChannelKind,
         {"Vee", "Joe"},
         "Send File...",
         NoAnswers,
         {},
         {},
         {"send files to Vee"}},
        {"DCC chat with each nick",
         kChannelKind,
         {"Vee", "Joe"},
         "DCC Chat",
         NoAnswers,
         {},
         {},
         {"dcc chat Vee", "dcc chat Joe"}},
        {"a voiced user cannot give ops",
         kChannelKind,
         {"Joe"},
         "Give Ops",
         [this](FakeChatMenuDialogs&) { channel->channel.ownRank = "voice"; },
         {},
         {},
         {}},
        {"private: who is the partner",
         kPrivateKind,
         {"Vee"},
         "Who Is",
         NoAnswers,
         {"WHOIS joe"},
         {},
         {}},
        {"private: DCC chat", kPrivateKind, {}, "DCC Chat", NoAnswers, {}, {}, {"dcc chat joe"}},
        {"private: sound",
         kPrivateKind,
         {},
         "Play Sound to User",
         chooseDing,
         {"PRIVMSG joe :\x01SOUND ding.wav\x01"},
         {"* Me Plays ding.wav to joe"},
         {askUser, play}},
        {"private: ignore",
         kPrivateKind,
         {},
         "Permanent",
         NoAnswers,
         {"WHOIS joe"},
         {"*** Prepping joe for Ignore..."},
         {}},
        {"private: no channel items", kPrivateKind, {"Joe"}, "Kick", NoAnswers, {}, {}, {}},
        {"DCC: version of the partner",
         kDccKind,
         {},
         "Version",
         NoAnswers,
         {"PRIVMSG Zed :\x01VERSION\x01"},
         {},
         {}},
        {"DCC: no DCC chat offer", kDccKind, {}, "DCC Chat", NoAnswers, {}, {}, {}},
    };
    // Each case starts from the same state: rank op, the "/snd" path, fresh dialogs and empty
    // recorders. The answers run after that reset and before Prepare, which lets the "voiced user"
    // case lower the rank so that Give Ops sends nothing.
    for (const ActionCase& c : cases) {
        SCOPED_TRACE(c.name);
        channel->channel.ownRank = "op";
        client->SettingsFile().Values().sound.pSoundDialogPath = "/snd";
        dialogs = FakeChatMenuDialogs();
        sounds.played.clear();
        dccChats.offers.clear();
        c.answers(dialogs);
        Tpickeritem& chat = *Chat(c.kind);
        // Only the lines this case adds are compared, since the chats keep their earlier lines
        // across cases.
        const qsizetype before = ChatLines(&chat).size();
        Menu().Prepare(chat, c.selected);
        Menu().Select(QString::fromLatin1(c.caption));
        // TakeLines returns and clears, so each case sees only its own sends.
        EXPECT_EQ(link->TakeLines(), c.sent);
        EXPECT_EQ(ChatLines(&chat).mid(before), c.written);
        // The three records are joined in a fixed order: dialogs asked, then sounds played, then
        // DCC chat offers.
        EXPECT_EQ(dialogs.asked + sounds.played + dccChats.offers, c.effects);
    }
    // The folder of the chosen sound is where the dialog opens next.
    dialogs.soundPath = ding;
    Menu().Select("Sample a Sound");
    // The folder of the chosen file becomes the stored path, replacing "/snd".
    EXPECT_EQ(client->SettingsFile().Values().sound.pSoundDialogPath, folder.FilePath("sounds"));
}

TEST_F(ChatMenuTest, ChatItemsTileLogClearOpenAndLeave) {
    // Tile and Untile each do only what they say.
    Menu().Prepare(*privateChat, {});
    Menu().Select("Untile");
    EXPECT_FALSE(IsTiledState(privateChat->displayState));
    Menu().Select("Tile");
    EXPECT_TRUE(IsTiledState(privateChat->displayState));
    Menu().Select("Tile");
    EXPECT_TRUE(IsTiledState(privateChat->displayState));
    Menu().Select("Untile");
    EXPECT_FALSE(IsTiledState(privateChat->displayState));

    // Status lines are counted first, so only the two logging lines are compared.
    const qsizetype statusBefore = client->Status().Lines().size();
    Menu().Prepare(*dccChat, {});
    // "Log to File" toggles. The first choice opens a log file at logPath and reports it in the
    // status. The second ends logging and reports the same path.
    Menu().Select("Log to File");
    ASSERT_TRUE(dccChat->logging);
    const QString log = dccChat->logPath;
    EXPECT_TRUE(QFile::exists(log));
    Menu().Select("Log to File");
    EXPECT_FALSE(dccChat->logging);
    EXPECT_EQ(client->Status().Lines().mid(statusBefore),
              QStringList({"Now Logging DCC Chat with Zed as " + log,
                           "Logging Terminated. (" + log + ")"}));

    Menu().Prepare(*dccChat, {});
    // From a DCC chat, "Private Chat" opens one with the DCC partner; from the channel, it uses
    // the selected nick.
    Menu().Select("Private Chat");
    EXPECT_NE(client->Chats().FindPrivateChat("Zed"), nullptr);
    Menu().Prepare(*channel, {"Vee"});
    Menu().Select("Private Chat");
    EXPECT_NE(client->Chats().FindPrivateChat("Vee"), nullptr);

    // The user list is emptied at once. The NAMES request sent here stays on the link until it is
    // discarded before "Leave".
    Menu().Select("Refresh User List");
    EXPECT_TRUE(channel->nicks.IsEmpty());
    // Show Topic writes at least one line, so Clear has something to remove.
    Menu().Select("Show Topic");
    ASSERT_FALSE(ChatLines(channel).isEmpty());
    Menu().Select("Clear");
    EXPECT_EQ(ChatLines(channel), QStringList());

    // Leaving the channel goes the way "/leave" does: message, PART, status, chat closed.
    client->SettingsFile().Values().messages.xleave = true;
    client->SettingsFile().Values().messages.leave = "bye";
    link->TakeLines();
    Menu().Select("Leave");
    EXPECT_EQ(link->TakeLines(), QByteArrayList({"PRIVMSG #c :bye", "PART :#c"}));
    EXPECT_EQ(client->Status().Lines().last(), "Left #c.");
    EXPECT_EQ(client->Chats().FindChannelChat("#c"), nullptr);
    // Closing the chat also clears the menu's chat, so a later choice has no target.
    EXPECT_EQ(Menu().MenuChat(), nullptr);
    Menu().Select("Leave"); // the menu's chat is gone: nothing happens
    EXPECT_EQ(link->TakeLines(), QByteArrayList());

    // Leaving a private chat only closes it; nothing is sent.
    Menu().Prepare(*privateChat, {});
    Menu().Select("Leave");
    EXPECT_EQ(client->Chats().FindPrivateChat("joe"), nullptr);
    EXPECT_EQ(link->TakeLines(), QByteArrayList());
}

TEST_F(ChatMenuTest, ThemeInfoAndSendingTheChatsTheme) {
    // The theme file only has to exist in the themes folder. Its contents are just an INFO section
    // naming Sky.
    ASSERT_TRUE(folder.Write("themes/Sky.nth", "[INFO]\nname=Sky\n"));
    ChatTheme theme = ChatTheme::NewTheme1();
    theme.name = "Sky";
    theme.author = "Ann";
    theme.description = "blue";
    theme.AddErrorLine("first");
    theme.AddErrorLine("second");
    // Only the private chat gets this theme; the DCC chat is left as it was.
    privateChat->chatText->ApplyTheme(theme);

    // Sending a theme is on in the private chat and off in the DCC chat.
    EXPECT_EQ(Show(Menu().Prepare(*dccChat, {}), {"Send Theme..."}), "Send Theme...=off");
    EXPECT_EQ(Show(Menu().Prepare(*privateChat, {}), {"Send Theme..."}), "Send Theme...=on");
    // The info block is framed by rules of thirty dashes and lists each error line under
    // "--Errors:".
    Menu().Select("Show Theme Info");
    const QString rule(30, u'-');
    EXPECT_EQ(ChatLines(privateChat),
              QStringList({rule, "------ Theme Information -----", "--Name: Sky", "--Author: Ann",
                           "--Description: blue", "--Errors:", "-- first", "-- second", rule}));

    // The fake dialog declines by default, so the question is recorded but nothing is sent.
    Menu().Select("Send Theme...");
    EXPECT_EQ(dialogs.asked, QStringList("send theme: Sky to joe"));
    EXPECT_EQ(link->TakeLines(), QByteArrayList());
    dialogs.sendTheme = true;
    Menu().Select("Send Theme...");
    // One offer (its notice and its request), of the theme's file only: it names no picture.
    const QByteArrayList sent = link->TakeLines();
    // If the count is wrong, the message prints every sent line.
    ASSERT_EQ(sent.size(), 2) << sent.join('\n').toStdString();
    EXPECT_TRUE(sent[1].startsWith("PRIVMSG joe :\x01"
                                   "DCC SEND Sky.nthzzz "))
        << sent[1].toStdString();
}

// A dialog may answer after its chat closed, or after the whole client went.
TEST_F(ChatMenuTest, LateAnswersNeverReachAClosedChatOrAGoneMenu) {
    // With hold set, the fake keeps its answer in held until the test calls it, so the answer can
    // arrive after the chat or the client has changed.
    dialogs.hold = true;
    dialogs.password = ChatMenuDialogs::PasswordAnswer::Okay;
    dialogs.passwordText = "key";
    Menu().Prepare(*channel, {});
    Menu().Select("Password...");
    ASSERT_TRUE(dialogs.held);
    // The server's PART echo closes the channel chat while the password dialog is still open.
    Receive({":Me!u@h PART #c"});
    ASSERT_EQ(client->Chats().FindChannelChat("#c"), nullptr);
    // The late Okay with the key "key" finds no channel and sends no MODE.
    dialogs.held();
    EXPECT_EQ(link->TakeLines(), QByteArrayList());

    Menu().Prepare(*privateChat, {});
    // This sound dialog is held as well. Its answer is set only after the menu has been destroyed
    // with the client.
    Menu().Select("Play Sound to User");
    dialogs.soundPath = folder.FilePath("sounds/ding.wav");
    client.reset();
    dialogs.held(); // must not touch the destroyed menu
    // sounds is a fixture member, not owned by the client, so it can still be read after the
    // reset.
    EXPECT_EQ(sounds.played, QStringList());
}

} // namespace
} // namespace norvu::test
