// 1 GiB sent over loopback to a discarding receiver thread in this process, twice over:
// by a plain loop (blocking pread of 256 KiB, send) and by the real DccSends on the event
// loop, alternately, from the same file. Measured: the throughput of each, the sending
// thread's CPU, the growth of the process's memory and the longest time the event loop went
// without running a 5 ms timer while sending. Then a sparse file past 4 GiB, resumed just
// below 4 GiB, must end "Done." with exactly its size received.
#include "send_bench.h"

#include "base/program_events.h"
#include "dcc/dcc_offer.h"
#include "dcc/dcc_ports.h"
#include "dcc/dcc_sends.h"
#include "loop_watch.h"
#include "rounds.h"
#include "support/loopback_server.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <arpa/inet.h>
#include <cstdio>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// WriteFile writes 1,024 chunks of 1 MiB to reach this size, and the plain loop stops reading once
// it has sent this many bytes.
constexpr qint64 kFileBytes = 1024LL * 1024 * 1024;
// Used for each pread and send in the plain loop, and for each recv in the receiver.
constexpr qint64 kBufferBytes = 256 * 1024;
// Even rounds run the plain loop first and odd rounds run DccSends first; with 5 rounds,
// MedianRatio picks the third sorted ratio.
constexpr int kRounds = 5;

// Connects to port and takes everything the sender sends, acknowledging each read with the
// position modulo 2^32 as a DCC receiver does, until the sender closes.
class Receiver {
public:
    // Join must follow before the Receiver is destroyed, since destroying a joinable std::thread
    // terminates the program.
    void Start(quint16 port, quint64 start) {
        thread_ = std::thread([this, port, start] { Receive(port, start); });
    }
    quint64 Join() {
        thread_.join();
        return received_;
    }

private:
    // If connect fails, the thread ends with received_ still 0, which the callers count as an
    // incomplete send.
    void Receive(quint16 port, quint64 start) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(fd);
            return;
        }
        std::vector<char> buffer(kBufferBytes);
        // Starting at start puts absolute offsets in the acknowledgements: resumed at 2^32 - 64
        // MiB, the position reaches 2^32 after 64 MiB and the acknowledged value wraps to 0.
        quint64 position = start;
        for (;;) {
            const ssize_t n = ::recv(fd, buffer.data(), buffer.size(), 0);
            if (n <= 0)
                break;
            // Counts only what this connection carried, not start, so a resumed send is checked
            // against size minus start.
            received_ += quint64(n);
            position += quint64(n);
            const QByteArray ack = norvu::DccAcknowledgement(position);
            ::send(fd, ack.constData(), 4, MSG_NOSIGNAL);
        }
        ::close(fd);
    }

    std::thread thread_;
    // Written only by the receiving thread; Join reads it after thread_.join(), which orders the
    // two.
    quint64 received_ = 0;
};

// The plain copy: one listening socket, blocking pread and send.
Result PlainLoop(const QString& path) {
    // complete stays false on every early return, so a setup failure fails the round.
    Result result;
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The zeroed address asks for port 0, so the kernel picks a free port, which getsockname then
    // reads back into address.
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener, 1) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return result;
    Receiver receiver;
    QElapsedTimer wall;
    wall.start();
    // The timer and CPU baseline start before the receiver thread, so its start-up and connect are
    // part of the measured time.
    const double cpu = norvu::bench::ThreadCpuSeconds();
    receiver.Start(ntohs(address.sin_port), 0);
    const int peer = ::accept(listener, nullptr, nullptr);
    const int file = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    std::vector<char> buffer(kBufferBytes);
    qint64 sent = 0;
    while (sent < kFileBytes) {
        // Reading at offset sent needs no file position, and a short read is still correct because
        // sent advances by got.
        const ssize_t got = ::pread(file, buffer.data(), buffer.size(), sent);
        if (got <= 0)
            break;
        ssize_t out = 0;
        while (out < got) {
            const ssize_t n = ::send(peer, buffer.data() + out, size_t(got - out), MSG_NOSIGNAL);
            if (n <= 0)
                break;
            out += n;
        }
        // If a send failed, sent stays short of kFileBytes, the receiver gets fewer bytes and
        // complete ends up false.
        if (out < got)
            break;
        sent += got;
        char acks[4096];
        // The receiver sends 4 bytes per recv. Draining them without blocking keeps the return
        // direction from filling up. Otherwise the receiver would block in send, stop reading, and
        // this loop's send would block too.
        while (::recv(peer, acks, sizeof acks, MSG_DONTWAIT) > 0) {
        }
    }
    // Closing with acknowledgements unread would reset the connection under the receiver.
    ::shutdown(peer, SHUT_WR);
    char acks[4096];
    // Blocks until the receiver closes its side after it sees end of stream, so every
    // acknowledgement has been read before close.
    while (::recv(peer, acks, sizeof acks, 0) > 0) {
    }
    ::close(file);
    ::close(peer);
    ::close(listener);
    // The wall time includes the final drain and the join, just as the DccSends figure includes
    // the whole transfer.
    result.complete = receiver.Join() == quint64(kFileBytes);
    result.seconds = double(wall.nsecsElapsed()) / 1e9;
    result.cpuSeconds = norvu::bench::ThreadCpuSeconds() - cpu;
    return result;
}

