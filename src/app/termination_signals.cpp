/*
 * Turns SIGINT and SIGTERM into Qt signals through a self-pipe. The handler writes one byte per
 * delivery, a QSocketNotifier on the read end wakes the event loop, and Drain emits Received once
 * per byte. The pipe and the saved previous actions live at file scope, so only the first instance
 * to be constructed installs handlers. That instance's destructor restores the saved actions and
 * closes the pipe.
 */
#include "app/termination_signals.h"

#include "base/guard.h"

#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace norvu {

namespace {

int signalPipe[2] = {-1, -1};
constexpr std::array<int, 2> kSignals = {SIGINT, SIGTERM};
struct sigaction previousActions[2];

// Only async-signal-safe calls here: one byte naming the signal into the pipe.
void OnSignal(int signalNumber) {
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    // The write end is non-blocking, so a full pipe drops the byte instead of stalling the
    // handler.
    [[maybe_unused]] ssize_t written = ::write(signalPipe[1], &byte, 1);
    errno = saved;
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
    if (signalPipe[0] >= 0)
        return; // another instance owns the handlers
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        signalPipe[0] = signalPipe[1] = -1;
        return;
    }
    notifier_ = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { Guarded([this] { Drain(); }); });
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        struct sigaction action = {};
        action.sa_handler = OnSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(kSignals[i], &action, &previousActions[i]);
    }
}

TerminationSignals::~TerminationSignals() {
    if (!notifier_)
        return;
    for (std::size_t i = 0; i < kSignals.size(); ++i)
        ::sigaction(kSignals[i], &previousActions[i], nullptr);
    delete notifier_;
    notifier_ = nullptr;
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
}

void TerminationSignals::Drain() {
    unsigned char byte = 0;
    // Reads until the non-blocking pipe is empty, so several signals arriving before one wake-up
    // each still emit Received.
    while (::read(signalPipe[0], &byte, 1) == 1)
        emit Received(byte);
}

} // namespace norvu
