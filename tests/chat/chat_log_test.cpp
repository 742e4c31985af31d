#include "chat_fixture.h"

#include <QDir>

namespace norvu::test {

namespace {

const QDateTime kStart(QDate(2026, 3, 4), QTime(5, 6, 7));
const QDateTime kEnd(QDate(2026, 3, 4), QTime(6, 7, 8));
const QByteArray kRule(55, '-');

QByteArray When(const QDateTime& at) {
    return (ChatLog::DateText(at) + " at " + ChatLog::TimeText(at)).toUtf8();
}

} // namespace

class ChatLogTest : public ChatFixture {
protected:
    ChatLogTest() {
        autoLog = true;
        registry.Log().SetClock([this] { return now; });
    }
    QDateTime now = kStart;
};

TEST_F(ChatLogTest, LogHoldsTheLinesAsGivenBetweenStartAndEnd) {
    Tpickeritem* chat = registry.OpenChannelChat("#Chan");
    const QString path = folder.FilePath("logs/#Chan.txt");
    EXPECT_EQ(status.Last(), "Now Logging #Chan as " + path);
    registry.WriteChatLine(chat,
                           QByteArray("<bob> \x03"
                                      "4red\x03 and plain"),
                           kOriginOther);
    registry.WriteChatLine(chat, QStringLiteral("*** Ünïcode"), kOriginServer);
    now = kEnd;
    registry.CloseChannelChat("#chan");
    EXPECT_EQ(status.Last(), "Logging Terminated. (" + path + ")");
    EXPECT_EQ(folder.Read("logs/#Chan.txt"),
              "Logging Started for Channel #Chan at " + When(kStart) + "\r\n" + kRule +
                  "\r\n<bob> \x03"
                  "4red\x03 and plain\r\n" +
                  QStringLiteral("*** Ünïcode").toUtf8() + "\r\n" + kRule + "\r\nLog Terminated. " +
                  When(kEnd) + "\r\n");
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

struct HostileName {
    const char* label;
    QByteArray name;
    const char* file;
};

class HostileLogNameTest : public ChatLogTest, public ::testing::WithParamInterface<HostileName> {};

TEST_P(HostileLogNameTest, NameNeverLeavesTheLogsFolder) {
    const HostileName& c = GetParam();
    Tpickeritem* chat = registry.OpenChannelChat(c.name);
    ASSERT_TRUE(chat->logging);
    EXPECT_EQ(chat->logPath, folder.FilePath(QStringLiteral("logs/") + c.file));
    registry.RemoveAllChats();
    EXPECT_TRUE(folder.Read(QStringLiteral("logs/") + c.file).startsWith("Logging Started"));
    // Nothing appeared beside the logs folder.
    const QStringList top = QDir(folder.Path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    EXPECT_EQ(top.size(), 7) << top.join(",").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Names, HostileLogNameTest,
                         ::testing::Values(HostileName{"Traversal", "#../../x", "#.._.._x.txt"},
                                           HostileName{"DotDot", "..", "__.txt"},
                                           HostileName{"Dot", ".", "_.txt"},
                                           HostileName{"Nul", QByteArray("#a\0b", 4), "#a_b.txt"}),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace norvu::test
