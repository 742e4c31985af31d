/*
 * Builds a tool button whose click connects through the ServerList and whose press-and-hold opens
 * one menu with an action per recent-server slot. The actions are made once, in slot order.
 * Whenever the recent list changes, RebuildRecentMenu only relabels and hides them.
 * AttachRecentMenu lets other buttons share the same menu: each gets its own PressAndHoldMenu, and
 * its tool-tip events are filtered so it shows this button's hint.
 */
#include "servers/widgets/recent_connect_button.h"

#include "base/guard.h"
#include "servers/server_list.h"
#include "servers/widgets/press_and_hold_menu.h"

#include <QHelpEvent>
#include <QMenu>
#include <QToolTip>

namespace norvu {

namespace {
const QString kConnectHint = QStringLiteral("Connect to Server");
}

RecentConnectButton::RecentConnectButton(ServerList& list, QWidget* parent)
    : QToolButton(parent), list_(list), menu_(new QMenu(this)) {
    setText(QStringLiteral("Connect"));
    // Action i stays bound to slot i, so rebuilding the menu never has to reconnect signals.
    for (int i = 0; i < RecentServers::kSlots; ++i) {
        QAction* action = menu_->addAction(QString());
        connect(action, &QAction::triggered, this,
                [this, i] { Guarded([&] { list_.ChooseRecent(i); }); });
    }
    hold_ = new PressAndHoldMenu(this, menu_, kHoldMs, [this] { return HasRecentServers(); });
    // Every hold timer, including the attached buttons' timers, is stopped before the connect
    // starts.
    connect(this, &QToolButton::clicked, this, [this] {
        Guarded([&] {
            StopRecentTimer();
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
        // Empty slots are hidden, not removed, so each action's index stays equal to its slot
        // number.
        actions[i]->setVisible(!slot.isEmpty());
    }
    setToolTip(list_.Recent().ConnectToolTipOn() ? kConnectHint : QString());
}

QTimer& RecentConnectButton::RecentTimer() {
    return hold_->Timer();
}

void RecentConnectButton::StopRecentTimer() {
    hold_->Stop();
    for (const QPointer<PressAndHoldMenu>& other : attached_)
        if (other != nullptr)
            other->Stop();
}

void RecentConnectButton::AttachRecentMenu(QAbstractButton* button) {
    attached_ << new PressAndHoldMenu(button, menu_, kHoldMs,
                                      [this] { return HasRecentServers(); });
    attachedButtons_ << button;
    button->installEventFilter(this);
}

bool RecentConnectButton::eventFilter(QObject* watched, QEvent* event) {
    // A button of an action always has a tool tip (the action's text at least), so the
    // hint of an attached button is switched off here.
    if (event->type() != QEvent::ToolTip ||
        !attachedButtons_.contains(qobject_cast<QAbstractButton*>(watched)))
        return QToolButton::eventFilter(watched, event);
    Guarded([&] {
        if (toolTip().isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), toolTip(),
                               static_cast<QWidget*>(watched));
    });
    // Returning true keeps the attached button from showing its own tool tip.
    return true;
}

bool RecentConnectButton::HasRecentServers() const {
    // True unless the list of slots equals kSlots empty strings, compared as a whole list.
    return list_.Recent().Slots() != QStringList(RecentServers::kSlots, QString());
}

} // namespace norvu
