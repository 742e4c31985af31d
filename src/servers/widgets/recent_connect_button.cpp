#include "servers/widgets/recent_connect_button.h"

#include "app/guard.h"
#include "servers/server_list.h"

#include <QMenu>

namespace norvu {

namespace {
const QString kConnectHint = QStringLiteral("Connect to Server");
}

RecentConnectButton::RecentConnectButton(ServerList& list, QWidget* parent)
    : QToolButton(parent), list_(list), menu_(new QMenu(this)) {
    setText(QStringLiteral("Connect"));
    for (int i = 0; i < RecentServers::kSlots; ++i) {
        QAction* action = menu_->addAction(QString());
        connect(action, &QAction::triggered, this,
                [this, i] { Guarded([&] { list_.ChooseRecent(i); }); });
    }
    recentTimer_.setInterval(kHoldMs);
    recentTimer_.setSingleShot(true);
    connect(&recentTimer_, &QTimer::timeout, this, [this] { Guarded([&] { ShowRecentMenu(); }); });
    connect(this, &QToolButton::pressed, this, [this] { recentTimer_.start(); });
    connect(this, &QToolButton::released, this, [this] { recentTimer_.stop(); });
    connect(this, &QToolButton::clicked, this, [this] {
        Guarded([&] {
            recentTimer_.stop();
            list_.Connect();
        });
    });
    connect(&list.Recent(), &RecentServers::Changed, this,
            [this] { Guarded([&] { RebuildRecentMenu(); }); });
    RebuildRecentMenu();
}

void RecentConnectButton::RebuildRecentMenu() {
    const QList<QAction*> actions = menu_->actions();
    for (int i = 0; i < actions.size(); ++i) {
        const QString slot = list_.Recent().Slot(i);
        // "&" would turn into a shortcut marker in a menu.
        actions[i]->setText(RecentServers::Split(slot).label.replace(u'&', QStringLiteral("&&")));
        actions[i]->setVisible(!slot.isEmpty());
    }
    setToolTip(list_.Recent().ConnectToolTipOn() ? kConnectHint : QString());
}

void RecentConnectButton::ShowRecentMenu() {
    recentTimer_.stop();
    if (!isDown())
        return;
    // Raising the button first means the release does not count as a click.
    setDown(false);
    if (list_.Recent().Slots() == QStringList(RecentServers::kSlots, QString()))
        return;
    menu_->popup(mapToGlobal(rect().bottomLeft()));
}

} // namespace norvu
