// How much text the chats keep: the newest lines of each chat, a total over all chats that
// the largest give up first, and the view's place in the text while old lines go.
#include "chat_fixture.h"

namespace norvu::test {

namespace {

QString Numbered(int i) {
    return QStringLiteral("line %1").arg(i);
}

// The whole text of the line a word belongs to.
QString LineTextAt(const ChatTextModel& text, int word) {
    while (word > 0 && !text.LineStart(word))
        --word;
    QString line = text.WordText(word);
    while (++word < text.WordCount() && !text.LineStart(word))
        line += text.WordText(word);
    return line;
}

// The number of the line a word belongs to ("line 17" -> 17).
int LineNumberAt(const ChatTextModel& text, int word) {
    return LineTextAt(text, word).section(' ', 1, 1).toInt();
}

} // namespace

TEST(Scrollback, AChatKeepsItsNewestLinesAndDropsTheOldestInBlocks) {
    ChatTextModel text;
    text.SetViewSize(400, 300);
    // The real bound: one block past it, the oldest block goes at once.
    const int total = ChatTextModel::kMaxLines + text.DropBlock();
    for (int i = 0; i < total - 1; ++i)
        text.addline(kOriginOther, Numbered(i));
    EXPECT_EQ(text.LineCount(), total - 1) << "nothing goes before a whole block is over";
    text.addline(kOriginOther, Numbered(total - 1));
    EXPECT_EQ(text.LineCount(), ChatTextModel::kMaxLines);
    EXPECT_EQ(LineNumberAt(text, 0), text.DropBlock());
    EXPECT_EQ(LineNumberAt(text, text.WordCount() - 1), total - 1);
    EXPECT_EQ(text.RowY(0), 0);
    // Still following: the newest line is the last one drawn.
    EXPECT_EQ(text.LastDrawnWord(), text.WordCount() - 1);
}

TEST(Scrollback, AViewScrolledBackStaysOnItsTextWhileOldLinesGo) {
    ChatTextModel text;
    text.SetViewSize(400, 300);
    text.SetLineLimit(1000);
    for (int i = 0; i < 1000; ++i)
        text.addline(kOriginOther, Numbered(i));
    text.ScrollTo(text.RowCount() / 2);
    const int shownBefore = LineNumberAt(text, text.FirstVisibleWord());
    for (int i = 1000; i < 1000 + 3 * text.DropBlock(); ++i)
        text.addline(kOriginOther, Numbered(i));
    EXPECT_LT(text.LineCount(), 1000 + text.DropBlock());
    EXPECT_FALSE(text.Follow());
    EXPECT_EQ(LineNumberAt(text, text.FirstVisibleWord()), shownBefore);

    // Text the view showed went as well: it shows the oldest line kept.
    for (int i = 0; i < 2000; ++i)
        text.addline(kOriginOther, Numbered(5000 + i));
    EXPECT_EQ(text.TopRow(), 0);
    EXPECT_EQ(text.FirstVisibleWord(), 0);
}

TEST(Scrollback, WordsKeepTheirTextsAcrossDrops) {
    // Word texts are found through offsets kept every 64 words; drops of any size must
    // leave every word its own text.
    const auto lineText = [](int i) {
        QStringList words;
        for (int n = 0; n < 1 + i % 29; ++n)
            words.append(QStringLiteral("w%1").arg(i));
        return words.join(' ');
    };
    ChatTextModel text;
    text.SetViewSize(300, 200);
    text.SetLineLimit(100);
    for (int i = 0; i < 1000; ++i)
        text.addline(kOriginOther, lineText(i));
    int line = 1000 - text.LineCount();
    for (int word = 0; word < text.WordCount(); ++word) {
        if (text.LineStart(word)) {
            ASSERT_EQ(LineTextAt(text, word), lineText(line++)) << word;
        }
    }
    EXPECT_EQ(line, 1000);
    text.DropOldestLines(text.LineCount());
    EXPECT_EQ(text.WordCount(), 0);
    EXPECT_EQ(text.RowCount(), 0);
    text.addline(kOriginOther, QStringLiteral("after"));
    EXPECT_EQ(text.WordText(0), QStringLiteral("after"));
}

class ScrollbackBudgetTest : public ChatFixture {};

TEST_F(ScrollbackBudgetTest, TheLargestChatsGiveUpTheirOldestLinesFirst) {
    const qsizetype limit = 10000;
    registry.SetTotalLineLimit(limit);
    Tpickeritem* big = registry.OpenChannelChat("#big");
    QList<Tpickeritem*> small;
    for (const char* name : {"#a", "#b", "#c", "#d"})
        small.append(registry.OpenChannelChat(name));
    for (int i = 0; i < 8000; ++i)
        registry.WriteChatLine(big, Numbered(i), kOriginOther);
    for (int i = 0; i < 1500; ++i)
        for (Tpickeritem* chat : small)
            registry.WriteChatLine(chat, Numbered(i), kOriginOther);
    EXPECT_LE(registry.TotalLines(), limit + limit / 1000);

    // The small chats lost nothing; the big one kept its newest lines.
    for (Tpickeritem* chat : small)
        EXPECT_EQ(chat->chatText->LineCount(), 1500) << chat->caption.toStdString();
    const ChatTextModel& bigText = *big->chatText;
    EXPECT_LT(bigText.LineCount(), 8000);
    EXPECT_EQ(LineNumberAt(bigText, bigText.WordCount() - 1), 7999);
    EXPECT_EQ(LineNumberAt(bigText, 0), 8000 - bigText.LineCount());

    // Once all are alike, they share the loss.
    for (int i = 1500; i < 4000; ++i)
        for (Tpickeritem* chat : small)
            registry.WriteChatLine(chat, Numbered(i), kOriginOther);
    EXPECT_LE(registry.TotalLines(), limit + limit / 1000);
    for (Tpickeritem* chat : small)
        EXPECT_GT(chat->chatText->LineCount(), 1000) << chat->caption.toStdString();
}

TEST_F(ScrollbackBudgetTest, LogsKeepEveryLine) {
    autoLog = true;
    registry.SetTotalLineLimit(100);
    Tpickeritem* chat = registry.OpenChannelChat("#c");
    for (int i = 0; i < 500; ++i)
        registry.WriteChatLine(chat, Numbered(i), kOriginOther);
    EXPECT_LE(chat->chatText->LineCount(), 101);
    registry.CloseAllChats();
    const QByteArray log = folder.Read("logs/#c.txt");
    EXPECT_TRUE(log.contains("\r\nline 0\r\n"));
    EXPECT_TRUE(log.contains("\r\nline 499\r\n"));
}

} // namespace norvu::test
