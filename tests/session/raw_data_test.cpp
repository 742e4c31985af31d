/*
 * Tests the raw data facility and the raw input box. The fixture points a RawData at a temporary
 * program folder and a StatusHistory, and reads logs/Norvuraw.txt back as lines. The tests switch
 * file logging on and off, feed lines in both directions, and check three things: the log's
 * layout, the status messages and the LineShown signal. The RawInput tests pass a callback that
 * records each sent line, then check what was sent and the history kept for browsing.
 */
#include "base/status_history.h"
#include "session/raw_data.h"
#include "support/temp_program_folder.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace norvu;

namespace {

class RawDataTest : public ::testing::Test {
protected:
    // The version text is set here because the log's first header line is built from it.
    RawDataTest() {
        raw.SetProgramFolder(folder.Path());
        raw.SetVersionText("NorvuIRC 0.1");
    }
    // A file that ends in a newline splits into an empty last element, so "a\nb\n" would give
    // three entries; dropping it makes counts match the lines written.
    QByteArrayList LogLines() const {
        QByteArrayList lines = folder.Read("logs/Norvuraw.txt").split('\n');
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }

    // Members are built in declaration order, and raw takes status in its initializer, so status
    // must stay declared above raw.
    test::TempProgramFolder folder;
    StatusHistory status;
    RawData raw{status};
};

} // namespace

// The seven lines are a three-line header (name, start stamp, 55-dash rule), then the logged lines
// in the order sent whatever their direction, then a rule and the termination stamp.
TEST_F(RawDataTest, LogFileHasHeaderLinesAndFooter) {
    raw.SetLogToFile(true);
    EXPECT_TRUE(raw.RawLogActive());
    EXPECT_EQ(status.Last(), "Raw Logging Enabled.");
    raw.RawLog("PING :x", RawDirection::Server);
    raw.RawLog("PONG :x", RawDirection::User);
    raw.SetLogToFile(false);
    EXPECT_FALSE(raw.RawLogActive());
    EXPECT_EQ(status.Last(),
              "Raw Logging Disabled. (" + folder.FilePath("logs/Norvuraw.txt") + ")");
    const QByteArrayList lines = LogLines();
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[0], "NorvuIRC 0.1 Raw Data Facility");
    EXPECT_TRUE(lines[1].startsWith("Raw Logging Started ")) << lines[1].constData();
    EXPECT_TRUE(lines[1].contains(" at "));
    EXPECT_EQ(lines[2], QByteArray(55, '-'));
    EXPECT_EQ(lines[3], "PING :x");
    EXPECT_EQ(lines[4], "PONG :x");
    EXPECT_EQ(lines[5], QByteArray(55, '-'));
    EXPECT_TRUE(lines[6].startsWith("Raw Logging Terminated ")) << lines[6].constData();
}

// Control bytes are written in caret form, the byte plus 64: ESC 0x1b becomes "^[" and CR 0x0d
// becomes "^M"; six lines are the three header lines, this line and the two footer lines.
TEST_F(RawDataTest, ControlCharactersReachTheLogVisibly) {
    raw.SetLogToFile(true);
    raw.RawLog(":a!b@c PRIVMSG me :\x1b[2Jhi\rthere", RawDirection::Server);
    raw.SetLogToFile(false);
    const QByteArrayList lines = LogLines();
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[3], ":a!b@c PRIVMSG me :^[[2Jhi^Mthere");
}

// Switching logging on again appends a new header after the first footer, so twelve lines are two
// runs of 3 + 1 + 2, and the second header starts at index 6.
TEST_F(RawDataTest, LoggingAgainAppendsToTheExistingLog) {
    raw.SetLogToFile(true);
    raw.RawLog("first run", RawDirection::Server);
    raw.SetLogToFile(false);
    raw.SetLogToFile(true);
    raw.RawLog("second run", RawDirection::Server);
    raw.EndLoggingByShutdown();
    const QByteArrayList lines = LogLines();
    ASSERT_EQ(lines.size(), 12);
    EXPECT_EQ(lines[3], "first run");
    EXPECT_EQ(lines[6], "NorvuIRC 0.1 Raw Data Facility");
    EXPECT_EQ(lines[9], "second run");
    EXPECT_TRUE(lines[11].startsWith("Raw Logging Terminated by Shutdown "));
}

