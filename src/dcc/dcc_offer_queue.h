#pragma once

#include <QByteArray>
#include <QList>
#include <optional>

namespace norvu {

// Offers of one kind that arrived while the user was being asked about another, taken one
// per answer. A peer cannot grow it: one waiting offer per key, at most kMaxQueued.
class DccOfferQueue {
public:
    static constexpr int kMaxQueued = 10;

    // A chat offer's key is the sender's nick, a file offer's the nick and the file name.
    static QByteArray Key(const QByteArray& nick, const QByteArray& fileName = {});

    // False, and the line dropped, when an offer with this key waits or the queue is full.
    bool Push(const QByteArray& key, const QByteArray& line);
    std::optional<QByteArray> Pop();
    bool Contains(const QByteArray& key) const;
    int Count() const { return int(waiting_.size()); }
    void Clear() { waiting_.clear(); }

private:
    struct Waiting {
        QByteArray key;
        QByteArray line;
    };
    QList<Waiting> waiting_;
};

} // namespace norvu
