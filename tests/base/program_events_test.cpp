/*
 * Checks the table of program events. Each name the user sees in the event sound list maps to an
 * id whose text is that name and whose sound row is its position in that list. The other events
 * are found by name but carry no row. Lookup by name ignores letter case but not blanks or missing
 * words. ProgramEvents runs the attached reactions in the order they were attached, and a reaction
 * that throws is stopped without stopping the ones after it.
 */
#include "base/program_events.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace norvu {
namespace {

// The names exactly as the user sees them in the event sound list, in its row order: a
// change here moves every user's sound settings to another event.
const char* const kSoundRows[] = {
    "You Connecting to Server",
    "You Disconnecting from Server",
    "A User on your Notify List has Joined IRC",
    "A User on your Notify List as Left IRC",
    "You Joining Channel",
    "You Leaving Channel",
    "You Being Kicked from Channel",
    "A User is Joining Channel",
    "A User is Leaving Channel",
    "A User is Kicked from Channel",
    "A User is Quitting IRC",
    "You Receiving Invitation to Join a Channel",
    "You are Promoted to Channel Operator",
    "You are No longer Channel Operator",
    "You are Promoted to Channel Voice",
    "You are No longer Channel Voice",
    "A User is Promoted to Channel Operator",
    "A User is No longer Channel Operator",
    "A User is Promoted to Channel Voice",
    "A User is No longer Channel Voice",
    "Someone being Banned",
    "Someone being UnBanned",
    "You Changing Nickname",
    "A User is Changing Nickname",
    "A User is Requesting a Private Chat",
    "Inbound Message",
    "Inbound Action",
    "You Sending Message",
    "A User is Requesting a DCC Chat",
    "Inbound DCC File Transfer Request",
    "Inbound DCC File Transfer Finish",
    "Outbound DCC File Transfer Finish",
    "You are being Flooded",
    "Channel Topic has Changed",
    "Channel Mode has Changed",
};

// Raised without a sound row; scripts may still name them.
const char* const kWithoutRow[] = {
    "Inbound SOUND",
    "Inbound VERSION",
    "Inbound TIME",
    "Inbound PING",
    "Channel now Moderated",
    "Received Banlist",
    "Initial TOPIC",
    "Response to my WHOIS",
    "Response to my dns",
    "Response to my VERSION",
    "Response to my TIME",
    "Response to my PING",
    "Channel Notice",
    "Ignoring User",
    "User UnIgnored",
    "DCC Chat has been terminated",
    "Receiving File from User",
    "Error Receiving File",
    "Sending File to User",
    "Error Sending File",
};

TEST(ProgramEventsTest, SoundRowsAreTheUsersNamesInTheirOrder) {
    // The row count must equal the number of names listed, so a row added on one side only fails
    // here before any row is compared.
    ASSERT_EQ(std::size(kSoundRows), static_cast<std::size_t>(kSoundRowCount));
    for (int row = 0; row < kSoundRowCount; ++row) {
        // Lookup goes by the shown text; an unknown name gives an empty optional.
        const std::optional<ProgramEventId> id = FindProgramEvent(QLatin1String(kSoundRows[row]));
        ASSERT_TRUE(id) << kSoundRows[row];
        EXPECT_EQ(ProgramEventText(*id), QLatin1String(kSoundRows[row]));
        // The row equals the name's position in kSoundRows, e.g. "You Joining Channel" is row 4.
        EXPECT_EQ(ProgramEventSoundRow(*id), row) << kSoundRows[row];
    }
}

TEST(ProgramEventsTest, TheOtherEventsAreKnownWithoutASoundRow) {
    for (const char* name : kWithoutRow) {
        const std::optional<ProgramEventId> id = FindProgramEvent(QLatin1String(name));
        ASSERT_TRUE(id) << name;
        EXPECT_EQ(ProgramEventText(*id), QLatin1String(name));
        // An event without a row gives an empty optional rather than a row number.
        EXPECT_FALSE(ProgramEventSoundRow(*id)) << name;
    }
    // Nothing in the table that the user would not find in one of the two lists.
    EXPECT_EQ(kProgramEvents.size(), std::size(kSoundRows) + std::size(kWithoutRow));
}

TEST(ProgramEventsTest, ScriptFilesNameEventsInAnyLetterCase) {
    struct Case {
        const char* written;
        std::optional<ProgramEventId> found;
    };
    // Only letter case is folded: "response to my DNS" finds the event written "Response to my
    // dns", while a trailing blank, a name cut short or an empty name find nothing.
    const Case cases[] = {
        {"a user is joining channel", ProgramEventId::UserJoiningChannel},
        {"A USER IS LEAVING CHANNEL", ProgramEventId::UserLeavingChannel},
        {"response to my DNS", ProgramEventId::ResponseToMyDns},
        {"A User is Joining Channel ", std::nullopt}, // no trimming: the name is whole
        {"A User is Joining", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindProgramEvent(QLatin1String(c.written)), c.found) << '"' << c.written << '"';
}

TEST(ProgramEventsTest, ReactionsRunInOrderAndAFailingOneStopsOnlyItself) {
    // Three reactions, the second of which throws; the expected list below shows the third still
    // ran, and in attach order.
    ProgramEvents events;
    QStringList ran;
    events.Attach([&](const ProgramEvent& e) { ran << "sound " + ProgramEventText(e.event); });
    events.Attach([&](const ProgramEvent&) {
        ran << "failing script";
        throw std::runtime_error("bad object");
    });
    events.Attach([&](const ProgramEvent& e) { ran << "script " + QString::fromUtf8(e.nick); });

    // The first argument is nullptr here; none of these reactions reads anything but the event id
    // and the nick "bob".
    events.RaiseEvent(nullptr, ProgramEventId::UserJoiningChannel, "bob");

    EXPECT_EQ(ran,
              QStringList({"sound A User is Joining Channel", "failing script", "script bob"}));
}

} // namespace
} // namespace norvu
