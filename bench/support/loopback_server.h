#pragma once

#include <QByteArray>
#include <QString>
#include <atomic>
#include <thread>
#include <vector>

namespace norvu::bench {

// One scripted exchange of the loopback server: the bytes it sends, then the text it waits
// for from the client (for example "PONG :bench-end").
struct ServerStep {
    QByteArray send;
    QByteArray waitFor;
};

// A server on a free loopback port that serves one client from its own thread, so the
// client's thread measures only the client.
class LoopbackServer {
public:
    LoopbackServer() = default;
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // False (with a message on stderr) when no port could be opened.
    bool Listen();
    quint16 Port() const { return port_; }
    QString PortText() const { return QString::number(port_); }
    // Accepts one client and runs the steps in a thread.
    void Start(std::vector<ServerStep> steps);
    // Waits for the thread; true when the client answered every step.
    bool Join();

private:
    void Serve(std::vector<ServerStep> steps);

    int listener_ = -1;
    quint16 port_ = 0;
    std::thread thread_;
    std::atomic<bool> completed_{false};
};

// Who sends each line of the burst: a sender drawn at random (some send more than others),
// or the senders in turn (each sends lines / nicks lines).
enum class BurstSenders { Random, InTurn };

// The welcome, `lines` channel messages to #bench of 80-120 characters with some colour and
// bold codes from `nicks` different senders, and "PING :bench-end".
QByteArray BuildChannelBurst(int lines, int nicks, BurstSenders senders = BurstSenders::Random);

// norvu.ini for a benchmark's program folder: nickname "benchnick", logging off.
bool WriteBenchSettings(const QString& folderPath);

// CPU time of the calling thread, in seconds.
double ThreadCpuSeconds();
// Resident memory of the process now, from /proc (MiB).
double ResidentMiB();

} // namespace norvu::bench
