/*
 * Builds the Connect settings page: the server tree on the left and a column of buttons on the
 * right, each editing button calling one ServerList operation. ServerList holds the state; its
 * ButtonsChanged signal makes ShowButtons copy the enable flags from Buttons() onto the buttons,
 * and the constructor calls it once for the initial state. Disconnect and Import are only
 * forwarded as signals, and ShowButtons sets Disconnect's state but never Import's.
 */
#include "servers/widgets/connect_page.h"

#include "base/guard.h"
#include "servers/server_list.h"
#include "servers/widgets/recent_connect_button.h"
#include "servers/widgets/server_tree_view.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

namespace norvu {

namespace {

// A fixed vertical size policy keeps the buttons from growing taller when the column has spare
// room; the stretch added later takes that room.
QToolButton* PanelButton(const QString& text, const QString& hint, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setToolTip(hint);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return button;
}

} // namespace

ConnectPage::ConnectPage(ServerList& list, QWidget* parent)
    : QWidget(parent), list_(list), tree_(new ServerTreeView(list, this)),
      connect_(new RecentConnectButton(list, this)),
      disconnect_(PanelButton("Disconnect", "Disconnect from Server", this)),
      newFolder_(PanelButton("New Folder", "Add New Folder", this)),
      newServer_(PanelButton("New Server", "Add New Server", this)),
      edit_(PanelButton("Edit", "Edit Folder, Server Description or Server Data", this)),
      down_(PanelButton("Down", "Move Folder or Server Down", this)),
      up_(PanelButton("Up", "Move Server or Folder Up", this)),
      clearRecent_(PanelButton("Clear Recent", "Clear Recently Used Server List", this)),
      delete_(PanelButton("Delete", "Delete Server or Folder", this)),
      import_(PanelButton("Import settings", "Import Settings of Other IRC Clients", this)) {
    // The connect button gets the same fixed vertical policy as the panel buttons.
    connect_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* panel = new QVBoxLayout;
    // The column shows Up above Down, which differs from the member order.
    for (QToolButton* button : {static_cast<QToolButton*>(connect_), disconnect_, newFolder_,
                                newServer_, edit_, up_, down_, clearRecent_, delete_, import_})
        panel->addWidget(button);
    panel->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(tree_, 1);
    layout->addLayout(panel);

    // The member pointer is stored in a std::function captured by value, and each click calls it
    // on list_ inside Guarded.
    const auto bind = [this](QToolButton* button, std::function<void(ServerList&)> operation) {
        connect(button, &QToolButton::clicked, this,
                [this, operation] { Guarded([&] { operation(list_); }); });
    };
    bind(newFolder_, &ServerList::NewFolder);
    bind(newServer_, &ServerList::NewServer);
    bind(edit_, &ServerList::Edit);
    bind(down_, &ServerList::MoveDown);
    bind(up_, &ServerList::MoveUp);
    bind(clearRecent_, &ServerList::ClearRecent);
    bind(delete_, &ServerList::Delete);
    connect(disconnect_, &QToolButton::clicked, this, &ConnectPage::DisconnectRequested);
    connect(import_, &QToolButton::clicked, this, &ConnectPage::ImportRequested);
    connect(&list, &ServerList::ButtonsChanged, this, [this] { Guarded([&] { ShowButtons(); }); });
    // Sets the initial enabled state, since ButtonsChanged only reports later changes.
    ShowButtons();
}

void ConnectPage::ShowButtons() {
    const ConnectPanelButtons& on = list_.Buttons();
    connect_->setEnabled(on.connect);
    disconnect_->setEnabled(on.disconnect);
    newFolder_->setEnabled(on.newFolder);
    newServer_->setEnabled(on.newServer);
    edit_->setEnabled(on.edit);
    down_->setEnabled(on.down);
    up_->setEnabled(on.up);
    clearRecent_->setEnabled(on.clearRecent);
    delete_->setEnabled(on.remove);
}

} // namespace norvu
