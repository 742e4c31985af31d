/*
 * Tests DccAckDecoder, which turns the 4-byte big-endian acknowledgements a DCC receiver sends
 * into 64-bit byte positions. Each read is fed together with the count written so far. The decoder
 * joins groups that are split across reads and takes the last whole group of a read. It unwraps
 * the 32-bit number against the start and the written count. Numbers that go back, or that go past
 * what was written, are dropped. Acknowledged begins at the start offset, and AnyTaken tells
 * whether any number was accepted.
 */
#include "dcc/dcc_ack_decoder.h"

#include <QByteArrayList>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace norvu;

namespace {

// The 32-bit acknowledgement wraps here.
constexpr quint64 k4G = 1ULL << 32;

// Only the low 32 bits go on the wire, so Ack(k4G + 4000) is the same bytes as Ack(4000).
QByteArray Ack(quint64 position) {
    QByteArray bytes(4, '\0');
    qToBigEndian(quint32(position), bytes.data());
    return bytes;
}

// start is the offset the transfer resumes from, written is passed to every Feed, and the last two
// fields are the expected results.
struct AckCase {
    const char* what;
    quint64 start;
    quint64 written;
    QByteArrayList reads;
    quint64 acknowledged;
    bool anyTaken;
};

class DccAckDecoderTest : public ::testing::TestWithParam<AckCase> {};

TEST_P(DccAckDecoderTest, TakesOnlyWholeForwardAcknowledgementsUnwrapped) {
    const AckCase& c = GetParam();
    DccAckDecoder decoder(c.start);
    for (const QByteArray& read : c.reads)
        decoder.Feed(read, c.written);
    EXPECT_EQ(decoder.Acknowledged(), c.acknowledged) << c.what;
    EXPECT_EQ(decoder.AnyTaken(), c.anyTaken) << c.what;
}

// In the wrap case the second ack arrives as 4000 and must be read as k4G + 4000, since that is
// the value that lies between the last position and the written count.
INSTANTIATE_TEST_SUITE_P(
    Cases, DccAckDecoderTest,
    ::testing::Values(
        AckCase{"a read of 8 bytes counts its second group", 0, 100, {Ack(10) + Ack(20)}, 20, true},
        AckCase{"a read of 6 bytes counts its first group",
                0,
                100,
                {Ack(10) + Ack(20).left(2)},
                10,
                true},
        AckCase{"the rest of a split group completes it on the next read",
                0,
                100,
                {Ack(10) + Ack(20).left(2), Ack(20).mid(2, 1), Ack(20).mid(3)},
                20,
                true},
        AckCase{"a lone partial group is not a number", 0, 100, {Ack(0).left(3)}, 0, false},
        AckCase{"an empty file is acknowledged with 0", 0, 0, {Ack(0)}, 0, true},
        AckCase{"a resume just below 4 GiB crosses the wrap",
                k4G - 1000,
                k4G + 5000,
                {Ack(k4G - 10), Ack(k4G + 4000)},
                k4G + 4000,
                true},
        AckCase{"a 5 GiB file's 1 GiB mark is 1 GiB, not the size",
                0,
                k4G + (1ULL << 30),
                {Ack(1ULL << 30)},
                1ULL << 30,
                true},
        AckCase{"a number going back is ignored", 0, 100, {Ack(50), Ack(40)}, 50, true},
        AckCase{"a number past what was written is ignored", 0, 100, {Ack(50), Ack(101)}, 50, true},
        AckCase{"a resumed transfer counts from its start", 4000, 4000, {Ack(3999)}, 4000, false}));

} // namespace
