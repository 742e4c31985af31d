#pragma once

#include <QPixmap>

namespace norvu {

// The picker's icons, drawn by image index (the group headers' and their chats'), 16 by 16
// device-independent pixels at the given device pixel ratio. Unknown indices give a dot.
QPixmap PickerIcon(int imageIndex, qreal devicePixelRatio = 1.0);

} // namespace norvu
