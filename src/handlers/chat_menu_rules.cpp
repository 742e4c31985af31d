#include "handlers/chat_menu_rules.h"

#include "chat/chat_picker.h"
#include "chat/tpickeritem.h"

#include <iterator>

namespace norvu {

namespace {

constexpr unsigned kInChannel = 1u << kChannelKind;
constexpr unsigned kInPrivate = 1u << kPrivateKind;
constexpr unsigned kInDcc = 1u << kDccKind;
constexpr unsigned kInAll = kInChannel | kInPrivate | kInDcc;

using Test = bool (*)(const ChatMenuContext&);

bool Always(const ChatMenuContext&) {
    return true;
}
bool Never(const ChatMenuContext&) {
    return false;
}
bool IsOp(const ChatMenuContext& c) {
    return c.chat.channel.ownRank == QLatin1String("op");
}
// Items acting on nicks stay disabled while a channel has none selected: they would do
// nothing at all.
bool HasTargets(const ChatMenuContext& c) {
    return c.targetCount > 0;
}
bool OpWithTargets(const ChatMenuContext& c) {
    return IsOp(c) && HasTargets(c);
}

struct Rule {
    const char* caption;
    unsigned kinds;
    Test enabled;
    Test checked;
};

// The items the kinds of chat handle; every other caption stays hidden for them.
const Rule kRules[] = {
    {"Enable for this Chat", kInAll, Always,
     [](const ChatMenuContext& c) { return c.chat.soundEnabled; }},
    {"Play Sound to User", kInAll, HasTargets, Never},
    {"Play Sound to Channel", kInChannel, Always, Never},
    {"Sample a Sound", kInAll, Always, Never},
    {"Log to File", kInAll, Always, [](const ChatMenuContext& c) { return c.chat.logging; }},
    {"Send File...", kInAll, HasTargets, Never},
    // Only a theme read from a file of the themes folder can be sent.
    {"Send Theme...", kInAll,
     [](const ChatMenuContext& c) { return HasTargets(c) && c.themeSendable; }, Never},
    {"DCC Chat", kInChannel | kInPrivate, HasTargets, Never},
    {"Private Chat", kInChannel | kInDcc, HasTargets, Never},
    {"Topic...", kInChannel,
     [](const ChatMenuContext& c) { return IsOp(c) || !c.chat.channel.topicByOpsOnly; }, Never},
    {"Password...", kInChannel, IsOp, Never},
    {"User Limit...", kInChannel, IsOp, Never},
    {"No Outside Messages", kInChannel, IsOp,
     [](const ChatMenuContext& c) { return c.chat.channel.noOutsideMessages; }},
    {"Topic by Ops Only", kInChannel, IsOp,
     [](const ChatMenuContext& c) { return c.chat.channel.topicByOpsOnly; }},
    {"Invitation Only", kInChannel, IsOp,
     [](const ChatMenuContext& c) { return c.chat.channel.inviteOnly; }},
    {"Moderated", kInChannel, IsOp,
     [](const ChatMenuContext& c) { return c.chat.channel.moderated; }},
    {"Private", kInChannel, IsOp,
     [](const ChatMenuContext& c) { return c.chat.channel.privateMode; }},
    {"Secret", kInChannel, IsOp, [](const ChatMenuContext& c) { return c.chat.channel.secret; }},
    {"Give Ops", kInChannel, OpWithTargets, Never},
    {"Remove Ops", kInChannel, OpWithTargets, Never},
    {"Give Voice", kInChannel, OpWithTargets, Never},
    {"Remove Voice", kInChannel, OpWithTargets, Never},
    {"Kick", kInChannel, OpWithTargets, Never},
    {"Kick-Ban", kInChannel, OpWithTargets, Never},
    {"Ban", kInChannel, OpWithTargets, Never},
    {"Show Ban List", kInChannel, Always, Never},
    {"5 minutes", kInAll, HasTargets, Never},
    {"10 minutes", kInAll, HasTargets, Never},
    {"30 minutes", kInAll, HasTargets, Never},
    {"60 minutes", kInAll, HasTargets, Never},
    {"Permanent", kInAll, HasTargets, Never},
    {"Refresh User List", kInChannel, Always, Never},
    {"Ping", kInAll, HasTargets, Never},
    {"Version", kInAll, HasTargets, Never},
    {"Who Is", kInAll, HasTargets, Never},
    {"Time", kInAll, HasTargets, Never},
    {"All", kInAll, HasTargets, Never},
    // One host lookup runs at a time; a second would be refused.
    {"Lookup IP", kInAll, [](const ChatMenuContext& c) { return HasTargets(c) && !c.lookupBusy; },
     Never},
    {"Hide All", kInChannel, Always, Never},
    {"Joins", kInChannel, Always, [](const ChatMenuContext& c) { return !c.chat.hideJoins; }},
    {"Parts", kInChannel, Always, [](const ChatMenuContext& c) { return !c.chat.hideParts; }},
    {"Quits", kInChannel, Always, [](const ChatMenuContext& c) { return !c.chat.hideQuits; }},
    {"Show Theme Info", kInAll, Always, Never},
    {"Show Topic", kInChannel, Always, Never},
    {"Clear", kInAll, Always, Never},
    // Each of the two does only what it says: "Untile" on an untiled chat must not tile it.
    {"Tile", kInAll,
     [](const ChatMenuContext& c) { return !IsTiledState(c.chat.displayState) && !c.tilesFull; },
     Never},
    {"Untile", kInAll, [](const ChatMenuContext& c) { return IsTiledState(c.chat.displayState); },
     Never},
    {"Leave", kInAll, Always, Never},
};

} // namespace

ChatMenuState ChatMenuStateFor(const ChatMenuContext& context) {
    ChatMenuState state;
    if (context.chat.kind < kChannelKind || context.chat.kind > kDccKind)
        return state;
    const unsigned kind = 1u << context.chat.kind;
    for (const Rule& rule : kRules) {
        if (!(rule.kinds & kind))
            continue;
        state.insert(QString::fromLatin1(rule.caption),
                     {true, rule.enabled(context), rule.checked(context)});
    }
    // From the last entry back, so a sub-menu has all its items (a nested sub-menu
    // included) before it counts for the menu it sits in.
    for (auto entry = std::rbegin(kChatMenuEntries); entry != std::rend(kChatMenuEntries);
         ++entry) {
        if (!entry->parent || entry->type == ChatMenuEntry::Type::Separator)
            continue;
        const auto item = state.constFind(QString::fromLatin1(entry->caption));
        if (item == state.constEnd() || !item->visible)
            continue;
        const bool enabled = item->enabled;
        ChatMenuItemState& parent = state[QString::fromLatin1(entry->parent)];
        parent.visible = true;
        parent.enabled = parent.enabled || enabled;
    }
    return state;
}

} // namespace norvu
