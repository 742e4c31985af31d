#pragma once

#include "support/chat_lines.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

namespace norvu::test {

// Waits until the chat shows the line; on failure the lines it has are shown.
inline ::testing::AssertionResult WaitForChatLine(Tpickeritem* chat, const QString& line,
                                                  int timeoutMs = 5000) {
    if (WaitUntil([&] { return ChatLines(chat).contains(line); }, timeoutMs))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "missing \"" << line.toStdString() << "\" in:\n"
                                         << ChatLines(chat).join('\n').toStdString();
}

} // namespace norvu::test
