// Greeters, farewells and auto-op lists fed real JOIN and PART lines through the user-line
// handler, with the exact lines they send and the lanes they send them in.
#include "automation/scripts.h"
#include "base/asker.h"
#include "session/message_split.h"
#include "support/user_lines_fixture.h"

#include <QDir>

namespace norvu::test {
namespace {

// One case: a set of object files, our rank, the raw lines received, and the lines and lanes that
// must be sent, plus what #c shows.
struct ReactionCase {
    const char* name;
    // Object files, "name" then its DATA keys; every object is switched on, in this order.
    std::vector<std::pair<const char*, const char*>> objects;
    bool op; // our own rank in #c and #<channel>
    QByteArrayList received;
    QByteArrayList sent;
    QList<SendLane> lanes;
    QStringList shownInC; // lines added to #c's text after the JOIN/PART notice
};

// Program events are passed to the scripts. Two extra chats are opened: one whose name looks like
// a placeholder and one whose name has a Latin-1 byte.
class ScriptReactions : public UserLinesTest, public ::testing::WithParamInterface<ReactionCase> {
protected:
    ScriptReactions() {
        events.Attach([this](const ProgramEvent& e) { scripts.OnEvent(e); });
        hostile = registry.OpenChannelChat("#<channel>");
        latin1 = registry.OpenChannelChat("#caf\xe9");
    }

    // Writes each object file and a script listing them as rows 0, 1 and so on, all switched on,
    // with maxobject set to the count minus one, then loads it.
    void Install(const std::vector<std::pair<const char*, const char*>>& objects) {
        QByteArray script =
            "[DATA]\nmaxobject=" + QByteArray::number(qsizetype(objects.size()) - 1) + "\n";
        int n = 0;
        for (const auto& [name, keys] : objects) {
            ASSERT_TRUE(folder.Write(QString("scripts/objects/%1.obj").arg(name),
                                     QByteArray("[DATA]\n") + keys));
            script += QByteArray::number(n++) + "=1," + name + "\n";
        }
        ASSERT_TRUE(folder.Write("scripts/test.sct", script));
        ASSERT_TRUE(scripts.LoadScript("test.sct"));
    }

