#pragma once

#include <QLoggingCategory>
#include <QStringList>
#include <QtGlobal>

namespace norvu {

// Collects the messages of our log categories while it lives, instead of letting them reach
// stderr, and sets the filter rules it is given (none: every norvu category at its default,
// which is off). The rules are cleared again at the end, so one test's rules never leak
// into the next.
class LogCapture {
public:
    explicit LogCapture(const QString& rules = {}) {
        QLoggingCategory::setFilterRules(rules);
        Lines().clear();
        previous_ = qInstallMessageHandler(&LogCapture::Collect);
    }
    ~LogCapture() {
        qInstallMessageHandler(previous_);
        QLoggingCategory::setFilterRules(QString());
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // "category: message" per line, in order.
    static QStringList& Lines() {
        static QStringList lines;
        return lines;
    }

    // Messages from outside our categories (Qt's own) are left out.
    static QStringList Norvu() { return Lines().filter(QStringLiteral("norvu.")); }

    // QT_LOGGING_RULES from the environment overrides whatever a test sets.
    static bool EnvironmentHasRules() { return qEnvironmentVariableIsSet("QT_LOGGING_RULES"); }

private:
    static void Collect(QtMsgType, const QMessageLogContext& context, const QString& message) {
        Lines().append(QString::fromLatin1(context.category ? context.category : "") +
                       QStringLiteral(": ") + message);
    }

    QtMessageHandler previous_ = nullptr;
};

} // namespace norvu
