/*
 * Checks the DCC offer helpers that work on text alone: decimal address and port tokens, SEND and
 * CHAT offer bodies, RESUME and ACCEPT positions, the low-port prompt rule and the four-byte
 * acknowledgements. Each table test passes one string to a parser and checks whether a value came
 * back, and checks the fields only when it did. SCOPED_TRACE tags every failure with its input
 * text. The tests share no state, so they may run in any order.
 */
#include "dcc/dcc_offer.h"

#include <gtest/gtest.h>

using namespace norvu;

// 2130706433 is 127.0.0.1, 3232235777 is 192.168.1.1.
TEST(DccOffer, AddressesAndPortsAreCheckedWhole) {
    // One input string judged by both parsers. The two flags differ where a number fits 32 bits
    // but not 16, as with 65536 and 2130706433.
    struct Case {
        const char* text;
        bool address; // accepted as an address
        bool port;    // accepted as a port
    };
    const Case cases[] = {
        {"2130706433", true, false},   // loopback is a real peer
        {"1", true, true},             // the smallest of both
        {"3758096383", true, false},   // 223.255.255.255, the last unicast address
        {"3758096384", false, false},  // 224.0.0.0, multicast
        {"4294967294", false, false},  // reserved block
        {"4294967295", false, false},  // broadcast
        {"4294967296", false, false},  // past 32 bits
        {"0", false, false},           // 0.0.0.0, and port 0 is a passive offer
        {"00000000001", false, false}, // 11 digits
        {"65535", true, true},
        {"65536", true, false},
        {"1024", true, true},
        {"", false, false},
        {"+80", false, false},
        {"-1", false, false},
        {"12ab", false, false},
        {"http", false, false}, // a service name is no port
        {"1.2.3.4", false, false},
        {" 80", false, false},
    };
    for (const Case& c : cases) {
        // Tags every expectation in this pass with the input, so a failing row names itself.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseDccAddress(c.text).has_value(), c.address);
        EXPECT_EQ(ParseDccPort(c.text).has_value(), c.port);
    }
    // ParseDccNumber covers the whole unsigned 64-bit range: 18446744073709551615 is 2^64-1, and
    // one more must give no value rather than wrap to 0.
    EXPECT_EQ(ParseDccNumber("18446744073709551615"), 18446744073709551615ULL);
    EXPECT_FALSE(ParseDccNumber("18446744073709551616").has_value());
    // 5 GiB is past 2^32, so sizes have to be read as 64-bit numbers.
    EXPECT_EQ(ParseDccNumber("5368709120"), 5368709120ULL); // 5 GiB
}

TEST(DccOffer, AddressEncodingRoundTrips) {
    EXPECT_EQ(EncodeDccAddress("127.0.0.1"), QByteArray("2130706433"));
    EXPECT_EQ(EncodeDccAddress("192.168.1.1"), QByteArray("3232235777"));
    EXPECT_EQ(EncodeDccAddress("::ffff:10.0.0.2"), QByteArray("167772162"));
    EXPECT_FALSE(EncodeDccAddress("::1").has_value());
    EXPECT_FALSE(EncodeDccAddress("irc.example.org").has_value());
    EXPECT_EQ(DecodeDccAddress(3232235777u), "192.168.1.1");
    // Encoding, parsing and decoding in a chain must give back the same dotted text.
    EXPECT_EQ(DecodeDccAddress(*ParseDccAddress(*EncodeDccAddress("10.20.30.40"))), "10.20.30.40");
}

