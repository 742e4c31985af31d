/*
 * Tests the path a received line takes through the user-line fixture into CTCP requests, CTCP
 * replies, inquiries and sound requests, judged by what each leaves behind: lines sent, chat
 * lines, raised events, DCC route calls and sounds played. CtcpTest builds those handlers as
 * members, and their hook lambdas read fixture fields (options, away, now, acceptRequests,
 * soundFolder) when they run, so a test steers them by setting fields before calling Receive. A
 * parameterized table covers one received line per case. The other tests cover away answers, ping,
 * version and time inquiries, and sound requests against names, links, folders and a fifo.
 */
#include "handlers/ctcp_replies.h"
#include "handlers/ctcp_requests.h"
#include "handlers/ctcp_routing.h"
#include "handlers/inquiries.h"
#include "handlers/sound_requests.h"
#include "support/user_lines_fixture.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <sys/stat.h>

namespace norvu::test {

namespace {

// Bits of one mask per case, combined with "|". The first three are read by the reply hooks as
// each reply's on flag. kDccRouted adds the recording DCC route before the line arrives, and
// kBlankVersion swaps in a VERSION text of only blanks.
enum Option : unsigned {
    kVersionOn = 1,
    kTimeOn = 2,
    kPingOn = 4,
    kDccRouted = 8,
    kBlankVersion = 16, // the VERSION text is only blanks
};

// A fixed local time lets the TIME reply be compared. kTime formats it with the system locale, so
// the expected text follows the machine running the tests.
const QDateTime kLocalNow(QDate(2026, 3, 4), QTime(5, 6, 7));

} // namespace

// The whole road of a received line: user-line handler, message handler, CTCP requests
// and replies, inquiries and sound requests, over the user-line fixture. The sound folder
// holds "Ding.WAV", "Tune.MID" and files peers may not have; its parent folder holds
// "secret.wav".
class CtcpTest : public UserLinesTest {
protected:
    // The base fixture is built first and provides registry, status, events and server. The
    // members here are then built in declaration order: soundFolder, soundSide, inquiries, sounds,
    // requests, replies. So each one finds everything it takes already built. sounds takes
    // soundSide twice, once as sound player and once as file offerer.
    CtcpTest()
        : UserLinesTest(MessageHooks(this)),
          soundFolder(folder.Path() + QStringLiteral("/sounds/")),
          inquiries(registry, status, events, server),
          sounds(registry, events, server, soundSide, soundSide, SoundHooks()),
          requests(registry, events, sounds, server, RequestHooks()), replies(inquiries, events) {
        QDir().mkpath(soundFolder);
        // Two real sound files, plus entries whose names only look like sounds or are no sounds at
        // all, for the name checks.
        for (const char* name : {"Ding.WAV", "Tune.MID", "norvu.ini", "song.wav.txt", "wav"})
            WriteFile(soundFolder + name);
        // A sound outside the sound folder, the target of every attempt to reach beyond it.
        WriteFile(folder.Path() + "/secret.wav");

        // Inquiries read the same now that the tests move, so a round trip is measured against it.
        inquiries.SetClock([this] { return now; });
    }

    // Each hook returns its on flag from the current options and a text. versionText is read when
    // the hook runs, so kBlankVersion can still change it after construction.
    CtcpRequests::Hooks RequestHooks() {
        CtcpRequests::Hooks requestHooks;
        requestHooks.versionReply = [this] {
            return CtcpReplyText{bool(options & kVersionOn), versionText};
        };
        requestHooks.timeReply = [this] {
            return CtcpReplyText{bool(options & kTimeOn), QStringLiteral("my \u0082time")};
        };
        requestHooks.pingReply = [this] {
            return CtcpReplyText{bool(options & kPingOn), QStringLiteral("pong")};
        };
        // Fixed, so the TIME reply never depends on when the test runs.
        requestHooks.localNow = [] { return kLocalNow; };
        return requestHooks;
    }

    // Given to the base fixture before this fixture's members exist: the hooks only bind
    // them, and run once the test does.
    static MessageHandler::Hooks MessageHooks(CtcpTest* self) {
        MessageHandler::Hooks messageHooks;
        // Read at each received message, so a test can switch away on and off between lines.
        messageHooks.awayOn = [self] { return self->away; };
        // The padding is kept here; the away answers in the tests expect "gone", trimmed.
        messageHooks.awayText = [] { return QStringLiteral(" gone "); };
        messageHooks.unixNow = [self] { return self->now; };
        // The CTCP routes are bound into the message hooks through members that are built later.
        // Nothing uses them until a line is received.
        RouteCtcp(messageHooks, self->requests, self->replies, self->sounds);
        return messageHooks;
    }

