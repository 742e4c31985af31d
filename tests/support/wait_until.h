#pragma once

#include <QTest>
#include <functional>

namespace norvu::test {

// Runs the event loop until condition holds or timeoutMs has passed; true when it holds.
// Use it instead of fixed sleeps: it returns as soon as the condition is met.
inline bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 5000) {
    return QTest::qWaitFor(condition, timeoutMs);
}

} // namespace norvu::test
