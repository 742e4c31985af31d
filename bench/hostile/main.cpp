// The client under what a hostile server or hostile users can send: each case at the size it
// was measured at when it was found, and at ten times that. The real client with its main
// window shown offscreen logs in to a server thread on loopback, which then sends the case's
// lines and a PING; the client's PONG ends the case. Measured per case, each in a process of
// its own: the peak resident memory above the idle, logged-in client, and the longest time
// the event loop was blocked (the largest gap between the ticks of a 1 ms timer).
//   bench_hostile                      every case at 1x and 10x, as a table
//   bench_hostile SCALE                every case at that size only
//   bench_hostile CASE SCALE           one case (the table runs these)
#include "app/client.h"
#include "app/program_folder.h"
#include "app/widgets/chat_pages.h"
#include "app/widgets/main_window.h"
#include "chat/chat_picker.h"
#include "chat/chat_registry.h"
#include "chat/chat_text_model.h"
#include "chat/widgets/chat_window.h"
#include "chat/widgets/tchattext.h"
#include "handlers/inquiries.h"
#include "session/session.h"
#include "support/loopback_server.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <map>

namespace {

using namespace norvu;
using namespace norvu::bench;

const QByteArray kNick = "benchnick";
const QByteArray kWelcome = ":bench.server 001 benchnick :Welcome\r\n"
                            ":bench.server 376 benchnick :End of MOTD\r\n";

QByteArray JoinOf(const QByteArray& channel) {
    return ":benchnick!u@h JOIN :" + channel + "\r\n";
}

QByteArray ChannelLine(const QByteArray& channel, int n) {
    return ":user" + QByteArray::number(n % 997) + "!u@host.example.net PRIVMSG " + channel +
           " :line " + QByteArray::number(n) +
           " of a flood that fills the chat with words, \x02bold\x02 and \x03"
           "4colour\x03\r\n";
}

struct Case {
    const char* name;
    const char* what; // at 1x
    // The lines the server sends once the client is idle.
    std::function<QByteArray(int scale)> lines;
    // Runs in the client before the lines come (an inquiry, settings); may be empty.
    std::function<void(Client&)> prepare;
    // Extra figure printed after the case (open files, lines kept); may be empty.
    std::function<QString(Client&)> report;
    // norvu.ini lines added to the bench settings before the client starts.
    std::function<QByteArray(int scale)> settings;
};

int OpenFileCount() {
    return int(QDir(QStringLiteral("/proc/self/fd"))
                   .entryList(QDir::NoDotAndDotDot | QDir::AllEntries)
                   .size());
}

qint64 LinesKept(Client& client) {
    qint64 lines = 0;
    ChatRegistry& chats = client.Chats();
    for (int i = 0; i < chats.Count(); ++i) {
        const ChatTextModel* model = chats.At(i).chatText.get();
        if (!model)
            continue;
        for (int word = 0; word < model->WordCount(); ++word)
            lines += model->LineStart(word) ? 1 : 0;
    }
    return lines;
}

const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"mode",
         "one 40 KB MODE line, 20,000 letters and a 20,000-character setter",
         [](int scale) {
             QByteArray out = JoinOf("#c");
             const QByteArray line =
                 ":" + QByteArray(20000, 'N') + "!u@h MODE #c +" + QByteArray(20000, 'b') + "\r\n";
             for (int i = 0; i < scale; ++i)
                 out += line;
             return out;
         },
         {},
         {},
         {}},
        {"stats252",
         "1,000 replies 252 after a 251",
         [](int scale) {
             QByteArray out = ":bench.server 251 benchnick :There are 5 users on 1 server\r\n";
             for (int i = 0; i < 1000 * scale; ++i)
                 out += ":bench.server 252 benchnick 5 :operator(s) online\r\n";
             return out;
         },
         {},
         {},
         {}},
        {"renames",
         "the server renames us 10,000 times",
         [](int scale) {
             QByteArray out;
             QByteArray current = kNick;
             for (int i = 0; i < 10000 * scale; ++i) {
                 const QByteArray next = "n" + QByteArray::number(i);
                 out += ":" + current + "!u@h NICK :" + next + "\r\n";
                 current = next;
             }
             return out;
         },
         {},
         {},
         {}},
        {"flood",
         "100,000 channel lines sent as fast as the socket takes them",
         [](int scale) {
             QByteArray out = JoinOf("#c");
             for (int i = 0; i < 100000 * scale; ++i)
                 out += ChannelLine("#c", i);
             return out;
         },
         {},
         {},
         {}},
        {"scrollback",
         "300,000 lines into one channel",
         [](int scale) {
             QByteArray out = JoinOf("#c");
             for (int i = 0; i < 300000 * scale; ++i)
                 out += ChannelLine("#c", i);
             return out;
         },
         {},
         [](Client& client) { return QStringLiteral("lines kept %1").arg(LinesKept(client)); },
         {}},
        {"whois319",
         "5,000 replies 319 of 400 bytes to one whois",
         [](int scale) {
             QByteArray channels;
             while (channels.size() < 400)
                 channels += "#channel" + QByteArray::number(channels.size()) + " ";
             QByteArray out = ":bench.server 311 benchnick who u h * :Who\r\n";
             for (int i = 0; i < 5000 * scale; ++i)
                 out += ":bench.server 319 benchnick who :" + channels + "\r\n";
             return out + ":bench.server 318 benchnick who :End of WHOIS\r\n";
         },
         [](Client& client) {
             client.Inquiry().AskWhois("who", QStringLiteral("display"),
                                       client.Chats().OpenChannelChat("#c"));
         },
         {},
         {}},
        {"hover",
         "a 60,000-character link, the pointer moved over it 10 times",
         [](int) {
             // Closing parentheses: trimming them one by one counted them all each time.
             return JoinOf("#c") + ":u!u@h PRIVMSG #c :see http://a/" + QByteArray(59990, ')') +
                    "\r\n";
         },
         {},
         {},
         {}},
        {"ini",
         "norvu.ini with 10,000 keys in one section, read at start",
         [](int) { return QByteArray(); },
         {},
         {},
         [](int scale) {
             QByteArray out = "[NOTIFY]\n";
             for (int i = 0; i < 10000 * scale; ++i)
                 out += "key" + QByteArray::number(i) + "=value " + QByteArray::number(i) + "\n";
             return out;
         }},
        {"strangers",
         "auto-log on, 1,100 strangers each send one private message",
         [](int scale) {
             QByteArray out;
             for (int i = 0; i < 1100 * scale; ++i)
                 // Each from an address of its own: a chat follows its partner's address.
                 out += ":stranger" + QByteArray::number(i) + "!s@host" + QByteArray::number(i) +
                        " PRIVMSG benchnick :hello\r\n";
             return out;
         },
         {},
         [](Client&) { return QStringLiteral("open files %1").arg(OpenFileCount()); },
         [](int) { return QByteArray("[MISC]\nautolog=1\n"); }},
        {"manychats",
         "50 channels joined by the server, 50,000 lines each",
         [](int) {
             QByteArray out;
             for (int c = 0; c < 50; ++c)
                 out += JoinOf("#c" + QByteArray::number(c));
             for (int i = 0; i < 50000; ++i)
                 for (int c = 0; c < 50; ++c)
                     out += ChannelLine("#c" + QByteArray::number(c), i);
             return out;
         },
         {},
         [](Client& client) { return QStringLiteral("lines kept %1").arg(LinesKept(client)); },
         {}},
    };
    return cases;
}

double PeakResidentMiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// The peak starts again from what is resident now.
void ResetPeak() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// Shows the chat and moves the pointer over the last word of its text, each time to another
// x.
void Hover(Client& client, Tpickeritem* chat, int moves) {
    if (!chat || !chat->views)
        return;
    client.Picker().Select(chat);
    QApplication::processEvents();
    auto* view = qobject_cast<Tchattext*>(const_cast<QObject*>(chat->views->TextView()));
    if (!view || view->Model().WordCount() == 0)
        return;
    const ChatTextModel& model = view->Model();
    const QRect rect = model.WordRect(model.WordCount() - 1);
    for (int i = 0; i < moves; ++i) {
        const QPointF at(rect.left() + 5 + (i * 7) % qMax(1, rect.width() - 10), rect.center().y());
        QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(view, &move);
        QApplication::processEvents();
    }
}

int RunCase(const Case& c, int scale, QApplication& app) {
    LoopbackServer server;
    if (!server.Listen())
        return 1;
    // The connection stays until the client quits, so the case's end runs while connected.
    server.Start({{kWelcome + "PING :idle\r\n", "PONG :idle"},
                  {c.lines(scale) + "PING :bench-end\r\n", "PONG :bench-end"},
                  {{}, "QUIT"}});

    QTemporaryDir folder;
    QFile ini(folder.path() + QStringLiteral("/norvu.ini"));
    if (!ini.open(QIODevice::WriteOnly) ||
        ini.write("[USER]\nnicks=benchnick,\nlastnick=benchnick\n[MESSAGES]\nxquit=1\n" +
                  (c.settings ? c.settings(scale) : QByteArray())) < 0)
        return 1;
    ini.close();
    if (!PrepareProgramFolder(folder.path()).ok) // its subfolders, as at start-up
        return 1;

    // The settings file is read at start-up: that block is the "ini" case's.
    const double startIdle = ResidentMiB();
    ResetPeak();
    QElapsedTimer startup;
    startup.start();
    Client client(folder.path() + QStringLiteral("/"));
    MainWindow window(client);
    client.Startup();
    const qint64 startupMs = startup.elapsed();
    const double startPeak = PeakResidentMiB() - startIdle;
    window.resize(1280, 1024);
    window.show();
    IrcSession& session = client.Session();
    session.Settings().identEnabled = false;
    if (c.prepare)
        c.prepare(client);
    app.processEvents();

    QElapsedTimer ticks;
    qint64 lastTick = 0;
    qint64 longestBlockMs = 0;
    QTimer heartbeat;
    heartbeat.setTimerType(Qt::PreciseTimer);
    heartbeat.setInterval(1);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        const qint64 now = ticks.elapsed();
        longestBlockMs = qMax(longestBlockMs, now - lastTick);
        lastTick = now;
    });

    double idle = 0;
    double peak = 0;
    QString extra;
    QElapsedTimer wall;
    QObject::connect(&session, &IrcSession::LineSent, [&](const QByteArray& line) {
        if (line == "PONG :idle") {
            idle = ResidentMiB();
            ResetPeak();
            wall.start();
            ticks.start();
            lastTick = 0;
            heartbeat.start();
        } else if (line == "PONG :bench-end") {
            QTimer::singleShot(0, &app, [&] {
                if (QString::fromLatin1(c.name) == QLatin1String("hover"))
                    Hover(client, client.Chats().FindChannelChat("#c"), 10 * scale);
                peak = PeakResidentMiB();
                // Before quitting: quitting closes the main window, which shuts the client down.
                extra = c.report ? c.report(client) : QString();
                app.quit();
            });
        }
    });
    QTimer::singleShot(0, [&] { session.Connect("127.0.0.1", server.PortText(), "bench"); });
    QTimer::singleShot(600000, &app, [&] {
        std::fprintf(stderr, "%s: no PONG within 600 s\n", c.name);
        app.exit(2);
    });
    const int code = app.exec();
    heartbeat.stop();
    session.Shutdown();
    const bool answered = server.Join();

    // The ini case's cost is at start-up, before the event loop runs.
    const bool atStart = QString::fromLatin1(c.name) == QLatin1String("ini");
    std::printf("%-10s %3dx  %9.1f MiB  %7lld ms  %7.1f s  %s\n", c.name, scale,
                atStart ? startPeak : peak - idle, atStart ? startupMs : longestBlockMs,
                double(wall.elapsed()) / 1000.0, qPrintable(extra));
    return code != 0 || !answered ? 1 : 0;
}

} // namespace

