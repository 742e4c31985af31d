// Cutting user lines, the mode change list and StripCodes.
#include "base/strip_codes.h"
#include "handlers/mode_changes.h"
#include "handlers/user_line.h"
#include "session/server_traits.h"

#include <gtest/gtest.h>

using namespace norvu;

namespace {

// Expected result of cutting one line. fields counts the nick and the address as two, then each
// non-empty blank-separated word after the prefix, and an empty trailing target is not counted:
// ":a!b@c KICK #c v :why not" gives a, b@c, KICK, #c, v, :why and not, so 7, while ":a!b@c QUIT :"
// gives 3.
struct CutCase {
    const char* line;
    bool ok;
    const char* nick;
    const char* address;
    const char* command;
    const char* target;
    const char* rest;
    int fields;
};

} // namespace

// The table shows how the fields come back: the address lower-cased, the command upper-cased and
// the nick as sent. A target loses its leading colon only when it is the last word. rest starts
// one blank after the target, so the second blank in "#c  +o  x " stays at the front of rest.
TEST(CutUserLine, CutsTheFields) {
    const CutCase cases[] = {
        {":Joe!~Joe@Host.Example PRIVMSG #Chan :hello there", true, "Joe", "~joe@host.example",
         "PRIVMSG", "#Chan", "hello there", 6},
        {":a!b@c nick :New", true, "a", "b@c", "NICK", "New", "", 4},
        {":a!b@c QUIT :bye", true, "a", "b@c", "QUIT", "bye", "", 4},
        // A blank after the target: the target keeps its colon, rest takes the others.
        {":a!b@c QUIT :bye now", true, "a", "b@c", "QUIT", ":bye", "now", 5},
        {":a!b@c QUIT :", true, "a", "b@c", "QUIT", "", "", 3},
        {":a!b@c QUIT", true, "a", "b@c", "QUIT", "", "", 3},
        {":a!b@c KICK #c v :why not", true, "a", "b@c", "KICK", "#c", "v :why not", 7},
        {":a!b@c MODE #c  +o  x ", true, "a", "b@c", "MODE", "#c", " +o  x ", 6},
        // The "!" must be in the prefix.
        {":server.example NOTICE x :a!b", false, "", "", "", "", "", 0},
        {"a!b@c JOIN #c", false, "", "", "", "", "", 0},
        {":a!b@c", false, "", "", "", "", "", 0},
        {":a!b@c ", false, "", "", "", "", "", 0},
        {":", false, "", "", "", "", "", 0},
        {"", false, "", "", "", "", "", 0},
        {":!@ JOIN #c", true, "", "@", "JOIN", "#c", "", 4},
    };
    for (const CutCase& c : cases) {
        UserLine u;
        // ASSERT rather than EXPECT: a wrong answer stops the test, since the fields of a cut that
        // should have failed have nothing to be compared with.
        ASSERT_EQ(CutUserLine(c.line, ServerTraits(), u), c.ok) << c.line;
        if (!c.ok)
            continue;
        EXPECT_EQ(u.nick, c.nick) << c.line;
        // lnick must equal the nick folded with QByteArray::toLower, so each case with an
        // upper-case nick also checks the folding.
        EXPECT_EQ(u.lnick, QByteArray(c.nick).toLower()) << c.line;
        EXPECT_EQ(u.address, c.address) << c.line;
        EXPECT_EQ(u.command, c.command) << c.line;
        EXPECT_EQ(u.target, c.target) << c.line;
        EXPECT_EQ(u.rest, c.rest) << c.line;
        EXPECT_EQ(u.fields, c.fields) << c.line;
    }
}

// Bytes above 0x7f pass through unchanged, in the nick and in a target whose colon was removed.
TEST(CutUserLine, KeepsEightBitBytes) {
    UserLine u;
    ASSERT_TRUE(CutUserLine(":J\xf6rg!u@h JOIN :#caf\xe9", ServerTraits(), u));
    EXPECT_EQ(u.nick, "J\xf6rg");
    EXPECT_EQ(u.lnick, "j\xf6rg"); // only ASCII folds
    EXPECT_EQ(u.target, "#caf\xe9");
}

namespace {

// The parameter words of one mode line, with the changes expected from them under the default
// traits.
struct ModeCase {
    const char* rest;
    QList<ModeChange> changes;
};

} // namespace

TEST(ParseModeChanges, TakesParametersByLetterAndSign) {
    const ModeCase cases[] = {
        {"+ov-v a b c", {{'o', '+', "a"}, {'v', '+', "b"}, {'v', '-', "c"}}},
        // "-l" takes no parameter, so x belongs to the o.
        {"-l+o x", {{'l', '-', ""}, {'o', '+', "x"}}},
        {"+l 25", {{'l', '+', "25"}}},
        {"+hv a b", {{'h', '+', "a"}, {'v', '+', "b"}}},
        {"+e *!*@spam +o", {{'e', '+', "*!*@spam"}}},
        {"+eo mask x", {{'e', '+', "mask"}, {'o', '+', "x"}}},
        {"+qa owner admin", {{'q', '+', "owner"}, {'a', '+', "admin"}}},
        {"-k secret", {{'k', '-', "secret"}}},
        {"+Ib mask1 mask2", {{'I', '+', "mask1"}, {'b', '+', "mask2"}}},
        {"mnt", {{'m', '+', ""}, {'n', '+', ""}, {'t', '+', ""}}},
        // A change without its parameter says nothing and is dropped.
        {"+o-o", {}},
        {"+bv mask", {{'b', '+', "mask"}}},
        {"+ntk-psi  key",
         {{'n', '+', ""},
          {'t', '+', ""},
          {'k', '+', "key"},
          {'p', '-', ""},
          {'s', '-', ""},
          {'i', '-', ""}}},
        {"", {}},
        {"+-", {}},
    };
    for (const ModeCase& c : cases) {
        // The list starts with a stale entry, so each case also proves that the call replaces its
        // output instead of appending to it.
        QList<ModeChange> changes{{'x', '+', "stale"}};
        ParseModeChanges(c.rest, ServerTraits(), changes);
        EXPECT_EQ(changes, c.changes) << c.rest;
    }
}

