/*
 * Runs the chat registry with automatic logging on and a clock the test sets, then reads the log
 * files back from the temporary program folder. Each log opens with a start line naming the chat's
 * kind and a rule of dashes, and ends with a rule and a terminate line, all with CRLF line ends.
 * The tests cover reopened chats, a missing logs folder, a cap on how many log files stay open, a
 * private chat and a DCC chat sharing one file, and chat names that must map to a file inside the
 * logs folder.
 */
#include "chat_fixture.h"

#include <QDir>

namespace norvu::test {

namespace {

// Two fixed readings, so the start and end lines can be matched exactly and each shows which
// reading it used.
const QDateTime kStart(QDate(2026, 3, 4), QTime(5, 6, 7));
const QDateTime kEnd(QDate(2026, 3, 4), QTime(6, 7, 8));
// The rule written after the start line and before the terminate line.
const QByteArray kRule(55, '-');

// The expected text is built from ChatLog's own date and time formatters, so it follows whatever
// format they give.
QByteArray When(const QDateTime& at) {
    return (ChatLog::DateText(at) + " at " + ChatLog::TimeText(at)).toUtf8();
}

} // namespace

class ChatLogTest : public ChatFixture {
protected:
    ChatLogTest() {
        // Set in the constructor so every chat these tests open is logged.
        autoLog = true;
        // The clock returns the fixture's now, so a test moves time by assigning to now.
        registry.Log().SetClock([this] { return now; });
    }
    QDateTime now = kStart;
};

TEST_F(ChatLogTest, LogHoldsTheLinesAsGivenBetweenStartAndEnd) {
    Tpickeritem* chat = registry.OpenChannelChat("#Chan");
    const QString path = folder.FilePath("logs/#Chan.txt");
    EXPECT_EQ(status.Last(), "Now Logging #Chan as " + path);
    // The literal is split because "\x034" would read as one hex escape. The \x03 colour byte
    // stays in the log as given, unlike the escape and carriage return below.
    registry.WriteChatLine(chat,
                           QByteArray("<bob> \x03"
                                      "4red\x03 and plain"),
                           kOriginOther);
    registry.WriteChatLine(chat, QStringLiteral("*** Ünïcode"), kOriginServer);
    now = kEnd;
    // "#chan" closes the chat opened as "#Chan", and the log keeps the case it was opened with.
    registry.CloseChannelChat("#chan");
    EXPECT_EQ(status.Last(), "Logging Terminated. (" + path + ")");
    EXPECT_EQ(folder.Read("logs/#Chan.txt"),
              "Logging Started for Channel #Chan at " + When(kStart) + "\r\n" + kRule +
                  "\r\n<bob> \x03"
                  "4red\x03 and plain\r\n" +
                  QStringLiteral("*** Ünïcode").toUtf8() + "\r\n" + kRule + "\r\nLog Terminated. " +
                  When(kEnd) + "\r\n");
}

TEST_F(ChatLogTest, ControlCharactersAreWrittenVisibly) {
    // The escape byte becomes '_' in the file name but "^[" inside the log.
    Tpickeritem* chat = registry.OpenPrivateChat("\x1b[31mBob", "b@h");
    registry.WriteChatLine(chat, QByteArray("<Bob> \x1b[2Jgone\rfake"), kOriginOther);
    registry.CloseAllChats();
    const QByteArray log = folder.Read("logs/_[31mBob.txt");
    EXPECT_TRUE(log.startsWith("Logging Started for Private Chat with ^[[31mBob at "))
        << log.constData();
    // The carriage return is written as "^M", so it cannot overwrite the text before it.
    EXPECT_TRUE(log.contains("\r\n<Bob> ^[[2Jgone^Mfake\r\n")) << log.constData();
    EXPECT_FALSE(log.contains('\x1b'));
}

TEST_F(ChatLogTest, PrivateAndDccChatsHaveTheirOwnStartLines) {
    registry.OpenPrivateChat("Bob", "b@h");
    EXPECT_TRUE(status.Last().startsWith("Now Logging Private Chat with Bob as "));
    registry.OpenDccChatIn("Carol", nullptr, nullptr);
    EXPECT_TRUE(status.Last().startsWith("Now Logging DCC Chat with Carol as "));
    registry.CloseAllChats();
    EXPECT_TRUE(
        folder.Read("logs/Bob.txt").startsWith("Logging Started for Private Chat with Bob at "));
    EXPECT_TRUE(
        folder.Read("logs/Carol.txt").startsWith("Logging Started for DCC Chat with Carol at "));
}

// Reopening appends to the same file, so it holds two start lines and two terminate lines in visit
// order.
TEST_F(ChatLogTest, ReopenedChannelAppendsToItsLog) {
    registry.WriteChatLine(registry.OpenChannelChat("#c"), QByteArray("first visit"), kOriginOther);
    registry.CloseChannelChat("#c");
    registry.WriteChatLine(registry.OpenChannelChat("#c"), QByteArray("second visit"),
                           kOriginOther);
    registry.RemoveAllChats();
    const QByteArray log = folder.Read("logs/#c.txt");
    EXPECT_EQ(log.count("Logging Started for Channel #c"), 2);
    EXPECT_EQ(log.count("Log Terminated. "), 2);
    EXPECT_LT(log.indexOf("first visit"), log.indexOf("second visit"));
}

// With no logs folder, the chat still opens and shows its lines, logging stays off, and the folder
// is not created again.
TEST_F(ChatLogTest, MissingLogsFolderLeavesTheChatOpenAndUnlogged) {
    ASSERT_TRUE(QDir(folder.FilePath("logs")).removeRecursively());
    Tpickeritem* chat = registry.OpenChannelChat("#c");
    ASSERT_NE(chat, nullptr);
    EXPECT_FALSE(chat->logging);
    EXPECT_EQ(status.Last(), "Can't create a LogFile.");
    registry.WriteChatLine(chat, QByteArray("still shown"), kOriginOther);
    EXPECT_EQ(Lines(chat), QStringList({"still shown"}));
    EXPECT_FALSE(QDir(folder.FilePath("logs")).exists());
}

namespace {

// Descriptors of this process that are open on a file inside folder.
int OpenFilesIn(const QString& folder) {
    // Link targets are resolved paths, so the folder is resolved too. The trailing '/' keeps a
    // sibling folder whose name merely starts the same way from being counted.
    const QString canonical = QFileInfo(folder).canonicalFilePath() + "/";
    int count = 0;
    const QDir fds("/proc/self/fd");
    for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        if (QFile::symLinkTarget(fds.filePath(fd)).startsWith(canonical))
            ++count;
    return count;
}

} // namespace

TEST_F(ChatLogTest, ManyLoggedChatsKeepOnlyAFewFilesOpenAndLoseNoLine) {
    const QString logs = folder.FilePath("logs/");
    // There are more chats than the cap, and two rounds of writes, so each file has to be closed
    // and reopened between its lines.
    const int chats = 3 * ChatLog::kOpenFiles + 5;
    QList<Tpickeritem*> opened;
    for (int i = 0; i < chats; ++i)
        opened.append(registry.OpenPrivateChat("stranger" + QByteArray::number(i), "u@h"));
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < chats; ++i) {
            registry.WriteChatLine(opened.at(i), "line " + QByteArray::number(round), kOriginOther);
            ASSERT_LE(OpenFilesIn(logs), ChatLog::kOpenFiles);
        }
    EXPECT_GT(OpenFilesIn(logs), 0) << "the busiest files stay open";

