/*
 * Defines one logging category per subsystem, each silent below fatal until a filter rule enables
 * it, and builds such rules from the short subsystem names.
 */
#include "base/log_categories.h"

namespace norvu {

// QtFatalMsg as the threshold: not even warnings are written unless a rule asks for them.
Q_LOGGING_CATEGORY(LogGuard, "norvu.guard", QtFatalMsg)
Q_LOGGING_CATEGORY(LogNet, "norvu.net", QtFatalMsg)
Q_LOGGING_CATEGORY(LogSession, "norvu.session", QtFatalMsg)
Q_LOGGING_CATEGORY(LogChat, "norvu.chat", QtFatalMsg)
Q_LOGGING_CATEGORY(LogHandlers, "norvu.handlers", QtFatalMsg)
Q_LOGGING_CATEGORY(LogServers, "norvu.servers", QtFatalMsg)
Q_LOGGING_CATEGORY(LogDcc, "norvu.dcc", QtFatalMsg)
Q_LOGGING_CATEGORY(LogAutomation, "norvu.automation", QtFatalMsg)
Q_LOGGING_CATEGORY(LogApp, "norvu.app", QtFatalMsg)

const QStringList& LogSubsystems() {
    // The short names, in the order of the categories above; each stands for "norvu." plus the
    // name.
    static const QStringList names = {
        QStringLiteral("guard"), QStringLiteral("net"),        QStringLiteral("session"),
        QStringLiteral("chat"),  QStringLiteral("handlers"),   QStringLiteral("servers"),
        QStringLiteral("dcc"),   QStringLiteral("automation"), QStringLiteral("app"),
    };
    return names;
}

void EnableDebugLog(const QStringList& subsystems) {
    QStringList rules;
    // An empty list selects every subsystem; each name becomes a rule such as "norvu.net=true",
    // which enables every level of that category.
    for (const QString& name : subsystems.isEmpty() ? LogSubsystems() : subsystems)
        rules.append(QStringLiteral("norvu.%1=true").arg(name));
    QLoggingCategory::setFilterRules(rules.join(QLatin1Char('\n')));
}

} // namespace norvu
