// Joining a big channel and following it: a server thread sends the welcome, our JOIN of
// #bench and its names (10,000 nicks, every tenth an operator, every fifth of the rest
// voiced, in 353 replies of about 400 bytes) and a PING; after the PONG it sends 2,000
// membership events (JOIN, PART, QUIT, NICK, MODE +o and -o in turn) and a second PING.
// The real client core (session, user-line handler, channel replies, chat registry with
// model windows) takes it. Measured: the client thread's CPU time until each PONG.
#include "app/client.h"
#include "chat/chat_registry.h"
#include "session/session.h"
#include "support/loopback_server.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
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

} // namespace

int main(int argc, char** argv) {
    using namespace norvu::bench;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const Script script = BuildScript();

    LoopbackServer server;
    if (!server.Listen())
        return 1;
    server.Start({{script.names, "PONG :names-end"}, {script.events, "PONG :bench-end"}});

    QTemporaryDir folder;
    if (!WriteBenchSettings(folder.path()))
        return 1;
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
                words = channel->chatText->WordCount();
            }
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

    std::printf("members after names: %d (expected %d)\n", membersAfterNames, kNames + 1);
    std::printf("members at the end:  %d (expected %d), chat words %d\n", members,
                script.membersAfter, words);
    std::printf("client CPU, login + join + names: %.3f s\n", cpuNames);
    std::printf("client CPU, %d events:          %.3f s\n", kEvents, cpuTotal - cpuNames);
    std::printf("client CPU, whole run to PONG:    %.3f s\n", cpuTotal);
    std::printf("wall until the last PONG:         %.3f s\n", double(wallMs) / 1000.0);
    std::printf("server saw both PONGs:            %s\n", ponged ? "yes" : "no");
    const bool right = membersAfterNames == kNames + 1 && members == script.membersAfter;
    return code != 0 || !ponged || !right ? 1 : 0;
}
