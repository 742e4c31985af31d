/*
 * Tests how the chat area is split into panes for up to eight chats. DivideRoundHalfEven rounds a
 * quotient to the nearest whole number, sending exact halves to the even neighbour. TileLayout
 * stacks one to three chats in a single column. Four to eight chats go into two columns, with the
 * left column taking half the count rounded down. Zero or nine chats give no panes.
 */
#include "chat/tile_layout.h"

#include <gtest/gtest.h>

namespace norvu {
namespace {

TEST(TileLayoutTest, DivisionRoundsHalvesToTheEvenNeighbour) {
    struct Case {
        int a, b, expected;
    };
    // For example, 603/4 = 150.75 gives 151, 230/22 ≈ 10.45 gives 10, and 33/22 = 1.5 rounds to
    // even 2, while 11/22 = 0.5 rounds to even 0.
    const Case cases[] = {
        {1, 2, 0},     {3, 2, 2},     {5, 2, 2},     {7, 2, 4},     {10, 4, 2},
        {14, 4, 4},    {603, 2, 302}, {601, 2, 300}, {603, 4, 151}, {230, 22, 10},
        {242, 22, 11}, {0, 22, 0},    {11, 22, 0},   {33, 22, 2},   {12, 22, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DivideRoundHalfEven(c.a, c.b), c.expected) << c.a << " / " << c.b;
}

// An odd area, so that every rounding shows: W / 2 = 400.5 -> 400, H / 2 = 301.5 -> 302,
// H / 3 = 201, H / 4 = 150.75 -> 151.
TEST(TileLayoutTest, PanesForOneToEightChats) {
    // 801×603 is the odd area the comment above traces.
    const QRect L1(0, 0, 801, 603);
    // The last pane ends at the bottom edge: 603 − 302 = 301 is its top, so the two panes share
    // row 301.
    const QRect full2a(0, 0, 801, 302), full2b(0, 301, 801, 302);
    const QRect full3a(0, 0, 801, 201), full3b(0, 201, 801, 201), full3c(0, 402, 801, 201);
    const auto col = [](int x, int w, int k) {
        QList<QRect> panes;
        const int tops2[] = {0, 301};
        const int heights2[] = {302, 302};
        const int tops3[] = {0, 201, 402};
        const int heights3[] = {201, 201, 201};
        // The three upper panes are 151 high, and the last is 603 − 453 = 150 high.
        const int tops4[] = {0, 151, 302, 453};
        const int heights4[] = {151, 151, 151, 150};
        for (int i = 0; i < k; ++i) {
            const int top = k == 2 ? tops2[i] : k == 3 ? tops3[i] : tops4[i];
            const int height = k == 2 ? heights2[i] : k == 3 ? heights3[i] : heights4[i];
            panes.append(QRect(x, top, w, height));
        }
        return panes;
    };
    // The left column is 400 wide (400.5 rounded to even), and the right one starts at 400 and
    // takes the remaining 401.
    const auto two = [&](int left, int right) { return col(0, 400, left) + col(400, 401, right); };
    const QList<QList<QRect>> expected = {
        {},        {L1},      {full2a, full2b}, {full3a, full3b, full3c},
        two(2, 2), two(2, 3), two(3, 3),        two(3, 4),
        two(4, 4), {},
    };
    // The list covers counts 0 through 9. Both ends expect no panes.
    for (int count = 0; count <= 9; ++count)
        EXPECT_EQ(TileLayout(count, QSize(801, 603)), expected[count]) << count << " chats";
}

TEST(TileLayoutTest, EvenAreaSplitsExactly) {
    // Five chats split 2 + 3: the left panes are 600/2 = 300 high and the right ones 600/3 = 200
    // high.
    const QList<QRect> five = TileLayout(5, QSize(800, 600));
    ASSERT_EQ(five.size(), 5);
    EXPECT_EQ(five[0], QRect(0, 0, 400, 300));
    EXPECT_EQ(five[1], QRect(0, 300, 400, 300));
    EXPECT_EQ(five[2], QRect(400, 0, 400, 200));
    EXPECT_EQ(five[4], QRect(400, 400, 400, 200));
    // A collapsed area gives empty panes, never negative ones.
    for (const QRect& pane : TileLayout(8, QSize(0, 0)))
        EXPECT_TRUE(pane.width() >= 0 && pane.height() >= 0);
}

} // namespace
} // namespace norvu
