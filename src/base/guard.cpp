#include "base/guard.h"

#include "base/log_categories.h"
#include "base/log_limiter.h"

#include <QDebug>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace norvu {

namespace {

QString TypeName(const std::type_info& type) {
    int status = 0;
    const std::unique_ptr<char, void (*)(void*)> readable(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return QString::fromLatin1(status == 0 && readable ? readable.get() : type.name());
}

} // namespace

void LogCaughtFailure(const std::exception* failure) noexcept {
    try {
        // A failure a peer can trigger at will could otherwise write a line per received line.
        if (!AdmitNetworkLog(LogGuard(), QtWarningMsg))
            return;
        QDebug line = QMessageLogger().warning(LogGuard());
        if (!failure) {
            line << "swallowed an unknown failure";
            return;
        }
        line.noquote() << "swallowed" << TypeName(typeid(*failure)) << ":";
        // what() may carry text from the network: quoted, so that control codes show escaped.
        line.quote() << QString::fromLocal8Bit(failure->what());
    } catch (...) {
        // Logging must never be what stops the program.
    }
}

} // namespace norvu
