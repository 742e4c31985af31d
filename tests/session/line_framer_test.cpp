/*
 * LineFramer is fed byte chunks as reads arrive and checked on the lines it returns. A line ends
 * at LF, a partial line waits for more bytes, and a line longer than MaxLine is cut to MaxLine
 * bytes. The rest of that line is discarded up to the next LF.
 */
#include "session/line_framer.h"

#include <QByteArrayList>
#include <gtest/gtest.h>

using norvu::LineFramer;

namespace {

// One framer takes every read, and all complete lines are drained after each Append, as a socket
// reader would do.
QByteArrayList Frame(const QByteArrayList& reads) {
    LineFramer framer;
    QByteArrayList lines;
    QByteArray line;
    for (const QByteArray& bytes : reads) {
        framer.Append(bytes);
        while (framer.NextLine(line))
            lines.append(line);
    }
    return lines;
}

struct FramingCase {
    const char* name;
    QByteArrayList reads;
    QByteArrayList lines;
};

} // namespace

// The "a\rb\r\n" case gives "a\rb\r". A CR before the LF is removed only when it is the line's
// first CR.
TEST(LineFramer, CutsLinesAtLf) {
    const FramingCase cases[] = {
        {"crlf split over two reads", {"abc\r\nde", "f\r\n"}, {"abc", "def"}},
        {"bare lf", {"x\ny\n"}, {"x", "y"}},
        {"cr inside stays when the first cr is not before lf", {"a\rb\r\n"}, {"a\rb\r"}},
        {"lone cr line", {"a\rb\n"}, {"a\rb"}},
        {"empty line comes out empty", {"\r\n", "x\r\n"}, {"", "x"}},
        {"partial line waits", {"PING :abc"}, {}},
        {"one byte at a time", {"P", "I", "N", "G", "\r", "\n"}, {"PING"}},
        {"cr and lf in separate reads", {"abc\r", "\ndef\n"}, {"abc", "def"}},
    };
    for (const FramingCase& c : cases)
        EXPECT_EQ(Frame(c.reads), c.lines) << c.name;
}

// 800 reads of 255 bytes is 204,000 bytes. Buffered never passes the cap, the line comes out as
// exactly cap x's with "tail" discarded, and "next" follows intact.
TEST(LineFramer, CapsAnOverlongLineAndResumesAtTheNextLf) {
    const qsizetype cap = LineFramer::MaxLine;
    LineFramer framer;
    // 200 KiB without LF, in reads of 255 bytes: the buffer must stay at the cap.
    const QByteArray chunk(255, 'x');
    for (int i = 0; i < 800; ++i) {
        framer.Append(chunk);
        ASSERT_LE(framer.Buffered(), cap);
    }
    framer.Append("tail\r\nnext\r\n");
    QByteArray line;
    ASSERT_TRUE(framer.NextLine(line));
    EXPECT_EQ(line.size(), cap);
    EXPECT_EQ(line, QByteArray(cap, 'x'));
    ASSERT_TRUE(framer.NextLine(line));
    EXPECT_EQ(line, "next");
    EXPECT_FALSE(framer.NextLine(line));
    EXPECT_TRUE(framer.IsEmpty());
}

TEST(LineFramer, CapsAnOverlongLineInsideOneRead) {
    const qsizetype cap = LineFramer::MaxLine;
    const QByteArray bytes = "ok\n" + QByteArray(cap + 10, 'y') + "\nafter\n";
    EXPECT_EQ(Frame({bytes}), (QByteArrayList{"ok", QByteArray(cap, 'y'), "after"}));
    // A line of exactly the cap is whole.
    EXPECT_EQ(Frame({QByteArray(cap, 'z') + "\n"}), QByteArrayList{QByteArray(cap, 'z')});
}

// Clear also drops the discarding state. Without that, "fresh" would be taken as the rest of the
// overlong line and lost.
TEST(LineFramer, ClearDropsBufferedAndDiscardedBytes) {
    LineFramer framer;
    framer.Append(QByteArray(LineFramer::MaxLine + 1, 'q'));
    framer.Clear();
    framer.Append("fresh\n");
    QByteArray line;
    ASSERT_TRUE(framer.NextLine(line));
    EXPECT_EQ(line, "fresh");
}
