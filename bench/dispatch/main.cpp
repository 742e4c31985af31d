// How fast the session frames and dispatches a burst from the server: a local server
// thread sends 100,000 channel lines (80-120 characters, some colour codes, 1,000 nicks)
// and then a PING; we measure the client's CPU time and wall time until its PONG, and the
// peak memory of the process.
#include "automation/program_events.h"
#include "chat/status_history.h"
#include "irc/session.h"
#include "irc/socket_link.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTimer>

#include <arpa/inet.h>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <future>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int kLines = 100000;
constexpr int kNicks = 1000;

QByteArray BuildBurst() {
    QRandomGenerator random(2026);
    QByteArray burst = ":bench.server 001 benchnick :Welcome\r\n"
                       ":bench.server 376 benchnick :End of MOTD\r\n";
    burst.reserve(kLines * 128);
    const QByteArray words[] = {"hello",
                                "there",
                                "norvu",
                                "channel",
                                "\x03"
                                "4red\x03",
                                "\x02"
                                "bold\x02",
                                "quite",
                                "a",
                                "long",
                                "message",
                                "ok",
                                "\x03"
                                "12,1blue",
                                "again"};
    for (int i = 0; i < kLines; ++i) {
        const int nick = int(random.bounded(kNicks));
        QByteArray line = ":nick" + QByteArray::number(nick) + "!user" + QByteArray::number(nick) +
                          "@host" + QByteArray::number(nick % 97) + ".example.net PRIVMSG #bench :";
        const qsizetype length = 80 + random.bounded(41);
        while (line.size() < length)
            line += words[random.bounded(int(std::size(words)))] + ' ';
        line.truncate(length);
        burst += line + "\r\n";
    }
    burst += "PING :bench-end\r\n";
    return burst;
}

double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// The server: accepts one client, sends the burst, waits for the PONG.
void Serve(int listener, QByteArray burst, std::atomic<bool>* ponged) {
    const int client = ::accept(listener, nullptr, nullptr);
    if (client < 0)
        return;
    qsizetype sent = 0;
    while (sent < burst.size()) {
        const ssize_t n = ::send(client, burst.constData() + sent, size_t(burst.size() - sent), 0);
        if (n <= 0)
            break;
        sent += n;
    }
    QByteArray received;
    char buffer[4096];
    while (!received.contains("PONG :bench-end")) {
        const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        received.append(buffer, n);
    }
    ponged->store(true);
    ::close(client);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QByteArray burst = BuildBurst();

    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener, 1) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        std::perror("listen");
        return 1;
    }
    std::atomic<bool> ponged{false};
    std::thread server(Serve, listener, burst, &ponged);

    norvu::StatusHistory status;
    norvu::ProgramEvents events;
    norvu::IrcSession session(status, events, std::make_unique<norvu::SocketLink>());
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
        session.Connect("127.0.0.1", QString::number(ntohs(address.sin_port)), "bench");
    });
    QTimer::singleShot(120000, &app, [&] {
        std::fprintf(stderr, "no PONG within 120 s\n");
        app.exit(2);
    });
    const int code = app.exec();
    session.Shutdown();
    server.join();
    ::close(listener);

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
    std::printf("server saw PONG:    %s\n", ponged.load() ? "yes" : "no");
    return code != 0 || userLines != kLines ? 1 : 0;
}
