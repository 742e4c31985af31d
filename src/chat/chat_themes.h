#pragma once

#include "chat/chat_theme_source.h"
#include "chat/theme_cache.h"

#include <QStringList>

namespace norvu {

// The themes of chats: the theme-use list decides the name, the cache gives the theme.
class ChatThemes final : public ChatThemeSource {
public:
    // The use list is the settings' own, read at each chat's opening.
    ChatThemes(const QString& themesFolder, const QStringList& uses)
        : cache_(themesFolder), uses_(uses) {}

    std::shared_ptr<const ChatTheme> ThemeForChat(ChatKind kind, const QString& name) override;
    ThemeCache& Cache() { return cache_; }

private:
    ThemeCache cache_;
    const QStringList& uses_;
};

} // namespace norvu
