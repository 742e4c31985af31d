/*
 * Turns the arguments after the program name into a CommandLine or into one error line, and builds
 * the usage text. ParseCommandLine walks the list once, left to right: flags are set directly,
 * "--home" and "--debug=" go through local checkers that write result.error, and any argument
 * without a leading dash is handed to ParseIrcUrl, whose fields fill host, port, tls and channel.
 * The first failure returns at once with ok still false, so the options filled in by then are
 * partial and must not be used.
 */
#include "app/command_line.h"

#include "base/log_categories.h"
#include "base/server_address.h"

namespace norvu {

// The %1 is filled from LogSubsystems(), the same list setDebug checks names against, so the help
// never names a subsystem the parser rejects.
QString CommandLineUsage() {
    return QStringLiteral("usage: norvuirc [--home DIR] [--debug[=SUBSYSTEMS]] "
                          "[irc[s]://host[:port][/#channel]]\n"
                          "  --home DIR   use DIR as the program folder\n"
                          "  --debug      write the developer log to stderr; =net,session,... "
                          "for some subsystems only (%1)\n"
                          "  --running    exit 0 when NorvuIRC already runs for the program "
                          "folder, 1 when not\n"
                          "  irc://...    connect at once and join the channel after login\n"
                          "  ircs://...   the same over TLS (port 6697 unless named)\n")
        .arg(LogSubsystems().join(QLatin1Char(',')));
}

CommandLineResult ParseCommandLine(const QStringList& arguments) {
    CommandLineResult result;
    CommandLine& options = result.options;
    bool haveUrl = false;
    bool haveHome = false;

    // Shared by both spellings, so "--home a --home=b" fails as given twice, and "--home=" with
    // nothing after it fails as an empty folder.
    const auto setHome = [&](const QString& dir) {
        if (haveHome) {
            result.error = QStringLiteral("--home given twice");
            return false;
        }
        if (dir.isEmpty()) {
            result.error = QStringLiteral("--home needs a folder");
            return false;
        }
        haveHome = true;
        options.home = dir;
        return true;
    };

    // Empty pieces are skipped, so "net,,session" yields two names and "," yields none and fails.
    // Repeated "--debug=" options append to the list, so a name may appear twice.
    const auto setDebug = [&](const QString& list) {
        const QStringList names = list.split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (names.isEmpty()) {
            result.error = QStringLiteral("--debug= needs subsystems (%1)")
                               .arg(LogSubsystems().join(QLatin1Char(',')));
            return false;
        }
        for (const QString& name : names) {
            if (!LogSubsystems().contains(name)) {
                result.error = QStringLiteral("Unknown --debug subsystem: %1 (%2)")
                                   .arg(name, LogSubsystems().join(QLatin1Char(',')));
                return false;
            }
        }
        options.debug = true;
        options.debugSubsystems.append(names);
        return true;
    };

    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            options.showHelp = true;
        } else if (arg == QLatin1String("--home")) {
            // A trailing "--home" fails here; otherwise the next argument is taken as the folder
            // even when it starts with a dash.
            if (i + 1 >= arguments.size()) {
                result.error = QStringLiteral("--home needs a folder");
                return result;
            }
            if (!setHome(arguments[++i]))
                return result;
        } else if (arg.startsWith(QLatin1String("--home="))) {
            // 7 is the length of "--home="; 8 below is the length of "--debug=".
            if (!setHome(arg.mid(7)))
                return result;
        } else if (arg == QLatin1String("--running")) {
            options.checkRunning = true;
        } else if (arg == QLatin1String("--debug")) {
            // Leaves debugSubsystems alone, so "--debug --debug=net" still logs only net.
            options.debug = true;
        } else if (arg.startsWith(QLatin1String("--debug="))) {
            if (!setDebug(arg.mid(8)))
                return result;
        } else if (arg.startsWith(QLatin1Char('-'))) {
            result.error = QStringLiteral("Unknown option: %1").arg(arg);
            return result;
        } else {
            if (haveUrl) {
                result.error = QStringLiteral("Only one irc:// address may be given");
                return result;
            }
            const std::optional<IrcUrl> url = ParseIrcUrl(arg, &result.error);
            if (!url)
                return result;
            options.host = url->host;
            options.port = url->port;
            options.tls = url->tls;
            options.channel = url->channel;
            haveUrl = true;
        }
    }
    // "--help" and "--running" do not stop the loop, so a bad argument after them still fails.
    result.ok = true;
    return result;
}

} // namespace norvu
