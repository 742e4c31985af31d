// What a server announces in 005: reading the tokens (well-formed, malformed and hostile),
// and the questions the handlers ask of the result.
#include "session/server_traits.h"

#include <gtest/gtest.h>

using namespace norvu;

namespace {

// The traits in the form a server announces them, so a failure shows every value.
std::string Describe(const ServerTraits& t) {
    const QByteArray text = "PREFIX=(" + t.RankModes() + ")" + t.RankMarks() +
                            " CHANMODES=" + t.ListModes() + "," + t.AlwaysParameterModes() + "," +
                            t.SetParameterModes() + "," + t.FlagModes() +
                            " CHANTYPES=" + t.ChannelTypes() + " STATUSMSG=" + t.StatusMarks() +
                            " MODES=" + QByteArray::number(t.ModesPerLine()) +
                            " NICKLEN=" + QByteArray::number(t.NickLength());
    return text.toStdString();
}

const std::string kDefaults = "PREFIX=(qaohv)~&@%+ CHANMODES=beI,k,l,imnpst CHANTYPES=#&+! "
                              "STATUSMSG= MODES=3 NICKLEN=9";

// The parameters of real servers' 005 lines (after the nickname).
const QByteArray kNgircd = "RFC2812 IRCD=ngIRCd CHARSET=UTF-8 CASEMAPPING=ascii "
                           "PREFIX=(qaohv)~&@%+ CHANTYPES=#&+ CHANMODES=beI,k,l,imMnOPQRstVz "
                           "CHANLIMIT=#&+:10 :are supported on this server";
const QByteArray kLibera = "CALLERID=g WHOX ETRACE FNC SAFELIST ELIST=CMNTU KNOCK MONITOR=100 "
                           "CHANTYPES=# EXCEPTS INVEX CHANMODES=eIbq,k,flj,CFLMPQRSTcgimnprstuz "
                           "CHANLIMIT=#:250 PREFIX=(ov)@+ MAXLIST=bqeI:100 MODES=4 "
                           "NETWORK=Libera.Chat STATUSMSG=@+ CASEMAPPING=rfc1459 NICKLEN=16 "
                           ":are supported by this server";
const QByteArray kIrcnet = "PREFIX=(ov)@+ CHANTYPES=#&!+ MODES=3 CHANLIMIT=#&!+:42 NICKLEN=15 "
                           "TOPICLEN=255 KICKLEN=255 MAXLIST=beIR:64 CHANNELLEN=50 IDCHAN=!:5 "
                           "CHANMODES=beIR,k,l,imnpstaqrzcC :are supported by this server";

ServerTraits Announced(const QByteArray& parameters) {
    ServerTraits traits;
    traits.ReadSupportLine(parameters);
    return traits;
}

struct SupportCase {
    QByteArray parameters;
    std::string traits;
};

} // namespace

TEST(ServerTraits, ReadsWhatServersAnnounce) {
    const SupportCase cases[] = {
        {"", kDefaults},
        {":are supported by this server", kDefaults},
        {kNgircd, "PREFIX=(qaohv)~&@%+ CHANMODES=beI,k,l,imMnOPQRstVz CHANTYPES=#&+ STATUSMSG= "
                  "MODES=3 NICKLEN=9"},
        {kLibera, "PREFIX=(ov)@+ CHANMODES=eIbq,k,flj,CFLMPQRSTcgimnprstuz CHANTYPES=# "
                  "STATUSMSG=@+ MODES=4 NICKLEN=16"},
        {kIrcnet, "PREFIX=(ov)@+ CHANMODES=beIR,k,l,imnpstaqrzcC CHANTYPES=#&!+ STATUSMSG= "
                  "MODES=3 NICKLEN=15"},
        // Groups after the fourth are for later servers.
        {"CHANMODES=b,k,l,i,XYZ", "PREFIX=(qaohv)~&@%+ CHANMODES=b,k,l,i CHANTYPES=#&+! "
                                  "STATUSMSG= MODES=3 NICKLEN=9"},
        {"CHANMODES=,,,", "PREFIX=(qaohv)~&@%+ CHANMODES=,,, CHANTYPES=#&+! STATUSMSG= MODES=3 "
                          "NICKLEN=9"},
        {"MODES=", "PREFIX=(qaohv)~&@%+ CHANMODES=beI,k,l,imnpst CHANTYPES=#&+! STATUSMSG= "
                   "MODES=0 NICKLEN=9"}, // no limit
        {"MODES=1000 NICKLEN=1", "PREFIX=(qaohv)~&@%+ CHANMODES=beI,k,l,imnpst CHANTYPES=#&+! "
                                 "STATUSMSG= MODES=1000 NICKLEN=1"},
        // "-NAME" brings the default back; the last word on a name counts.
        {"CHANTYPES=# -CHANTYPES", kDefaults},
        {"CHANTYPES=# CHANTYPES=&", "PREFIX=(qaohv)~&@%+ CHANMODES=beI,k,l,imnpst CHANTYPES=& "
                                    "STATUSMSG= MODES=3 NICKLEN=9"},
        {"STATUSMSG=@ STATUSMSG=", kDefaults},
    };
    for (const SupportCase& c : cases)
        EXPECT_EQ(Describe(Announced(c.parameters)), c.traits) << c.parameters.toStdString();
}

