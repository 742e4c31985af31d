#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace norvu {

// norvuirc [--home DIR] [--debug[=SUBSYSTEMS]] [irc[s]://host[:port][/#channel]]
struct CommandLine {
    QString home;                // empty: the usual program folder rules
    QString host;                // empty: no URL, nothing connects by itself
    quint16 port = 6667;         // from the URL, 6667 (6697 for ircs://) when it names none
    bool tls = false;            // an ircs:// URL
    QByteArray channel;          // joined after login; empty for none
    bool showHelp = false;       // --help: print the usage and exit 0
    bool checkRunning = false;   // --running: exit 0 when running for the folder, else 1
    bool debug = false;          // --debug: the developer log on stderr
    QStringList debugSubsystems; // --debug=net,session: only these; empty for all
};

struct CommandLineResult {
    bool ok = false;
    CommandLine options;
    QString error; // one line for stderr when !ok
};

// Parses the arguments after the program name.
CommandLineResult ParseCommandLine(const QStringList& arguments);

QString CommandLineUsage();

// Exit code for arguments we can't use.
inline constexpr int kBadArgumentsExitCode = 2;

} // namespace norvu
