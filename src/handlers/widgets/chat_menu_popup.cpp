#include "handlers/widgets/chat_menu_popup.h"

#include "base/guard.h"

#include <QAction>

namespace norvu {

namespace {

// Whether anything of a menu would show: an empty sub-menu would open as a blank strip.
bool HasVisibleItem(const QMenu& menu) {
    for (const QAction* action : menu.actions())
        if (!action->isSeparator() && action->isVisible())
            return true;
    return false;
}

// A separator shows only when visible items lie on both sides of it, and then only the
// first of a run, so hidden items never leave a doubled line or one at an edge.
void PlaceSeparators(QMenu& menu) {
    QAction* pending = nullptr;
    bool itemBefore = false;
    for (QAction* action : menu.actions()) {
        if (action->isSeparator()) {
            action->setVisible(false);
            if (itemBefore && !pending)
                pending = action;
            continue;
        }
        if (!action->isVisible())
            continue;
        if (pending)
            pending->setVisible(true);
        pending = nullptr;
        itemBefore = true;
    }
}

} // namespace

ChatMenuPopup::ChatMenuPopup(Chosen chosen, QWidget* parent)
    : QMenu(parent), chosen_(std::move(chosen)) {
    setObjectName(QStringLiteral("chatmenu"));
    // Our own separator placing decides what shows; the style's collapsing would hide it.
    setSeparatorsCollapsible(false);
    QHash<QString, QMenu*> menus;
    const auto menuOf = [&](const char* parent) -> QMenu* {
        return parent ? menus.value(QString::fromLatin1(parent)) : this;
    };
    for (const ChatMenuEntry& entry : kChatMenuEntries) {
        QMenu* menu = menuOf(entry.parent);
        if (!menu)
            continue;
        const QString caption = QString::fromLatin1(entry.caption);
        switch (entry.type) {
        case ChatMenuEntry::Type::Separator:
            menu->addSeparator();
            break;
        case ChatMenuEntry::Type::Submenu: {
            QMenu* sub = menu->addMenu(caption);
            sub->setSeparatorsCollapsible(false);
            menus.insert(caption, sub);
            subMenus_.insert(caption, sub);
            items_.insert(caption, sub->menuAction());
            break;
        }
        case ChatMenuEntry::Type::Action:
        case ChatMenuEntry::Type::Check: {
            QAction* action = menu->addAction(caption);
            action->setCheckable(entry.type == ChatMenuEntry::Type::Check);
            connect(action, &QAction::triggered, this, [this, caption] {
                Guarded([&] {
                    if (chosen_)
                        chosen_(caption);
                });
            });
            items_.insert(caption, action);
            break;
        }
        }
    }
}

void ChatMenuPopup::Apply(const ChatMenuState& state) {
    for (auto it = items_.cbegin(); it != items_.cend(); ++it) {
        const ChatMenuItemState item = state.value(it.key());
        it.value()->setVisible(item.visible);
        it.value()->setEnabled(item.enabled);
        if (it.value()->isCheckable())
            it.value()->setChecked(item.checked);
    }
    // Innermost first: "Ignore" sits in "User", so its emptiness must be known before
    // "User" is judged. The entries list a sub-menu after the menu that holds it.
    for (auto entry = std::rbegin(kChatMenuEntries); entry != std::rend(kChatMenuEntries);
         ++entry) {
        if (entry->type != ChatMenuEntry::Type::Submenu)
            continue;
        QMenu* sub = subMenus_.value(QString::fromLatin1(entry->caption));
        PlaceSeparators(*sub);
        if (!HasVisibleItem(*sub))
            sub->menuAction()->setVisible(false);
    }
    PlaceSeparators(*this);
}

} // namespace norvu
