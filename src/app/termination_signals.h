#pragma once

#include <QObject>

class QSocketNotifier;

namespace norvu {

// Turns SIGINT and SIGTERM into a Qt signal on the GUI thread (self-pipe read by a
// QSocketNotifier), so that the main window closes the normal way and shut-down runs once.
// One instance per process; the handlers are restored when it is destroyed.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

    bool IsActive() const { return notifier_ != nullptr; }

signals:
    void Received(int signalNumber);

private:
    void Drain();

    QSocketNotifier* notifier_ = nullptr;
};

} // namespace norvu
