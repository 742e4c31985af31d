#pragma once

#include <QHash>
#include <QString>

namespace norvu {

// One entry of the chat menu. A caption is an item's identity: the menu's actions and its
// prepared state are looked up by it. parent names the sub-menu the entry sits in (null at
// the top level).
struct ChatMenuEntry {
    enum class Type { Action, Check, Separator, Submenu };
    const char* caption;
    const char* parent;
    Type type;
};

// The menu in the order it shows, sub-menus right after the item that opens them.
inline constexpr ChatMenuEntry kChatMenuEntries[] = {
    {"Sound", nullptr, ChatMenuEntry::Type::Submenu},
    {"Enable for this Chat", "Sound", ChatMenuEntry::Type::Check},
    {"-", "Sound", ChatMenuEntry::Type::Separator},
    {"Play Sound to User", "Sound", ChatMenuEntry::Type::Action},
    {"Play Sound to Channel", "Sound", ChatMenuEntry::Type::Action},
    {"Sample a Sound", "Sound", ChatMenuEntry::Type::Action},
    {"Log to File", nullptr, ChatMenuEntry::Type::Check},
    {"-", nullptr, ChatMenuEntry::Type::Separator},
    {"Send File...", nullptr, ChatMenuEntry::Type::Action},
    {"Send Theme...", nullptr, ChatMenuEntry::Type::Action},
    {"-", nullptr, ChatMenuEntry::Type::Separator},
    {"DCC Chat", nullptr, ChatMenuEntry::Type::Action},
    {"Private Chat", nullptr, ChatMenuEntry::Type::Action},
    {"-", nullptr, ChatMenuEntry::Type::Separator},
    {"Channel", nullptr, ChatMenuEntry::Type::Submenu},
    {"Topic...", "Channel", ChatMenuEntry::Type::Action},
    {"Password...", "Channel", ChatMenuEntry::Type::Action},
    {"User Limit...", "Channel", ChatMenuEntry::Type::Action},
    {"-", "Channel", ChatMenuEntry::Type::Separator},
    {"No Outside Messages", "Channel", ChatMenuEntry::Type::Check},
    {"Topic by Ops Only", "Channel", ChatMenuEntry::Type::Check},
    {"Invitation Only", "Channel", ChatMenuEntry::Type::Check},
    {"Moderated", "Channel", ChatMenuEntry::Type::Check},
    {"Private", "Channel", ChatMenuEntry::Type::Check},
    {"Secret", "Channel", ChatMenuEntry::Type::Check},
    {"User", nullptr, ChatMenuEntry::Type::Submenu},
    {"Give Ops", "User", ChatMenuEntry::Type::Action},
    {"Remove Ops", "User", ChatMenuEntry::Type::Action},
    {"-", "User", ChatMenuEntry::Type::Separator},
    {"Give Voice", "User", ChatMenuEntry::Type::Action},
    {"Remove Voice", "User", ChatMenuEntry::Type::Action},
    {"-", "User", ChatMenuEntry::Type::Separator},
    {"Kick", "User", ChatMenuEntry::Type::Action},
    {"Kick-Ban", "User", ChatMenuEntry::Type::Action},
    {"Ban", "User", ChatMenuEntry::Type::Action},
    {"Show Ban List", "User", ChatMenuEntry::Type::Action},
    {"Ignore", "User", ChatMenuEntry::Type::Submenu},
    {"5 minutes", "Ignore", ChatMenuEntry::Type::Action},
    {"10 minutes", "Ignore", ChatMenuEntry::Type::Action},
    {"30 minutes", "Ignore", ChatMenuEntry::Type::Action},
    {"60 minutes", "Ignore", ChatMenuEntry::Type::Action},
    {"Permanent", "Ignore", ChatMenuEntry::Type::Action},
    {"-", "User", ChatMenuEntry::Type::Separator},
    {"Refresh User List", "User", ChatMenuEntry::Type::Action},
    {"Inquire", nullptr, ChatMenuEntry::Type::Submenu},
    {"Ping", "Inquire", ChatMenuEntry::Type::Action},
    {"Version", "Inquire", ChatMenuEntry::Type::Action},
    {"Who Is", "Inquire", ChatMenuEntry::Type::Action},
    {"Time", "Inquire", ChatMenuEntry::Type::Action},
    {"-", "Inquire", ChatMenuEntry::Type::Separator},
    {"All", "Inquire", ChatMenuEntry::Type::Action},
    {"-", "Inquire", ChatMenuEntry::Type::Separator},
    {"Lookup IP", "Inquire", ChatMenuEntry::Type::Action},
    {"-", nullptr, ChatMenuEntry::Type::Separator},
    {"Server Messages", nullptr, ChatMenuEntry::Type::Submenu},
    {"Hide All", "Server Messages", ChatMenuEntry::Type::Action},
    {"-", "Server Messages", ChatMenuEntry::Type::Separator},
    {"Joins", "Server Messages", ChatMenuEntry::Type::Check},
    {"Parts", "Server Messages", ChatMenuEntry::Type::Check},
    {"Quits", "Server Messages", ChatMenuEntry::Type::Check},
    {"Show Theme Info", nullptr, ChatMenuEntry::Type::Action},
    {"Show Topic", nullptr, ChatMenuEntry::Type::Action},
    {"Clear", nullptr, ChatMenuEntry::Type::Action},
    {"Tile", nullptr, ChatMenuEntry::Type::Action},
    {"Untile", nullptr, ChatMenuEntry::Type::Action},
    {"-", nullptr, ChatMenuEntry::Type::Separator},
    {"Leave", nullptr, ChatMenuEntry::Type::Action},
};

// How an item shows when the menu opens. A sub-menu that is not visible hides with all it
// holds; separators follow the items around them.
struct ChatMenuItemState {
    bool visible = false;
    bool enabled = false;
    bool checked = false;
};

// The prepared menu, by caption (separators have no entry). A caption missing here is
// hidden.
using ChatMenuState = QHash<QString, ChatMenuItemState>;

} // namespace norvu