class OfferCatcher final : public norvu::ServerLineSender, public norvu::OwnNickSource {
public:
    // Only the last line is kept, so OfferedPort must be called right after the offer is sent.
    void SendServerLine(const QByteArray& line, norvu::SendLane) override { last = line; }
    QByteArray OwnNick() const override { return "benchnick"; }
    quint16 OfferedPort() const {
        // Drops the line's final character, then takes the next-to-last space-separated word; a
        // missing or non-numeric word gives port 0.
        const QList<QByteArray> words = last.chopped(1).split(' ');
        return quint16(words.value(words.size() - 2).toUInt());
    }
    QByteArray last;
};

// The real DccSends offers folder/name (resumed at start when not 0) to a Receiver.
Result Sends(const QString& folder, const QString& name, quint64 size, quint64 start,
             quint64* received) {
    Result result;
    norvu::ProgramEvents events;
    OfferCatcher server;
    norvu::DccPorts ports;
    norvu::DccSends::Hooks hooks;
    // The offer then names loopback, where the Receiver connects.
    hooks.localAddress = [] { return QStringLiteral("127.0.0.1"); };
    norvu::DccSends sends(events, server, server, ports, std::move(hooks));

    // The predicate becomes true once sends has no live transfer.
    LoopWatch watch([&] { return sends.LiveCount() == 0; });

    // The baseline is taken before StartSend, so memory held by the send counts as growth.
    const double memory = norvu::bench::ResidentMiB();
    QElapsedTimer wall;
    wall.start();
    const double cpu = norvu::bench::ThreadCpuSeconds();
    // The offer goes out through server.SendServerLine, which is why OfferedPort can read the port
    // straight after.
    sends.StartSend("receiver", name, folder);
    const quint16 port = server.OfferedPort();
    // The resume uses the offered port and the start offset, before the receiver connects.
    if (start != 0)
        sends.HandleDccResume("receiver", "r@h",
                              "DCC RESUME file " + QByteArray::number(port) + " " +
                                  QByteArray::number(start));
    Receiver receiver;
    receiver.Start(port, start);
    // Returns only when the watch ends, so every figure below covers the whole transfer.
    watch.Run();
    result.longestBlockMs = watch.LongestBlockMs();
    result.seconds = double(wall.nsecsElapsed()) / 1e9;
    result.cpuSeconds = norvu::bench::ThreadCpuSeconds() - cpu;
    result.memoryGrowthMiB = norvu::bench::ResidentMiB() - memory;
    // value(0) gives a default row when there is none, so a missing row counts as incomplete. The
    // sent count must equal size written in decimal.
    result.complete = sends.Rows().value(0).status == u"Done." &&
                      sends.Rows().value(0).sent == QString::number(size);
    *received = receiver.Join();
    return result;
}

double MegabytesPerSecond(const Result& result) {
    return Rounds::MegabytesPerSecond(result, kFileBytes);
}

