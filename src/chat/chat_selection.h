#pragma once

#include "chat/chat_text_model.h"

#include <QString>
#include <utility>

namespace norvu {

// A drag selection: the word and pointer x where the press happened and where the pointer
// is now. The end never lies before the start word (the view clamps it there).
struct ChatSelection {
    int startWord = -1;
    int startX = 0;
    int endWord = -1;
    int endX = 0;

    bool Active() const { return startWord >= 0 && endWord >= startWord; }
};

// The selected UTF-16 units [first, second) of a word, or an empty range.
std::pair<int, int> SelectedUnits(ChatTextModel& model, const ChatSelection& selection, int word);

// The selected text: the start word from the press point, the words between with a line
// feed before each line start, the end word up to the pointer.
QString SelectedText(ChatTextModel& model, const ChatSelection& selection);

} // namespace norvu
