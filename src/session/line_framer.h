#pragma once

#include <QByteArray>

namespace norvu {

// Cuts the received byte stream into lines at LF. When the line's first CR sits directly
// before the LF it is dropped; otherwise every CR stays in the line. A line that grows past MaxLine
// without an LF is capped: the bytes beyond the cap are dropped up to the next LF, where framing
// resumes, so a server that never sends LF cannot make the buffer grow without bound.
class LineFramer {
public:
    static constexpr qsizetype MaxLine = 64 * 1024;

    void Append(const QByteArray& bytes);
    // Takes the next complete line (possibly empty) into line; false when none is complete.
    bool NextLine(QByteArray& line);
    bool IsEmpty() const { return buffer_.size() == start_ && !discarding_; }
    qsizetype Buffered() const { return buffer_.size() - start_; }
    void Clear();

private:
    QByteArray buffer_;
    qsizetype start_ = 0;   // consumed bytes at the front, removed in batches
    qsizetype partial_ = 0; // length of the incomplete line at the end of buffer_
    bool discarding_ = false;
};

} // namespace norvu