bool WriteFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray chunk(1024 * 1024, Qt::Uninitialized);
    for (qsizetype i = 0; i < chunk.size(); ++i)
        chunk[i] = char(i * 131 + 7);
    // kFileBytes is a whole multiple of the chunk, so written ends at exactly 1 GiB.
    for (qint64 written = 0; written < kFileBytes; written += chunk.size())
        if (file.write(chunk) != chunk.size())
            return false;
    return true;
}

} // namespace

int RunSendBench(const QString& folder) {
    const QString name = QStringLiteral("send.bin");
    // Paths are joined by plain concatenation, so folder must already end with a separator.
    if (!WriteFile(folder + name)) {
        std::fprintf(stderr, "cannot write the file to send\n");
        return 1;
    }
    Rounds rounds;
    for (int round = 0; round < kRounds; ++round) {
        Result plain;
        Result sent;
        quint64 received = 0;
        const auto runPlain = [&] { plain = PlainLoop(folder + name); };
        const auto runSends = [&] { sent = Sends(folder, name, kFileBytes, 0, &received); };
        // Alternating means neither side always runs first in the round.
        if (round % 2 == 0)
            runPlain(), runSends();
        else
            runSends(), runPlain();
        // A failed round returns before Add, so the ratios only ever hold complete rounds.
        if (!plain.complete || !sent.complete || received != quint64(kFileBytes)) {
            std::fprintf(stderr,
                         "round %d: a send did not complete (plain %d, DccSends %d, %llu)\n",
                         round + 1, int(plain.complete), int(sent.complete),
                         static_cast<unsigned long long>(received));
            return 1;
        }
        rounds.Add(round, plain, sent, "DccSends", kFileBytes);
    }
    QFile::remove(folder + name);

    // Past 4 GiB: the acknowledgements wrap on the way.
    const quint64 hugeSize = (1ULL << 32) + 64 * 1024 * 1024;
    // 64 MiB below 2^32. The send carries hugeSize - hugeStart = 134,217,728 bytes, and the
    // acknowledgements cross 2^32 halfway through.
    const quint64 hugeStart = (1ULL << 32) - 64 * 1024 * 1024;
    const QString huge = QStringLiteral("sparse.img");
    bool hugeDone = false;
    quint64 hugeReceived = 0;
    {
        QFile file(folder + huge);
        // Resizing a new empty file sets its length without writing data, so reads of it return
        // zeros.
        if (file.open(QIODevice::WriteOnly) && file.resize(qint64(hugeSize))) {
            file.close();
            hugeDone = Sends(folder, huge, hugeSize, hugeStart, &hugeReceived).complete;
        }
        // Runs whether or not the file was created or sent.
        QFile::remove(folder + huge);
    }

    const Result& bestPlain = rounds.bestPlain;
    const Result& bestSends = rounds.bestReal;
    // Compares the best of each side, which may come from different rounds; the median below uses
    // each round's own ratio.
    const double ratio = rounds.BestRatio();
    std::printf("1 GiB over loopback to a discarding receiver, best of %d\n", kRounds);
    std::printf("plain pread+send loop            %8.0f MB/s\n", MegabytesPerSecond(bestPlain));
    std::printf("DccSends                         %8.0f MB/s  %.1f %% of plain (target >= 80)\n",
                MegabytesPerSecond(bestSends), ratio);
    std::printf("median of the rounds' ratios     %8.1f %%\n", rounds.MedianRatio());
    std::printf("sending thread CPU (worst)       %8.2f cores            (target <= 1)\n",
                rounds.mostCores);
    std::printf("memory growth (VmRSS, worst)     %8.1f MB               (target <= 20)\n",
                rounds.mostGrowthMiB);
    std::printf("longest event-loop block (worst) %8lld ms               (target <= 100)\n",
                rounds.worstBlockMs);
    std::printf("sparse %llu bytes resumed at %llu: %s, %llu bytes received (expected %llu)\n",
                static_cast<unsigned long long>(hugeSize),
                static_cast<unsigned long long>(hugeStart), hugeDone ? "Done." : "NOT DONE",
                static_cast<unsigned long long>(hugeReceived),
                static_cast<unsigned long long>(hugeSize - hugeStart));
    // Only the sparse resume decides the exit code here: failed rounds already returned 1, and the
    // printed targets are not checked.
    return hugeDone && hugeReceived == hugeSize - hugeStart ? 0 : 1;
}
