// Receiving (and, with "send" or "all", sending: send_bench.cpp).
// 1 GiB offered over loopback by a sender thread in this process, received twice over:
// by a plain loop (blocking recv of 256 KiB, write) and by the real DccReceives on the
// event loop, alternately, into the same folder. Measured: the throughput of each, the
// receiving thread's CPU, the growth of the process's memory and the longest time the event
// loop went without running a 5 ms timer while receiving.
#include "base/program_events.h"
#include "dcc/dcc_receives.h"
#include "loop_watch.h"
#include "rounds.h"
#include "send_bench.h"
#include "support/loopback_server.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <arpa/inet.h>
#include <cstdio>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// 1 GiB, 1073741824 bytes, sent once for each receive in every round.
constexpr qint64 kFileBytes = 1024LL * 1024 * 1024;
// The plain loop reads with the same buffer size as DccReceives, so the two differ only in the
// receiving code.
constexpr qint64 kBufferBytes = norvu::DccReceives::kReceiveBufferBytes;
// Even rounds 0, 2 and 4 run the plain loop first, odd rounds 1 and 3 run DccReceives first.
constexpr int kRounds = 5;

// Sends kFileBytes to the one receiver that connects, then reads acknowledgements until
// the last one and closes, as a DCC sender does.
class Sender {
public:
    // Binds to loopback on port 0 so the system picks a free port, reads it back with getsockname
    // and only then starts the serving thread; returns false on any failure, and then no thread is
    // started.
    bool Listen() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener_, 1) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return false;
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
        return true;
    }
    quint16 Port() const { return port_; }
    // Waits for Serve, which ends only after the receiver has closed its side, then closes the
    // listener; callers call it only after Listen returned true, since only then is there a thread
    // to join.
    void Join() {
        thread_.join();
        ::close(listener_);
    }

private:
    void Serve() {
        // Takes exactly one connection, which is also the listen backlog.
        const int peer = ::accept(listener_, nullptr, nullptr);
        std::vector<char> chunk(1024 * 1024);
        // Fills the 1 MiB chunk with a repeating byte pattern rather than zeros; the same chunk is
        // sent again and again.
        for (size_t i = 0; i < chunk.size(); ++i)
            chunk[i] = char(i * 131 + 7);
        qint64 sent = 0;
        while (sent < kFileBytes) {
            // Each send asks for at most the bytes still due, so the last one is cut to the
            // remainder; MSG_NOSIGNAL makes a peer that closed early give an error return instead
            // of a signal, and any n <= 0 ends sending short, so the receiver then reports
            // incomplete.
            const ssize_t n = ::send(
                peer, chunk.data(),
                size_t(std::min<qint64>(qint64(chunk.size()), kFileBytes - sent)), MSG_NOSIGNAL);
            if (n <= 0)
                break;
            sent += n;
        }
        // The plain loop sends none; DccReceives ends with the whole size mod 2^32.
        ::shutdown(peer, SHUT_WR);
        char acks[4096];
        // Reads until the receiver closes; the plain loop writes nothing, so for it recv returns 0
        // as soon as it closes its socket.
        while (::recv(peer, acks, sizeof acks, 0) > 0) {
        }
        ::close(peer);
    }

    int listener_ = -1;
    quint16 port_ = 0;
    std::thread thread_;
};

// Blocking connect to the sender on loopback; returns the socket, or -1 if the connection fails.
int Connect(quint16 port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    return ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 ? fd : -1;
}

// Baseline receiver: blocking recv into the buffer and write to the file until the sender's
// shutdown makes recv return 0; the timing includes the connect and the file open.
Result PlainLoop(const QString& path) {
    Sender sender;
    Result result;
    if (!sender.Listen())
        return result;
    std::vector<char> buffer(kBufferBytes);
    QElapsedTimer wall;
    wall.start();
    const double cpu = norvu::bench::ThreadCpuSeconds();
    const int socket = Connect(sender.Port());
    // O_EXCL needs the file to be absent, which is why main removes plain.bin after every plain
    // run.
    const int file = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    qint64 received = 0;
    for (;;) {
        const ssize_t n = ::recv(socket, buffer.data(), buffer.size(), 0);
        // End of stream, a receive error and a short write all end the loop; completeness then
        // rests on the byte count alone.
        if (n <= 0 || ::write(file, buffer.data(), size_t(n)) != n)
            break;
        received += n;
    }
    ::close(file);
    ::close(socket);
    // Time and CPU are read before Join, so waiting for the sender thread to finish is not
    // counted.
    result.seconds = double(wall.nsecsElapsed()) / 1e9;
    result.cpuSeconds = norvu::bench::ThreadCpuSeconds() - cpu;
    result.complete = received == kFileBytes;
    sender.Join();
    return result;
}

// Gives DccReceives a server side that drops every line sent to it and a fixed own nick.
class NoServer final : public norvu::ServerLineSender, public norvu::OwnNickSource {
public:
    void SendServerLine(const QByteArray&, norvu::SendLane) override {}
    QByteArray OwnNick() const override { return "benchnick"; }
};

