/*
 * Hands out themes by name, reading a theme file again only when no entry exists for its
 * lower-case name or when the recorded stamp of its file or its picture no longer matches. The
 * built-in name skips the table and shares one object. Each hit or load takes the next use count,
 * which MakeRoom uses to evict the entry asked for least recently.
 */
#include "chat/theme_cache.h"

#include "chat/theme_file.h"

#include <QFileInfo>

namespace norvu {

ThemeCache::ThemeCache(QString themesFolder) : folder_(std::move(themesFolder)) {}

// An empty path gives a default stamp, and a missing file keeps its path with size -1, so a file
// appearing or vanishing changes the stamp.
ThemeCache::FileStamp ThemeCache::StampOf(const QString& path) {
    if (path.isEmpty())
        return {};
    const QFileInfo info(path);
    if (!info.exists())
        return {path, {}, -1};
    return {path, info.lastModified(), info.size()};
}

std::shared_ptr<const ChatTheme> ThemeCache::Theme(const QString& name) {
    if (IsBuiltInTheme(name)) {
        static const auto builtIn = std::make_shared<const ChatTheme>(ChatTheme::NewTheme1());
        return builtIn;
    }
    const QString key = name.toLower();
    const FileStamp file = StampOf(FindThemeFile(folder_, name));
    const auto found = entries_.find(key);
    if (found != entries_.end() && found->file == file) {
        const ChatTheme& theme = *found->theme;
        const QString picture =
            theme.tileName.isEmpty() ? QString() : FindThemePicture(folder_, theme.tileName);
        if (found->picture == StampOf(picture)) {
            found->lastUse = ++uses_;
            return found->theme;
        }
    }
    auto theme = std::make_shared<const ChatTheme>(LoadTheme(folder_, name));
    const QString picture =
        theme->tileName.isEmpty() ? QString() : FindThemePicture(folder_, theme->tileName);
    // Replacing a stale entry does not change the count, so only a new name needs room.
    if (found == entries_.end())
        MakeRoom();
    entries_.insert(key, Entry{file, StampOf(picture), theme, ++uses_});
    return theme;
}

void ThemeCache::MakeRoom() {
    while (entries_.size() >= kMaxThemes) {
        auto oldest = entries_.begin();
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->lastUse < oldest->lastUse)
                oldest = it;
        }
        entries_.erase(oldest);
    }
}

} // namespace norvu
