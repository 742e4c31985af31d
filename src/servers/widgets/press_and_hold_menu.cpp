/*
 * Pressing the button starts a single-shot timer and releasing it stops the timer. If the timer
 * fires while the button is still down, Show raises the button and pops the menu up under it,
 * unless hasEntries reports nothing to show.
 */
#include "servers/widgets/press_and_hold_menu.h"

#include "base/guard.h"

#include <QAbstractButton>
#include <QMenu>

namespace norvu {

PressAndHoldMenu::PressAndHoldMenu(QAbstractButton* button, QMenu* menu, int holdMs,
                                   std::function<bool()> hasEntries)
    : QObject(button), button_(button), menu_(menu), hasEntries_(std::move(hasEntries)) {
    timer_.setInterval(holdMs);
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] { Guarded([&] { Show(); }); });
    connect(button, &QAbstractButton::pressed, this, [this] { timer_.start(); });
    connect(button, &QAbstractButton::released, this, [this] { timer_.stop(); });
}

void PressAndHoldMenu::Show() {
    timer_.stop();
    if (button_ == nullptr || menu_ == nullptr || !button_->isDown())
        return;
    button_->setDown(false);
    // An empty hasEntries function skips this check, so the menu opens.
    if (hasEntries_ && !hasEntries_())
        return;
    menu_->popup(button_->mapToGlobal(button_->rect().bottomLeft()));
}

} // namespace norvu
