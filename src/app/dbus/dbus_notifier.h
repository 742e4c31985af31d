#pragma once

#include "interfaces/desktop_notifier.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <deque>
#include <functional>
#include <optional>

namespace norvu {

// Desktop notices through the freedesktop notification service on the session bus
// (org.freedesktop.Notifications). Nothing here waits: Notify is an asynchronous call with
// a time-out, and without a session bus or a service a notice is simply lost. A click
// ("default" action, the ActionInvoked signal) runs the notice's callback.
class DbusNotifier final : public QObject, public DesktopNotifier {
    Q_OBJECT
public:
    // busAddress: the session bus to use; empty for the user's (SessionBusAddress()).
    explicit DbusNotifier(QString busAddress = {}, QObject* parent = nullptr);
    ~DbusNotifier() override;

    void Notify(const DesktopNotice& notice, std::function<void()> clicked) override;

    // A service that never answers must not pile up calls: beyond this many unanswered
    // ones a notice is dropped. Each call gives up after kCallTimeoutMs.
    static constexpr int kMaxPendingCalls = 8;
    static constexpr int kCallTimeoutMs = 5000;
    // Notices whose click is still remembered; the oldest is forgotten.
    static constexpr int kMaxClickable = 64;

    // The user's session bus: $DBUS_SESSION_BUS_ADDRESS, else $XDG_RUNTIME_DIR/bus when
    // that socket exists, else none (empty). Never a bus started for us.
    static QString SessionBusAddress();
    // The body may hold markup for the service: text from others must show as typed.
    static QString EscapeMarkup(const QString& text);

    int PendingCalls() const { return pending_; }

private slots:
    void OnActionInvoked(uint id, const QString& action);
    void OnNotificationClosed(uint id, uint reason);

private:
    bool Connected();
    void Shown(uint id, const QString& key, std::function<void()> clicked);

    QString busAddress_;
    QString connectionName_;
    std::optional<QDBusConnection> connection_;
    bool tried_ = false;
    int pending_ = 0;
    struct Notice {
        uint id = 0;
        QString key;
        std::function<void()> clicked;
    };
    std::deque<Notice> shown_; // oldest first
};

} // namespace norvu