// LineShown carries the decoded text and a flag that is false for the Server line and true for the
// User line; both byte forms decode to the same text.
TEST_F(RawDataTest, ViewGetsLinesOnlyWhileShownButTheLogAlways) {
    QSignalSpy shown(&raw, &RawData::LineShown);
    raw.SetLogToFile(true);
    raw.RawLog("hidden", RawDirection::Server);
    EXPECT_TRUE(shown.isEmpty());
    raw.SetShowRawData(true);
    raw.RawLog("caf\xC3\xA9", RawDirection::Server);
    raw.RawLog("caf\xE9", RawDirection::User); // not UTF-8: Latin-1
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown.at(0).at(0).toString(), QString::fromUtf8("café"));
    EXPECT_FALSE(shown.at(0).at(1).toBool());
    EXPECT_EQ(shown.at(1).at(0).toString(), QString::fromUtf8("café"));
    EXPECT_TRUE(shown.at(1).at(1).toBool());
    raw.SetLogToFile(false);
    EXPECT_TRUE(LogLines().contains("hidden"));
}

// Shutdown with logging off must leave no trace: no status line, no signal and no file.
TEST_F(RawDataTest, EndingBySessionWithoutLoggingDoesNothing) {
    QSignalSpy changed(&raw, &RawData::LoggingChanged);
    raw.EndLoggingByShutdown();
    EXPECT_TRUE(status.Lines().isEmpty());
    EXPECT_TRUE(changed.isEmpty());
    EXPECT_FALSE(QFile::exists(folder.FilePath("logs/Norvuraw.txt")));
}

// Entries are trimmed, and a blank one is refused unsent; after 100 entries the history keeps 99,
// dropping the oldest, yet all 100 were sent.
TEST(RawInput, KeepsTheLast99LinesAndBrowsesThem) {
    QByteArrayList sent;
    RawInput input([&](const QByteArray& line) { sent.append(line); });
    EXPECT_FALSE(input.Enter("   "));
    EXPECT_TRUE(sent.isEmpty());
    for (int i = 1; i <= 100; ++i)
        EXPECT_TRUE(input.Enter(QString(" line %1 ").arg(i)));
    ASSERT_EQ(input.History().size(), 99);
    EXPECT_EQ(input.History().first(), "line 2");
    EXPECT_EQ(sent.size(), 100);
    EXPECT_EQ(sent.last(), "line 100");
}

// Up walks from newest to oldest and gives nothing past the oldest or on an empty history; Down
// walks back toward the newest.
TEST(RawInput, UpAndDownFollowTheHistoryIndex) {
    RawInput input([](const QByteArray&) {});
    EXPECT_FALSE(input.Up().has_value());
    input.Enter("a");
    input.Enter("b");
    EXPECT_EQ(input.Up(), "b");
    EXPECT_EQ(input.Up(), "a");
    EXPECT_FALSE(input.Up().has_value());
    EXPECT_EQ(input.Down(), "a");
    EXPECT_EQ(input.Down(), "b");
    EXPECT_EQ(input.Down(), ""); // past the newest: the box is emptied
}

// Only the sent copy turns each "|" into byte 0x01; the history keeps what was typed, so browsing
// shows the bars.
TEST(RawInput, BarsBecomeTheCtcpDelimiterButStayInTheHistory) {
    QByteArrayList sent;
    RawInput input([&](const QByteArray& line) { sent.append(line); });
    input.Enter("PRIVMSG nick :|VERSION|");
    EXPECT_EQ(sent, QByteArrayList{"PRIVMSG nick :\x01VERSION\x01"});
    EXPECT_EQ(input.History().last(), "PRIVMSG nick :|VERSION|");
}
