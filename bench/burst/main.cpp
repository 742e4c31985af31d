// The 100,000-line channel burst drawn into a shown channel window: a server thread sends
// a welcome, the burst and a PING; the real client (session, user-line handling, message
// handler, chat registry, the chat window offscreen, no logging) takes it. Measured: the
// client thread's CPU time until its PONG and the growth of the process's memory.
// Switches for the set-ups compared with one another (the default run has none):
//   --hidden      #bench is open but another chat is shown;
//   --scripts     50 script objects (none for #bench) and 35 linked event sounds on sound
//                 devices that report "playing";
//   --in-turn     the senders take turns, so each of the 1,000 sends exactly 100 lines (drawn
//                 at random, about half of them send more);
//   --flood N     flood protection on with a threshold of N lines (1 to 100): 100 is never
//                 reached by senders in turn, a lower one ignores them.
#include "app/client.h"
#include "app/settings.h"
#include "app/widgets/chat_pages.h"
#include "app/widgets/main_window.h"
#include "automation/ignore_list.h"
#include "chat/chat_picker.h"
#include "chat/chat_registry.h"
#include "chat/widgets/chat_window.h"
#include "chat/widgets/tchattext.h"
#include "session/session.h"
#include "support/loopback_server.h"
#include "support/script_setup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kLines = 100000;
constexpr int kNicks = 1000;

struct Options {
    bool hidden = false;
    bool scripts = false;
    bool inTurn = false;
    int floodLines = 0; // 0: flood protection off
};

Options ReadOptions(const QStringList& arguments) {
    Options options;
    options.hidden = arguments.contains(QStringLiteral("--hidden"));
    options.scripts = arguments.contains(QStringLiteral("--scripts"));
    options.inTurn = arguments.contains(QStringLiteral("--in-turn"));
    const qsizetype flood = arguments.indexOf(QStringLiteral("--flood"));
    if (flood >= 0 && flood + 1 < arguments.size())
        options.floodLines = std::clamp(arguments.at(flood + 1).toInt(), 1, 100);
    return options;
}

} // namespace

int main(int argc, char** argv) {
    using namespace norvu::bench;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Options options = ReadOptions(app.arguments());
    LoopbackServer server;
    if (!server.Listen())
        return 1;
    server.Start({{BuildChannelBurst(kLines, kNicks,
                                     options.inTurn ? BurstSenders::InTurn : BurstSenders::Random),
                   "PONG :bench-end"}});

    QTemporaryDir folder;
    if (!WriteBenchSettings(folder.path()) ||
        (options.scripts && !WriteFiftyObjects(folder.path())))
        return 1;
    BusyDevice wave;
    BusyDevice midi;
    norvu::LaterSubsystems later;
    if (options.scripts) {
        later.wavePlayer = &wave;
        later.midiPlayer = &midi;
    }
    norvu::Client client(folder.path() + QStringLiteral("/"), nullptr, later);
    norvu::MainWindow window(client);
    window.resize(1280, 1024);
    window.show();
    // After the window's start-up, which reads norvu.ini, the script and the sound links.
    const int activeObjects = options.scripts ? ArmFiftyObjectsAndSounds(client, folder.path()) : 0;
    if (options.floodLines > 0) {
        norvu::IgnoreSettings& ignore = client.SettingsFile().Values().ignore;
        ignore.floodProtection = true;
        ignore.floodLines = options.floodLines;
    }
    norvu::IrcSession& session = client.Session();
    session.Settings().identEnabled = false;

    // The channel is open and shown before the burst, as after a join; hidden, the status
    // chat stays in front.
    norvu::ChatRegistry& chats = client.Chats();
    norvu::Tpickeritem* shownBefore = client.Picker().Shown();
    norvu::Tpickeritem* channel = chats.OpenChannelChat("#bench");
    client.Picker().Select(options.hidden ? shownBefore : channel);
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
        session.Connect("127.0.0.1", server.PortText(), "bench");
    });
    QTimer::singleShot(120000, &app, [&] {
        std::fprintf(stderr, "no PONG within 120 s\n");
        app.exit(2);
    });
    const int code = app.exec();
    const int words = chatWindow->TextView().Model().WordCount();
    const int linesShown = chatWindow->TextView().Model().LineCount();
    const int paints = chatWindow->TextView().PaintCount();
    session.Shutdown();
    const bool ponged = server.Join();

    std::printf("chat words drawn:   %d (paint events %d)\n", words, paints);
    std::printf("client CPU:         %.3f s\n", cpuSeconds);
    std::printf("wall until PONG:    %.3f s\n", double(wallMs) / 1000.0);
    std::printf("memory growth:      %.1f MiB (RSS %.1f -> %.1f MiB)\n", memoryAfter - memoryBefore,
                memoryBefore, memoryAfter);
    std::printf("logging:            %s\n", channel->logging ? "on" : "off");
    std::printf("server saw PONG:    %s\n", ponged ? "yes" : "no");
    if (options.hidden || options.scripts || options.inTurn || options.floodLines > 0) {
        std::printf("channel shown:      %s\n", channel->shown ? "yes" : "no");
        std::printf("senders:            %s\n", options.inTurn ? "in turn" : "drawn at random");
        std::printf("script objects:     %d active, sounds started %ld\n", activeObjects,
                    wave.played + midi.played);
        if (options.floodLines > 0)
            std::printf("flood protection:   on at %d lines\n", options.floodLines);
        else
            std::printf("flood protection:   off\n");
        std::printf("lines in the chat:  %d of %d, users ignored %d\n", linesShown, kLines,
                    client.Ignore().Count());
    }
    // Only flood protection may keep lines from the chat, and only once it ignores someone.
    const bool allLines = linesShown == kLines || client.Ignore().Count() > 0;
    return code != 0 || channel->logging || words < linesShown || !allLines ? 1 : 0;
}
