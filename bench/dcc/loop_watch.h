#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <functional>

// Runs the event loop until finished() holds (looked at every 20 ms) and measures how long
// the loop went without running a 5 ms timer meanwhile.
class LoopWatch {
public:
    explicit LoopWatch(std::function<bool()> finished) : finished_(std::move(finished)) {
        probe_.setInterval(5);
        QObject::connect(&probe_, &QTimer::timeout, [this] {
            longestBlockMs_ = std::max(longestBlockMs_, sinceTick_.restart());
        });
        done_.setInterval(20);
        QObject::connect(&done_, &QTimer::timeout, [this] {
            if (finished_())
                QCoreApplication::quit();
        });
    }
    void Run() {
        sinceTick_.start();
        probe_.start();
        done_.start();
        QCoreApplication::exec();
        probe_.stop();
        done_.stop();
    }
    qint64 LongestBlockMs() const { return longestBlockMs_; }

private:
    std::function<bool()> finished_;
    QElapsedTimer sinceTick_;
    QTimer probe_;
    QTimer done_;
    qint64 longestBlockMs_ = 0;
};
