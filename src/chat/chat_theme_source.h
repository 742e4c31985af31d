#pragma once

#include "chat/chat_kind.h"
#include "chat/chat_theme.h"

#include <QString>
#include <memory>

namespace norvu {

// Where the chat registry gets the theme of a chat it opens.
class ChatThemeSource {
public:
    // The theme for a chat of that kind with that channel or partner name.
    virtual std::shared_ptr<const ChatTheme> ThemeForChat(ChatKind kind, const QString& name) = 0;

protected:
    ~ChatThemeSource() = default;
};

} // namespace norvu
