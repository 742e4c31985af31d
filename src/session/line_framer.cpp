/*
 * Frames a received byte stream into lines: Append copies bytes into buffer_ through each LF,
 * capping every line at MaxLine, and NextLine hands out complete lines from start_ onward.
 * partial_ and discarding_ carry a cut-off line across Append calls, and the bytes before start_,
 * already consumed, are removed in batches.
 */
#include "session/line_framer.h"

#include <cstring>

namespace norvu {

void LineFramer::Append(const QByteArray& bytes) {
    qsizetype i = 0;
    while (i < bytes.size()) {
        if (discarding_) {
            const qsizetype lf = bytes.indexOf('\n', i);
            if (lf < 0)
                return;
            discarding_ = false;
            i = lf; // this LF ends the capped line
        }
        // Right after a discard this finds that same LF at i: length 0 fits room 0, so only the LF
        // is appended and partial_ resets.
        const qsizetype lf = bytes.indexOf('\n', i);
        const qsizetype segmentEnd = lf < 0 ? bytes.size() : lf;
        const qsizetype length = segmentEnd - i;
        const qsizetype room = MaxLine - partial_;
        // E.g. partial_ 65530 and 10 bytes without LF: room is 6, those 6 are kept and the rest
        // dropped up to the next LF.
        if (length > room) {
            buffer_.append(bytes.constData() + i, room);
            partial_ = MaxLine;
            discarding_ = true;
            i = segmentEnd;
            continue;
        }
        if (lf < 0) {
            buffer_.append(bytes.constData() + i, length);
            partial_ += length;
            return;
        }
        buffer_.append(bytes.constData() + i, length + 1);
        partial_ = 0;
        i = lf + 1;
    }
}

bool LineFramer::NextLine(QByteArray& line) {
    const qsizetype lf = buffer_.indexOf('\n', start_);
    if (lf < 0) {
        if (start_ > 0) {
            buffer_.remove(0, start_);
            start_ = 0;
        }
        return false;
    }
    // Only a first CR that directly precedes the LF belongs to the line end.
    const void* cr = std::memchr(buffer_.constData() + start_, '\r', size_t(lf - start_));
    const qsizetype end = cr == buffer_.constData() + lf - 1 ? lf - 1 : lf;
    line = buffer_.mid(start_, end - start_);
    start_ = lf + 1;
    if (start_ == buffer_.size()) {
        buffer_.clear();
        start_ = 0;
    } else if (start_ > 64 * 1024 && start_ * 2 > buffer_.size()) {
        buffer_.remove(0, start_);
        start_ = 0;
    }
    return true;
}

void LineFramer::Clear() {
    buffer_.clear();
    start_ = 0;
    partial_ = 0;
    discarding_ = false;
}

} // namespace norvu
