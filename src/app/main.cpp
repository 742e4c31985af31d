#include "app/client.h"
#include "app/command_line.h"
#include "app/dbus/dbus_notifier.h"
#include "app/media/media_sound_device.h"
#include "app/program_folder.h"
#include "app/single_instance.h"
#include "app/termination_signals.h"
#include "app/widgets/main_window.h"
#include "base/guard.h"
#include "base/log_categories.h"

#include <QApplication>
#include <QLineEdit>
#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv) {
    using namespace norvu;

    // The arguments are checked before the window system is touched, so that a typo gives
    // its message even where no display is reachable.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const CommandLineResult parsed = ParseCommandLine(arguments);
    if (!parsed.ok) {
        std::fprintf(stderr, "norvuirc: %s\n%s", qPrintable(parsed.error),
                     qPrintable(CommandLineUsage()));
        return kBadArgumentsExitCode;
    }
    if (parsed.options.showHelp) {
        std::fputs(qPrintable(CommandLineUsage()), stdout);
        return 0;
    }

    if (parsed.options.checkRunning) {
        // No window: ./run asks this before it starts its demo, maybe without a display.
        QCoreApplication core(argc, argv);
        const QString folder =
            ChooseProgramFolder(ProcessProgramFolderSources(parsed.options.home));
        return SingleInstance::Running(SingleInstance::ServerName(folder, getuid())) ? 0 : 1;
    }

    QApplication app(argc, argv);
    if (parsed.options.debug)
        EnableDebugLog(parsed.options.debugSubsystems);
    // The window class the desktop knows the program by. No display name: Qt would append
    // it to every window title ("NorvuIRC v2.00b3 - NorvuIRC 2.00b3"); the message boxes
    // carry the application title themselves.
    QApplication::setApplicationName(QStringLiteral("norvuirc"));

    const QString folder = ChooseProgramFolder(ProcessProgramFolderSources(parsed.options.home));
    const ProgramFolderResult prepared = PrepareProgramFolder(folder);
    if (!prepared.ok) {
        std::fprintf(stderr, "norvuirc: %s\n", qPrintable(prepared.error));
        return 1;
    }
    // One program per folder and user: a later start hands its URL (or only its wish to
    // see the window) to the running one and ends.
    SingleInstance instance(SingleInstance::ServerName(folder, getuid()));
    if (instance.StartOrHandOver(SingleInstance::EncodeArguments(arguments)) ==
        SingleInstance::Start::HandedOver)
        return 0;

    // The players outlive the client that plays through them.
    MediaSoundDevice wavePlayer;
    MediaSoundDevice midiPlayer;
    DbusNotifier notifier; // outlives the client too
    LaterSubsystems later;
    later.desktopNotifier = &notifier;
    later.wavePlayer = &wavePlayer;
    later.midiPlayer = &midiPlayer;
    Client client(folder, nullptr, later);
    MainWindow window(client);
    TerminationSignals terminationSignals;
    QObject::connect(&terminationSignals, &TerminationSignals::Received, &window, [&window](int) {
        Guarded([&] {
            // The normal close runs the shut-down; quitting as well ends
            // the run even while some other top-level window is open.
            window.close();
            QCoreApplication::quit();
        });
    });

    QObject::connect(
        &client, &Client::UrlConnecting, &window,
        [&window](const QString& host, const QString& port) {
            Guarded([&] { window.ServerField()->setText(host + QLatin1Char(':') + port); });
        });
    QObject::connect(&instance, &SingleInstance::MessageReceived, &window,
                     [&window, &client](const QByteArray& message) {
                         Guarded([&] {
                             window.BringToFront();
                             const CommandLineResult handed =
                                 ParseCommandLine(SingleInstance::DecodeArguments(message));
                             if (handed.ok && !handed.options.host.isEmpty())
                                 client.OpenUrl(handed.options.host,
                                                IrcPort(handed.options.port, handed.options.tls),
                                                handed.options.channel);
                         });
                     });

    window.show(); // the first show runs the start-up steps
    if (!parsed.options.host.isEmpty())
        client.OpenUrl(parsed.options.host, IrcPort(parsed.options.port, parsed.options.tls),
                       parsed.options.channel);
    return app.exec();
}
