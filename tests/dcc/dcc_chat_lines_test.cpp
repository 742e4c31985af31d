#include "dcc/dcc_chat_lines.h"

#include <gtest/gtest.h>

using namespace norvu;

namespace {

TEST(DccChatLines, ActionsAndPlainLinesFromEveryKindOfPeer) {
    struct Case {
        QByteArray line;
        QByteArray shown;
    };
    const Case cases[] = {
        {"hello", "<ann> hello"},
        {"\1ACTION waves\1", "*ann waves"},
        // irssi puts a mark before the CTCPs it sends in a chat.
        {"CTCP_MESSAGE \1ACTION waves\1", "*ann waves"},
        {"CTCP_REPLY \1VERSION irssi\1", "<ann> VERSION irssi"},
        // The mark alone is only words.
        {"CTCP_MESSAGE hi", "<ann> CTCP_MESSAGE hi"},
        {"CTCP_MESSAGE \1", "<ann> \1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatDccChatLine("ann", c.line), c.shown) << c.line.toStdString();
}

TEST(DccChatLines, IrssisMarkedSoundRequestNamesTheFile) {
    QByteArray soundFile;
    EXPECT_EQ(FormatDccChatLine("ann", "CTCP_MESSAGE \1SOUND ding.wav\1", &soundFile),
              "*ann Plays ding.wav");
    EXPECT_EQ(soundFile, "ding.wav");
}

} // namespace