    // A failed ASSERT in this void helper returns only from the helper, and the test carries on.
    // Each file gets a short body so it is not empty.
    static void WriteFile(const QString& path) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("RIFF");
    }

    // Records every DCC request it is offered, as the DCC subsystems would take it.
    class RecordingDccHandler : public DccOfferHandler {
    public:
        // Keeps a reference to the fixture's dccCalls, which is declared before this handler, so
        // the list exists when the handler is built.
        explicit RecordingDccHandler(QByteArrayList& calls) : calls_(calls) {}
        bool HandleDccSendOffer(const QByteArray& nick, const QByteArray& address,
                                const QByteArray& body, const QByteArray& line) override {
            // Each call is written as its kind and arguments joined by "|", which the cases' dcc
            // lists match character for character.
            calls_.append("offer " + nick + "|" + address + "|" + body + "|" + line);
            return true;
        }
        bool HandleDccAccept(const QByteArray& nick, const QByteArray& body) override {
            calls_.append("accept " + nick + "|" + body);
            return true;
        }
        bool HandleDccChatOffer(const QByteArray& nick, const QByteArray& address,
                                const QByteArray& body, const QByteArray& line) override {
            calls_.append("chat " + nick + "|" + address + "|" + body + "|" + line);
            return true;
        }
        bool HandleDccResume(const QByteArray& nick, const QByteArray& address,
                             const QByteArray& body) override {
            calls_.append("resume " + nick + "|" + address + "|" + body);
            return true;
        }

    private:
        QByteArrayList& calls_;
    };

    // Called only for kDccRouted. Without it, DCC offers find no route, as the "WithoutRoutes"
    // cases check. The registration is kept in a member for the fixture's whole life.
    void RouteDcc() { dccRegistration = requests.DccHandlers().Add(dccHandler); }

    QStringList AllLines() { return norvu::test::AllChatLines(registry); }

    SoundRequests::Hooks SoundHooks() {
        SoundRequests::Hooks hooks;
        hooks.soundFolder = [this] { return soundFolder; };
        hooks.acceptRequests = [this] { return acceptRequests; };
        return hooks;
    }
    // The event sounds and DCC send, as far as the sound requests reach them.
    struct SoundSide : SoundPlayer, DccFileOfferer {
        explicit SoundSide(CtcpTest& test) : test(test) {}
        // Read at each call, so a test can turn sounds off midway.
        bool AllSoundsDisabled() const override { return test.soundsDisabled; }
        void PlaySound(SoundInterruption interruption, const QString& path) override {
            test.played.append(path);
            test.interruptions.append(interruption);
        }
        void OfferFile(const QByteArray& nick, const QString& file, const QString& from) override {
            test.dccCalls.append("send " + nick + " " + file.toUtf8() + " " + from.toUtf8());
        }
        CtcpTest& test;
    };

    QString soundFolder;
    SoundSide soundSide{*this};
    Inquiries inquiries;
    SoundRequests sounds;
    CtcpRequests requests;
    CtcpReplies replies;
    unsigned options = 0;
    // Replaced by blanks when a case sets kBlankVersion.
    QString versionText = QStringLiteral("NorvuIRC \u0081beta");
    bool away = false;
    bool soundsDisabled = false;
    // Read by the sound hook at each request; the "option off" case clears it.
    bool acceptRequests = true;
    // Seconds. The ping test returns to this value after each case.
    qint64 now = 1'000'000;
    QStringList played;
    QList<SoundInterruption> interruptions;
    QByteArrayList dccCalls;
    RecordingDccHandler dccHandler{dccCalls};
    FilterList<DccOfferHandler>::Registration dccRegistration;
};

// Fields left out default to empty, meaning nothing is expected in that record.
struct CtcpCase {
    const char* label;
    QByteArray line;
    unsigned options = 0;
    QByteArrayList sent = {};
    QStringList lines = {};  // "caption: text" in every chat afterwards
    QStringList events = {}; // "chat event|nick|address|subject"
    QByteArrayList dcc = {}; // calls of the DCC routes
};