    AskerRelay asker;
    // The budget callback sizes text for our nick "Me", which is the name that appears in the
    // expected greetings.
    Scripts scripts{folder.Path() + "/",
                    server,
                    server,
                    registry,
                    asker,
                    [](const QByteArray& head, const QByteArray& tail) {
                        return TextBudget("Me", "me", head, tail);
                    }};
    Tpickeritem* hostile = nullptr;
    Tpickeritem* latin1 = nullptr;
};

// "ALL" in capitals must still mean every channel.
constexpr const char* kGreetAll = "type=channelautogreet\nchannel=ALL\nsendto=0\nsendas=0\n"
                                  "message=Hi <nick> in <channel> from <yournick>\n";
const auto kAuto = SendLane::Automatic;
const auto kUser = SendLane::User;

TEST_P(ScriptReactions, SendExactlyTheseLines) {
    const ReactionCase& c = GetParam();
    Install(c.objects);
    // The same rank is set in all three chats. "slime" stands for any rank that is not op.
    for (Tpickeritem* chat : {channel, hostile, latin1})
        chat->channel.ownRank = c.op ? "op" : "slime";
    const int before = Lines(channel).size();
    Receive(c.received);
    EXPECT_EQ(sent, c.sent);
    EXPECT_EQ(server.lanes, c.lanes);
    QStringList shown = Lines(channel).mid(before);
    // Lines starting with "*** " are the JOIN and PART notices; only what the scripts add is
    // compared.
    shown.removeIf([](const QString& line) { return line.startsWith("*** "); });
    EXPECT_EQ(shown, c.shownInC);
}

// Among the cases: a nick holding several targets gets nothing; entry code bytes turn into text
// codes; a \x01 in the message is removed, so no CTCP request forms; sendas 0 to 4 give PRIVMSG,
// NOTICE, ACTION, channel message and channel action, and anything outside these sends nothing;
// auto-op masks must match the whole host and go out on the user lane.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptReactions,
    ::testing::Values(
        ReactionCase{
            "greeter_all_in_capitals_greets_every_channel",
            {{"g", kGreetAll}},
            false,
            {":bob!b@h JOIN #c", ":ann!a@h JOIN :#caf\xe9"},
            {"PRIVMSG bob :Hi bob in #c from Me", "PRIVMSG ann :Hi ann in #caf\xe9 from Me"},
            {kAuto, kAuto},
            {}},
        ReactionCase{"greeter_for_one_channel_ignores_the_others",
                     {{"g", "type=channelautogreet\nchannel=#C\nsendto=0\nsendas=1\nmessage=hey"}},
                     false,
                     {":bob!b@h JOIN #<channel>", ":dan!d@h JOIN #c"},
                     {"NOTICE dan :hey"},
                     {kAuto},
                     {}},
        ReactionCase{"hostile_names_are_inserted_once_and_never_scanned_again",
                     {{"g", "type=channelautogreet\nchannel=all\nsendto=0\nsendas=0\n"
                            "message=<nick>/<nick> <channel><yournick"}},
                     false,
                     {":<nick>!u@h JOIN #<channel>"},
                     {"PRIVMSG <nick> :<nick>/<nick> #<channel><yournick"},
                     {kAuto},
                     {}},
        ReactionCase{
            "a_nick_naming_several_targets_gets_nothing",
            {{"g", kGreetAll}, {"o", "type=channelautoop\nchannel=all\naddresslist=*!*@*,"}},
            true,
            {":a,b!u@h JOIN #c"},
            {},
            {},
            {}},
        ReactionCase{"entry_codes_become_text_codes_before_the_nick_goes_in",
                     {{"g", "type=channelautogreet\nchannel=all\nsendto=0\nsendas=0\n"
                            "message=\xc2\x81<nick>\xc2\x81"}},
                     false,
                     {":\xc2\x81x!u@h JOIN #c"},
                     {"PRIVMSG \xc2\x81x :\x02\xc2\x81x\x02"},
                     {kAuto},
                     {}},
        ReactionCase{"a_ctcp_delimiter_in_the_message_never_makes_a_ctcp_request",
                     {{"g", "type=channelautogreet\nchannel=all\nsendto=0\nsendas=3\n"
                            "message=\x01"
                            "DCC SEND x 1 2 3\x01 hi <nick>"}},
                     false,
                     {":bob!b@h JOIN #c"},
                     {"PRIVMSG #c :DCC SEND x 1 2 3 hi bob"},
                     {kAuto},
                     {"<Me> DCC SEND x 1 2 3 hi bob"}},
        ReactionCase{"only_listed_nicks_and_an_empty_list_greets_nobody",
                     {{"listed", "type=channelautogreet\nchannel=all\nsendto=1\nsendas=0\n"
                                 "sendnicklist=ann,BOB,carl\nmessage=listed"},
                      {"empty", "type=channelautogreet\nchannel=all\nsendto=1\nsendas=0\n"
                                "message=empty"}},
                     false,
                     {":bob!b@h JOIN #c", ":carl!c@h JOIN #c"},
                     {"PRIVMSG bob :listed"},
                     {kAuto},
                     {}},
        ReactionCase{
            "each_way_of_sending_and_the_lines_shown_as_ours",
            {{"m", "type=channelautogreet\nchannel=all\nsendto=0\nsendas=0\nmessage=m"},
             {"n", "type=channelautogreet\nchannel=all\nsendto=0\nsendas=1\nmessage=n"},
             {"a", "type=channelautogreet\nchannel=all\nsendto=0\nsendas=2\nmessage=a"},
             {"cm", "type=channelautogreet\nchannel=all\nsendto=0\nsendas=3\nmessage=cm"},
             {"ca", "type=channelautogreet\nchannel=all\nsendto=0\nsendas=4\nmessage=ca"},
             {"bad", "type=channelautogreet\nchannel=all\nsendto=0\nsendas=5\nmessage=x"},
             {"bad2", "type=channelautogreet\nchannel=all\nsendto=2\nsendas=0\nmessage=x"}},
            false,
            {":bob!b@h JOIN #c"},
            {"PRIVMSG bob :m", "NOTICE bob :n",
             "PRIVMSG bob :\x01"
             "ACTION a\x01",
             "PRIVMSG #c :cm",
             "PRIVMSG #c :\x01"
             "ACTION ca\x01"},
            {kAuto, kAuto, kAuto, kAuto, kAuto},
            {"<Me> cm", "* Me ca"}},
        ReactionCase{"farewell_on_part_only_and_greeter_on_join_only",
                     {{"f", "type=channelautofarewell\nchannel=#c\nsendto=0\nsendas=3\n"
                            "message=bye <nick>"},
                      {"g", "type=channelautogreet\nchannel=#c\nsendto=0\nsendas=0\nmessage=hi"}},
                     false,
                     {":Joe!j@h PART #c", ":bob!b@h JOIN #c"},
                     {"PRIVMSG #c :bye Joe", "PRIVMSG bob :hi"},
                     {kAuto, kAuto},
                     {"<Me> bye Joe"}},
        ReactionCase{"latin1_channel_goes_back_as_its_own_bytes",
                     {{"g", "type=channelautogreet\nchannel=all\nsendto=0\nsendas=3\n"
                            "message=<channel>"}},
                     false,
                     {":bob!b@h JOIN #caf\xe9"},
                     {"PRIVMSG #caf\xe9 :#caf\xe9"},
                     {kAuto},
                     {}},
        ReactionCase{
            "auto_op_masks_match_the_whole_host",
            {{"o", "type=channelautoop\nchannel=all\naddresslist=bob!bob@home.example.com,"
                   "*!*@*.Example.ORG,*!*@lab,*!*@2001:db8::1,dan!*@*,last!*@*"}},
            true,
            {":bob!bob@home.evil.net JOIN #<channel>", ":bob!bob@home.example.com JOIN #c",
             ":x!y@evil.net JOIN #c", ":x1!y@a.b.example.org JOIN #c",
             ":x2!y@lab.anything.net JOIN #c", ":x3!y@laboratory.net JOIN #c",
             ":x4!y@2001:db8::1 JOIN #c", ":DAN!q@z JOIN #c", ":last!u@h JOIN #c",
             ":x5!y@a.example.org PART #c"},
            {"MODE #c +o bob", "MODE #c +o x1", "MODE #c +o x2", "MODE #c +o x4", "MODE #c +o DAN"},
            {kUser, kUser, kUser, kUser, kUser},
            {}},
        ReactionCase{"auto_op_waits_for_our_operator_status_and_its_channel",
                     {{"o", "type=channelautoop\nchannel=#other\naddresslist=*!*@*,"},
                      {"p", "type=channelautoop\nchannel=#c\naddresslist=*!*@*,"}},
                     false,
                     {":bob!b@h JOIN #c", ":ann!a@h JOIN #<channel>"},
                     {},
                     {},
                     {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A 600-byte action is cut to one line that still opens and closes with \x01.
TEST_F(ScriptReactions, LongGreetingFitsOneLineAndKeepsTheActionWhole) {
    const QByteArray keys =
        "type=channelautogreet\nchannel=all\nsendto=0\nsendas=4\nmessage=" + QByteArray(600, 'w');
    Install({{"a", keys.constData()}});
    Receive({":bob!b@h JOIN #c"});
    ASSERT_EQ(sent.size(), 1);
    const QByteArray& line = sent.first();
    EXPECT_TRUE(line.startsWith("PRIVMSG #c :\x01"
                                "ACTION www"));
    EXPECT_TRUE(line.endsWith("w\x01"));
    // What others receive with the longest prefix a server adds still fits 510 bytes.
    EXPECT_LE(line.size() +
                  QByteArray(":Me!~me@" + QByteArray(kMaxRelayHostLength, 'h') + " ").size(),
              510);
}

// With scripts disabled nothing is sent, but the JOIN event is still raised for other listeners.
TEST_F(ScriptReactions, DisabledScriptsSendNothingAndEventsStillReachOthers) {
    Install({{"g", kGreetAll}});
    scripts.SetDisabled(true);
    Receive({":bob!b@h JOIN #c"});
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_TRUE(raised.contains("#c A User is Joining Channel|bob|b@h|#c"));
}

// Moving "second" up puts it in row 0. Switching off row 1 then stops "first", so only "2" is
// sent.
TEST_F(ScriptReactions, ObjectsActInRowOrderAndOnlyWhileSwitchedOn) {
    Install({{"first", "type=channelautogreet\nchannel=all\nsendto=0\nsendas=0\nmessage=1"},
             {"second", "type=channelautogreet\nchannel=all\nsendto=0\nsendas=0\nmessage=2"}});
    EXPECT_EQ(scripts.MoveRow(1, -1), 0);
    scripts.SetRowOn(1, false);
    Receive({":bob!b@h JOIN #c"});
    EXPECT_EQ(sent, QByteArrayList({"PRIVMSG bob :2"}));
}

} // namespace
} // namespace norvu::test
