#include "handlers/chat_menu.h"

#include "base/protocol_text.h"
#include "chat/chat_picker.h"
#include "chat/chat_registry.h"
#include "chat/theme_file.h"
#include "handlers/chat_menu_rules.h"
#include "handlers/inquiries.h"

namespace norvu {

namespace {

// A nick a hostile server put into the nick list can carry what would split a line into
// other parameters or targets (a blank, a comma) or turn it into the trailing text (a
// leading ":"): it is left out of every line the menu builds.
bool IsUsableNick(const QByteArray& nick) {
    if (nick.isEmpty() || nick.startsWith(':'))
        return false;
    for (const char c : nick)
        if (c == ' ' || c == ',' || c == '\0' || c == '\r' || c == '\n')
            return false;
    return true;
}

} // namespace

ChatMenu::ChatMenu(Parts parts, QString themesFolder, Hooks hooks, QObject* parent)
    : QObject(parent), parts_(parts), themesFolder_(std::move(themesFolder)),
      hooks_(std::move(hooks)) {
    connect(&parts_.registry, &ChatRegistry::ChatRemoving, this,
            [this](Tpickeritem* record, bool) { OnChatRemoving(record); });
}

ChatMenu::~ChatMenu() = default;

ChatMenuState ChatMenu::Prepare(Tpickeritem& chat, const QList<QByteArray>& selectedNicks) {
    menuChat_ = parts_.registry.Contains(&chat) ? &chat : nullptr;
    selectedNicks_ = selectedNicks;
    if (!menuChat_)
        return {};
    return StateFor(chat);
}

void ChatMenu::Select(const QString& caption) {
    if (!menuChat_)
        return;
    // Checked again now: the rank or the tiling may have changed while the menu was open.
    const ChatMenuItemState item = StateFor(*menuChat_).value(caption);
    if (!item.visible || !item.enabled)
        return;
    if (const Action* action = FindAction(caption))
        (this->*action->run)(*menuChat_, caption);
}

ChatMenuState ChatMenu::StateFor(const Tpickeritem& chat) const {
    ChatMenuContext context{chat};
    context.targetCount = int(Targets(chat).size());
    context.tilesFull = parts_.picker.TileCount() >= kLastTileState - kFirstTileState + 1;
    context.lookupBusy = parts_.inquiries.LookupRunning();
    context.themeSendable = ThemeSendable(chat);
    return ChatMenuStateFor(context);
}

QList<QByteArray> ChatMenu::Targets(const Tpickeritem& chat) const {
    if (!chat.IsChannel())
        return IsUsableNick(chat.nick) ? QList<QByteArray>{chat.nick} : QList<QByteArray>{};
    QList<QByteArray> targets;
    for (const QByteArray& nick : selectedNicks_)
        if (IsUsableNick(nick))
            targets.append(nick);
    return targets;
}

QString ChatMenu::ThemeName(const Tpickeritem& chat) const {
    return chat.chatText ? chat.chatText->Theme().name : QString();
}

bool ChatMenu::ThemeSendable(const Tpickeritem& chat) const {
    const QString name = ThemeName(chat);
    return !name.isEmpty() && !IsBuiltInTheme(name) &&
           !FindThemeFile(themesFolder_, name).isEmpty();
}

void ChatMenu::Info(Tpickeritem& chat, const QString& text) {
    parts_.registry.WriteChatLine(&chat, text, kOriginServer);
}

void ChatMenu::Send(const QByteArray& line) {
    parts_.sender.SendServerLine(line, SendLane::User);
}

QString ChatMenu::OwnNick() const {
    return DecodeProtocolText(parts_.ownNick.OwnNick());
}

// --- chats that close while a dialog is open

std::weak_ptr<Tpickeritem*> ChatMenu::Watch(Tpickeritem& chat) {
    cells_.push_back(std::make_shared<Tpickeritem*>(&chat));
    return cells_.back();
}

Tpickeritem* ChatMenu::Take(ChatMenu* menu, const std::weak_ptr<Tpickeritem*>& cell) {
    const ChatCell held = cell.lock();
    if (!held)
        return nullptr;
    std::erase(menu->cells_, held);
    return *held;
}

void ChatMenu::OnChatRemoving(Tpickeritem* record) {
    if (menuChat_ == record)
        menuChat_ = nullptr;
    std::erase_if(cells_, [record](const ChatCell& cell) { return *cell == record; });
}

} // namespace norvu
