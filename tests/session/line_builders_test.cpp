/*
 * Each lines:: builder is checked against the exact line it must produce, without CRLF, in one
 * table compared in a loop that names the failing case. Latin-1 names and texts show bytes passed
 * through unchanged. The cases also fix which parameter gets the leading colon. PART and the
 * two-argument Kick put their last argument after one, an empty Privmsg text still ends in " :",
 * and AwayBack keeps its trailing blank.
 */
#include "session/line_builders.h"

#include <gtest/gtest.h>

namespace norvu::test {

namespace {

// name labels the case in failure output. built is the builder's output, computed when the table
// is made.
struct Case {
    const char* name;
    QByteArray built;
    QByteArray expected;
};

// Names and texts keep their bytes: \xe9 is a Latin-1 e-acute, never re-encoded.
const QByteArray kLatin1Nick = "J\xf6rg";
const QByteArray kLatin1Channel = "#caf\xe9";

} // namespace

// Some expected strings are split after "\x01" because a following hex digit, such as the A of
// ACTION or the D of DCC, would otherwise extend the escape. 4294967296 is 2^32, a size beyond 32
// bits. DccSend and DccAccept quote a name containing blanks. CtcpRequestHead leaves the \x01 open
// and ends with a blank so text can follow.
TEST(LineBuilders, BuildEachCommandInItsForm) {
    const Case cases[] = {
        {"nick", lines::Nick(kLatin1Nick), "NICK J\xf6rg"},
        {"user", lines::User("me", "Full Name"), "USER me empty empty :Full Name"},
        {"pong", lines::Pong(":token 1"), "PONG :token 1"},
        {"quit", lines::Quit(), "QUIT"},
        {"quit with message", lines::Quit("bye all"), "QUIT :bye all"},
        {"join", lines::Join(kLatin1Channel), "JOIN #caf\xe9"},
        {"part", lines::Part(kLatin1Channel), "PART :#caf\xe9"},
        {"privmsg", lines::Privmsg(kLatin1Nick, "h\xe9 you"), "PRIVMSG J\xf6rg :h\xe9 you"},
        {"privmsg head", lines::Privmsg("#c", {}), "PRIVMSG #c :"},
        {"notice", lines::Notice("#c", "hi"), "NOTICE #c :hi"},
        {"ctcp request", lines::CtcpRequest(kLatin1Nick, "PING 12"),
         "PRIVMSG J\xf6rg :\x01PING 12\x01"},
        {"ctcp reply", lines::CtcpReply("bob", "VERSION x 1"), "NOTICE bob :\x01VERSION x 1\x01"},
        {"ctcp request head", lines::CtcpRequestHead(kLatin1Channel, "ACTION"),
         "PRIVMSG #caf\xe9 :\x01"
         "ACTION "},
        {"dcc chat", lines::DccChat(kLatin1Nick, "2130706433", 5000),
         "PRIVMSG J\xf6rg :\x01"
         "DCC CHAT chat 2130706433 5000\x01"},
        {"dcc send", lines::DccSend("bob", "a.txt", "2130706433", 5001, 4294967296),
         "PRIVMSG bob :\x01"
         "DCC SEND a.txt 2130706433 5001 4294967296\x01"},
        {"dcc send quotes a name with blanks", lines::DccSend("bob", "my file", "1", 2, 3),
         "PRIVMSG bob :\x01"
         "DCC SEND \"my file\" 1 2 3\x01"},
        {"dcc resume", lines::DccResume("bob", "file.ext", 5001, 700),
         "PRIVMSG bob :\x01"
         "DCC RESUME file.ext 5001 700\x01"},
        {"dcc accept quotes a name with blanks", lines::DccAccept("bob", "my file", 5001, 700),
         "PRIVMSG bob :\x01"
         "DCC ACCEPT \"my file\" 5001 700\x01"},
        {"mode query", lines::Mode(kLatin1Channel), "MODE #caf\xe9"},
        {"mode change", lines::Mode(kLatin1Nick, "+i"), "MODE J\xf6rg +i"},
        {"ban", lines::Ban("#c", "*!*@h\xe9.example"), "MODE #c +b *!*@h\xe9.example"},
        {"unban", lines::Unban("#c", "x!*@*"), "MODE #c -b x!*@*"},
        {"kick", lines::Kick("#c", kLatin1Nick, "out"), "KICK #c J\xf6rg :out"},
        {"kick without reason", lines::Kick("#c", "Joe", {}), "KICK #c Joe :"},
        {"kick nick trailing", lines::Kick("#c", "Joe"), "KICK #c :Joe"},
        {"topic", lines::Topic(kLatin1Channel, "new topic"), "TOPIC #caf\xe9 :new topic"},
        {"invite", lines::Invite(kLatin1Nick, "#c"), "INVITE J\xf6rg #c"},
        {"list", lines::List(), "LIST"},
        {"list with user counts", lines::List(5, 500), "LIST >5,<500"},
        {"whois", lines::Whois(kLatin1Nick), "WHOIS J\xf6rg"},
        {"names", lines::Names("#c"), "NAMES #c"},
        {"userhost", lines::Userhost("bob"), "USERHOST bob"},
        {"ison", lines::Ison({"a", kLatin1Nick, "c"}), "ISON a J\xf6rg c"},
        {"away", lines::Away("gone for lunch"), "AWAY :gone for lunch"},
        {"back", lines::AwayBack(), "AWAY "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.built, c.expected) << c.name;
}

} // namespace norvu::test
