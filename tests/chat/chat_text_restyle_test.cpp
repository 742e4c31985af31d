// A chat already holding text follows a theme change whole: colours change in place, a
// font change measures and cuts the words again, and either way the chat ends up as if its
// lines had arrived under the new theme, with mIRC colours kept.
#include "chat/chat_text_model.h"
#include "chat/mirc_codes.h"

#include <gtest/gtest.h>

namespace norvu {
namespace {

// Own, other user's, server and action lines, with bold, underline, mIRC colours (text and
// back), reverse video and a run long enough to be cut.
const std::pair<int, const char16_t*> kLines[] = {
    {kOriginServer, u"*** Now talking in #norvu"},
    {kOriginOther, u"<bob> hello \x02there\x02 friend"},
    {kOriginYou, u"<Me> hi bob, \x1flook\x1f"},
    {kOriginOther, u"*bob waves at everyone"},
    {kOriginOther, u"<bob> \x03"
                   u"4red\x03 \x03"
                   u"3,8green on yellow\x03 \x16reversed\x16 plain"},
    {kOriginServer, u"mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm done"},
};

// Margins 0 and 1000 make the text area the whole width. Distinct colours for each origin and for
// the background show which theme painted each word.
ChatTheme BaseTheme() {
    ChatTheme theme = ChatTheme::NewTheme1();
    theme.marginLeft = 0;
    theme.marginRight = 1000;
    theme.origins[kOriginServer].colour = Rgb(10, 20, 30);
    theme.origins[kOriginOther].colour = Rgb(40, 50, 60);
    theme.origins[kOriginYou].colour = Rgb(70, 80, 90);
    theme.backColour = Rgb(1, 2, 3);
    return theme;
}

// Only colours differ from the base, so restyling needs no new measuring.
ChatTheme Recoloured() {
    ChatTheme theme = BaseTheme();
    theme.origins[kOriginServer].colour = Rgb(200, 0, 0);
    theme.origins[kOriginOther].colour = Rgb(0, 200, 0);
    theme.origins[kOriginYou].colour = Rgb(0, 0, 200);
    theme.backColour = Rgb(250, 250, 240);
    return theme;
}

// Changes sizes, boldness and italics, which change word widths, so words have to be measured and
// cut again.
ChatTheme Refonted() {
    ChatTheme theme = Recoloured();
    theme.origins[kOriginServer].size = 16;
    theme.origins[kOriginOther].bold = true;
    theme.origins[kOriginYou].size = 12;
    theme.origins[kOriginYou].italic = true;
    return theme;
}

// Ignores bold, underline and back-colour codes, which changes how words are styled from the same
// codes.
ChatTheme IgnoringCodes() {
    ChatTheme theme = BaseTheme();
    theme.ignoreBold = true;
    theme.ignoreUnderline = true;
    theme.ignoreBackColour = true;
    return theme;
}

void Fill(ChatTextModel& model) {
    for (const auto& [origin, text] : kLines)
        model.addline(origin, QStringView(text));
}

// Everything the painter reads of each word, one word a line.
QStringList Dump(const ChatTextModel& model) {
    QStringList out;
    for (int i = 0; i < model.WordCount(); ++i) {
        const tword w = model.Word(i);
        out.append(QStringLiteral("%1|w%2 x%3 y%4 h%5|%6 %7%8%9%10|%11/%12")
                       .arg(w.text)
                       .arg(w.width)
                       .arg(w.x)
                       .arg(w.y)
                       .arg(w.rowHeight)
                       .arg(w.fontName)
                       .arg(w.fontSize)
                       .arg(w.bold ? "b" : "")
                       .arg(w.italic ? "i" : "")
                       .arg(w.underline ? "u" : "")
                       .arg(w.textColour, 6, 16)
                       .arg(w.backColour, 6, 16));
    }
    return out;
}

// Returns the first word whose text matches exactly, or -1.
int WordWith(const ChatTextModel& model, const QString& text) {
    for (int i = 0; i < model.WordCount(); ++i)
        if (model.WordText(i) == text)
            return i;
    return -1;
}

// Records the wordsRebuilt flag of each ThemeApplied call, in order.
class SeenThemes final : public ChatTextObserver {
public:
    void TextAdded() override {}
    void TextCleared() override {}
    void ThemeApplied(bool wordsRebuilt) override { rebuilt.push_back(wordsRebuilt); }
    void TextDropped(int) override {}
    void TextModelDestroyed() override {}
    std::vector<bool> rebuilt;
};

// A theme maker and whether moving to that theme must rebuild the words rather than recolour them
// in place.
struct RestyleCase {
    const char* name;
    ChatTheme (*theme)();
    bool remeasured;
};

class ChatTextRestyle : public ::testing::TestWithParam<RestyleCase> {};

TEST_P(ChatTextRestyle, OldLinesLookAsIfTheyCameUnderTheNewTheme) {
    // Filled under the base theme at 300x400, then restyled. The result is compared with a model
    // filled fresh under the target theme at the same size.
    ChatTextModel model(BaseTheme());
    model.SetViewSize(300, 400);
    Fill(model);
    const QStringList before = Dump(model);
    SeenThemes seen;
    model.SetObserver(&seen);

    const ChatTheme theme = GetParam().theme();
    model.ApplyTheme(theme);
    ChatTextModel fresh(theme);
    fresh.SetViewSize(300, 400);
    Fill(fresh);
    EXPECT_EQ(Dump(model), Dump(fresh));
    // The theme must also change something visible; otherwise the comparison above would prove
    // nothing.
    EXPECT_NE(Dump(model), before);
    // Exactly one ThemeApplied call, flagged rebuilt only for the cases that change fonts or
    // ignore switches.
    EXPECT_EQ(seen.rebuilt, std::vector<bool>{GetParam().remeasured});
    model.SetObserver(nullptr);

    // Spelled out for the telling words: theme colours changed, the codes' colours did not.
    const auto colourOf = [&](const char* text) {
        const int word = WordWith(model, QString::fromLatin1(text));
        EXPECT_GE(word, 0) << text;
        // Falls back to a default word when the text is missing, so the checks fail instead of
        // reading index -1.
        return word < 0 ? tword() : model.Word(word);
    };
    EXPECT_EQ(colourOf("hello ").textColour, theme.origins[kOriginOther].colour);
    EXPECT_EQ(colourOf("hi ").textColour, theme.origins[kOriginYou].colour);
    EXPECT_EQ(colourOf("waves ").textColour, theme.origins[kOriginOther].colour);
    EXPECT_EQ(colourOf("Now ").textColour, theme.origins[kOriginServer].colour);
    EXPECT_EQ(colourOf("red").textColour, kMircPalette[4]);
    EXPECT_EQ(colourOf("green ").textColour, kMircPalette[3]);
    // A colour code's back colour stays unless the theme ignores back colours; then there is none.
    EXPECT_EQ(colourOf("green ").backColour, theme.ignoreBackColour ? kNoColour : kMircPalette[8]);
    // Reverse video swaps the theme's own colours, so it follows them.
    EXPECT_EQ(colourOf("reversed").textColour, theme.backColour);
    EXPECT_EQ(colourOf("reversed").backColour, theme.origins[kOriginOther].colour);
    // The bold code flips the origin's boldness, unless the theme ignores it.
    EXPECT_EQ(colourOf("friend").bold, theme.origins[kOriginOther].bold);
    // there sits between two bold codes, so it is the origin's boldness flipped, unless ignored.
    // With a plain origin: true when not ignoring, false when ignoring.
    EXPECT_EQ(colourOf("there").bold, theme.origins[kOriginOther].bold != !theme.ignoreBold);
    EXPECT_EQ(colourOf("look").underline, !theme.ignoreUnderline);
}

// The test name comes from each case's name field.
INSTANTIATE_TEST_SUITE_P(Themes, ChatTextRestyle,
                         ::testing::Values(RestyleCase{"ColoursOnly", Recoloured, false},
                                           RestyleCase{"Fonts", Refonted, true},
                                           RestyleCase{"IgnoredCodes", IgnoringCodes, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ChatTextRestyleFonts, ABiggerFontCutsLongRunsAgainAndBackNeedsNoMemoryOfIt) {
    ChatTextModel model(BaseTheme());
    model.SetViewSize(300, 400);
    Fill(model);
    const QStringList before = Dump(model);
    const int wordsBefore = model.WordCount();
    model.ApplyTheme(Refonted());
    // Cutting at 80 pixels with a 16-point server font yields more pieces for the run of m's.
    EXPECT_GT(model.WordCount(), wordsBefore); // the 16-point m's need more 80-pixel pieces
    model.ApplyTheme(BaseTheme());
    // Going back to the base theme must reproduce the first dump exactly, including cuts and
    // positions.
    EXPECT_EQ(Dump(model), before);
}

TEST(ChatTextRestyleFonts, IgnoredCodesComeBackWhenTheSwitchesGoOff) {
    ChatTextModel model(IgnoringCodes());
    model.SetViewSize(300, 400);
    Fill(model);
    model.ApplyTheme(BaseTheme());
    ChatTextModel fresh(BaseTheme());
    fresh.SetViewSize(300, 400);
    Fill(fresh);
    EXPECT_EQ(Dump(model), Dump(fresh));
}

TEST(ChatTextRestyleFonts, AScrolledUpViewStaysOnItsText) {
    ChatTextModel model(BaseTheme());
    model.SetViewSize(300, 200);
    // 500 lines, enough that scrolling to row 100 leaves the view away from the bottom.
    for (int i = 0; i < 500; ++i)
        model.addline(i % 3, QStringLiteral("line %1 of the scrollback").arg(i));
    model.ScrollTo(100);
    ASSERT_FALSE(model.Follow());
    // Counts line starts up to and including the word, giving the zero-based index of the word's
    // line.
    const auto lineOf = [&](int word) {
        int line = -1;
        for (int i = 0; i <= word; ++i)
            line += model.LineStart(i) ? 1 : 0;
        return line;
    };
    const QString lastShown = model.WordText(model.LastDrawnWord());
    const int lastLine = lineOf(model.LastDrawnWord());
    model.ApplyTheme(Refonted());
    EXPECT_FALSE(model.Follow());
    // The bigger font cuts "scrollback": its last piece is at the bottom now.
    EXPECT_TRUE(lastShown.endsWith(model.WordText(model.LastDrawnWord())));
    // The bottom of the view stays on the same source line after the refont.
    EXPECT_EQ(lineOf(model.LastDrawnWord()), lastLine);
    // The last drawn word ends its row, so the bottom row is shown whole.
    EXPECT_EQ(model.LastDrawnWord(), model.RowEndWord(model.LastDrawnRow()) - 1);
}

// The switches for bold, underline and back colours act when a word is styled, not when its
// line is read; that must show exactly what reading the codes with the switch on shows.
TEST(ChatTextRestyleFonts, SwitchesActingLateShowWhatReadingWithThemShows) {
    // Bold toggles, reset, underline, reverse and colour codes, including a colour with only a
    // back colour, mixed so that each switch meets each kind of code.
    const char16_t* lines[] = {
        u"a \x02"
        u"b \x0f"
        u"c \x02\x1f"
        u"d \x16"
        u"e \x03"
        u"4,5f \x16"
        u"g \x03"
        u"h",
        u"\x1f\x02"
        u"x \x03"
        u"12,3y \x0f"
        u"z \x16\x03"
        u"9,2w \x03"
        u"v",
        u"\x02"
        u"bold \x02\x02"
        u"again \x03"
        u",5comma \x03"
        u"3,13both",
    };
    // All eight combinations of the three ignore switches, set by bits 1, 2 and 4. Mask 5 also
    // makes the origin bold, so the bold flip is checked against a bold base too.
    for (int mask = 0; mask < 8; ++mask) {
        ChatTheme theme = BaseTheme();
        theme.origins[kOriginOther].bold = mask == 5;
        theme.ignoreBold = mask & 1;
        theme.ignoreUnderline = mask & 2;
        theme.ignoreBackColour = mask & 4;
        // Filled under the base theme and restyled afterwards, so the switches act when words are
        // styled, not when lines are read.
        ChatTextModel model(BaseTheme());
        model.SetViewSize(2000, 400);
        for (const char16_t* line : lines)
            model.addline(kOriginOther, QStringView(line));
        model.ApplyTheme(theme);

        const OriginStyle& base = theme.origins[kOriginOther];
        const MircIgnore ignore{theme.ignoreBold, theme.ignoreUnderline, false, false,
                                theme.ignoreBackColour};
        int word = 0;
        for (const char16_t* line : lines) {
            QString text;
            std::vector<MircRun> runs;
            // Reads each line once with the switches on. Each run it yields must match the model's
            // next word, in order.
            ParseMircLine(QStringView(line),
                          {base.bold, base.italic, false, base.colour, kNoColour}, theme.backColour,
                          ignore, text, runs);
            for (const MircRun& run : runs) {
                ASSERT_LT(word, model.WordCount());
                const tword w = model.Word(word++);
                const QString where = QStringLiteral("mask %1 word %2").arg(mask).arg(w.text);
                EXPECT_EQ(w.text, text.mid(run.start, run.length)) << where.toStdString();
                EXPECT_EQ(w.bold, run.attributes.bold) << where.toStdString();
                EXPECT_EQ(w.underline, run.attributes.underline) << where.toStdString();
                EXPECT_EQ(w.textColour, run.attributes.textColour) << where.toStdString();
                EXPECT_EQ(w.backColour, run.attributes.backColour) << where.toStdString();
            }
        }
        // No words are left over: the model holds exactly one word per run.
        EXPECT_EQ(word, model.WordCount());
    }
}

} // namespace
} // namespace norvu
