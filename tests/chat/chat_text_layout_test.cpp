// Layout of the chat text model: the text area, rows and x positions, the 80-pixel word
// cut, scrolling, following and resizing.
#include "chat/chat_text_model.h"

#include <QFontMetrics>
#include <functional>
#include <gtest/gtest.h>

namespace norvu {
namespace {

// Margins 0 and 1000, so that the text area is the whole view and x positions are plain.
ChatTheme WholeViewTheme() {
    ChatTheme theme = ChatTheme::NewTheme1();
    theme.marginLeft = 0;
    theme.marginTop = 0;
    theme.marginRight = 1000;
    theme.marginBottom = 1000;
    return theme;
}

struct AreaCase {
    int width;
    int height;
    int left, top, right, bottom; // thousandths
    int expectLeft, expectTop, expectRight, expectBottom;
};

TEST(ChatTextLayout, TextAreaRoundsHalvesToEven) {
    const AreaCase cases[] = {
        {1000, 1000, 5, 5, 995, 995, 5, 5, 995, 995},
        {100, 300, 5, 5, 995, 995, 0, 2, 100, 298}, // 0.5 -> 0, 1.5 -> 2, 99.5 -> 100
        {500, 700, 5, 5, 995, 995, 2, 4, 498, 696}, // 2.5 -> 2, 3.5 -> 4, 497.5 -> 498
        {900, 100, 0, 0, 995, 995, 0, 0, 896, 100}, // 895.5 -> 896, 99.5 -> 100
        {300, 300, 250, 500, 750, 1000, 75, 150, 225, 300},
        {0, 0, 5, 5, 995, 995, 0, 0, 0, 0},
    };
    for (const AreaCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        ChatTheme theme = ChatTheme::NewTheme1();
        theme.marginLeft = c.left;
        theme.marginTop = c.top;
        theme.marginRight = c.right;
        theme.marginBottom = c.bottom;
        ChatTextModel model(theme);
        model.SetViewSize(c.width, c.height);
        EXPECT_EQ(model.TextLeft(), c.expectLeft);
        EXPECT_EQ(model.TextTop(), c.expectTop);
        EXPECT_EQ(model.TextRight(), c.expectRight);
        EXPECT_EQ(model.TextBottom(), c.expectBottom);
    }
}

TEST(ChatTextLayout, ScrollBarNarrowsTheTextBy12Pixels) {
    ChatTextModel model(WholeViewTheme());
    model.SetViewSize(400, 60);
    EXPECT_FALSE(model.ScrollBarShown());
    EXPECT_EQ(model.TextRight(), 400);
    for (int i = 0; i < 20; ++i)
        model.addline(0, QStringLiteral("line %1").arg(i));
    EXPECT_TRUE(model.ScrollBarShown());
    EXPECT_EQ(model.TextRight(), 388);
    model.clear();
    EXPECT_FALSE(model.ScrollBarShown());
    EXPECT_EQ(model.TextRight(), 400);
}

struct Placement {
    int row;
    int x; // in units of w, plus pixels
};

struct RowCase {
    const char* name;
    std::function<int(int w)> width;           // view width from the width of one word
    std::vector<std::pair<int, int>> expected; // per word: row, x
};

// Four equal words "abcd " of width w: where they go for several view widths.
TEST(ChatTextLayout, RowsAndPositions) {
    ChatTextModel probe(WholeViewTheme());
    probe.SetViewSize(1000, 1000);
    probe.addline(0, QStringLiteral("abcd "));
    const int w = probe.WordWidth(0);
    ASSERT_GT(w, 10);

    const RowCase cases[] = {
        {"all fit", [](int w) { return 4 * w; }, {{0, 0}, {0, w}, {0, 2 * w}, {0, 3 * w}}},
        {"last wraps, indented",
         [](int w) { return 4 * w - 1; },
         {{0, 0}, {0, w}, {0, 2 * w}, {1, 10}}},
        {"two per row then one", [](int w) { return 2 * w; }, {{0, 0}, {0, w}, {1, 10}, {2, 10}}},
        {"each word on its own row", [](int w) { return w; }, {{0, 0}, {1, 10}, {2, 10}, {3, 10}}},
        {"wider than the area still gets a row",
         [](int w) { return w / 2; },
         {{0, 0}, {1, 10}, {2, 10}, {3, 10}}},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.name);
        ChatTextModel model(WholeViewTheme());
        model.SetViewSize(c.width(w), 1000);
        model.addline(0, QStringLiteral("abcd abcd abcd abcd "));
        ASSERT_EQ(model.WordCount(), 4);
        const int height = model.OriginRowHeight(0);
        for (int i = 0; i < 4; ++i) {
            const tword word = model.Word(i);
            EXPECT_EQ(word.row, c.expected[i].first) << i;
            EXPECT_EQ(word.x, c.expected[i].second) << i;
            EXPECT_EQ(word.y, qint64(word.row) * height) << i;
        }
    }
}

TEST(ChatTextLayout, EveryLineStartsARowAtTheLeftEdge) {
    ChatTheme theme = ChatTheme::NewTheme1();
    theme.marginLeft = 100; // 40 px of 400
    ChatTextModel model(theme);
    model.SetViewSize(400, 400);
    model.addline(0, QStringLiteral("one two"));
    model.addline(2, QStringLiteral("three"));
    ASSERT_EQ(model.WordCount(), 3);
    EXPECT_EQ(model.Word(2).row, 1);
    EXPECT_EQ(model.Word(2).x, 40);
    EXPECT_TRUE(model.Word(2).lineStart);
    EXPECT_FALSE(model.Word(1).lineStart);
    EXPECT_EQ(model.Word(2).y, model.OriginRowHeight(0));
}

TEST(ChatTextLayout, WordKeepsItsStyle) {
    ChatTextModel model;
    model.SetViewSize(400, 400);
    model.addline(1, QStringLiteral("a \x02\x1f\x03"
                                    "4,2b"));
    const tword word = model.Word(model.WordCount() - 1);
    EXPECT_EQ(word.text, QStringLiteral("b"));
    EXPECT_TRUE(word.bold);
    EXPECT_TRUE(word.underline);
    EXPECT_EQ(word.textColour, kMircPalette[4]);
    EXPECT_TRUE(word.hasBackColour);
    EXPECT_EQ(word.backColour, kMircPalette[2]);
    EXPECT_EQ(word.fontName, QStringLiteral("MS SANS SERIF"));
    EXPECT_EQ(word.fontSize, 8);
    EXPECT_EQ(word.rowHeight, model.OriginRowHeight(1));
    EXPECT_FALSE(model.Word(0).hasBackColour);
    // Words of one style share it: plain, bold, bold underlined, coloured.
    EXPECT_EQ(model.StyleCount(), 4);
    model.addline(1, QStringLiteral("c d "
                                    "e"));
    EXPECT_EQ(model.StyleCount(), 4);
}

void ExpectCutIntoWords(ChatTextModel& model, const QString& text) {
    model.clear();
    model.addline(0, text);
    QString joined;
    for (int i = 0; i < model.WordCount(); ++i) {
        const QString piece = model.WordText(i);
        EXPECT_FALSE(piece.isEmpty()) << i;
        EXPECT_LE(model.WordWidth(i), 80) << i;
        EXPECT_FALSE(piece.front().isLowSurrogate()) << i;
        EXPECT_NE(piece.front().category(), QChar::Mark_NonSpacing) << i;
        if (i + 1 < model.WordCount()) {
            // The cut is as late as it can be: one more character would be too wide.
            const QString next = piece + model.WordText(i + 1).front();
            EXPECT_GT(
                QFontMetrics(model.Fonts().Font(model.StyleOf(i).font)).horizontalAdvance(next),
                80 - 2)
                << i;
        }
        joined += piece;
    }
    EXPECT_EQ(joined, text);
    EXPECT_GT(model.WordCount(), 1);
}

TEST(ChatTextLayout, LongRunsAreCutAt80PixelsBetweenCharacters) {
    ChatTextModel model;
    model.SetViewSize(600, 400);
    ExpectCutIntoWords(model, QString(200, u'm'));
    ExpectCutIntoWords(model, QString::fromUtf8("e\xcc\x81").repeated(60)); // e + combining acute
    ExpectCutIntoWords(model, QString::fromUtf8("\xf0\x9f\x98\x80").repeated(40)); // emoji pairs
    ExpectCutIntoWords(model, QString::fromUtf8("\xe6\xbc\xa2").repeated(40));     // wide CJK
}

TEST(ChatTextLayout, CharacterWiderThanTheCutStillMakesProgress) {
    ChatTheme theme = ChatTheme::NewTheme1();
    theme.origins[0].size = 120;
    ChatTextModel model(theme);
    model.SetViewSize(600, 400);
    model.addline(0, QStringLiteral("WWW"));
    ASSERT_EQ(model.WordCount(), 3);
    EXPECT_GT(model.WordWidth(0), 80);
    EXPECT_EQ(model.WordText(0), QStringLiteral("W"));
}

TEST(ChatTextLayout, LatinBytesAndUtf8BytesBothDecode) {
    ChatTextModel model;
    model.SetViewSize(600, 400);
    model.AddLineBytes(0, QByteArray("caf\xc3\xa9"));
    model.AddLineBytes(0, QByteArray("caf\xe9"));
    EXPECT_EQ(model.WordText(0), QString::fromUtf8("caf\xc3\xa9"));
    EXPECT_EQ(model.WordText(1), QString::fromUtf8("caf\xc3\xa9"));
    EXPECT_EQ(model.Encoding(0), LineEncoding::Utf8);
    EXPECT_EQ(model.Encoding(1), LineEncoding::Latin1);
}

// Fills a model with `lines` numbered lines; rows are one per line at this width.
void Fill(ChatTextModel& model, int lines) {
    for (int i = 0; i < lines; ++i)
        model.addline(i % 3, QStringLiteral("line %1 of the scrollback").arg(i));
}

TEST(ChatTextLayout, FollowingKeepsTheNewestRowAtTheBottom) {
    ChatTextModel model(WholeViewTheme());
    model.SetViewSize(600, 200);
    Fill(model, 100);
    EXPECT_TRUE(model.Follow());
    EXPECT_EQ(model.LastDrawnWord(), model.WordCount() - 1);
    const int row = model.LastRow();
    EXPECT_LE(model.ScreenY(row) + model.RowHeight(row), model.TextBottom());
    // The row above the top one would not have fitted as well.
    const int top = model.TopRow();
    EXPECT_GT(model.RowY(row) + model.RowHeight(row) - model.RowY(top - 1),
              model.TextBottom() - model.TextTop());
}

TEST(ChatTextLayout, ScrolledUpTheViewStaysUntilTheBottomIsReached) {
    ChatTextModel model(WholeViewTheme());
    model.SetViewSize(600, 200);
    Fill(model, 100);
    model.ScrollTo(10);
    EXPECT_FALSE(model.Follow());
    EXPECT_EQ(model.TopRow(), 10);
    Fill(model, 5);
    EXPECT_EQ(model.TopRow(), 10);
    EXPECT_FALSE(model.Follow());

    model.ScrollTo(model.ScrollMaximum());
    EXPECT_TRUE(model.Follow());
    Fill(model, 5);
    EXPECT_EQ(model.LastDrawnWord(), model.WordCount() - 1);

    // Positions past the end are clamped to the last page.
    model.ScrollTo(1 << 30);
    EXPECT_TRUE(model.Follow());
    EXPECT_EQ(model.TopRow(), model.ScrollMaximum());
}

TEST(ChatTextLayout, ScrollingReachesTheStartOfAHugeScrollback) {
    ChatTextModel model(WholeViewTheme());
    model.SetViewSize(600, 200);
    Fill(model, 30000); // far more than 20,000 words
    ASSERT_GT(model.WordCount(), 100000);
    model.ScrollTo(0);
    EXPECT_EQ(model.TopRow(), 0);
    EXPECT_EQ(model.FirstVisibleWord(), 0);
    model.ScrollTo(12345);
    EXPECT_EQ(model.FirstVisibleWord(), model.RowFirstWord(12345));
    EXPECT_EQ(model.WordText(model.FirstVisibleWord()), QStringLiteral("line "));
}

TEST(ChatTextLayout, ResizeKeepsTheLastDrawnWordAtTheBottom) {
    ChatTextModel model(WholeViewTheme());
    model.SetViewSize(600, 200);
    Fill(model, 100);
    model.ScrollTo(30);
    const int bottomWord = model.LastDrawnWord();
    for (const QSize size : {QSize(150, 200), QSize(600, 120), QSize(900, 400)}) {
        SCOPED_TRACE(size.width());
        model.SetViewSize(size.width(), size.height());
        EXPECT_EQ(model.LastDrawnWord(), model.RowEndWord(model.RowOf(bottomWord)) - 1);
        const int row = model.RowOf(bottomWord);
        EXPECT_EQ(model.LastDrawnRow(), row);
        EXPECT_LE(model.ScreenY(row) + model.RowHeight(row), model.TextBottom());
        EXPECT_FALSE(model.Follow());
    }
}

TEST(ChatTextLayout, ClearEmptiesAndFollowsAgain) {
    ChatTextModel model(WholeViewTheme());
    model.SetViewSize(600, 200);
    Fill(model, 50);
    model.ScrollTo(0);
    model.clear();
    EXPECT_EQ(model.WordCount(), 0);
    EXPECT_EQ(model.RowCount(), 0);
    EXPECT_EQ(model.FirstVisibleWord(), -1);
    EXPECT_EQ(model.LastDrawnWord(), -1);
    EXPECT_TRUE(model.Follow());
    Fill(model, 1);
    EXPECT_EQ(model.Word(0).y, 0);
}

} // namespace
} // namespace norvu

namespace norvu {
namespace {

// Hostile lines must cost time in proportion to their length and keep every character.
TEST(ChatTextLayout, HugeLinesAreStoredWhole) {
    ChatTextModel model;
    model.SetViewSize(800, 600);
    const struct {
        const char* name;
        QString line;
    } cases[] = {
        {"one long word", QString(300000, u'm')},
        {"one enormous cluster", QStringLiteral("a") + QString(50000, QChar(0x0301))},
        {"zero-width spaces", QString(50000, QChar(0x200B))},
        {"bold toggled 100,000 times", QString(100000, QChar(0x02)) + QStringLiteral("x")},
        {"emoji outside the BMP", QString::fromUtf8("\xf0\x9f\x98\x80").repeated(30000)},
    };
    for (const auto& [name, line] : cases) {
        SCOPED_TRACE(name);
        model.clear();
        model.addline(0, line);
        QString joined;
        for (int i = 0; i < model.WordCount(); ++i) {
            const QString text = model.WordText(i);
            EXPECT_LE(text.size(), 16000);
            joined += text;
        }
        QString expected = line;
        expected.remove(QChar(0x02));
        EXPECT_EQ(joined, expected);
    }
}

} // namespace
} // namespace norvu
