// The mIRC code parser decides what every coloured line looks like: one table of lines
// and the runs they must give.
#include "chat/mirc_codes.h"

#include <gtest/gtest.h>

namespace norvu {
namespace {

// Default text colour of every case, passed in the starting attributes built in RunsOfEachLine.
constexpr qint32 kWhite = 0xFFFFFF;
// Passed as the view back colour to ParseMircLine; reverse runs expect it as their text colour and
// the default text colour as their back.
constexpr qint32 kViewBack = 0x123456; // what reverse video uses as text colour
// A run with this back colour has none; RunsOfEachLine checks HasBackColour is false exactly then.
constexpr qint32 kNone = kNoColour;

// Cases pass only numbers from 1 to 15.
qint32 Palette(int number) {
    return kMircPalette[number];
}

// One run a case expects: its text, taken from the parsed text by start and length, and its
// attributes; bold and underline default to off so most cases list only colours.
struct ExpectedRun {
    const char* text;
    qint32 textColour;
    qint32 backColour;
    bool bold = false;
    bool underline = false;
};

// ignore defaults to ignoring nothing; boldByDefault makes the starting attributes bold, which
// turns the bold code into a toggle back to plain text.
struct ParserCase {
    const char* name;
    const char* line;
    std::vector<ExpectedRun> runs;
    MircIgnore ignore = {};
    bool boldByDefault = false;
};

// The MircIgnore fields are positional; these helpers set bold, underline, reverse, text colour
// and back colour in that order, one each.
MircIgnore IgnoreBold() {
    return {true, false, false, false, false};
}
MircIgnore IgnoreUnderline() {
    return {false, true, false, false, false};
}
MircIgnore IgnoreReverse() {
    return {false, false, true, false, false};
}
MircIgnore IgnoreText() {
    return {false, false, false, true, false};
}
MircIgnore IgnoreBack() {
    return {false, false, false, false, true};
}

// The cases show these rules: a run ends after the spaces that follow a word ("ab cd" gives "ab "
// and "cd"); every code starts a run, empty if another code follows, except one lone code at the
// very end; a colour number takes at most two digits ("\x03" then "123" gives colour 12 and text
// "3"); 99 clears only the back colour, and 16 changes nothing.
const ParserCase kCases[] = {
    {"plain words end at their spaces", "ab cd", {{"ab ", kWhite, kNone}, {"cd", kWhite, kNone}}},
    {"leading space joins the next space", "  ab", {{"  ", kWhite, kNone}, {"ab", kWhite, kNone}}},
    {"lone colour code at the end", "abc\x03", {{"abc", kWhite, kNone}}},
    {"only one trailing code is dropped",
     "a\x02\x02",
     {{"a", kWhite, kNone}, {"", kWhite, kNone, true}}},
    {"stray underline codes",
     "\x1f"
     "a\x1f",
     {{"a", kWhite, kNone, false, true}}},
    {"foreground and background",
     "x \x03"
     "4,12y",
     {{"x ", kWhite, kNone}, {"y", Palette(4), Palette(12)}}},
    {"leading zero is taken by value",
     "\x03"
     "04,1x",
     {{"x", Palette(4), Palette(1)}}},
    {"single digits",
     "\x03"
     "4,1x",
     {{"x", Palette(4), Palette(1)}}},
    {"two-digit colours",
     "\x03"
     "10,15x",
     {{"x", Palette(10), Palette(15)}}},
    {"third digit stays text",
     "\x03"
     "123",
     {{"3", Palette(12), kNone}}},
    {"third background digit stays text",
     "\x03"
     "4,123",
     {{"3", Palette(4), Palette(12)}}},
    {"99 keeps the colour and drops the background",
     "\x03"
     "4,2a\x03"
     "99b",
     {{"a", Palette(4), Palette(2)}, {"b", Palette(4), kNone}}},
    {"16 changes nothing",
     "\x03"
     "7a\x03"
     "16b",
     {{"a", Palette(7), kNone}, {"b", Palette(7), kNone}}},
    {"background 16 is ignored",
     "\x03"
     "4,16x",
     {{"x", Palette(4), kNone}}},
    {"colour code and a letter resets",
     "\x03"
     "4a\x03zb",
     {{"a", Palette(4), kNone}, {"zb", kWhite, kNone}}},
    {"colour code and a comma", "\x03,x", {{",x", kWhite, kNone}}},
    {"comma without background digits",
     "\x03"
     "4,x",
     {{"x", Palette(4), kNone}}},
    {"two digits then a comma",
     "\x03"
     "12,x",
     {{"x", Palette(12), kNone}}},
    {"two commas before the background",
     "\x03"
     "4,,5x",
     {{"x", Palette(4), Palette(5)}}},
    {"a comma later in the token still counts",
     "\x03"
     "4hello, you",
     {{"hello, ", Palette(4), kNone}, {"you", Palette(4), kNone}}},
    {"a comma after the space is another token",
     "\x03"
     "4 ,5",
     {{" ", Palette(4), kNone}, {",5", Palette(4), kNone}}},
    {"colour code followed by a space", "\x03 4x", {{" ", kWhite, kNone}, {"4x", kWhite, kNone}}},
    {"bare colour code drops the background",
     "\x03"
     "4,2a\x03"
     "b",
     {{"a", Palette(4), Palette(2)}, {"b", kWhite, kNone}}},
    {"colour codes at the end of a line",
     "a\x03"
     "4",
     {{"a", kWhite, kNone}, {"", Palette(4), kNone}}},
    {"reverse swaps in the view's back colour",
     "\x16"
     "a\x16"
     "b",
     {{"a", kViewBack, kWhite}, {"b", kWhite, kNone}}},
    {"reverse, plain, reverse",
     "\x16"
     "a\x0f"
     "b\x16"
     "c",
     {{"a", kViewBack, kWhite}, {"b", kWhite, kNone}, {"c", kViewBack, kWhite}}},
    {"colour inside reverse keeps reverse on",
     "\x16"
     "a\x03"
     "4b\x16"
     "c",
     {{"a", kViewBack, kWhite}, {"b", Palette(4), kNone}, {"c", kWhite, kNone}}},
    {"plain resets everything",
     "\x02\x1f\x03"
     "4,2a\x0f"
     "b",
     {{"", kWhite, kNone, true},
      {"", kWhite, kNone, true, true},
      {"a", Palette(4), Palette(2), true, true},
      {"b", kWhite, kNone}}},
    {"bold twice",
     "\x02"
     "a\x02"
     "b",
     {{"a", kWhite, kNone, true}, {"b", kWhite, kNone}}},
    {"bold twice on a bold origin",
     "\x02"
     "a\x02"
     "b",
     {{"a", kWhite, kNone, false}, {"b", kWhite, kNone, true}},
     {},
     true},
    {"ignore bold",
     "\x02"
     "a",
     {{"a", kWhite, kNone}},
     IgnoreBold()},
    {"ignore underline",
     "\x1f"
     "a",
     {{"a", kWhite, kNone}},
     IgnoreUnderline()},
    {"ignore reverse",
     "\x16"
     "a",
     {{"a", kWhite, kNone}},
     IgnoreReverse()},
    {"ignore text colour",
     "\x03"
     "4,2a",
     {{"a", kWhite, Palette(2)}},
     IgnoreText()},
    {"ignore back colour",
     "\x03"
     "4,2a",
     {{"a", Palette(4), kNone}},
     IgnoreBack()},
    {"ignored back colour is still dropped by a colour code",
     "\x16"
     "a\x03"
     "b",
     {{"a", kViewBack, kWhite}, {"b", kWhite, kNone}},
     IgnoreBack()},
};

// For each case the line is parsed from the same defaults; runs are compared by count first, then
// one by one.
TEST(MircCodes, RunsOfEachLine) {
    for (const ParserCase& test : kCases) {
        SCOPED_TRACE(test.name);
        // Starts bold only when the case asks, with kWhite text and no back colour.
        const MircAttributes defaults{test.boldByDefault, false, false, kWhite, kNoColour};
        QString text;
        std::vector<MircRun> runs;
        // fromLatin1 turns each byte of the line, control bytes included, into one character, so
        // the codes reach the parser unchanged.
        ParseMircLine(QString::fromLatin1(test.line), defaults, kViewBack, test.ignore, text, runs);
        ASSERT_EQ(runs.size(), test.runs.size());
        for (size_t i = 0; i < runs.size(); ++i) {
            SCOPED_TRACE(i);
            const ExpectedRun& expected = test.runs[i];
            const MircRun& run = runs[i];
            // run.start and run.length index into text, which holds the line with all codes
            // removed.
            EXPECT_EQ(text.sliced(run.start, run.length).toStdString(), expected.text);
            EXPECT_EQ(run.attributes.textColour, expected.textColour);
            EXPECT_EQ(run.attributes.backColour, expected.backColour);
            // HasBackColour must agree with the stored colour, so a run can never claim a back
            // colour of kNoColour.
            EXPECT_EQ(run.attributes.HasBackColour(), expected.backColour != kNoColour);
            EXPECT_EQ(run.attributes.bold, expected.bold);
            EXPECT_EQ(run.attributes.underline, expected.underline);
        }
    }
}

// Checks that the parsed text keeps only the printable characters, with no code left in it.
TEST(MircCodes, TextHoldsNoCodes) {
    QString text;
    std::vector<MircRun> runs;
    // "12,4" right after the colour code is taken as colour digits, so the text starts at "bold";
    // the space after the plain code stays.
    ParseMircLine(u"\x02\x03"
                  "12,4bold\x0f \x16rev\x1fund\x03",
                  MircAttributes{}, 0, MircIgnore{}, text, runs);
    EXPECT_EQ(text, QStringLiteral("bold revund"));
}

} // namespace
} // namespace norvu
