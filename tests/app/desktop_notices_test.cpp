/*
 * Checks when the client raises desktop notices and what they say, using a notifier that records
 * each notice and its click callback instead of showing it. Each NoticesWorld writes settings,
 * starts the client, logs in and joins #room; raw server lines are then fed and the recorded
 * summaries and bodies compared. Further tests flip the in-front answer and the settings switch,
 * and call the stored clicks to check the chat shown and the WindowWanted signal. Others drive the
 * per-minute limit with a hand-set clock and test the static text and mention helpers directly.
 */
#include "app/desktop_notices.h"
#include "app/widgets/main_window.h"
#include "chat/chat_picker.h"
#include "chat/chat_registry.h"
#include "support/fake_link_client.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace norvu::test {
namespace {

// Records the notices instead of showing them; a test clicks them through the callbacks.
class RecordingNotifier final : public DesktopNotifier {
public:
    // Stores the click callback, so a test acts as the user clicking notice i by calling
    // clicks[i].
    void Notify(const DesktopNotice& notice, std::function<void()> clicked) override {
        notices.push_back(notice);
        clicks.push_back(std::move(clicked));
    }
    std::vector<DesktopNotice> notices;
    std::vector<std::function<void()>> clicks;
};

// The client over a fake server with the recording notifier; the window is behind unless
// inFront says otherwise. DCC chat and file offers are asked about.
struct NoticesWorld {
    // The settings are written before Startup reads them, and TakeLines drops the lines the client
    // has sent so far.
    NoticesWorld() : world(Later()) {
        EXPECT_TRUE(world.folder.Write(
            "norvu.ini", "[USER]\nnicks=Me,\nlastnick=Me\n[DCC]\nchatinboundaction=2\n"
                         "fileinboundaction=1\n"));
        world.client->Startup();
        world.LogIn();
        world.link->Feed(":Me!u@h JOIN :#room\r\n");
        world.link->TakeLines();
    }
    LaterSubsystems Later() {
        LaterSubsystems later;
        later.desktopNotifier = &notifier;
        // Reads inFront on every call, so a test can change it between lines.
        later.windowInFront = [this] { return inFront; };
        return later;
    }
    Client& client() { return *world.client; }

