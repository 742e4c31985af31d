#pragma once

#include "dcc/dcc_chat_prompt.h"

class QWidget;

namespace norvu {

// The "DCC Chat Request" box, window-modal over window; it answers when it closes.
class DccChatPromptBox final : public DccChatPrompt {
public:
    explicit DccChatPromptBox(QWidget* window) : window_(window) {}
    void AskDccChat(const QByteArray& nick, std::function<void(DccChatAnswer)> done) override;

private:
    QWidget* window_;
};

} // namespace norvu
