// Cutting typed text into protocol lines: the budget left by what the server puts in front
// of a relayed line, cuts between UTF-8 characters, and the line breaks of a pasted block.
#include "session/message_split.h"

#include <QStringDecoder>
#include <gtest/gtest.h>

namespace norvu {
namespace {

bool IsValidUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    return !decoder.hasError() && text.toUtf8() == bytes;
}

TEST(TextBudget, LeavesRoomForTheRelayPrefixWithTheLongestHost) {
    // ":tester!~me@" + 63 host characters + " " + "PRIVMSG #c :" + text = 510 bytes.
    const QByteArray head = "PRIVMSG #c :";
    const int budget = TextBudget("tester", "me", head);
    const QByteArray relayed = ":tester!~me@" + QByteArray(kMaxRelayHostLength, 'h') + " " + head +
                               QByteArray(budget, 'x');
    EXPECT_EQ(relayed.size(), 510);
    EXPECT_EQ(TextBudget("tester", "me", head, "\x01"), budget - 1);

    // A target that leaves no room still lets every line carry a character.
    EXPECT_EQ(TextBudget("tester", "me", QByteArray(600, '#')), 1);
}

TEST(SplitToBudget, CutsBetweenCharactersAndJoinsBackToTheText) {
    const struct {
        const char* name;
        QString text;
        int budget;
    } cases[] = {
        {"ascii", QString(1000, u'a'), 400},
        {"two-byte", QString(700, QChar(0xE9)), 399},
        {"three-byte", QString(500, QChar(0x20AC)), 400},
        {"four-byte", QString::fromUtf8("a😀").repeated(300), 401},
        {"mixed", QString::fromUtf8("é€😀x").repeated(200), 7},
        {"character over budget", QString::fromUtf8("😀😀"), 2},
        {"short", QStringLiteral("hi"), 400},
        {"words", QStringLiteral("Grüße aus Köln ").repeated(80), 100},
        {"blank runs", QString("ab     ").repeated(100), 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<QByteArray> pieces = SplitToBudget(c.text, c.budget);
        QByteArray joined;
        for (const QByteArray& piece : pieces) {
            EXPECT_FALSE(piece.isEmpty());
            EXPECT_TRUE(IsValidUtf8(piece)) << piece.toHex().toStdString();
            // Only a single character wider than the budget may exceed it.
            if (piece.size() > c.budget) {
                EXPECT_EQ(QString::fromUtf8(piece).toUcs4().size(), 1);
            }
            joined += piece;
        }
        EXPECT_EQ(joined, c.text.toUtf8());
        // No piece but the last ends in a blank (the server would drop it), and none is
        // cut much shorter than the budget.
        for (qsizetype i = 0; i + 1 < pieces.size(); ++i) {
            EXPECT_FALSE(pieces[i].endsWith(' ')) << pieces[i].toStdString();
            EXPECT_GE(pieces[i].size(), c.budget / 2);
        }
    }
    EXPECT_TRUE(SplitToBudget(QString(), 10).isEmpty());
    // A word that ends in the second half of a piece ends the piece.
    EXPECT_EQ(SplitToBudget("aaaa bbbb  cccc dddddddddd", 10),
              QList<QByteArray>({"aaaa bbbb", "  cccc", " ddddddddd", "d"}));
}

TEST(SplitPastedLines, CutsAtEveryLineBreakAndDropsEmptyLines) {
    const struct {
        QString text;
        QStringList lines;
    } cases[] = {
        {"one\r\ntwo\nthree", {"one", "two", "three"}},
        {"one\rtwo\r\n\r\nthree\n", {"one", "two", "three"}},
        {QString("one") + QChar(0x2028) + "two" + QChar(0x2029) + "three", {"one", "two", "three"}},
        {"\n\r\n", {}},
        {"  keeps blanks  ", {"  keeps blanks  "}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitPastedLines(c.text), c.lines) << c.text.toStdString();
}

} // namespace
} // namespace norvu
