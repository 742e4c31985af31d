/*
 * Tests DbusNotifier against its own dbus-daemon and a fake notification service registered on
 * that bus. The fake records each Notify call, answers with a new id and can emit ActionInvoked.
 * The first test checks what reaches the service: the app name, an escaped body, the default
 * action, the desktop-entry hint and replacement by id for notices with the same key. It also
 * checks that a "default" action on an id runs that notice's callback. The other tests check that
 * notices without a service or a bus are dropped quickly, and how SessionBusAddress picks the bus
 * from the environment.
 */
#include "app/dbus/dbus_notifier.h"
#include "support/wait_until.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QVariantMap>
#include <gtest/gtest.h>

namespace norvu::test {
namespace {

// A session bus of the test's own: dbus-daemon with a configuration that starts no
// services by itself, so "no notification service" really means none.
class PrivateBus {
public:
    // The bus config allows every send, receive and name ownership, and listens on a unix socket
    // in the temporary dir. --print-address makes the daemon write its address as the first line
    // of output.
    PrivateBus() {
        const QString config = dir.filePath("bus.conf");
        QFile file(config);
        // If the config cannot be written, the constructor returns before starting anything and
        // the address stays empty.
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration "
                   "1.0//EN\" \"http://www.freedesktop.org/standards/dbus/1.0/"
                   "busconfig.dtd\">\n<busconfig><type>session</type>"
                   "<listen>unix:dir=" +
                   dir.path().toUtf8() +
                   "</listen><policy context=\"default\"><allow send_destination=\"*\"/>"
                   "<allow receive_sender=\"*\"/><allow own=\"*\"/></policy></busconfig>\n");
        file.close();
        daemon.start(QStringLiteral("dbus-daemon"),
                     {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                      QStringLiteral("--print-address")});
        QElapsedTimer waited;
        waited.start();
        // Polls every 100 ms for up to 10 s and stops early if the daemon exits. In both failure
        // cases readLine gives nothing and the address stays empty.
        while (!daemon.canReadLine() && waited.elapsed() < 10000 &&
               daemon.state() != QProcess::NotRunning)
            daemon.waitForReadyRead(100);
        address = QString::fromUtf8(daemon.readLine()).trimmed();
    }
    ~PrivateBus() {
        // The daemon is killed in the destructor body, which runs before the members are
        // destroyed, so the temporary dir with the socket is removed only after the daemon is
        // gone.
        daemon.kill();
        daemon.waitForFinished(5000);
    }

    QTemporaryDir dir;
    QProcess daemon;
    QString address; // empty when the daemon did not start
};

struct NotifyCall {
    QString appName;
    // The replaces id the caller passed, 0 for a new notice.
    uint replaces = 0;
    QString summary;
    QString body;
    QStringList actions;
    QVariantMap hints;
};

// The notification service as a desktop runs it, reduced to what the program uses: it
// records Notify calls, answers each with a new id, and emits ActionInvoked on request.
class FakeNotificationService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    // The fake uses its own named connection to the private bus. Registration only counts as done
    // if exporting the object and claiming the service name both succeed.
    explicit FakeNotificationService(const QString& address)
        : bus(QDBusConnection::connectToBus(address, QStringLiteral("fake-notifications"))) {
        registered = bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), this,
                                        QDBusConnection::ExportAllSlots) &&
                     bus.registerService(QStringLiteral("org.freedesktop.Notifications"));
    }
    ~FakeNotificationService() override {
        // Dropping the named connection lets a later test open one under the same name again.
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-notifications"));
    }

    void Invoke(uint id, const QString& action) {
        QDBusMessage signal = QDBusMessage::createSignal(
            QStringLiteral("/org/freedesktop/Notifications"),
            QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("ActionInvoked"));
        // The signal carries the notification id and the action key, in that order.
        signal << id << action;
        bus.send(signal);
    }

public slots:
    // The slot takes the eight arguments of the Notify call: app name, replaces id, icon, summary,
    // body, actions, hints and timeout. The icon and timeout are ignored.
    uint Notify(const QString& appName, uint replacesId, const QString&, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int) {
        calls.push_back({appName, replacesId, summary, body, actions, hints});
        // New notices get 41, 42 and so on, because lastId starts at 40 and is incremented before
        // use. A replacement keeps the id it replaces.
        return replacesId != 0 ? replacesId : ++lastId;
    }

public:
    QDBusConnection bus;
    bool registered = false;
    std::vector<NotifyCall> calls;
    uint lastId = 40;
};