TEST(ServerTraits, IgnoresMalformedTokens) {
    // Each token is refused whole and leaves the value as it was: a server that gets one
    // detail wrong must not leave us without ranks or channels.
    const QByteArray cases[] = {
        "PREFIX=(ov)@",                                 // more ranks than marks
        "PREFIX=(o)@+",                                 // more marks than ranks
        "PREFIX=ov@+",                                  // no parentheses
        "PREFIX=(ov@+",                                 //
        "PREFIX=",                                      // nothing
        "PREFIX=()",                                    //
        "PREFIX=(o1)@+",                                // a digit for a mode
        "PREFIX=(oo)@+",                                // a rank twice
        "PREFIX=(ov)@@",                                // a mark twice
        "PREFIX=(ov)@,",                                // a separator for a mark
        "PREFIX=(ov)@:",                                //
        "PREFIX=(ov)@a",                                // a letter for a mark
        "PREFIX=(o)\\",                                 // the escape character
        "PREFIX=(abcdefghijklmnopq)!\"#$%&'*+-./;<=>?", // seventeen ranks
        "CHANMODES=b,k,l",                              // three groups
        "CHANMODES=b,k,l,b",                            // a letter twice
        "CHANMODES=b@,k,l,i",                           // not a letter
        "CHANMODES=",                                   //
        "CHANTYPES=",                 // no channels at all: more likely broken than true
        "CHANTYPES=#a",               // a letter
        "CHANTYPES=#1",               // a digit
        "CHANTYPES=##",               // twice
        "CHANTYPES=#,",               // a separator
        "CHANTYPES=!\"#$%&'*+",       // nine
        "STATUSMSG=@@",               //
        "STATUSMSG=@o",               //
        "MODES=0",                    // numbers 1..1000
        "MODES=1001",                 //
        "MODES=-3",                   //
        "MODES=3x",                   //
        "MODES=99999999999999999999", //
        "NICKLEN=",                   //
        "NICKLEN=0",                  //
        "NICKLEN= 9",                 //
        "-CHANTYPES=#",               // a negation carries no value
        "prefix=(ov)@+",              // names are upper case
        "PREFIX:(ov)@+",              //
        "PREFIX (ov)@+",              //
        "=(ov)@+",                    //
        "-",                          //
        "=",                          //
        ":PREFIX=(ov)@+",             // the trailing text is not a token
        "PREFIX=(ov)@+\t",            // a tab is no blank
        QByteArray("CHANTYPES=#\0", 12),
        "CHANMODES=b,k,l,i," + QByteArray(250, 'x'), // longer than a token may be
    };
    for (const QByteArray& parameters : cases)
        EXPECT_EQ(Describe(Announced(parameters)), kDefaults) << parameters.toStdString();
}

TEST(ServerTraits, ReadsABoundedNumberOfTokensPerLine) {
    QByteArray parameters;
    for (int i = 0; i < ServerTraits::kMaxTokensPerLine - 1; ++i)
        parameters += "X" + QByteArray::number(i) + "=y ";
    // Blanks between tokens are not tokens.
    EXPECT_EQ(Announced(parameters + "    CHANTYPES=#").ChannelTypes(), "#");
    EXPECT_EQ(Announced(parameters + "X=y CHANTYPES=#").ChannelTypes(), "#&+!");
}

TEST(ServerTraits, LinesAddUpUntilReset) {
    ServerTraits traits;
    traits.ReadSupportLine("PREFIX=(ov)@+ :are supported");
    traits.ReadSupportLine("CHANTYPES=# :are supported");
    EXPECT_EQ(traits.RankModes(), "ov");
    EXPECT_EQ(traits.ChannelTypes(), "#");
    traits.Reset();
    EXPECT_EQ(Describe(traits), kDefaults);
}

