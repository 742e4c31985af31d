#include "chat/tile_layout.h"

#include <cstdlib>

namespace norvu {

namespace {

struct ColumnSplit {
    int left;
    int right;
};

// Index: number of tiled chats.
constexpr ColumnSplit kColumns[kMaxTiles + 1] = {
    {0, 0}, {1, 0}, {2, 0}, {3, 0}, {2, 2}, {2, 3}, {3, 3}, {3, 4}, {4, 4},
};

// k panes down one column of height h, starting at x.
void AddColumn(QList<QRect>& panes, int x, int width, int height, int k) {
    const int paneHeight = DivideRoundHalfEven(height, k);
    for (int i = 0; i < k; ++i) {
        int top = paneHeight * i;
        // Two panes meet exactly; with more, the last one takes what rounding left over.
        if (k == 2 && i == 1)
            top = height - paneHeight;
        const int bottom = (i == k - 1) ? height : top + paneHeight;
        panes.append(QRect(x, top, width, qMax(0, bottom - top)));
    }
}

} // namespace

int DivideRoundHalfEven(int a, int b) {
    const int quotient = a / b;
    const int remainder = a % b;
    const int twice = 2 * std::abs(remainder);
    const int sign = ((a < 0) != (b < 0)) ? -1 : 1;
    if (twice > std::abs(b) || (twice == std::abs(b) && (quotient % 2) != 0))
        return quotient + sign;
    return quotient;
}

QList<QRect> TileLayout(int count, QSize area) {
    QList<QRect> panes;
    if (count < 1 || count > kMaxTiles)
        return panes;
    const ColumnSplit split = kColumns[count];
    const int width = qMax(0, area.width());
    const int height = qMax(0, area.height());
    if (split.right == 0) {
        AddColumn(panes, 0, width, height, split.left);
        return panes;
    }
    const int columnWidth = DivideRoundHalfEven(width, 2);
    AddColumn(panes, 0, columnWidth, height, split.left);
    // The right column starts at the rounded half and reaches the right edge.
    AddColumn(panes, columnWidth, width - columnWidth, height, split.right);
    return panes;
}

} // namespace norvu