    now = kEnd;
    registry.CloseAllChats();
    EXPECT_EQ(OpenFilesIn(logs), 0);
    for (int i = 0; i < chats; ++i) {
        const QByteArray log = folder.Read("logs/stranger" + QString::number(i) + ".txt");
        EXPECT_TRUE(log.startsWith("Logging Started for Private Chat with stranger"));
        // The file must still hold both lines in order, with one start line and one end.
        EXPECT_TRUE(log.endsWith("line 0\r\nline 1\r\n" + kRule + "\r\nLog Terminated. " +
                                 When(kEnd) + "\r\n"))
            << log.toStdString();
    }
}

// Both chats with Bob write logs/Bob.txt, so their lines interleave in write order and each adds
// its own terminate line.
TEST_F(ChatLogTest, APrivateAndADccChatWithOnePartnerShareTheirLogInOrder) {
    Tpickeritem* chat = registry.OpenPrivateChat("Bob", "b@h");
    Tpickeritem* dcc = registry.OpenDccChatIn("Bob", nullptr, nullptr);
    registry.WriteChatLine(chat, QByteArray("private 1"), kOriginOther);
    registry.WriteChatLine(dcc, QByteArray("dcc 1"), kOriginOther);
    registry.WriteChatLine(chat, QByteArray("private 2"), kOriginOther);
    registry.CloseAllChats();
    const QByteArray log = folder.Read("logs/Bob.txt");
    EXPECT_LT(log.indexOf("private 1"), log.indexOf("dcc 1"));
    EXPECT_LT(log.indexOf("dcc 1"), log.indexOf("private 2"));
    EXPECT_EQ(log.count("Log Terminated. "), 2);
}

