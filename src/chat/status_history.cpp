/*
 * Keeps every status line in order and signals each one as it is added.
 */
#include "chat/status_history.h"

namespace norvu {

void StatusHistory::AddStatus(const QString& text) {
    lines_.append(text);
    emit LineAdded(text);
}

} // namespace norvu