TEST(DbusNotifier, NoticesReachTheServiceAndAClickComesBack) {
    PrivateBus bus;
    ASSERT_FALSE(bus.address.isEmpty()) << "dbus-daemon did not start";
    FakeNotificationService service(bus.address);
    ASSERT_TRUE(service.registered);
    DbusNotifier notifier(bus.address);

    int bobClicks = 0;
    int roomClicks = 0;
    // Two different keys, so these become ids 41 ("private bob") and 42 ("channel #room").
    notifier.Notify({"private bob", "bob", "<b>hi</b> & bye"}, [&] { ++bobClicks; });
    notifier.Notify({"channel #room", "bob in #room", "Me?"}, [&] { ++roomClicks; });
    // Waits until every Notify call has had its reply, so the recorded calls are complete.
    ASSERT_TRUE(WaitUntil([&] { return notifier.PendingCalls() == 0; }));
    ASSERT_EQ(service.calls.size(), 2u);
    const NotifyCall& first = service.calls[0];
    EXPECT_EQ(first.appName, "NorvuIRC");
    EXPECT_EQ(first.replaces, 0u);
    EXPECT_EQ(first.summary, "bob");
    // The service reads the body as markup: a peer's text must show as typed.
    EXPECT_EQ(first.body, "&lt;b&gt;hi&lt;/b&gt; &amp; bye");
    EXPECT_TRUE(first.actions.contains("default"));
    EXPECT_EQ(first.hints.value("desktop-entry").toString(), "norvuirc");

    // A new notice of the same chat replaces its old one.
    notifier.Notify({"private bob", "bob", "again"}, [&] { bobClicks += 10; });
    ASSERT_TRUE(WaitUntil([&] { return service.calls.size() == 3u; }));
    EXPECT_EQ(service.calls[2].replaces, 41u);

    service.Invoke(42, "default");
    ASSERT_TRUE(WaitUntil([&] { return roomClicks == 1; }));
    service.Invoke(41, "default"); // the replacing notice's callback
    ASSERT_TRUE(WaitUntil([&] { return bobClicks == 10; }));
    // Another action, or an id that is not ours, does nothing.
    service.Invoke(42, "other");
    service.Invoke(99, "default");
    // This last valid click is a fence. Signals arrive in order, so once roomClicks reaches 2, the
    // two ignored signals before it have been handled and bobClicks can be checked.
    service.Invoke(42, "default");
    ASSERT_TRUE(WaitUntil([&] { return roomClicks == 2; }));
    EXPECT_EQ(bobClicks, 10);
}

// A headless machine: no service on the bus, or no bus at all. Notices are lost, nothing
// waits and nothing fails.
TEST(DbusNotifier, WithoutAServiceOrABusNoticesAreLostQuickly) {
    PrivateBus bus;
    ASSERT_FALSE(bus.address.isEmpty()) << "dbus-daemon did not start";
    DbusNotifier noService(bus.address);
    QElapsedTimer took;
    took.start();
    // Three more notices than the cap. The ones beyond it must not stay pending.
    for (int i = 0; i < DbusNotifier::kMaxPendingCalls + 3; ++i)
        noService.Notify({"k", "bob", "hi"}, [] {});
    EXPECT_LE(noService.PendingCalls(), DbusNotifier::kMaxPendingCalls);
    EXPECT_TRUE(WaitUntil([&] { return noService.PendingCalls() == 0; }));

    // A socket path that does not exist, so connecting to the bus fails.
    DbusNotifier noBus(QStringLiteral("unix:path=") + bus.dir.filePath("no-such-socket"));
    noBus.Notify({"k", "bob", "hi"}, [] {});
    noBus.Notify({"k", "bob", "hi"}, [] {});
    // Against a missing bus, calls fail at once and nothing is left pending.
    EXPECT_EQ(noBus.PendingCalls(), 0);
    // Both halves together must finish within 2 s, so nothing waits on a reply timeout.
    EXPECT_LT(took.elapsed(), 2000);
}

TEST(DbusNotifier, TheSessionBusIsTheEnvironmentsOrNone) {
    QTemporaryDir runtime;
    // Both variables are saved so the test can restore the caller's environment at the end.
    const QByteArray savedAddress = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/x/bus");
    // A set DBUS_SESSION_BUS_ADDRESS is returned as it is.
    EXPECT_EQ(DbusNotifier::SessionBusAddress(), "unix:path=/x/bus");
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    EXPECT_EQ(DbusNotifier::SessionBusAddress(), ""); // no bus socket there: none
    // Only a file named "bus" has to exist in the runtime dir. The plain file created here is
    // enough for its path to be returned.
    QFile socket(runtime.filePath("bus"));
    ASSERT_TRUE(socket.open(QIODevice::WriteOnly));
    EXPECT_EQ(DbusNotifier::SessionBusAddress(), "unix:path=" + runtime.filePath("bus"));
    // qputenv with a null saved value sets the variable to empty, so variables that were unset
    // before are removed again below.
    qputenv("DBUS_SESSION_BUS_ADDRESS", savedAddress);
    qputenv("XDG_RUNTIME_DIR", savedRuntime);
    if (savedAddress.isNull())
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    if (savedRuntime.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
}

} // namespace
} // namespace norvu::test

#include "dbus_notifier_test.moc"