struct HostileName {
    const char* label;
    QByteArray name;
    QByteArray file;
};

class HostileLogNameTest : public ChatLogTest, public ::testing::WithParamInterface<HostileName> {};

TEST_P(HostileLogNameTest, NameNeverLeavesTheLogsFolder) {
    const HostileName& c = GetParam();
    Tpickeritem* chat = registry.OpenChannelChat(c.name);
    // A hostile name still gets a log, only under a changed file name.
    ASSERT_TRUE(chat->logging);
    const QString file = QStringLiteral("logs/") + QString::fromUtf8(c.file);
    EXPECT_EQ(chat->logPath, folder.FilePath(file));
    registry.RemoveAllChats();
    EXPECT_TRUE(folder.Read(file).startsWith("Logging Started"));
    // Nothing appeared beside the logs folder.
    const QStringList top = QDir(folder.Path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    // The folder's top-level entry count stays fixed, so any file written beside the logs folder
    // would raise it.
    EXPECT_EQ(top.size(), 7) << top.join(",").toStdString();
}

// Separators, dots, NUL and control characters become '_', counting a two-byte UTF-8 character
// once. A name equal to "Norvuraw" in any case gets a trailing '_'. Names are cut to 200 bytes
// without splitting a character: '#' plus 199 'a', or '#' plus 99 two-byte 'é' (199 bytes).
INSTANTIATE_TEST_SUITE_P(
    Names, HostileLogNameTest,
    ::testing::Values(HostileName{"Traversal", "#../../x", "#.._.._x.txt"},
                      HostileName{"DotDot", "..", "__.txt"}, HostileName{"Dot", ".", "_.txt"},
                      HostileName{"Nul", QByteArray("#a\0b", 4), "#a_b.txt"},
                      HostileName{"RawLog", "Norvuraw", "Norvuraw_.txt"},
                      HostileName{"RawLogOtherCase", "nORVURAW", "nORVURAW_.txt"},
                      HostileName{"Controls", "#\x1b[2J\r\x7f\xc2\x9b", "#_[2J___.txt"},
                      HostileName{"Long", "#" + QByteArray(300, 'a'),
                                  "#" + QByteArray(199, 'a') + ".txt"},
                      HostileName{"LongUtf8", "#" + QByteArray(300, 'e').replace("e", "\xc3\xa9"),
                                  "#" + QByteArray(99, 'e').replace("e", "\xc3\xa9") + ".txt"}),
    [](const auto& info) { return std::string(info.param.label); });

} // namespace norvu::test