int main(int argc, char** argv) {
    using namespace norvu::bench;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 3) {
        QApplication app(argc, argv);
        for (const Case& c : Cases())
            if (QString::fromLatin1(c.name) == QLatin1String(argv[1]))
                return RunCase(c, QByteArray(argv[2]).toInt(), app);
        std::fprintf(stderr, "no case %s\n", argv[1]);
        return 2;
    }
    QList<int> scales = {1, 10};
    if (argc == 2)
        scales = {QByteArray(argv[1]).toInt()};
    std::printf("Targets: at most 100 MiB above the idle client, no block over 100 ms.\n");
    std::printf("%-10s %4s  %13s  %10s  %9s  %s\n", "case", "size", "peak above idle",
                "longest block", "wall", "");
    std::fflush(stdout); // the cases print from processes of their own
    int failures = 0;
    for (const Case& c : Cases()) {
        for (int scale : scales) {
            if (QByteArray(c.name) == "manychats" && scale != 1)
                continue; // the case is its own size
            QProcess run;
            run.setProcessChannelMode(QProcess::ForwardedChannels);
            run.start(QString::fromLocal8Bit(argv[0]),
                      {QString::fromLatin1(c.name), QString::number(scale)});
            run.waitForFinished(-1);
            std::fflush(stdout);
            if (run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0) {
                std::printf("%-10s %3dx  failed (exit %d)\n", c.name, scale, run.exitCode());
                ++failures;
            }
        }
    }
    for (const Case& c : Cases())
        std::printf("  %-10s %s\n", c.name, c.what);
    return failures == 0 ? 0 : 1;
}
