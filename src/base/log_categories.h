#pragma once

#include <QLoggingCategory>
#include <QStringList>

namespace norvu {

// Developer logging, one category per subsystem ("norvu.net", "norvu.session", ...). Every
// one is off until QT_LOGGING_RULES or --debug turns it on: by default the program writes
// nothing of its own to stderr, whatever it runs into.
Q_DECLARE_LOGGING_CATEGORY(LogGuard)
Q_DECLARE_LOGGING_CATEGORY(LogNet)
Q_DECLARE_LOGGING_CATEGORY(LogSession)
Q_DECLARE_LOGGING_CATEGORY(LogChat)
Q_DECLARE_LOGGING_CATEGORY(LogHandlers)
Q_DECLARE_LOGGING_CATEGORY(LogServers)
Q_DECLARE_LOGGING_CATEGORY(LogDcc)
Q_DECLARE_LOGGING_CATEGORY(LogAutomation)
Q_DECLARE_LOGGING_CATEGORY(LogApp)

// The subsystems --debug may name: "net" stands for "norvu.net", and so on.
const QStringList& LogSubsystems();

// Turns on every level of the named subsystems (of all of them for an empty list).
// QT_LOGGING_RULES keeps the last word, so a developer can still silence one of them.
void EnableDebugLog(const QStringList& subsystems);

} // namespace norvu
