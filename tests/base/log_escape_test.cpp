// What a log file receives of a line from the network.
#include "base/log_escape.h"

#include <gtest/gtest.h>

namespace norvu {
namespace {

TEST(LogEscape, ControlCharactersBecomeVisible) {
    const struct {
        QByteArray line;
        QByteArray logged;
    } cases[] = {
        {"plain text", "plain text"},
        // The mIRC codes and TAB are part of chat text and stay.
        {"\x02"
         "b\x03"
         "4,5c\x0f\x16r\x1fu\tt",
         "\x02"
         "b\x03"
         "4,5c\x0f\x16r\x1fu\tt"},
        // A terminal escape sequence, a bare CR hiding the start, a faked line, a bell.
        {"\x1b]0;owned\x07\x1b[2J", "^[]0;owned^G^[[2J"},
        {"innocent\rforged", "innocent^Mforged"},
        {"one\nfake line", "one^Jfake line"},
        {QByteArray("a\0b", 3), "a^@b"},
        {"\x01VERSION\x01", "^AVERSION^A"},
        {"\x1d\x1e\x7f", "^]^^^?"},
        // C1 controls as UTF-8 carries them; other UTF-8 (and Latin-1 bytes) stay.
        {"\xc2\x9b"
         "2J \xc2\x85",
         "<U+009B>2J <U+0085>"},
        {"caf\xc3\xa9 \xc2\xa0 \xe9", "caf\xc3\xa9 \xc2\xa0 \xe9"},
        {"\xc2", "\xc2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EscapeLogLine(c.line), c.logged) << c.line.toPercentEncoding().constData();
}

} // namespace
} // namespace norvu
