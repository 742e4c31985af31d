#pragma once

#include <QtGlobal>

namespace norvu {

// Picker icons: the group headers' and their chats'.
inline constexpr int kSettingsImage = 19;
inline constexpr int kPublicChatImage = 49;
inline constexpr int kChannelChatImage = 5;
inline constexpr int kPrivateChatImage = 9;
inline constexpr int kPrivateChatItemImage = 10;
inline constexpr int kDccChatImage = 6;
inline constexpr int kDccChatItemImage = 7;
inline constexpr int kFilesImage = 12;

// What an entry of the chat registry is. The record, the entry box and the slash commands
// all keep it as this type.
enum ChatKind : qint32 { kHeaderKind = -1, kChannelKind = 0, kPrivateKind = 1, kDccKind = 2 };

// How a kind of chat shows: the icons of its picker group's header and of its own entries,
// and the tag of its control button. The one place these numbers meet.
struct ChatKindInfo {
    ChatKind kind;
    int headerImage;
    int chatImage;
    int controlTag;
};

inline constexpr ChatKindInfo kChatKinds[] = {
    {kChannelKind, kPublicChatImage, kChannelChatImage, 1},
    {kPrivateKind, kPrivateChatImage, kPrivateChatItemImage, 2},
    {kDccKind, kDccChatImage, kDccChatItemImage, 3},
};

// The row of a chat kind; null for headers and for numbers that are no kind.
constexpr const ChatKindInfo* KindInfo(ChatKind kind) {
    for (const ChatKindInfo& info : kChatKinds) {
        if (info.kind == kind)
            return &info;
    }
    return nullptr;
}

} // namespace norvu