TEST(ServerTraits, ModeParametersFollowTheAnnouncedGroups) {
    struct Case {
        const char* server;
        QByteArray parameters;
        const char* takesEitherWay;
        const char* takesWhenSet;
        const char* takesNever;
    };
    const Case cases[] = {
        {"defaults", "", "ovhqabeIk", "l", "mntpsiMzRfj"},
        {"ngircd", kNgircd, "qaohvbeIk", "l", "imMnOPQRstVz"},
        // Libera: "q" is a list (quiet) mask, "f" and "j" take one when set.
        {"libera", kLibera, "oveIbqk", "flj", "ahCFLMPQRSTcgimnprstuz"},
        // IRCnet: "a" is a flag (anonymous), "R" a list.
        {"ircnet", kIrcnet, "ovbeIRk", "l", "ahqimnpstrzcC"},
    };
    for (const Case& c : cases) {
        const ServerTraits traits = Announced(c.parameters);
        for (const char* p = c.takesEitherWay; *p; ++p) {
            EXPECT_TRUE(traits.ModeTakesParameter(*p, '+')) << c.server << " +" << *p;
            EXPECT_TRUE(traits.ModeTakesParameter(*p, '-')) << c.server << " -" << *p;
        }
        for (const char* p = c.takesWhenSet; *p; ++p) {
            EXPECT_TRUE(traits.ModeTakesParameter(*p, '+')) << c.server << " +" << *p;
            EXPECT_FALSE(traits.ModeTakesParameter(*p, '-')) << c.server << " -" << *p;
        }
        for (const char* p = c.takesNever; *p; ++p) {
            EXPECT_FALSE(traits.ModeTakesParameter(*p, '+')) << c.server << " +" << *p;
            EXPECT_FALSE(traits.ModeTakesParameter(*p, '-')) << c.server << " -" << *p;
        }
    }
}

TEST(ServerTraits, RanksFoldIntoOperatorAndVoiceAroundTheOperator) {
    using Rank = ServerTraits::Rank;
    struct Case {
        QByteArray parameters;
        const char* operators; // modes, then their marks
        const char* voices;
        const char* neither;
    };
    const Case cases[] = {
        {"", "qao~&@", "hv%+", "bIe!#x"},
        {"PREFIX=(ov)@+", "o@", "v+", "qah~&%"},
        // Ranks above the operator are operators, whatever their letters.
        {"PREFIX=(Yov)!@+", "Yo!@", "v+", "qa~&"},
        // Without an operator among them, every rank is voice-like.
        {"PREFIX=(hv)%+", "", "hv%+", "o@"},
    };
    for (const Case& c : cases) {
        const ServerTraits traits = Announced(c.parameters);
        const auto rankOf = [&](char x) {
            return traits.IsRankMode(x) ? traits.RankOfMode(x) : traits.RankOfMark(x);
        };
        for (const char* p = c.operators; *p; ++p)
            EXPECT_EQ(rankOf(*p), Rank::Operator) << c.parameters.toStdString() << " " << *p;
        for (const char* p = c.voices; *p; ++p)
            EXPECT_EQ(rankOf(*p), Rank::Voice) << c.parameters.toStdString() << " " << *p;
        for (const char* p = c.neither; *p; ++p) {
            EXPECT_EQ(rankOf(*p), Rank::Member) << c.parameters.toStdString() << " " << *p;
            EXPECT_FALSE(traits.IsRankMode(*p) || traits.IsRankMark(*p)) << *p;
        }
    }
}

TEST(ServerTraits, ChannelsAreTheAnnouncedTypes) {
    struct Case {
        const char* server;
        QByteArray parameters;
        QByteArray target;
        QByteArray channel; // empty: a private message
        bool joinable;
    };
    const Case cases[] = {
        {"defaults", "", "#c", "#c", true},
        {"defaults", "", "&local", "&local", true},
        {"defaults", "", "+modeless", "+modeless", true},
        {"defaults", "", "!ABCDEsafe", "!ABCDEsafe", true},
        {"defaults", "", "Me", "", false},
        {"defaults", "", "", "", false},
        {"defaults", "", "#", "#", false},  // a channel target, but nothing to join
        {"defaults", "", "@#c", "", false}, // no status marks announced
        {"defaults", "", "#a,#b", "#a,#b", false},
        {"defaults", "", "0", "", false},
        {"defaults", "", "#a b", "#a b", false},
        {"defaults", "", "#a\x07", "#a\x07", false},
        {"ngircd", kNgircd, "+c", "+c", true},
        {"ngircd", kNgircd, "!c", "", false},
        {"libera", kLibera, "#c", "#c", true},
        {"libera", kLibera, "&c", "", false},
        {"libera", kLibera, "@#c", "#c", false}, // to the channel's operators
        {"libera", kLibera, "+#c", "#c", false},
        {"libera", kLibera, "@+#c", "#c", false},
        {"libera", kLibera, "@Me", "", false},
        {"libera", kLibera, "@", "", false},
        {"ircnet", kIrcnet, "!12345c", "!12345c", true},
        // "+" is both a channel type and a status mark: before a channel it is the mark.
        {"both", "CHANTYPES=#+ STATUSMSG=@+", "+#c", "#c", true}, // as a name it is one
        {"both", "CHANTYPES=#+ STATUSMSG=@+", "+c", "+c", true},
        {"both", "CHANTYPES=#+ STATUSMSG=@+", "@+c", "+c", false},
    };
    for (const Case& c : cases) {
        const ServerTraits traits = Announced(c.parameters);
        EXPECT_EQ(traits.ChannelOfTarget(c.target), c.channel)
            << c.server << " " << c.target.data();
        EXPECT_EQ(traits.IsJoinableChannel(c.target), c.joinable)
            << c.server << " " << c.target.data();
    }
}
