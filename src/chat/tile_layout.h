#pragma once

#include <QList>
#include <QRect>
#include <QSize>

namespace norvu {

// Up to eight chats side by side in the chat area.
inline constexpr int kMaxTiles = 8;

// a / b to the nearest whole number, halves to the even neighbour (b > 0).
int DivideRoundHalfEven(int a, int b);

// The panes of `count` tiled chats in an area of the given size, in tile position order:
// first down the left column, then down the right one. 1 to 3 chats share one full-width
// column; 4 to 8 are split 2+2, 2+3, 3+3, 3+4, 4+4. Empty for a count outside 1..8.
QList<QRect> TileLayout(int count, QSize area);

} // namespace norvu
