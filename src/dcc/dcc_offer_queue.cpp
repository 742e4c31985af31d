#include "dcc/dcc_offer_queue.h"

#include "base/case_folding.h"

namespace norvu {

QByteArray DccOfferQueue::Key(const QByteArray& nick, const QByteArray& fileName) {
    // NUL cannot occur in a nick or a protocol line, so the two parts never run together.
    return FoldCase(nick) + '\0' + fileName;
}

bool DccOfferQueue::Push(const QByteArray& key, const QByteArray& line) {
    if (waiting_.size() >= kMaxQueued || Contains(key))
        return false;
    waiting_.append({key, line});
    return true;
}

std::optional<QByteArray> DccOfferQueue::Pop() {
    if (waiting_.isEmpty())
        return std::nullopt;
    return waiting_.takeFirst().line;
}

bool DccOfferQueue::Contains(const QByteArray& key) const {
    for (const Waiting& waiting : waiting_)
        if (waiting.key == key)
            return true;
    return false;
}

} // namespace norvu
