// Joining a big channel and following it: a server thread sends the welcome, our JOIN of
// #bench and its names (10,000 nicks, every tenth an operator, every fifth of the rest
// voiced, in 353 replies of about 400 bytes) and a PING; after the PONG it sends 2,000
// membership events (JOIN, PART, QUIT, NICK, MODE +o and -o in turn) and a second PING.
// The real client core (session, user-line handler, channel replies, chat registry with
// model windows) takes it. Measured: the client thread's CPU time until each PONG.
#include "app/client.h"
#include "chat/chat_registry.h"
#include "irc/session.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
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
#include <vector>

namespace {

constexpr int kNames = 10000;
constexpr int kEvents = 2000;

struct Script {
    QByteArray names;  // welcome, JOIN, 353s, 366, PING :names-end
    QByteArray events; // the events, PING :bench-end
    int membersAfter = 0;
};

QByteArray From(const QByteArray& nick) {
    return ":" + nick + "!~" + nick.left(8) + "@host" + QByteArray::number(nick.size() % 7) +
           ".example.net ";
}

Script BuildScript() {
    Script script;
    script.names = ":bench.server 001 benchnick :Welcome\r\n"
                   ":bench.server 376 benchnick :End of MOTD\r\n" +
                   From("benchnick") + "JOIN :#bench\r\n";
    std::vector<QByteArray> members;
    QByteArray line;
    const auto flush = [&] {
        script.names += ":bench.server 353 benchnick = #bench :" + line.trimmed() + "\r\n";
        line.clear();
    };
    line = "benchnick ";
    for (int i = 0; i < kNames; ++i) {
        const QByteArray nick = "member" + QByteArray::number(i);
        members.push_back(nick);
        const QByteArray mark = i % 10 == 0 ? "@" : i % 5 == 0 ? "+" : "";
        line += mark + nick + ' ';
        if (line.size() > 400)
            flush();
    }
    flush();
    script.names += ":bench.server 366 benchnick #bench :End of /NAMES list.\r\n"
                    "PING :names-end\r\n";

    // Events on members that are there, in turn; the list follows what they do.
    int joined = 0;
    for (int i = 0; i < kEvents; ++i) {
        const size_t pick = size_t(i * 7919) % members.size();
        const QByteArray nick = members[pick];
        switch (i % 6) {
        case 0: {
            const QByteArray newcomer = "joiner" + QByteArray::number(joined++);
            script.events += From(newcomer) + "JOIN :#bench\r\n";
            members.push_back(newcomer);
            break;
        }
        case 1:
            script.events += From(nick) + "PART #bench :later\r\n";
            members.erase(members.begin() + qsizetype(pick));
            break;
        case 2:
            script.events += From(nick) + "QUIT :Quit: gone for the day\r\n";
            members.erase(members.begin() + qsizetype(pick));
            break;
        case 3: {
            const QByteArray renamed = "renamed" + QByteArray::number(i);
            script.events += From(nick) + "NICK :" + renamed + "\r\n";
            members[pick] = renamed;
            break;
        }
        case 4:
            script.events += From("member0") + "MODE #bench +o " + nick + "\r\n";
            break;
        default:
            script.events += From("member0") + "MODE #bench -o " + nick + "\r\n";
            break;
        }
    }
    script.events += "PING :bench-end\r\n";
    script.membersAfter = int(members.size()) + 1; // and us
    return script;
}

double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

bool SendAll(int socket, const QByteArray& bytes) {
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(socket, bytes.constData() + sent, size_t(bytes.size() - sent), 0);
        if (n <= 0)
            return false;
        sent += n;
    }
    return true;
}

bool WaitFor(int socket, QByteArray& received, const QByteArray& text) {
    char buffer[4096];
    while (!received.contains(text)) {
        const ssize_t n = ::recv(socket, buffer, sizeof buffer, 0);
        if (n <= 0)
            return false;
        received.append(buffer, n);
    }
    return true;
}

void Serve(int listener, Script script, std::atomic<bool>* ponged) {
    const int client = ::accept(listener, nullptr, nullptr);
    if (client < 0)
        return;
    QByteArray received;
    if (SendAll(client, script.names) && WaitFor(client, received, "PONG :names-end") &&
        SendAll(client, script.events) && WaitFor(client, received, "PONG :bench-end"))
        ponged->store(true);
    ::close(client);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const Script script = BuildScript();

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
    std::thread server(Serve, listener, script, &ponged);

    QTemporaryDir folder;
    QFile ini(folder.filePath(QStringLiteral("norvu.ini")));
    if (!ini.open(QIODevice::WriteOnly) ||
        ini.write("[USER]\nnicks=benchnick,\nlastnick=benchnick\n[MISC]\nautolog=0\n") <= 0)
        return 1;
    ini.close();
    norvu::Client client(folder.path() + QStringLiteral("/"));
    client.Startup();
    norvu::IrcSession& session = client.Session();
    session.Settings().identEnabled = false;
    norvu::ChatRegistry& chats = client.Chats();

    QElapsedTimer wall;
    double cpuStart = 0;
    double cpuNames = 0;
    double cpuTotal = 0;
    qint64 wallMs = 0;
    int membersAfterNames = 0;
    int members = -1;
    int words = -1;
    QObject::connect(&session, &norvu::IrcSession::LineSent, [&](const QByteArray& line) {
        if (line == "PONG :names-end") {
            cpuNames = ThreadCpuSeconds() - cpuStart;
            if (norvu::Tpickeritem* channel = chats.FindChannelChat("#bench"))
                membersAfterNames = channel->nicks.Count();
        } else if (line == "PONG :bench-end") {
            cpuTotal = ThreadCpuSeconds() - cpuStart;
            wallMs = wall.elapsed();
            // Read now: the server closes the connection next, which ends the session.
            if (norvu::Tpickeritem* channel = chats.FindChannelChat("#bench")) {
                members = channel->nicks.Count();
                words = channel->views->TextModel().WordCount();
            }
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

    std::printf("members after names: %d (expected %d)\n", membersAfterNames, kNames + 1);
    std::printf("members at the end:  %d (expected %d), chat words %d\n", members,
                script.membersAfter, words);
    std::printf("client CPU, login + join + names: %.3f s\n", cpuNames);
    std::printf("client CPU, %d events:          %.3f s\n", kEvents, cpuTotal - cpuNames);
    std::printf("client CPU, whole run to PONG:    %.3f s\n", cpuTotal);
    std::printf("wall until the last PONG:         %.3f s\n", double(wallMs) / 1000.0);
    std::printf("server saw both PONGs:            %s\n", ponged.load() ? "yes" : "no");
    const bool right = membersAfterNames == kNames + 1 && members == script.membersAfter;
    return code != 0 || !ponged.load() || !right ? 1 : 0;
}