// A SEND body is read from the right: the last three tokens are address, port and size, and all
// text between SEND and them is the name. That is why a name may hold blanks.
TEST(DccOffer, SendOffersAreReadFromTheRight) {
    struct Case {
        const char* body;
        const char* name; // nullptr: dropped
        quint64 size;
        bool theme;
    };
    // Quotes around a name are removed, and doubled blanks are kept. A trailing "zzz" is stripped
    // and marks a theme file, so "dark.nthzzz" gives "dark.nth". Lower-case "dcc send" and a
    // trailing carriage return are accepted.
    const Case cases[] = {
        {"DCC SEND file.txt 2130706433 5000 1234", "file.txt", 1234, false},
        {"dcc send file.txt 2130706433 5000 1234\r", "file.txt", 1234, false},
        {"DCC SEND \"my holiday.jpg\" 2130706433 5000 1234", "my holiday.jpg", 1234, false},
        {"DCC SEND two  blanks.txt 2130706433 5000 7", "two  blanks.txt", 7, false},
        {"DCC SEND big.iso 2130706433 5000 5368709120", "big.iso", 5368709120ULL, false},
        {"DCC SEND empty 2130706433 5000 0", "empty", 0, false},
        {"DCC SEND dark.nthzzz 2130706433 5000 10", "dark.nth", 10, true},
        {"DCC SEND ../x 2130706433 5000 10", "../x", 10, false}, // made safe when saved
        {"DCC SEND f 2130706433 5000 12k", nullptr, 0, false},
        {"DCC SEND f 2130706433 5000 -1", nullptr, 0, false},
        {"DCC SEND f 2130706433 0 10", nullptr, 0, false},       // passive
        {"DCC SEND f 2130706433 http 10", nullptr, 0, false},    // service name
        {"DCC SEND f 3758096384 5000 10", nullptr, 0, false},    // multicast
        {"DCC SEND f 127.0.0.1 5000 10", nullptr, 0, false},     // dotted
        {"DCC SEND f 2130706433 0 10 77", nullptr, 0, false},    // passive with a token
        {"DCC SEND 2130706433 5000 10", nullptr, 0, false},      // no name
        {"DCC SEND \"\" 2130706433 5000 10", nullptr, 0, false}, // empty name
        {"DCC SEND", nullptr, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const std::optional<DccSendOffer> offer = ParseDccSendOffer(c.body);
        // ASSERT here, so a wrongly kept or dropped offer does not go on to compare fields.
        ASSERT_EQ(offer.has_value(), c.name != nullptr);
        if (!offer)
            continue;
        EXPECT_EQ(offer->fileName, QByteArray(c.name));
        // Every accepted row in the table names loopback and port 5000, so these two are fixed.
        EXPECT_EQ(offer->address, 2130706433u);
        EXPECT_EQ(offer->port, 5000);
        EXPECT_EQ(offer->size, c.size);
        EXPECT_EQ(offer->themeFile, c.theme);
    }
}

TEST(DccOffer, ChatOffersAndResumePoints) {
    // A CHAT offer needs an address ParseDccAddress accepts and a non-zero port. Broadcast, a
    // non-number or a missing port are refused.
    const std::optional<DccChatOffer> chat = ParseDccChatOffer("DCC CHAT chat 2130706433 1060");
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->address, 2130706433u);
    EXPECT_EQ(chat->port, 1060);
    for (const char* bad : {"DCC CHAT chat 2130706433 0", "DCC CHAT chat 2130706433",
                            "DCC CHAT chat 4294967295 1060", "DCC CHAT chat x 1060"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ParseDccChatOffer(bad));
    }

    // The position is the last token and the port the one before, whatever the name holds.
    struct Case {
        const char* body;
        int port; // 0: dropped
        quint64 position;
    };
    // 4294967300 is past 2^32, so resume positions are 64-bit too. A missing or non-numeric
    // position, or port 0, drops the line.
    const Case cases[] = {
        {"DCC ACCEPT file.ext 5000 4000", 5000, 4000},
        {"DCC ACCEPT \"a b c.txt\" 5000 4000", 5000, 4000},
        {"DCC RESUME file.ext 5000 4294967300", 5000, 4294967300ULL},
        {"DCC ACCEPT file.ext 5000", 0, 0},
        {"DCC ACCEPT file.ext 5000 x", 0, 0},
        {"DCC ACCEPT file.ext 0 4000", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const std::optional<DccResumePoint> point = ParseDccResumePoint(c.body);
        // Port 0 in the table marks a line that must be dropped.
        ASSERT_EQ(point.has_value(), c.port != 0);
        if (point) {
            EXPECT_EQ(point->port, c.port);
            EXPECT_EQ(point->position, c.position);
        }
    }
}

// 22 and 1023 are below 1024 and must prompt; 1024 is the first port that need not.
TEST(DccOffer, PortsBelow1024AlwaysAsk) {
    EXPECT_TRUE(DccOfferNeedsPrompt(22));
    EXPECT_TRUE(DccOfferNeedsPrompt(1023));
    EXPECT_FALSE(DccOfferNeedsPrompt(1024));
}

// An acknowledgement is four big-endian bytes of the position modulo 2^32. For example, 16777216
// is 2^24, giving 01 00 00 00, and 70000 is 0x00011170. Also, 2^32+5 wraps to 5, and 5368709120
// mod 2^32 is 1073741824, which is 0x40000000.
TEST(DccOffer, AcknowledgementsAreThePositionModulo2To32) {
    EXPECT_EQ(DccAcknowledgement(16777216), QByteArray("\x01\x00\x00\x00", 4));
    EXPECT_EQ(DccAcknowledgement(70000), QByteArray("\x00\x01\x11\x70", 4));
    EXPECT_EQ(DccAcknowledgement(0), QByteArray(4, '\0'));
    EXPECT_EQ(DccAcknowledgement(4294967296ULL + 5), QByteArray("\x00\x00\x00\x05", 4));
    EXPECT_EQ(DccAcknowledgement(5368709120ULL), QByteArray("\x40\x00\x00\x00", 4));
}
