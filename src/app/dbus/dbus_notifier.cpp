/*
 * Sends desktop notices to the freedesktop notification service over a D-Bus connection of its own
 * and runs a notice's click callback when the service reports its default action. Notify joins the
 * bus on first use through Connected, reuses the id of an earlier notice with the same key so the
 * service replaces it, and sends the call without waiting. The reply's id goes through Shown into
 * shown_, a bounded list that OnActionInvoked searches and OnNotificationClosed trims; pending_
 * counts calls still unanswered and caps them.
 */
#include "app/dbus/dbus_notifier.h"

#include "base/guard.h"
#include "base/log_categories.h"
#include "base/log_limiter.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>
#include <QVariantMap>
#include <QtGlobal>

namespace norvu {

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
const QString kDefaultAction = QStringLiteral("default");

} // namespace

// The name carries the object's address in hex, so two notifiers in one process hold separate
// connections and each destructor removes only its own.
DbusNotifier::DbusNotifier(QString busAddress, QObject* parent)
    : QObject(parent), busAddress_(std::move(busAddress)),
      connectionName_(QStringLiteral("norvu-notices-%1").arg(quintptr(this), 0, 16)) {}

DbusNotifier::~DbusNotifier() {
    // Only after a successful connect; a failed attempt already removed the named connection in
    // Connected.
    if (connection_) {
        connection_.reset();
        QDBusConnection::disconnectFromBus(connectionName_);
    }
}

QString DbusNotifier::SessionBusAddress() {
    const QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    if (!address.isEmpty())
        return address;
    // Where systemd's user session keeps the bus; the library would otherwise try to
    // start one of its own (autolaunch), which is not ours to do.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // With XDG_RUNTIME_DIR "/run/user/1000" and that socket present, the result is
    // "unix:path=/run/user/1000/bus".
    if (!runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus")))
        return QStringLiteral("unix:path=") + runtime + QStringLiteral("/bus");
    return {};
}

QString DbusNotifier::EscapeMarkup(const QString& text) {
    return text.toHtmlEscaped();
}

// The bus is joined at the first notice, once: a machine without one (a test machine, a
// bare X session) costs one failed connect and nothing after.
bool DbusNotifier::Connected() {
    // The outcome is sticky: after one failure every later notice returns here without another
    // try.
    if (tried_)
        return connection_.has_value();
    tried_ = true;
    // An address given to the constructor wins over the user's bus.
    const QString address = busAddress_.isEmpty() ? SessionBusAddress() : busAddress_;
    if (address.isEmpty()) {
        qCDebug(LogApp) << "desktop notices: no session bus";
        return false;
    }
    QDBusConnection bus = QDBusConnection::connectToBus(address, connectionName_);
    if (!bus.isConnected()) {
        qCDebug(LogApp) << "desktop notices: session bus unreachable:" << bus.lastError().message();
        QDBusConnection::disconnectFromBus(connectionName_);
        return false;
    }
    // From any sender: naming the service would make Qt ask the bus for its owner and wait.
    bus.connect(QString(), kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                SLOT(OnActionInvoked(uint, QString)));
    bus.connect(QString(), kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                SLOT(OnNotificationClosed(uint, uint)));
    connection_ = bus;
    return true;
}

void DbusNotifier::Notify(const DesktopNotice& notice, std::function<void()> clicked) {
    // Checked before Connected, so a full queue drops the notice without touching the bus.
    if (pending_ >= kMaxPendingCalls || !Connected())
        return;
    // 0 asks for a new notice; a shown notice with the same key passes its id so the service
    // replaces it.
    uint replaces = 0;
    for (const Notice& shown : shown_)
        if (shown.key == notice.key)
            replaces = shown.id;
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("norvuirc"));
    hints.insert(QStringLiteral("category"), QStringLiteral("im.received"));
    // The order is that of the Notify method: application name, replaced id, icon, summary, body,
    // actions as key and label pairs, hints, and -1 leaving the expiry to the service.
    call << QStringLiteral("NorvuIRC") << replaces << QStringLiteral("norvuirc") << notice.summary
         << EscapeMarkup(notice.body) << QStringList{kDefaultAction, QStringLiteral("Show")}
         << hints << qint32(-1);
    // Balanced in the finished handler, which runs on a reply, an error or the time-out alike.
    ++pending_;
    auto* watcher = new QDBusPendingCallWatcher(connection_->asyncCall(call, kCallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, key = notice.key, clicked = std::move(clicked)](QDBusPendingCallWatcher* w) {
                Guarded([&] {
                    --pending_;
                    const QDBusPendingReply<uint> reply = *w;
                    // Others' messages raise notices, so a failing service is asked often.
                    if (reply.isError()) {
                        if (AdmitNetworkLog(LogApp(), QtDebugMsg))
                            qCDebug(LogApp) << "desktop notices:" << reply.error().message();
                    } else {
                        // Only an answered call is remembered; a failed one keeps no click
                        // callback.
                        Shown(reply.value(), key, clicked);
                    }
                });
                // Outside Guarded, so the watcher is freed even when the handling fails.
                w->deleteLater();
            });
}

void DbusNotifier::Shown(uint id, const QString& key, std::function<void()> clicked) {
    // Drops an entry with the same id or the same key before appending, keeping both unique. With
    // 64 kept, a 65th notice pushes out the oldest, whose click then does nothing.
    std::erase_if(shown_, [&](const Notice& n) { return n.id == id || n.key == key; });
    shown_.push_back({id, key, std::move(clicked)});
    while (shown_.size() > size_t(kMaxClickable))
        shown_.pop_front();
}

void DbusNotifier::OnActionInvoked(uint id, const QString& action) {
    Guarded([&] {
        // The "Show" button is the label of this same default key.
        if (action != kDefaultAction)
            return;
        for (const Notice& shown : shown_)
            if (shown.id == id) {
                // A copy: the callback may lead to new notices that change the list.
                const std::function<void()> clicked = shown.clicked;
                if (clicked)
                    clicked();
                return;
            }
    });
}

void DbusNotifier::OnNotificationClosed(uint id, uint) {
    // A closed notice can no longer be clicked, so its entry goes to keep the list short.
    Guarded([&] { std::erase_if(shown_, [id](const Notice& n) { return n.id == id; }); });
}

} // namespace norvu
