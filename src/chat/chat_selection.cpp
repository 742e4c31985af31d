/*
 * Turns a ChatSelection over a ChatTextModel's words into a selected unit range per word and into
 * the selected text, measuring the press and pointer x through the model's fonts.
 */
#include "chat/chat_selection.h"

#include <algorithm>

namespace norvu {

// Words outside the selection, or a selection past the model's words, give an empty range. The
// start word begins at the press x, the end word stops at the pointer x, middle words are whole.
std::pair<int, int> SelectedUnits(ChatTextModel& model, const ChatSelection& selection, int word) {
    if (!selection.Active() || word < selection.startWord || word > selection.endWord ||
        selection.endWord >= model.WordCount())
        return {0, 0};
    const int length = int(model.WordText(word).size());
    const int first = word == selection.startWord ? model.UnitsBefore(word, selection.startX) : 0;
    const int last = word == selection.endWord ? model.UnitsBefore(word, selection.endX) : length;
    // Within one word the pointer may have gone left of the press point.
    return {std::min(first, last), std::max(first, last)};
}

QString SelectedText(ChatTextModel& model, const ChatSelection& selection) {
    QString text;
    if (!selection.Active() || selection.endWord >= model.WordCount())
        return text;
    for (int word = selection.startWord; word <= selection.endWord; ++word) {
        // No line feed before the start word, even when it starts a line.
        if (word != selection.startWord && model.LineStart(word))
            text += u'\n';
        const auto [first, last] = SelectedUnits(model, selection, word);
        text += QStringView(model.WordText(word)).sliced(first, last - first);
    }
    return text;
}

} // namespace norvu
