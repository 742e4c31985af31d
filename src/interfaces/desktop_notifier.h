#pragma once

#include <QString>
#include <functional>

namespace norvu {

// One notice for the desktop's notification area.
struct DesktopNotice {
    QString key;     // notices with one key (one chat) replace each other
    QString summary; // the sender, plain text
    QString body;    // plain text, already shortened
};

// Shows notices outside the window. It must never block: without a notification service
// a notice is simply lost. clicked runs, from the event loop, when the user clicks the
// notice; it may never run.
class DesktopNotifier {
public:
    virtual void Notify(const DesktopNotice& notice, std::function<void()> clicked) = 0;

protected:
    ~DesktopNotifier() = default;
};

} // namespace norvu
