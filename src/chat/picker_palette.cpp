/*
 * Fills the picker's colours from the system palette: text from button text, shadow from dark,
 * highlight from highlight, and white for both fills.
 */
#include "chat/picker_palette.h"

#include <QPalette>

namespace norvu {

PickerPalette PickerPalette::System(const QPalette& palette) {
    PickerPalette colours;
    colours.text = palette.color(QPalette::ButtonText);
    colours.colour1 = palette.color(QPalette::Dark);
    colours.colour2 = palette.color(QPalette::Highlight);
    colours.colour3 = QColor(0xff, 0xff, 0xff);
    colours.colour4 = QColor(0xff, 0xff, 0xff);
    return colours;
}

} // namespace norvu
