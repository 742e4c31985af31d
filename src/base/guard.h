#pragma once

#include <exception>
#include <utility>

namespace norvu {

// Every entry point from the event loop (notifier, timer, slot, callback) runs through
// Guarded: an unexpected failure stops that handler and is otherwise swallowed, so an
// exception never crosses a Qt slot and one bad line never stops the program.
template <class F> void Guarded(F&& handler) noexcept {
    try {
        std::forward<F>(handler)();
    } catch (...) {
    }
}

} // namespace norvu
