/*
 * Trims several chat texts to one shared line limit by repeatedly cutting the oldest lines from
 * whichever text has the most.
 */
#include "chat/scrollback_budget.h"

#include "chat/chat_text_model.h"

#include <algorithm>

namespace norvu {

void TrimScrollback(std::span<ChatTextModel* const> texts, qsizetype limit) {
    qsizetype total = 0;
    for (const ChatTextModel* text : texts)
        total += text->LineCount();
    while (total > limit) {
        ChatTextModel* largest = *std::max_element(
            texts.begin(), texts.end(), [](const ChatTextModel* a, const ChatTextModel* b) {
                return a->LineCount() < b->LineCount();
            });
        const int lines = largest->LineCount();
        // For example, with 1100 lines in all, a limit of 1000 and a largest text of 800 lines,
        // drop is max(100, 800 / 16 = 50) = 100. It is never more than that text holds.
        const int drop =
            int(std::min<qsizetype>(lines, std::max<qsizetype>(total - limit, lines / 16)));
        largest->DropOldestLines(drop);
        total -= drop;
    }
}

} // namespace norvu
