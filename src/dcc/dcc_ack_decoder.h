#pragma once

#include <QByteArrayView>
#include <QtGlobal>

namespace norvu {

// Reads a DCC receiver's acknowledgements: four bytes each, the position it holds modulo
// 2^32, most significant first. Files past 4 GiB make the numbers wrap, so each one is
// unwrapped against the last one taken (starting at the resume position). A number that
// would go back or pass what was written is not taken; a group split across reads waits
// for its remaining bytes.
class DccAckDecoder {
public:
    explicit DccAckDecoder(quint64 start = 0) : acknowledged_(start) {}

    // Takes the bytes of one read; written is how much of the file went out so far.
    // True when a number was taken.
    bool Feed(QByteArrayView bytes, quint64 written);

    quint64 Acknowledged() const { return acknowledged_; }
    // Whether any number was taken: an empty file is acknowledged with 0.
    bool AnyTaken() const { return anyTaken_; }

private:
    quint64 acknowledged_;
    bool anyTaken_ = false;
    unsigned char partial_[4] = {};
    int partialBytes_ = 0;
};

} // namespace norvu