    RecordingNotifier notifier;
    bool inFront = false;
    // Declared after notifier and inFront, which Later() reads while world is being initialised.
    FakeLinkClient world;
};

struct NoticeCase {
    const char* what;
    const char* line;
    // When summary is null, body is not checked.
    const char* summary; // nullptr: no notice
    const char* body;
};

TEST(DesktopNotices, PrivateLinesOffersAndOurNickInAChannelRaiseANotice) {
    // Literals are split after each \x escape so a following hex-looking character, such as 4, A
    // or D, is not swallowed into it. Meow and memes only begin with the nick, and ME matches in
    // any case.
    const NoticeCase cases[] = {
        {"private message, codes stripped",
         ":bob!b@h PRIVMSG Me :hello \x02there\x02\x03"
         "4!",
         "bob", "hello there!"},
        {"private action",
         ":bob!b@h PRIVMSG Me :\x01"
         "ACTION waves\x01",
         "bob", "*bob waves"},
        {"private notice", ":bob!b@h NOTICE Me :psst", "bob", "psst"},
        {"markup stays text here", ":bob!b@h PRIVMSG Me :<b>&amp;", "bob", "<b>&amp;"},
        {"our nick in a channel", ":bob!b@h PRIVMSG #room :hey me, look", "bob in #room",
         "hey me, look"},
        {"our nick in an action",
         ":bob!b@h PRIVMSG #room :\x01"
         "ACTION pokes ME\x01",
         "bob in #room", "* bob pokes ME"},
        {"a channel line without our nick", ":bob!b@h PRIVMSG #room :Meow, memes", nullptr, ""},
        {"a channel line of a channel we are not in", ":bob!b@h PRIVMSG #elsewhere :Me", nullptr,
         ""},
        {"a DCC chat offer",
         ":carol!c@h PRIVMSG Me :\x01"
         "DCC CHAT chat 2130706433 5000\x01",
         "carol", "offers a DCC chat"},
        {"a DCC file offer",
         ":dave!d@h PRIVMSG Me :\x01"
         "DCC SEND notes.txt 2130706433 5001 2048\x01",
         "dave", "offers the file notes.txt (2048 bytes)"},
        {"a CTCP VERSION", ":erin!e@h PRIVMSG Me :\x01VERSION\x01", nullptr, ""},
    };
    for (const NoticeCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh world per case keeps notices from earlier lines out of the count.
        NoticesWorld world;
        world.world.link->Feed(QByteArray(c.line) + "\r\n");
        if (!c.summary) {
            EXPECT_TRUE(world.notifier.notices.empty());
            continue;
        }
        ASSERT_EQ(world.notifier.notices.size(), 1u);
        EXPECT_EQ(world.notifier.notices[0].summary, QString::fromUtf8(c.summary));
        EXPECT_EQ(world.notifier.notices[0].body, QString::fromUtf8(c.body));
    }
}

TEST(DesktopNotices, NoneWhileTheWindowIsInFrontOrTheSwitchIsOff) {
    NoticesWorld world;
    // Being in front suppresses the first line. With the switch off, neither a private line nor a
    // mention raises a notice, and turning it back on lets the next one through.
    world.inFront = true;
    world.world.link->Feed(":bob!b@h PRIVMSG Me :hello\r\n");
    world.inFront = false;
    world.client().SettingsFile().Values().misc.desktopNotifications = false;
    world.world.link->Feed(":bob!b@h PRIVMSG Me :again\r\n");
    world.world.link->Feed(":bob!b@h PRIVMSG #room :Me?\r\n");
    EXPECT_TRUE(world.notifier.notices.empty());
    world.client().SettingsFile().Values().misc.desktopNotifications = true;
    world.world.link->Feed(":bob!b@h PRIVMSG Me :now\r\n");
    EXPECT_EQ(world.notifier.notices.size(), 1u);
}

TEST(DesktopNotices, AClickShowsTheChatAndAsksForTheWindow) {
    NoticesWorld world;
    world.world.link->Feed(":bob!b@h PRIVMSG #room :Me: here\r\n");
    world.world.link->Feed(":bob!b@h PRIVMSG Me :and here\r\n");
    ASSERT_EQ(world.notifier.clicks.size(), 2u);
    // The two notices of one chat share a key, others differ.
    world.world.link->Feed(":bob!b@h PRIVMSG Me :more\r\n");
    ASSERT_EQ(world.notifier.notices.size(), 3u);
    // Notices 1 and 2 come from the private chat with bob and share a key; notice 0, from #room,
    // has another.
    EXPECT_EQ(world.notifier.notices[1].key, world.notifier.notices[2].key);
    EXPECT_NE(world.notifier.notices[0].key, world.notifier.notices[1].key);

    QSignalSpy wanted(&world.client().Notices(), &DesktopNotices::WindowWanted);
    ChatRegistry& chats = world.client().Chats();
    // Each click shows its chat and emits WindowWanted once.
    world.notifier.clicks[0]();
    EXPECT_EQ(world.client().Picker().Shown(), chats.FindChannelChat("#room"));
    world.notifier.clicks[1]();
    EXPECT_EQ(world.client().Picker().Shown(), chats.FindPrivateChat("bob"));
    EXPECT_EQ(wanted.count(), 2);

    // A chat closed meanwhile: the click still brings the window, and selects nothing new.
    chats.ClosePrivateChat("bob");
    Tpickeritem* before = world.client().Picker().Shown();
    world.notifier.clicks[2]();
    EXPECT_EQ(world.client().Picker().Shown(), before);
    EXPECT_EQ(wanted.count(), 3);
}

TEST(DesktopNotices, AFloodOfMessagesRaisesABoundedNumberAMinute) {
    RecordingNotifier notifier;
    qint64 now = 0;
    FakeLinkClient world;
    world.LogIn();
    ChatRegistry& chats = world.client->Chats();
    DccChatPromptRelay chatPrompt;
    DccFilePromptRelay filePrompt;
    // These notices are built apart from the client, with a clock read from now, so the minute
    // passes only when the test moves it.
    DesktopNotices notices(notifier, chats, world.client->Picker(), world.client->Session(),
                           chatPrompt, filePrompt,
                           {[] { return true; }, [] { return false; }, [&] { return now; }});
    // Five lines past the limit are fed within one minute; only kMaxPerMinute of them are
    // recorded.
    for (int i = 0; i < DesktopNotices::kMaxPerMinute + 5; ++i)
        world.link->Feed(":bob!b@h PRIVMSG Me :line " + QByteArray::number(i) + "\r\n");
    EXPECT_EQ(notifier.notices.size(), size_t(DesktopNotices::kMaxPerMinute));
    // Moving the clock by a whole window lets the next line through.
    now += DesktopNotices::kWindowMs;
    world.link->Feed(":bob!b@h PRIVMSG Me :a minute later\r\n");
    EXPECT_EQ(notifier.notices.back().body, "a minute later");
}

TEST(DesktopNotices, NoticeTextIsOnePlainShortLine) {
    // The tab becomes a space, the run of CR, LF and \x01 becomes one space, and so does the bell
    // between c and d.
    EXPECT_EQ(DesktopNotices::NoticeText("a\tb\r\n\x01"
                                         "c\x07"
                                         "d"),
              "a b c d");
    const QString longText = QString(300, u'x');
    const QString cut = DesktopNotices::NoticeText(longText);
    // 300 characters are cut to kMaxBodyChars, the last of which is an ellipsis.
    EXPECT_EQ(cut.size(), DesktopNotices::kMaxBodyChars);
    EXPECT_TRUE(cut.endsWith(QChar(0x2026)));
    // A character outside the BMP at the cut is never split in half.
    const QString emoji =
        QString(DesktopNotices::kMaxBodyChars - 2, u'x') + QString::fromUtf8("😀😀");
    // With kMaxBodyChars - 2 x's, the first emoji's high surrogate would be the last unit kept
    // before the ellipsis; the check is that it is not left there alone.
    const QString cutEmoji = DesktopNotices::NoticeText(emoji + QStringLiteral("tail"));
    EXPECT_FALSE(cutEmoji.at(cutEmoji.size() - 2).isHighSurrogate());
}

TEST(DesktopNotices, MentionIsOurNickAsAWord) {
    struct {
        const char* text;
        bool mentioned;
    } const cases[] = {{"Me: hi", true},     {"hi me", true}, {"(ME)", true},
                       {"Meow", false},      {"some", false}, {"Me_ there", false},
                       {"x Me|away", false}, {"", false}};
    // Underscore and vertical bar count as part of a word, so Me_ and Me|away name someone else;
    // parentheses and colons do not.
    for (const auto& c : cases)
        EXPECT_EQ(DesktopNotices::Mentions(QString::fromUtf8(c.text), QStringLiteral("Me")),
                  c.mentioned)
            << c.text;
}

// Letters match in any case, other characters only as themselves: "[" is not "{" here,
// and a later occurrence counts when an earlier one is part of a longer word.
TEST(DesktopNotices, MentionComparesLettersInAnyCase) {
    struct {
        const char* text;
        const char* nick;
        bool mentioned;
    } const cases[] = {
        {"hey ada[m]", "Ada[m]", true}, {"hey ada{m}", "Ada[m]", false}, {"`x", "@x", false},
        {"memo, me too", "Me", true},   {"JÖRG: hi", "Jörg", true},      {"jörgen", "Jörg", false},
        {"Ad", "Ada", false},
    };
    // ada{m} does not match Ada[m], and ` does not match @. In memo, me too, memo is passed over
    // and the later me counts; Ad is too short to hold Ada.
    for (const auto& c : cases)
        EXPECT_EQ(DesktopNotices::Mentions(QString::fromUtf8(c.text), QString::fromUtf8(c.nick)),
                  c.mentioned)
            << c.text << " / " << c.nick;
}

// The real window: behind another window and minimised, a click on a notice brings it back
// to the front with that chat shown.
TEST(DesktopNotices, AClickBringsTheMinimisedWindowToTheFront) {
    RecordingNotifier notifier;
    LaterSubsystems later;
    later.desktopNotifier = &notifier;
    // windowInFront answers false, so the private line raises a notice even with the window shown.
    later.windowInFront = [] { return false; };
    FakeLinkClient world(later);
    MainWindow window(*world.client);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    world.LogIn();
    world.link->Feed(":bob!b@h PRIVMSG Me :are you there?\r\n");
    ASSERT_EQ(notifier.clicks.size(), 1u);

    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    // Minimised behind another active window, the click must restore the window and make it
    // active.
    window.showMinimized();
    notifier.clicks[0]();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_FALSE(window.isMinimized());
    EXPECT_EQ(world.client->Picker().Shown(), world.client->Chats().FindPrivateChat("bob"));
    window.close();
}

} // namespace
} // namespace norvu::test
