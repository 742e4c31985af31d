/*
 * Gets a chat's theme in two steps: the use list picks the theme name for the chat's kind and
 * name, and the cache supplies that theme.
 */
#include "chat/chat_themes.h"

#include "chat/theme_uses.h"

namespace norvu {

std::shared_ptr<const ChatTheme> ChatThemes::ThemeForChat(ChatKind kind, const QString& name) {
    return cache_.Theme(FindChatTheme(uses_, kind, name));
}

} // namespace norvu
