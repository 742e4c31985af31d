#pragma once

#include "handlers/chat_menu_items.h"

#include <QHash>
#include <QMenu>
#include <QString>
#include <functional>

class QAction;

namespace norvu {

// The chat menu as a pop-up, built once from kChatMenuEntries. Each opening shows it for
// the state the core prepared; choosing an item answers with its caption.
class ChatMenuPopup : public QMenu {
    Q_OBJECT
public:
    using Chosen = std::function<void(const QString& caption)>;

    explicit ChatMenuPopup(Chosen chosen, QWidget* parent = nullptr);

    // Shows, enables and checks the items as the state says; separators show only between
    // visible items, never two in a row nor at an edge.
    void Apply(const ChatMenuState& state);
    // The action of an item or of the item that opens a sub-menu; null for an unknown one.
    QAction* Item(const QString& caption) const { return items_.value(caption); }
    // The sub-menu an item opens; null for an item that opens none.
    QMenu* SubMenu(const QString& caption) const { return subMenus_.value(caption); }

private:
    Chosen chosen_;
    QHash<QString, QAction*> items_;
    QHash<QString, QMenu*> subMenus_;
};

} // namespace norvu