class CtcpLineTest : public CtcpTest, public ::testing::WithParamInterface<CtcpCase> {};

// Setup that depends on the options runs before the line is received. All four records are then
// compared whole.
TEST_P(CtcpLineTest, ReceivedLineGivesItsAnswersLinesAndEvents) {
    const CtcpCase& c = GetParam();
    options = c.options;
    if (options & kBlankVersion)
        versionText = QStringLiteral(" \t ");
    if (options & kDccRouted)
        RouteDcc();
    Receive({c.line});
    EXPECT_EQ(sent, c.sent);
    EXPECT_EQ(AllLines(), c.lines);
    EXPECT_EQ(raised, c.events);
    EXPECT_EQ(dccCalls, c.dcc);
}

const QByteArray kTime =
    QLocale::system().toString(kLocalNow.date(), QLocale::ShortFormat).toUtf8() + " " +
    QLocale::system().toString(kLocalNow.time(), QLocale::LongFormat).toUtf8();
const QByteArray kDccSend = ":Bob!b@h PRIVMSG Me :\x01"
                            "DCC SEND f.txt 2130706433 5000 10\x01";
const QByteArray kDccChat = ":Bob!b@h PRIVMSG Me :\x01"
                            "DCC CHAT chat 2130706433 5001\x01";

