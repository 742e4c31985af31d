// The 100,000-line channel burst drawn into a shown channel window: a server thread sends
// a welcome, the burst and a PING; the real client (session, user-line handling, message
// handler, chat registry, the chat window offscreen, no logging) takes it. Measured: the
// client thread's CPU time until its PONG and the growth of the process's memory.
#include "app/client.h"
#include "app/widgets/chat_pages.h"
#include "app/widgets/main_window.h"
#include "chat/chat_registry.h"
#include "chat/widgets/chat_window.h"
#include "chat/widgets/tchattext.h"
#include "irc/session.h"

#include "chat/chat_picker.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

#include <arpa/inet.h>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <netinet/in.h>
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

// Resident memory now, from /proc (MiB).
double ResidentMiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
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

    QTemporaryDir folder;
    QFile ini(folder.filePath(QStringLiteral("norvu.ini")));
    if (!ini.open(QIODevice::WriteOnly) ||
        ini.write("[USER]\nnicks=benchnick,\nlastnick=benchnick\n[MISC]\nautolog=0\n") <= 0)
        return 1;
    ini.close();
    norvu::Client client(folder.path() + QStringLiteral("/"));
    norvu::MainWindow window(client);
    window.resize(1280, 1024);
    window.show();
    norvu::IrcSession& session = client.Session();
    session.Settings().identEnabled = false;

    // The channel is open and shown before the burst, as after a join.
    norvu::ChatRegistry& chats = client.Chats();
    norvu::Tpickeritem* channel = chats.OpenChannelChat("#bench");
    client.Picker().Select(channel);
    auto* chatWindow = qobject_cast<norvu::ChatWindow*>(window.Chats().PageOf(channel));
    app.processEvents();

    QElapsedTimer wall;
    double cpuStart = 0;
    double cpuSeconds = 0;
    qint64 wallMs = 0;
    double memoryBefore = 0;
    double memoryAfter = 0;
    QObject::connect(&session, &norvu::IrcSession::LineSent, [&](const QByteArray& line) {
        if (line == "PONG :bench-end") {
            cpuSeconds = ThreadCpuSeconds() - cpuStart;
            wallMs = wall.elapsed();
            memoryAfter = ResidentMiB();
            QTimer::singleShot(0, &app, &QCoreApplication::quit);
        }
    });
    QTimer::singleShot(0, [&] {
        memoryBefore = ResidentMiB();
        cpuStart = ThreadCpuSeconds();
        wall.start();
        session.Connect("127.0.0.1", QString::number(ntohs(address.sin_port)), "bench");
    });
    QTimer::singleShot(120000, &app, [&] {
        std::fprintf(stderr, "no PONG within 120 s\n");
        app.exit(2);
    });
    const int code = app.exec();
    const int words = chatWindow->TextView().Model().WordCount();
    const int paints = chatWindow->TextView().PaintCount();
    session.Shutdown();
    server.join();
    ::close(listener);

    std::printf("chat words drawn:   %d (paint events %d)\n", words, paints);
    std::printf("client CPU:         %.3f s\n", cpuSeconds);
    std::printf("wall until PONG:    %.3f s\n", double(wallMs) / 1000.0);
    std::printf("memory growth:      %.1f MiB (RSS %.1f -> %.1f MiB)\n", memoryAfter - memoryBefore,
                memoryBefore, memoryAfter);
    std::printf("logging:            %s\n", channel->logging ? "on" : "off");
    std::printf("server saw PONG:    %s\n", ponged.load() ? "yes" : "no");
    return code != 0 || channel->logging || words < kLines ? 1 : 0;
}
