#include "base/status_history.h"

namespace norvu {

void StatusHistory::AddStatus(const QString& text) {
    lines_.append(text);
    emit LineAdded(text);
}

void StatusHistory::Clear() {
    lines_.clear();
    emit Cleared();
}

} // namespace norvu
