// How fast the session frames and dispatches a burst from the server: a local server
// thread sends 100,000 channel lines (80-120 characters, some colour codes, 1,000 nicks)
// and then a PING; we measure the client's CPU time and wall time until its PONG, and the
// peak memory of the process.
#include "base/program_events.h"
#include "base/status_history.h"
#include "session/session.h"
#include "session/socket_link.h"

#include "support/loopback_server.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>
#include <sys/resource.h>

namespace {

constexpr int kLines = 100000;
constexpr int kNicks = 1000;

} // namespace

int main(int argc, char** argv) {
    using namespace norvu::bench;
    QCoreApplication app(argc, argv);
    const QByteArray burst = BuildChannelBurst(kLines, kNicks);
    LoopbackServer server;
    if (!server.Listen())
        return 1;
    server.Start({{burst, "PONG :bench-end"}});
    norvu::StatusHistory status;
    norvu::ProgramEvents events;
    norvu::AskerRelay asker; // no TLS here: nothing is asked
    norvu::IrcSession session(status, events,
                              std::make_unique<norvu::SocketLink>(asker, QString()));
    norvu::SessionSettings settings;
    settings.nicks = {"benchnick"};
    settings.currentNick = "benchnick";
    settings.identEnabled = false;
    session.SetSettings(settings);
    int userLines = 0;
    session.SetUserLineHandler([&](const QByteArray&) { ++userLines; });

    QElapsedTimer wall;
    double cpuStart = 0;
    double cpuSeconds = 0;
    qint64 wallMs = 0;
    QObject::connect(&session, &norvu::IrcSession::LineSent, [&](const QByteArray& line) {
        if (line == "PONG :bench-end") {
            cpuSeconds = ThreadCpuSeconds() - cpuStart;
            wallMs = wall.elapsed();
            QTimer::singleShot(0, &app, &QCoreApplication::quit);
        }
    });
    QTimer::singleShot(0, [&] {
        cpuStart = ThreadCpuSeconds();
        wall.start();
        session.Connect("127.0.0.1", server.PortText(), "bench");
    });
    QTimer::singleShot(120000, &app, [&] {
        std::fprintf(stderr, "no PONG within 120 s\n");
        app.exit(2);
    });
    const int code = app.exec();
    session.Shutdown();
    const bool ponged = server.Join();

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("lines dispatched:   %d channel lines (%lld bytes)\n", userLines,
                static_cast<long long>(burst.size()));
    std::printf("client CPU:         %.3f s\n", cpuSeconds);
    std::printf("wall until PONG:    %.3f s\n", double(wallMs) / 1000.0);
    std::printf("process CPU (both threads, whole run): %.3f s\n",
                double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                    double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6);
    std::printf("peak memory (RSS):  %.1f MiB\n", double(usage.ru_maxrss) / 1024.0);
    std::printf("server saw PONG:    %s\n", ponged ? "yes" : "no");
    return code != 0 || userLines != kLines ? 1 : 0;
}