Result Receives(const QString& folder) {
    Sender sender;
    Result result;
    if (!sender.Listen())
        return result;
    norvu::ProgramEvents events;
    NoServer server;
    norvu::DccFilePromptRelay prompt;
    norvu::DccReceives::Hooks hooks;
    // Every hook answers at once without a prompt: inbound action 0, the round's folder as receive
    // folder, and nothing done for the rest.
    hooks.fileInboundAction = [] { return 0; };
    hooks.receiveFolder = [folder] { return folder; };
    hooks.setReceiveFolder = [](const QString&) {};
    hooks.addIgnore = [](const QByteArray&, const QByteArray&) {};
    hooks.handleUserLine = [](const QByteArray&) {};
    norvu::DccReceives receives(events, server, server, prompt, std::move(hooks));

    // The loop ends once no receive is live; LoopWatch checks that every 20 ms, so the wall time
    // can run up to 20 ms past the end of the transfer.
    LoopWatch watch([&] { return receives.LiveCount() == 0; });

    // Memory is read before the receive starts and again after the loop, giving the growth over
    // this receive only.
    const double memory = norvu::bench::ResidentMiB();
    QElapsedTimer wall;
    wall.start();
    const double cpu = norvu::bench::ThreadCpuSeconds();
    // The receive connects to the sender's port on localhost and expects the whole 1 GiB.
    receives.StartReceive("sender", QStringLiteral("dcc.bin"), folder, quint64(kFileBytes),
                          QHostAddress(QHostAddress::LocalHost), sender.Port());
    watch.Run();
    result.longestBlockMs = watch.LongestBlockMs();
    result.seconds = double(wall.nsecsElapsed()) / 1e9;
    result.cpuSeconds = norvu::bench::ThreadCpuSeconds() - cpu;
    result.memoryGrowthMiB = norvu::bench::ResidentMiB() - memory;
    // Complete only when the first row's status reads "Done."; with no row, value(0) gives a
    // default row and the result stays incomplete.
    result.complete = receives.Rows().value(0).status == u"Done.";
    sender.Join();
    return result;
}

double MegabytesPerSecond(const Result& result) {
    return Rounds::MegabytesPerSecond(result, kFileBytes);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The folder of the build, on the disk the files would go to, not a memory file system.
    QTemporaryDir temp(QDir::currentPath() + QStringLiteral("/bench_dcc_XXXXXX"));
    // A trailing slash so file names can be appended to the folder directly.
    const QString folder = temp.path() + u'/';
    // With no argument only the receive benchmark runs.
    const QString what = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("receive");
    if (what == u"send")
        return RunSendBench(folder);
    if (what != u"receive" && what != u"all") {
        std::fprintf(stderr, "usage: bench_dcc [receive|send|all]\n");
        return 2;
    }
    const QString plainPath = folder + QStringLiteral("plain.bin");
    Rounds rounds;
    for (int round = 0; round < kRounds; ++round) {
        // Each goes first in turn, so neither always meets the other's write-back.
        Result plain;
        Result received;
        const auto runPlain = [&] {
            plain = PlainLoop(plainPath);
            QFile::remove(plainPath);
        };
        const auto runReceives = [&] {
            received = Receives(folder);
            QFile::remove(folder + QStringLiteral("dcc.bin"));
        };
        // The comma operator runs both in order within one statement.
        if (round % 2 == 0)
            runPlain(), runReceives();
        else
            runReceives(), runPlain();
        if (!plain.complete || !received.complete) {
            std::fprintf(stderr, "round %d: a receive did not complete\n", round + 1);
            return 1;
        }
        // Rounds keeps the best results, the ratio of each round, the most memory growth and the
        // longest block across rounds.
        rounds.Add(round, plain, received, "DccReceives", kFileBytes);
    }
    const Result& bestPlain = rounds.bestPlain;
    const Result& bestReceives = rounds.bestReal;
    const double ratio = rounds.BestRatio();
    // CPU seconds per wall second: 1.0 means one core was busy for the whole receive.
    const double cores = bestReceives.cpuSeconds / bestReceives.seconds;
    std::printf("1 GiB over loopback, %lld KiB buffer, best of %d\n", kBufferBytes / 1024, kRounds);
    std::printf("plain recv+write loop            %8.0f MB/s\n", MegabytesPerSecond(bestPlain));
    std::printf("DccReceives                      %8.0f MB/s  %.1f %% of plain (target >= 90)\n",
                MegabytesPerSecond(bestReceives), ratio);
    std::printf("median of the rounds' ratios     %8.1f %%\n", rounds.MedianRatio());
    std::printf("receiving thread CPU             %8.2f cores            (target <= 1)\n", cores);
    std::printf("memory growth (VmRSS, worst)     %8.1f MB               (target <= 20)\n",
                rounds.mostGrowthMiB);
    std::printf("longest event-loop block (worst) %8lld ms               (target <= 100)\n",
                rounds.worstBlockMs);
    // "all" runs the send benchmark after the receive rounds, in the same folder.
    return what == u"all" ? RunSendBench(folder) : 0;
}
