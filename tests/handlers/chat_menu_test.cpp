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
#include "support/fake_link.h"
#include "support/temp_program_folder.h"
#include "support/user_lines_fixture.h" // readable failures for texts and byte lines

#include <gtest/gtest.h>
#include <optional>

namespace norvu::test {
namespace {

// The menu's windows, answering as the test says: at once, or held until Answer().
class FakeDialogs final : public ChatMenuDialogs {
public:
    QStringList asked;
    bool hold = false;
    std::function<void()> held;

    PasswordAnswer password = PasswordAnswer::Cancel;
    QString passwordText;
    LimitAnswer limit = LimitAnswer::Cancel;
    int limitValue = 0;
    std::optional<QString> topic; // Okay with this text; Cancel when empty
    QString soundPath;
    bool sendTheme = false;

    void AskPassword(const QString& title,
                     std::function<void(PasswordAnswer, const QString&)> done) override {
        asked.append("password: " + title);
        Answer([=, this] { done(password, passwordText); });
    }
    void AskUserLimit(const QString& title, int maximum,
                      std::function<void(LimitAnswer, int)> done) override {
        asked.append("limit: " + title + " up to " + QString::number(maximum));
        Answer([=, this] { done(limit, limitValue); });
    }
    void AskTopic(const QString& title, const QString& current,
                  std::function<void(bool, const QString&)> done) override {
        asked.append("topic: " + title + " [" + current + "]");
        Answer([=, this] { done(topic.has_value(), topic.value_or(QString())); });
    }
    void AskSendTheme(const QString& themeName, const QString& nick,
                      std::function<void(bool)> done) override {
        asked.append("send theme: " + themeName + " to " + nick);
        Answer([=, this] { done(sendTheme); });
    }
    void AskSoundFile(const QString& title, const QString& folder,
                      std::function<void(const QString&)> done) override {
        asked.append("sound: " + title + " in " + folder);
        Answer([=, this] { done(soundPath); });
    }
    void ChooseFilesToSend(const QByteArray& nick) override {
        asked.append("send files to " + QString::fromUtf8(nick));
    }

private:
    void Answer(std::function<void()> answer) {
        if (hold)
            held = std::move(answer);
        else
            answer();
    }
};

class RecordingDccChats final : public DccChatOfferer {
public:
    QStringList offers;
    void OfferDccChat(const QByteArray& nick, bool fileServer) override {
        offers.append("dcc chat " + QString::fromUtf8(nick) + (fileServer ? " (server)" : ""));
    }
};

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
// menu's dialogs are FakeDialogs; DCC chat offers and sounds are recorded.
class ChatMenuTest : public ::testing::Test {
protected:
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
        client->Inquiry().SetClock([] { return qint64(1000); });
        SessionSettings settings;
        settings.nicks = {"Me"};
        settings.currentNick = "Me";
        settings.identPort = 0;
        session.SetSettings(settings);
        client->SetChatMenuDialogs(&dialogs);

        EXPECT_TRUE(session.Connect("irc.test", "6667", "Test - irc").isEmpty());
        link->events.lookupDone(0, "127.0.0.1");
        link->Connect();
        Receive({":irc.test 001 Me :Welcome", ":irc.test 376 Me :End of MOTD", ":Me!u@h JOIN :#c",
                 ":irc.test 353 Me = #c :@Me +Vee Joe", ":irc.test 366 Me #c :End of NAMES",
                 ":irc.test 332 Me #c :old topic", ":irc.test 324 Me #c +ntk sekrit"});
        channel = client->Chats().FindChannelChat("#c");
        privateChat = client->Chats().OpenPrivateChat("joe", "u@h");
        dccChat = client->Chats().OpenDccChatOut("Zed", "10.0.0.1", nullptr);
        link->TakeLines();
    }

    void Receive(const QByteArrayList& lines) {
        for (const QByteArray& line : lines)
            link->Feed(line + "\r\n");
    }
    Tpickeritem* Chat(ChatKind kind) const {
        return kind == kChannelKind ? channel : (kind == kPrivateKind ? privateChat : dccChat);
    }
    ChatMenu& Menu() { return client->Menu(); }

    TempProgramFolder folder;
    FakeDialogs dialogs;
    RecordingDccChats dccChats;
    RecordingSounds sounds;
    FakeLink* link = nullptr;
    std::unique_ptr<Client> client;
    Tpickeritem* channel = nullptr;
    Tpickeritem* privateChat = nullptr;
    Tpickeritem* dccChat = nullptr;
    qint64 nowMs = 0;
};

// Each caption as "caption=on", "=off" or "=hidden", ",checked" added when checked.
QString Show(const ChatMenuState& state, const QStringList& captions) {
    QStringList shown;
    for (const QString& caption : captions) {
        const ChatMenuItemState item = state.value(caption);
        QString text = caption + "=" + (!item.visible ? "hidden" : item.enabled ? "on" : "off");
        if (item.checked)
            text += ",checked";
        shown.append(text);
    }
    return shown.join(' ');
}

TEST_F(ChatMenuTest, PreparedStateFollowsTheChatKindRankSelectionAndTiling) {
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->channel.ownRank, "op");
    const QStringList opItems = {"Give Ops",      "Kick",   "Ban",      "Password...",
                                 "User Limit...", "Secret", "Topic...", "Show Ban List"};
    const QStringList nickItems = {"Who Is",       "Lookup IP", "Send File...",      "DCC Chat",
                                   "Private Chat", "Ignore",    "Play Sound to User"};
    const QStringList kindItems = {
        "Channel",   "User", "Server Messages", "Show Topic", "Play Sound to Channel",
        "5 minutes", "Leave"};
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
        channel->channel.ownRank = QString::fromLatin1(c.rank);
        channel->channel.topicByOpsOnly = c.topicByOps;
        if (IsTiledState(chat.displayState) != c.tiled)
            client->Picker().ToggleTile(&chat);
        EXPECT_EQ(Show(Menu().Prepare(chat, c.selected), c.captions), c.expected);
    }
}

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
    Menu().Select("Parts");
    Menu().Select("Enable for this Chat");
    EXPECT_EQ(
        Show(Menu().Prepare(*channel, {}), {"Joins", "Parts", "Quits", "Enable for this Chat"}),
        "Joins=on Parts=on,checked Quits=on Enable for this Chat=on,checked");
}

} // namespace
} // namespace norvu::test
