#pragma once

#include <exception>
#include <utility>

namespace norvu {

// Writes what Guarded caught to the "norvu.guard" category (off unless asked for): the
// exception's type and what(), or "unknown" for anything that is not a std::exception.
void LogCaughtFailure(const std::exception* failure) noexcept;

// Every entry point from the event loop (notifier, timer, slot, callback) runs through
// Guarded: an unexpected failure stops that handler and is otherwise swallowed, so an
// exception never crosses a Qt slot and one bad line never stops the program. The failure
// is logged first, so a developer can see what was swallowed.
template <class F> void Guarded(F&& handler) noexcept {
    try {
        std::forward<F>(handler)();
    } catch (const std::exception& failure) {
        LogCaughtFailure(&failure);
    } catch (...) {
        LogCaughtFailure(nullptr);
    }
}

} // namespace norvu
