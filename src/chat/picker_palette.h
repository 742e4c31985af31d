#pragma once

#include <QColor>

class QPalette;

namespace norvu {

// The colours the picker draws with: a poster's palette, or the system's without one.
struct PickerPalette {
    QColor text;
    QColor colour1; // shadow: hover outline, header rules
    QColor colour2; // highlight: the shown entry, tile badges
    QColor colour3; // hover fill
    QColor colour4; // tiled fill
    // The poster's drawing mode: repeated at its own size instead of scaled to cover.
    bool otherMode = false;

    static PickerPalette System(const QPalette& palette);
};

} // namespace norvu
