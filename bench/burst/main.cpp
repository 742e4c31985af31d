// The 100,000-line channel burst drawn into a shown channel window: a server thread sends
// a welcome, the burst and a PING; the real client (session, user-line handling, message
// handler, chat registry, the chat window offscreen, no logging) takes it. Measured: the
// client thread's CPU time until its PONG and the growth of the process's memory.
#include "app/client.h"
#include "app/widgets/chat_pages.h"
#include "app/widgets/main_window.h"
#include "chat/chat_picker.h"
#include "chat/chat_registry.h"
#include "chat/widgets/chat_window.h"
#include "chat/widgets/tchattext.h"
#include "session/session.h"
#include "support/loopback_server.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

constexpr int kLines = 100000;
constexpr int kNicks = 1000;

} // namespace

int main(int argc, char** argv) {
    using namespace norvu::bench;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    LoopbackServer server;
    if (!server.Listen())
        return 1;
    server.Start({{BuildChannelBurst(kLines, kNicks), "PONG :bench-end"}});

    QTemporaryDir folder;
    if (!WriteBenchSettings(folder.path()))
        return 1;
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
        session.Connect("127.0.0.1", server.PortText(), "bench");
    });
    QTimer::singleShot(120000, &app, [&] {
        std::fprintf(stderr, "no PONG within 120 s\n");
        app.exit(2);
    });
    const int code = app.exec();
    const int words = chatWindow->TextView().Model().WordCount();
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
    return code != 0 || channel->logging || words < kLines ? 1 : 0;
}