TEST(ParseModeChanges, ReadsTheServersParameterModes) {
    // The same line means different things on different servers: Libera's "q" is a list
    // mask and its "f" and "j" take a parameter when set; IRCnet's "a" is a flag.
    struct ServerCase {
        const char* server;
        QByteArray announced;
        const char* rest;
        QList<ModeChange> changes;
    };
    // On ngircd h is in PREFIX, so -h takes Him. On Libera h is neither a rank nor in CHANMODES,
    // so it takes no parameter and Ann goes to the v.
    const ServerCase cases[] = {
        {"ngircd",
         "PREFIX=(qaohv)~&@%+ CHANTYPES=#&+ CHANMODES=beI,k,l,imMnOPQRstVz",
         "+qaV-h Me You Him",
         {{'q', '+', "Me"}, {'a', '+', "You"}, {'V', '+', ""}, {'h', '-', "Him"}}},
        {"libera",
         "PREFIX=(ov)@+ CHANMODES=eIbq,k,flj,CFLMPQRSTcgimnprstuz",
         "+qfo *!*@spam #overflow Joe",
         {{'q', '+', "*!*@spam"}, {'f', '+', "#overflow"}, {'o', '+', "Joe"}}},
        {"libera",
         "PREFIX=(ov)@+ CHANMODES=eIbq,k,flj,CFLMPQRSTcgimnprstuz",
         "-fj+hv Ann",
         {{'f', '-', ""}, {'j', '-', ""}, {'h', '+', ""}, {'v', '+', "Ann"}}},
        {"ircnet",
         "PREFIX=(ov)@+ CHANMODES=beIR,k,l,imnpstaqrzcC",
         "+av Joe",
         {{'a', '+', ""}, {'v', '+', "Joe"}}},
        {"ircnet",
         "PREFIX=(ov)@+ CHANMODES=beIR,k,l,imnpstaqrzcC",
         "+Rq mask",
         {{'R', '+', "mask"}, {'q', '+', ""}}},
    };
    for (const ServerCase& c : cases) {
        // A new ServerTraits for each case, so that one server's announcement does not carry over
        // into the next.
        ServerTraits traits;
        traits.ReadSupportLine(c.announced);
        QList<ModeChange> changes;
        ParseModeChanges(c.rest, traits, changes);
        EXPECT_EQ(changes, c.changes) << c.server << ": " << c.rest;
    }
}

// channel is the target only when the traits call it a channel. The defaults accept #, & and +
// names. A STATUSMSG prefix such as "@" is stripped only when announced, and Libera's CHANTYPES=#
// makes "&c" no channel. A QUIT without a target has an empty channel.
TEST(CutUserLine, NamesTheChannelOfTheTarget) {
    const ServerTraits defaults;
    ServerTraits libera;
    libera.ReadSupportLine("CHANTYPES=# STATUSMSG=@+");
    // The cases hold references to the two ServerTraits above, which outlive the array.
    const struct {
        const ServerTraits& traits;
        const char* line;
        const char* channel;
    } cases[] = {
        {defaults, ":a!b@c PRIVMSG #c :x", "#c"}, {defaults, ":a!b@c PRIVMSG &c :x", "&c"},
        {defaults, ":a!b@c PRIVMSG Me :x", ""},   {defaults, ":a!b@c PRIVMSG @#c :x", ""},
        {defaults, ":a!b@c JOIN :+c", "+c"},      {defaults, ":a!b@c QUIT", ""},
        {libera, ":a!b@c PRIVMSG @#c :x", "#c"},  {libera, ":a!b@c PRIVMSG &c :x", ""},
    };
    for (const auto& c : cases) {
        UserLine u;
        ASSERT_TRUE(CutUserLine(c.line, c.traits, u)) << c.line;
        EXPECT_EQ(u.channel, c.channel) << c.line;
    }
}

// \x02, \x1f, \x16 and \x0f go as single bytes. \x03 goes together with up to five following
// digits or commas: in "04,12345" the five bytes "04,12" go and "345" stays. A \x03 followed by
// neither, or standing at the end, goes alone.
TEST(StripCodes, RemovesAttributeCodes) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"\x02"
         "bold\x02 \x1funder\x1f \x16rev\x16\x0f",
         "bold under rev"},
        {"\x03"
         "4,12red",
         "red"},
        {"\x03"
         "04,12345",
         "345"},               // at most five digits or commas
        {"\x03,,,,,,x", ",x"}, // commas count too
        {"\x03"
         "4text\x03",
         "text"}, // a bare colour code at the end
        {"a\x03", "a"},
        {"plain text", "plain text"},
        {"\x03x", "x"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StripCodes(QByteArray(c.in)), QByteArray(c.out)) << c.in;
        // The QString overload must give the same result. fromLatin1 carries each byte over as one
        // character.
        EXPECT_EQ(StripCodes(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
    }
    // Non-ASCII characters survive; only the \x02 goes.
    EXPECT_EQ(StripCodes(QStringLiteral("\x02\u00e9t\u00e9")), QStringLiteral("\u00e9t\u00e9"));
}