// The label names each instance. The cases show the following. VERSION is answered only when
// switched on and not blank, by NOTICE to the lowercased nick. TIME is answered even when off, and
// adds text only when on. PING bodies are echoed byte for byte. Requests to broadcasts and masks
// are neither answered nor shown. DCC requests to channels are dropped. Routed offers reach the
// handler with sender, address, body and the whole line.
INSTANTIATE_TEST_SUITE_P(
    Cases, CtcpLineTest,
    ::testing::Values(
        CtcpCase{"VersionOptionOffNoReply", ":Bob!b@h PRIVMSG Me :\x01version\x01", 0},
        CtcpCase{"VersionBlankTextNoReply", ":Bob!b@h PRIVMSG Me :\x01VERSION\x01",
                 kVersionOn | kBlankVersion},
        CtcpCase{"VersionOptionOnConvertedToLowerNick",
                 ":Bob!b@H PRIVMSG Me :\x01VERSION\x01",
                 kVersionOn,
                 {"NOTICE bob :\x01VERSION NorvuIRC \x02"
                  "beta\x01"},
                 {},
                 {"- Inbound VERSION|Bob||b@h"}},
        CtcpCase{"TimeAlwaysAnswered",
                 ":Bob!b@h PRIVMSG Me :\x01TIME\x01",
                 0,
                 {"NOTICE bob :\x01TIME " + kTime + "\x01"},
                 {},
                 {"- Inbound TIME|Bob||b@h"}},
        CtcpCase{"TimeTextAddedWithOption",
                 ":Bob!b@h PRIVMSG Me :\x01time\x01",
                 kTimeOn,
                 {"NOTICE bob :\x01TIME " + kTime + "\x01", "PRIVMSG bob :my \x1ftime"},
                 {},
                 {"- Inbound TIME|Bob||b@h"}},
        CtcpCase{"PingEchoedByteForByte",
                 ":Bob!b@h PRIVMSG Me :\x01PiNG 1234  \xff\xfe\x01",
                 0,
                 {"NOTICE bob :\x01PiNG 1234  \xff\xfe\x01"},
                 {},
                 {"- Inbound PING|Bob||b@h"}},
        CtcpCase{"PingTextAddedWithOption",
                 ":Bob!b@h PRIVMSG Me :\x01PING 77\x01",
                 kPingOn,
                 {"NOTICE bob :\x01PING 77\x01", "PRIVMSG bob :pong"},
                 {},
                 {"- Inbound PING|Bob||b@h"}},
        CtcpCase{"ActionInChannel",
                 ":Joe!u@h PRIVMSG #C :\x01"
                 "ACTION waves hello\x01",
                 0,
                 {},
                 {"#c: *Joe waves hello"},
                 {"#c Inbound Action|Joe||waves hello"}},
        CtcpCase{"ActionInUnknownChannelDropped",
                 ":Joe!u@h PRIVMSG #gone :\x01"
                 "ACTION waves\x01",
                 0},
        CtcpCase{"ActionPrivately",
                 ":Joe!u@h PRIVMSG Me :\x01"
                 "ACTION waves\x01",
                 0,
                 {},
                 {"joe: *Joe waves"},
                 {"joe Inbound Message|Joe|u@h|"}},
        // Requests to a broadcast or a mask are not answered and open no chat.
        CtcpCase{"BroadcastVersionNotAnswered", ":Oper!o@h PRIVMSG $* :\x01VERSION\x01",
                 kVersionOn | kTimeOn | kPingOn},
        CtcpCase{"BroadcastActionOpensNoChat",
                 ":Oper!o@h PRIVMSG $$*.org :\x01"
                 "ACTION waves\x01",
                 0},
        CtcpCase{"BroadcastDccOfferDropped",
                 ":Bob!b@h PRIVMSG * :\x01"
                 "DCC SEND f.txt 2130706433 5000 10\x01",
                 kDccRouted},
        // Every member of the channel would take an offer made there.
        CtcpCase{"DccSendToChannelDropped",
                 ":Bob!b@h PRIVMSG #c :\x01"
                 "DCC SEND f.txt 2130706433 5000 10\x01",
                 kDccRouted},
        CtcpCase{"DccChatToChannelDropped",
                 ":Bob!b@h PRIVMSG @#c :\x01"
                 "DCC CHAT chat 2130706433 5001\x01",
                 kDccRouted},
        CtcpCase{"DccAcceptToChannelDropped",
                 ":Bob!b@h PRIVMSG #c :\x01"
                 "DCC ACCEPT f.txt 5000 100\x01",
                 kDccRouted},
        CtcpCase{"UnknownRequestIgnored",
                 ":Bob!b@h PRIVMSG Me :\x01"
                 "FINGER\x01",
                 kVersionOn | kTimeOn | kPingOn},
        CtcpCase{"DccOfferDroppedSilentlyWithoutRoutes", kDccSend, 0},
        CtcpCase{"DccChatOfferDroppedSilentlyWithoutRoutes", kDccChat, 0},
        CtcpCase{"DccOfferRouted",
                 kDccSend,
                 kDccRouted,
                 {},
                 {},
                 {},
                 {"offer Bob|b@h|DCC SEND f.txt 2130706433 5000 10|" + kDccSend}},
        CtcpCase{"DccChatOfferRouted",
                 kDccChat,
                 kDccRouted,
                 {},
                 {},
                 {},
                 {"chat Bob|b@h|DCC CHAT chat 2130706433 5001|" + kDccChat}},
        CtcpCase{"DccAcceptRouted",
                 ":Bob!b@h PRIVMSG Me :\x01"
                 "dcc accept f.txt 5000 100\x01",
                 kDccRouted,
                 {},
                 {},
                 {},
                 {"accept Bob|dcc accept f.txt 5000 100"}},
        CtcpCase{"DccResumeRouted",
                 ":Bob!b@h PRIVMSG Me :\x01"
                 "DCC RESUME f.txt 5000 100\x01",
                 kDccRouted,
                 {},
                 {},
                 {},
                 {"resume Bob|b@h|DCC RESUME f.txt 5000 100"}},
        CtcpCase{"DccNoticeHidden", ":Bob!b@h NOTICE Me :DCC Send f.txt (127.0.0.1)", 0},
        CtcpCase{"SoundRequestNeverShownPrivately", ":Bob!b@h PRIVMSG Me :!nobody x.wav", 0},
        CtcpCase{"UnknownReplyShownAsNotice",
                 ":Bob!b@h NOTICE Me :\x01 FINGER Bob Smith \x01",
                 0,
                 {},
                 {"Bob: <Bob> FINGER Bob Smith"},
                 {"- A User is Requesting a Private Chat|Bob|b@h|"}},
        CtcpCase{"ReplyWithoutInquiryDropped", ":Bob!b@h NOTICE Me :\x01VERSION other 1.0\x01", 0},
        CtcpCase{"SoundInChannelShown",
                 ":Joe!u@h PRIVMSG #c :\x01SOUND Ding.WAV\x01",
                 0,
                 {},
                 {"#c: *Joe Plays Ding.WAV"},
                 {"- Inbound SOUND|Joe|Ding.WAV|"}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(CtcpTest, ActionToPartOfAChannelIsMarkedInTheChannel) {
    // STATUSMSG "@+" lets "@#C" address part of #C. The action still lands in #c, marked with the
    // target as it was written.
    traits.ReadSupportLine("CHANTYPES=# STATUSMSG=@+");
    Receive({":Joe!u@h PRIVMSG @#C :\x01"
             "ACTION waves to the ops\x01"});
    EXPECT_EQ(AllLines(), QStringList({"#c: [@#C] *Joe waves to the ops"}));
}

// Bob's first line is answered. "BOB" one second before the interval ends counts as the same nick
// and gets nothing. Ann is answered on her own. After one more second, Bob is answered again. All
// four messages are still shown.
TEST_F(CtcpTest, AwayTextAnswersEachNickOnceInTenMinutesAndMessagesStayVisible) {
    away = true;
    Receive({":Bob!b@h PRIVMSG Me :one"});
    now += MessageHandler::kAwayAnswerSeconds - 1;
    Receive({":BOB!b@h PRIVMSG Me :two", ":Ann!a@h PRIVMSG Me :hi"});
    now += 1;
    Receive({":Bob!b@h PRIVMSG Me :three"});
    EXPECT_EQ(sent,
              QByteArrayList({"PRIVMSG Bob :gone", "PRIVMSG Ann :gone", "PRIVMSG Bob :gone"}));
    EXPECT_EQ(AllLines(), QStringList({"Bob: <Bob> one", "Bob: <BOB> two", "Bob: <Bob> three",
                                       "Ann: <Ann> hi"}));
}

// now never moves here. So the second answer shows that turning away off forgets the earlier
// answer.
TEST_F(CtcpTest, AwayAnswersStartAfreshAfterAwayWasOff) {
    away = true;
    Receive({":Bob!b@h PRIVMSG Me :one"});
    away = false;
    Receive({":Bob!b@h PRIVMSG Me :back?"});
    away = true;
    Receive({":Bob!b@h PRIVMSG Me :two"});
    EXPECT_EQ(sent, QByteArrayList({"PRIVMSG Bob :gone", "PRIVMSG Bob :gone"}));
}

struct PingReplyCase {
    QByteArray reply;
    qint64 answeredAt;
    QString shown; // empty: dropped, the inquiry stays pending
};

// The round trip is now minus the echoed seconds: 1'000'003 - 1'000'000 gives 3, and 2'000'000'004
// - 2'000'000'000 gives 4. A reply that is not plain digits, or that overflows, is dropped. It
// leaves the inquiry pending and opens no private chat.
TEST_F(CtcpTest, PingReplyCompletesThePingInquiryWithTheRoundTrip) {
    const PingReplyCase cases[] = {
        {"1000000", 1'000'003, "*** Bob Ping is 3 secs."},
        // Seconds of ten digits starting with "2" arrive from 2033 on; they count as well.
        {"2000000000", 2'000'000'004, "*** Bob Ping is 4 secs."},
        {"-5", 1'000'000, ""},
        {"12x", 1'000'000, ""},
        {"+12", 1'000'000, ""},
        {"", 1'000'000, ""},
        {"99999999999999999999999", 1'000'000, ""},
    };
    for (const PingReplyCase& c : cases) {
        SCOPED_TRACE(c.reply.constData());
        // Each case starts with no pending inquiry and no events.
        inquiries.DiscardAll();
        raised.clear();
        const QStringList before = Lines(channel);
        inquiries.AskPing("Bob", QStringLiteral("display"), channel);
        now = c.answeredAt;
        // Sent from "bob" in lowercase, yet a valid reply completes the inquiry asked of "Bob".
        Receive({":bob!b@h NOTICE Me :\x01PING " + c.reply + "\x01"});
        const QStringList added = Lines(channel).mid(before.size());
        if (c.shown.isEmpty()) {
            EXPECT_EQ(added, QStringList());
            // The dropped reply leaves the one inquiry asked above.
            EXPECT_EQ(inquiries.Count(), 1);
            EXPECT_EQ(registry.FindPrivateChat("bob"), nullptr);
        } else {
            EXPECT_EQ(added, QStringList({c.shown}));
            EXPECT_EQ(inquiries.Count(), 0);
            EXPECT_EQ(raised, QStringList({"- Response to my PING|bob|" +
                                           QString::fromUtf8(c.reply) + "|b@h"}));
        }
        // Restored so the next case's inquiry is asked at the same time.
        now = 1'000'000;
    }
}

// The two VERSION inquiries differ only in nick case. The reply completes the one asked last, for
// privateChat, and its trailing blank is dropped. The TIME reply completes the TIME inquiry, so
// only the first VERSION inquiry remains, still tied to the channel.
TEST_F(CtcpTest, VersionAndTimeRepliesCompleteTheNewestInquiry) {
    inquiries.AskVersion("Bob", QStringLiteral("display"), channel);
    inquiries.AskVersion("bob", QStringLiteral("display"), privateChat);
    inquiries.AskTime("Bob", QStringLiteral("display"), channel);
    Receive({":Bob!b@h NOTICE Me :\x01VERSION SomeClient 2.0 \x01",
             ":Bob!b@h NOTICE Me :\x01TIME Tue 10:00\x01"});
    EXPECT_EQ(Lines(privateChat), QStringList({"*** bob is using SomeClient 2.0"}));
    EXPECT_EQ(Lines(channel), QStringList({"*** Bob Time is Tue 10:00"}));
    ASSERT_EQ(inquiries.Count(), 1);
    EXPECT_EQ(inquiries.At(0).chat, channel);
    EXPECT_EQ(raised, QStringList({"- Response to my VERSION|Bob|SomeClient 2.0|b@h",
                                   "- Response to my TIME|Bob|Tue 10:00|b@h"}));
}

TEST_F(CtcpTest, SoundIsPlayedFromTheSoundFolderOnly) {
    // Only names of sound files inside the folder play, matched whatever their case and padding.
    // The parent path, the absolute path, the settings file and the missing name do not play.
    Receive({":Joe!u@h PRIVMSG #c :\x01SOUND  ding.wav \x01",
             ":Joe!u@h PRIVMSG #c :\x01SOUND ../secret.wav\x01",
             ":Joe!u@h PRIVMSG #c :\x01SOUND " + folder.Path().toUtf8() + "/secret.wav\x01",
             ":Joe!u@h PRIVMSG #c :\x01SOUND norvu.ini\x01",
             ":Joe!u@h PRIVMSG #c :\x01SOUND TUNE.mid\x01",
             ":Joe!u@h PRIVMSG Me :\x01SOUND missing.wav\x01"});
    // The played paths carry the names as they are on disk, not as requested.
    EXPECT_EQ(played, QStringList({soundFolder + "Ding.WAV", soundFolder + "Tune.MID"}));
    // A peer's sound waits for ours; it never cuts one off.
    EXPECT_EQ(interruptions, QList<SoundInterruption>(2, SoundInterruption::DoNotInterrupt));
    // The request is still shown, whatever the name.
    EXPECT_EQ(Lines(channel).size(), 5);
    // The private request is shown in the chat with joe even though its file is missing.
    EXPECT_EQ(Lines(privateChat).last(), "*Joe Plays missing.wav");

    played.clear();
    // With sounds disabled, a valid request plays nothing.
    soundsDisabled = true;
    Receive({":Joe!u@h PRIVMSG #c :\x01SOUND ding.wav\x01"});
    EXPECT_TRUE(played.isEmpty());
}

struct SoundRequestCase {
    const char* label;
    QByteArray text;
    bool accept;
    QByteArrayList sends;
};

TEST_F(CtcpTest, SoundRequestSendsAFileOfTheSoundFolder) {
    // The expected offer names the file as it is on disk and the folder it comes from.
    const QByteArray send = "send Bob Ding.WAV " + soundFolder.toUtf8();
    // Entries of the sound folder that lead elsewhere, or are no regular files.
    WriteFile(folder.Path() + "/norvu.ini");
    QDir().mkpath(soundFolder + "sub");
    QDir().mkpath(soundFolder + "dir.wav");
    WriteFile(soundFolder + "sub/x.wav");
    // Every link name ends in ".wav", so only where it leads can reject it. "same.wav" stays
    // inside the folder and is the one link that is sent.
    const std::pair<const char*, QString> links[] = {
        {"out.wav", folder.Path() + "/secret.wav"},
        {"up.wav", "../secret.wav"},
        {"ini.wav", folder.Path() + "/norvu.ini"},
        {"deep.wav", soundFolder + "sub/x.wav"},
        {"root.wav", "/"},
        {"same.wav", "Ding.WAV"},
    };
    for (const auto& [name, target] : links)
        ASSERT_TRUE(QFile::link(target, soundFolder + name)) << name;
    // A POSIX named pipe with a sound name, which is no regular file.
    ASSERT_EQ(mkfifo(QFile::encodeName(soundFolder + "pipe.wav").constData(), 0600), 0);
    const SoundRequestCase cases[] = {
        {"valid, any case", "!me  ding.wav ", true, {send}},
        {"option off", "!Me ding.wav", false, {}},
        {"another nick", "!Other ding.wav", true, {}},
        {"missing file", "!Me none.wav", true, {}},
        {"no file name", "!Me", true, {}},
        {"parent folder", "!Me ../secret.wav", true, {}},
        {"absolute path", "!Me " + folder.Path().toUtf8() + "/secret.wav", true, {}},
        {"backslash", "!Me ..\\secret.wav", true, {}},
        {"midi, any case", "!Me tune.Mid", true, {"send Bob Tune.MID " + soundFolder.toUtf8()}},
        // Only sound files, whatever else the folder holds.
        {"settings file", "!Me norvu.ini", true, {}},
        {"sound name inside", "!Me song.wav.txt", true, {}},
        {"no extension", "!Me wav", true, {}},
        {"link out of the folder", "!Me out.wav", true, {}},
        {"relative link out", "!Me up.wav", true, {}},
        {"link to the settings file", "!Me ini.wav", true, {}},
        {"link into a subfolder", "!Me deep.wav", true, {}},
        {"link to the root", "!Me root.wav", true, {}},
        {"folder", "!Me dir.wav", true, {}},
        {"fifo", "!Me pipe.wav", true, {}},
        {"link within the folder",
         "!Me same.wav",
         true,
         {"send Bob same.wav " + soundFolder.toUtf8()}},
    };
    for (const SoundRequestCase& c : cases) {
        SCOPED_TRACE(c.label);
        dccCalls.clear();
        // Read by the sound hook, so each case sets whether requests are accepted at all.
        acceptRequests = c.accept;
        // Each text arrives privately and in the channel, so a valid one is sent twice.
        Receive({":Bob!b@h PRIVMSG Me :" + c.text, ":Bob!b@h PRIVMSG #c :" + c.text});
        EXPECT_EQ(dccCalls, c.sends + c.sends);
    }
    // Shown in the channel, never privately.
    EXPECT_EQ(Lines(channel).size(), qsizetype(std::size(cases)));
    EXPECT_EQ(registry.FindPrivateChat("Bob"), nullptr);

    // A sound folder reached through a link of its own is still that folder.
    soundFolder = folder.Path() + "/linked/";
    ASSERT_TRUE(QFile::link(folder.Path() + "/sounds", folder.Path() + "/linked"));
    dccCalls.clear();
    Receive({":Bob!b@h PRIVMSG Me :!Me ding.wav"});
    // The offer keeps the folder path as configured, not the link's target.
    EXPECT_EQ(dccCalls, QByteArrayList{"send Bob Ding.WAV " + soundFolder.toUtf8()});
}

// FindSoundFile returns the entry's own name for a case-insensitive match. It returns an empty
// string for any name that is not a plain entry of the folder, and when the folder is empty.
TEST(SoundFileName, OnlyEntriesOfTheFolderAreFound) {
    TempProgramFolder folder;
    const QString sounds = folder.Path() + QStringLiteral("/s");
    QDir().mkpath(sounds + "/sub");
    for (const char* name : {"/Ding.WAV", "/bell.wav", "/sub/x.wav"}) {
        QFile file(sounds + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(SoundRequests::FindSoundFile(sounds, "bell.wav"), "bell.wav");
    EXPECT_EQ(SoundRequests::FindSoundFile(sounds, "ding.wav"), "Ding.WAV");
    // Empty and dot names, paths up or down, an absolute path, a trailing newline and a backslash
    // path all find nothing.
    for (const char* hostile : {"", ".", "..", "../s/ding.wav", "sub/x.wav", "sub", "/etc/passwd",
                                "ding.wav\n", "..\\ding.wav"})
        EXPECT_EQ(SoundRequests::FindSoundFile(sounds, hostile), QString()) << hostile;
    EXPECT_EQ(SoundRequests::FindSoundFile({}, "ding.wav"), QString());
}

} // namespace norvu::test
