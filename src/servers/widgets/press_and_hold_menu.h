#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>

class QAbstractButton;
class QMenu;

namespace norvu {

// Opens a menu below a button that is held down for a moment. The menu pops up without a
// nested event loop (popup(), not exec()), and the button is raised first so that letting
// go does not also count as a click.
class PressAndHoldMenu : public QObject {
    Q_OBJECT
public:
    PressAndHoldMenu(QAbstractButton* button, QMenu* menu, int holdMs,
                     std::function<bool()> hasEntries);

    QTimer& Timer() { return timer_; }
    void Stop() { timer_.stop(); }

private:
    void Show();

    QPointer<QAbstractButton> button_;
    QPointer<QMenu> menu_;
    std::function<bool()> hasEntries_;
    QTimer timer_;
};

} // namespace norvu
