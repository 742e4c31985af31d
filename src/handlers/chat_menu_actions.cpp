// The chat menu's items that act at once: lines to the server, inquiries, the chat's own
// switches. The items that open a dialog first are in chat_menu_dialog_actions.cpp.
#include "handlers/chat_menu.h"

#include "base/protocol_text.h"
#include "chat/chat_picker.h"
#include "chat/chat_registry.h"
#include "handlers/inquiries.h"
#include "handlers/slash_commands.h"
#include "interfaces/dcc_chat_offerer.h"
#include "interfaces/user_ignorer.h"
#include "session/line_builders.h"

#include <QHash>

namespace norvu {

// Looks a caption up in the action table. Captions must match kChatMenuEntries exactly, since the
// caption is the item's identity. Sub-menu titles, separators and unknown text find no entry and
// give null.
const ChatMenu::Action* ChatMenu::FindAction(const QString& caption) {
    // Several captions share one method: channel modes, rank changes, ignore lengths, inquiries,
    // server-message switches, Tile/Untile and Ban/Kick-Ban. That method tells them apart by the
    // caption it is passed, so a caption added here must also go into the method's own table, or
    // it silently does nothing.
    static const Action kActions[] = {
        {"Enable for this Chat", &ChatMenu::ToggleSound},
        {"Play Sound to User", &ChatMenu::PlaySoundToUser},
        {"Play Sound to Channel", &ChatMenu::PlaySoundToChannel},
        {"Sample a Sound", &ChatMenu::SampleSound},
        {"Log to File", &ChatMenu::ToggleLog},
        {"Send File...", &ChatMenu::SendFile},
        {"Send Theme...", &ChatMenu::SendTheme},
        {"DCC Chat", &ChatMenu::OfferDccChat},
        {"Private Chat", &ChatMenu::OpenPrivateChat},
        {"Topic...", &ChatMenu::Topic},
        {"Password...", &ChatMenu::Password},
        {"User Limit...", &ChatMenu::UserLimit},
        {"No Outside Messages", &ChatMenu::ChannelMode},
        {"Topic by Ops Only", &ChatMenu::ChannelMode},
        {"Invitation Only", &ChatMenu::ChannelMode},
        {"Moderated", &ChatMenu::ChannelMode},
        {"Private", &ChatMenu::ChannelMode},
        {"Secret", &ChatMenu::ChannelMode},
        {"Give Ops", &ChatMenu::RankChange},
        {"Remove Ops", &ChatMenu::RankChange},
        {"Give Voice", &ChatMenu::RankChange},
        {"Remove Voice", &ChatMenu::RankChange},
        {"Kick", &ChatMenu::Kick},
        {"Kick-Ban", &ChatMenu::Ban},
        {"Ban", &ChatMenu::Ban},
        {"Show Ban List", &ChatMenu::ShowBanList},
        {"5 minutes", &ChatMenu::Ignore},
        {"10 minutes", &ChatMenu::Ignore},
        {"30 minutes", &ChatMenu::Ignore},
        {"60 minutes", &ChatMenu::Ignore},
        {"Permanent", &ChatMenu::Ignore},
        {"Refresh User List", &ChatMenu::RefreshUserList},
        {"Ping", &ChatMenu::Inquire},
        {"Version", &ChatMenu::Inquire},
        {"Who Is", &ChatMenu::Inquire},
        {"Time", &ChatMenu::Inquire},
        {"All", &ChatMenu::Inquire},
        {"Lookup IP", &ChatMenu::LookupIp},
        {"Hide All", &ChatMenu::HideAll},
        {"Joins", &ChatMenu::ToggleServerMessages},
        {"Parts", &ChatMenu::ToggleServerMessages},
        {"Quits", &ChatMenu::ToggleServerMessages},
        {"Show Theme Info", &ChatMenu::ShowThemeInfo},
        {"Show Topic", &ChatMenu::ShowTopic},
        {"Clear", &ChatMenu::Clear},
        {"Tile", &ChatMenu::ToggleTile},
        {"Untile", &ChatMenu::ToggleTile},
        {"Leave", &ChatMenu::Leave},
    };
    // The search is linear, exact and case-sensitive, and the first match wins. A caption repeated
    // later in the table would never be reached.
    for (const Action& action : kActions)
        if (caption == QLatin1String(action.caption))
            return &action;
    return nullptr;
}

// --- the chat itself

// The way "/leave" leaves: the leave message, PART, the event, the status line, the close.
void ChatMenu::Leave(Tpickeritem& chat, const QString&) {
    parts_.slash.LeaveChat(chat);
}

void ChatMenu::ToggleTile(Tpickeritem& chat, const QString&) {
    // Tile and Untile both land here without reading the caption. Which way it goes is left to the
    // picker's ToggleTile for this chat.
    parts_.picker.ToggleTile(&chat);
}

void ChatMenu::ToggleSound(Tpickeritem& chat, const QString&) {
    // The flag behind the checked "Enable for this Chat" item; flipping it again restores it.
    chat.soundEnabled = !chat.soundEnabled;
}

void ChatMenu::Clear(Tpickeritem& chat, const QString&) {
    // A chat without a text view has nothing to clear, so the null view is skipped.
    if (chat.chatText)
        chat.chatText->clear();
}

void ChatMenu::ToggleLog(Tpickeritem& chat, const QString&) {
    // The choice follows the chat's logging flag at the moment of selection, not the check mark
    // drawn when the menu opened.
    if (chat.logging)
        parts_.registry.Log().EndLog(chat);
    else
        parts_.registry.Log().StartLog(chat);
}

void ChatMenu::ToggleServerMessages(Tpickeritem& chat, const QString& caption) {
    // Each caption names the bool member it flips through a pointer-to-member, so one method
    // serves three check items.
    static const QHash<QString, bool Tpickeritem::*> kFlags = {
        {QStringLiteral("Joins"), &Tpickeritem::hideJoins},
        {QStringLiteral("Parts"), &Tpickeritem::hideParts},
        {QStringLiteral("Quits"), &Tpickeritem::hideQuits},
    };
    // For an unknown caption, value() gives a null member pointer, which tests false, so nothing
    // is flipped.
    if (const auto flag = kFlags.value(caption))
        chat.*flag = !(chat.*flag);
}

void ChatMenu::HideAll(Tpickeritem& chat, const QString&) {
    // Hide All only ever sets these flags and never clears them. It also hides kicks, which has no
    // switch of its own in the menu.
    chat.hideJoins = chat.hideParts = chat.hideQuits = chat.hideKicks = true;
}

void ChatMenu::ShowTopic(Tpickeritem& chat, const QString&) {
    // Written into the chat as a server-origin line. An empty topic shows just "TOPIC: ".
    parts_.registry.WriteChatLine(&chat, QByteArrayLiteral("TOPIC: ") + chat.channel.topic,
                                  kOriginServer);
}

void ChatMenu::ShowThemeInfo(Tpickeritem& chat, const QString&) {
    // The theme is read from the text view, so a chat without one reports nothing.
    if (!chat.chatText)
        return;
    const ChatTheme& theme = chat.chatText->Theme();
    // Thirty dashes, the same width as the title line below, so the block is framed evenly.
    const QString rule(30, u'-');
    Info(chat, rule);
    Info(chat, QStringLiteral("------ Theme Information -----"));
    Info(chat, QStringLiteral("--Name: ") + theme.name);
    Info(chat, QStringLiteral("--Author: ") + theme.author);
    Info(chat, QStringLiteral("--Description: ") + theme.description);
    // With no errors this prints the single "--Errors: None." line; otherwise it prints one "-- "
    // line per error after a heading.
    const QStringList errors = theme.ErrorLines();
    if (errors.isEmpty()) {
        Info(chat, QStringLiteral("--Errors: None."));
    } else {
        Info(chat, QStringLiteral("--Errors:"));
        for (const QString& error : errors)
            Info(chat, QStringLiteral("-- ") + error);
    }
    Info(chat, rule);
}

// --- other users

void ChatMenu::OfferDccChat(Tpickeritem& chat, const QString&) {
    // Each target gets its own offer: every valid selected nick in a channel, or the partner in a
    // private or DCC chat.
    for (const QByteArray& nick : Targets(chat))
        parts_.dccChats.OfferDccChat(nick, false);
}

void ChatMenu::OpenPrivateChat(Tpickeritem& chat, const QString&) {
    for (const QByteArray& nick : Targets(chat))
        parts_.registry.RequestPrivateChat(nick);
}

void ChatMenu::Inquire(Tpickeritem& chat, const QString& caption) {
    using Ask = void (Inquiries::*)(const QByteArray&, const QString&, Tpickeritem*);
    // "All" sends whois, time, ping and version in that order, for each nick before moving to the
    // next. For example, "All" with two selected nicks makes eight calls.
    static const QHash<QString, QList<Ask>> kAsks = {
        {QStringLiteral("Ping"), {&Inquiries::AskPing}},
        {QStringLiteral("Version"), {&Inquiries::AskVersion}},
        {QStringLiteral("Who Is"), {&Inquiries::AskWhois}},
        {QStringLiteral("Time"), {&Inquiries::AskTime}},
        {QStringLiteral("All"),
         {&Inquiries::AskWhois, &Inquiries::AskTime, &Inquiries::AskPing, &Inquiries::AskVersion}},
    };
    // An unknown caption yields an empty list, so the loops below send nothing.
    const QList<Ask> asks = kAsks.value(caption);
    // Passed in the same slot through which Ban gives AskWhois its "ban" or "kickban" purpose.
    const QString display = QStringLiteral("display");
    for (const QByteArray& nick : Targets(chat))
        for (const Ask ask : asks)
            (parts_.inquiries.*ask)(nick, display, &chat);
}

void ChatMenu::LookupIp(Tpickeritem& chat, const QString&) {
    const QList<QByteArray> targets = Targets(chat);
    if (targets.isEmpty())
        return;
    // Only the first target is looked up, even when several nicks are selected.
    const QByteArray& nick = targets.first();
    // The "Finding" notice appears only when AskDns returns true.
    if (parts_.inquiries.AskDns(nick, &chat))
        Info(chat, QStringLiteral("- Finding IP Address for ") + DecodeProtocolText(nick) +
                       QStringLiteral("..."));
}

void ChatMenu::Ignore(Tpickeritem& chat, const QString& caption) {
    static const QHash<QString, IgnoreLength> kLengths = {
        {QStringLiteral("5 minutes"), IgnoreLength::FiveMinutes},
        {QStringLiteral("10 minutes"), IgnoreLength::TenMinutes},
        {QStringLiteral("30 minutes"), IgnoreLength::ThirtyMinutes},
        {QStringLiteral("60 minutes"), IgnoreLength::SixtyMinutes},
        {QStringLiteral("Permanent"), IgnoreLength::Permanent},
    };
    // constFind keeps an unknown caption apart from a real length. value() would return a default
    // IgnoreLength that could not be told from one.
    const auto length = kLengths.constFind(caption);
    if (length == kLengths.constEnd())
        return;
    for (const QByteArray& nick : Targets(chat)) {
        // For each nick, the notice is written before the ignore request is made.
        Info(chat, QStringLiteral("*** Prepping ") + DecodeProtocolText(nick) +
                       QStringLiteral(" for Ignore..."));
        parts_.ignorer.IgnoreUser(nick, *length);
    }
}

// --- channel operations

void ChatMenu::RankChange(Tpickeritem& chat, const QString& caption) {
    static const QHash<QString, QByteArray> kChanges = {
        {QStringLiteral("Give Ops"), "+o"},
        {QStringLiteral("Remove Ops"), "-o"},
        {QStringLiteral("Give Voice"), "+v"},
        {QStringLiteral("Remove Voice"), "-v"},
    };
    // An unknown caption maps to an empty change, and nothing is sent.
    const QByteArray change = kChanges.value(caption);
    if (change.isEmpty())
        return;
    // One MODE line is sent per target. For example, "Give Ops" with two nicks selected sends two
    // "+o" lines, one for each nick.
    for (const QByteArray& nick : Targets(chat))
        Send(lines::Mode(chat.name, change, nick));
}

void ChatMenu::Kick(Tpickeritem& chat, const QString&) {
    // One KICK per target, with no reason text passed to the builder.
    for (const QByteArray& nick : Targets(chat))
        Send(lines::Kick(chat.name, nick));
}

// The whois brings the address; the inquiry bans (and kicks) when it arrives.
void ChatMenu::Ban(Tpickeritem& chat, const QString& caption) {
    // Any caption other than "Kick-Ban", which here means "Ban", bans without kicking.
    const bool kick = caption == QLatin1String("Kick-Ban");
    const QString purpose = kick ? QStringLiteral("kickban") : QStringLiteral("ban");
    const QString ending = kick ? QStringLiteral(" for KickBan...") : QStringLiteral(" for Ban...");
    for (const QByteArray& nick : Targets(chat)) {
        Info(chat, QStringLiteral("*** Prepping ") + DecodeProtocolText(nick) + ending);
        // Nothing goes to the channel yet. The purpose string travels with the whois, and its
        // reply decides the ban or kickban.
        parts_.inquiries.AskWhois(nick, purpose, &chat);
    }
}

void ChatMenu::ShowBanList(Tpickeritem& chat, const QString&) {
    Info(chat, QStringLiteral("*** Getting Ban List..."));
    // The chat pointer makes the list's reply show in this chat.
    parts_.inquiries.AskBanList(chat.name, &chat);
}

void ChatMenu::RefreshUserList(Tpickeritem& chat, const QString&) {
    // The list is emptied first, so the NAMES reply rebuilds it rather than adding to stale
    // entries.
    chat.nicks.Clear();
    Send(lines::Names(chat.name));
}

void ChatMenu::ChannelMode(Tpickeritem& chat, const QString& caption) {
    struct Mode {
        char letter;
        bool ChannelState::*flag;
    };
    // Each caption maps to its mode letter and to the ChannelState flag that records whether the
    // channel has that mode.
    static const QHash<QString, Mode> kModes = {
        {QStringLiteral("Secret"), {'s', &ChannelState::secret}},
        {QStringLiteral("Private"), {'p', &ChannelState::privateMode}},
        {QStringLiteral("Moderated"), {'m', &ChannelState::moderated}},
        {QStringLiteral("Invitation Only"), {'i', &ChannelState::inviteOnly}},
        {QStringLiteral("Topic by Ops Only"), {'t', &ChannelState::topicByOpsOnly}},
        {QStringLiteral("No Outside Messages"), {'n', &ChannelState::noOutsideMessages}},
    };
    const auto mode = kModes.constFind(caption);
    if (mode == kModes.constEnd())
        return;
    // Checked means the channel has the mode now: the item takes it away.
    const bool set = chat.channel.*(mode->flag);
    // The sign is chosen from that flag. For example, "Moderated" on a channel whose moderated
    // flag is true sends "-m", and sends "+m" when it is false.
    Send(lines::Mode(chat.name, QByteArray(1, set ? '-' : '+') + mode->letter));
    // The wording matches the direction chosen above: "remove" for a mode the channel has, "make"
    // for one it lacks.
    Info(chat,
         set ? QStringLiteral("*** Trying to remove ") + caption + QStringLiteral(" Mode...")
             : QStringLiteral("*** Trying to make Channel ") + caption + QStringLiteral("..."));
}

} // namespace norvu
