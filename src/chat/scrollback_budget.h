#pragma once

#include <QtGlobal>
#include <span>

namespace norvu {

class ChatTextModel;

// Keeps the lines of several chat texts together within limit: while they hold more, the
// text with the most lines gives up its oldest, a block at a time (the excess, or a
// sixteenth of it, whichever is more), so trimming costs little per line.
void TrimScrollback(std::span<ChatTextModel* const> texts, qsizetype limit);

} // namespace norvu
