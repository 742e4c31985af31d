/*
 * Tests TlsPins, which keeps one fingerprint per host and port in a text file of "host:port
 * fingerprint" lines. Hosts match without regard to case. A new pin for a known host and port
 * replaces the old one.
 */
#include "session/tls_pins.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace norvu {
namespace {

TEST(TlsPins, APinHoldsForItsHostAndPortOnlyAndANewOneReplacesIt) {
    QTemporaryDir dir;
    const QString path = dir.filePath("tlspins.txt");
    TlsPins pins(path);
    EXPECT_TRUE(pins.Pinned("irc.example.org", 6697).isEmpty()); // no file yet
    ASSERT_TRUE(pins.Pin("irc.example.org", 6697, "AA:01"));
    ASSERT_TRUE(pins.Pin("other.example.org", 6697, "BB:02"));
    ASSERT_TRUE(pins.Pin("IRC.Example.org", 6697, "CC:03")); // the same host: replaced
    const struct {
        const char* host;
        quint16 port;
        const char* pinned;
    } cases[] = {
        {"irc.example.org", 6697, "CC:03"}, {"irc.EXAMPLE.org", 6697, "CC:03"},
        {"irc.example.org", 7000, ""},      {"other.example.org", 6697, "BB:02"},
        {"example.org", 6697, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pins.Pinned(c.host, c.port), QString(c.pinned)) << c.host << ":" << c.port;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The replaced entry is stored in lower case and moves after the other entry.
    EXPECT_EQ(file.readAll(), "other.example.org:6697 BB:02\nirc.example.org:6697 CC:03\n");
}

TEST(TlsPins, DamagedLinesPinNothingAndNoFileNoPin) {
    QTemporaryDir dir;
    const QString path = dir.filePath("tlspins.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A line with no fingerprint, or with two words after the address, pins nothing. The padded
    // line is read trimmed.
    file.write("irc.example.org:6697\nirc.example.org:6697 AA BB\n\n  a.example:1 DD:04  \n");
    file.close();
    TlsPins pins(path);
    EXPECT_TRUE(pins.Pinned("irc.example.org", 6697).isEmpty());
    EXPECT_EQ(pins.Pinned("a.example", 1), "DD:04");
    // Without a path, Pin fails and nothing is pinned.
    TlsPins nowhere{QString()};
    EXPECT_FALSE(nowhere.Pin("a.example", 1, "DD:04"));
    EXPECT_TRUE(nowhere.Pinned("a.example", 1).isEmpty());
}

} // namespace
} // namespace norvu
