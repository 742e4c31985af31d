/*
 * Runs a scripted IRC server on a loopback port for the benches, and holds their shared helpers.
 * Listen binds the port, Start runs Serve on its own thread, and Join waits for that thread and
 * reports whether every step was answered; the destructor calls Join. Serve takes one client and
 * works through its steps in order: send a step's bytes, then read until that step's waitFor text
 * has arrived. The other helpers build a seeded channel burst, write minimal settings, and read
 * thread CPU time and resident memory.
 */
#include "support/loopback_server.h"

#include <QFile>
#include <QRandomGenerator>

#include <arpa/inet.h>
#include <cstdio>
#include <ctime>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace norvu::bench {

namespace {

// send may write only part of the buffer, so it loops over the rest. Any error or zero-byte write
// gives false and leaves the rest unsent.
bool SendAll(int socket, const QByteArray& bytes) {
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(socket, bytes.constData() + sent, size_t(bytes.size() - sent), 0);
        if (n <= 0)
            return false;
        sent += n;
    }
    return true;
}

// received keeps everything read so far. Text that arrived during an earlier step counts, and
// bytes past the match stay for the next step's search. False when the peer closes or recv fails.
bool WaitFor(int socket, QByteArray& received, const QByteArray& text) {
    char buffer[4096];
    while (!received.contains(text)) {
        const ssize_t n = ::recv(socket, buffer, sizeof buffer, 0);
        if (n <= 0)
            return false;
        received.append(buffer, n);
    }
    return true;
}

} // namespace

LoopbackServer::~LoopbackServer() {
    Join();
}

bool LoopbackServer::Listen() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // sin_port stays 0 from the zeroed address, so the system picks a free port, which getsockname
    // then reads back. The backlog of 1 fits the single client Serve accepts.
    if (listener_ < 0 ||
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 1) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        std::perror("listen");
        return false;
    }
    port_ = ntohs(address.sin_port);
    return true;
}

void LoopbackServer::Start(std::vector<ServerStep> steps) {
    thread_ = std::thread(&LoopbackServer::Serve, this, std::move(steps));
}

void LoopbackServer::Serve(std::vector<ServerStep> steps) {
    const int client = ::accept(listener_, nullptr, nullptr);
    if (client < 0)
        return;
    QByteArray received;
    bool answered = true;
    for (const ServerStep& step : steps) {
        if (!SendAll(client, step.send) || !WaitFor(client, received, step.waitFor)) {
            answered = false;
            break;
        }
    }
    // True only when every step was sent and its text was seen. The first failure stops the steps.
    completed_.store(answered);
    ::close(client);
}

bool LoopbackServer::Join() {
    // Join can run twice, explicitly and then from the destructor. The joinable check and
    // listener_ = -1 make the second call only return the stored result.
    if (thread_.joinable())
        thread_.join();
    if (listener_ >= 0) {
        ::close(listener_);
        listener_ = -1;
    }
    return completed_.load();
}

QByteArray BuildChannelBurst(int lines, int nicks, BurstSenders senders) {
    // The fixed seed gives the same burst on every run.
    QRandomGenerator random(2026);
    QByteArray burst = ":bench.server 001 benchnick :Welcome\r\n"
                       ":bench.server 376 benchnick :End of MOTD\r\n";
    burst.reserve(qsizetype(lines) * 128);
    const QByteArray words[] = {"hello",
                                "there",
                                "norvu",
                                "channel",
                                "\x03"
                                "4red\x03",
                                "\x02"
                                "bold\x02",
                                "quite",
                                "a",
                                "long",
                                "message",
                                "ok",
                                "\x03"
                                "12,1blue",
                                "again"};
    for (int i = 0; i < lines; ++i) {
        // Drawn either way, so both orders carry the same text.
        const int drawn = int(random.bounded(nicks));
        const int nick = senders == BurstSenders::InTurn ? i % nicks : drawn;
        QByteArray line = ":nick" + QByteArray::number(nick) + "!user" + QByteArray::number(nick) +
                          "@host" + QByteArray::number(nick % 97) + ".example.net PRIVMSG #bench :";
        // Words are added until the line reaches 80 to 120 bytes, then it is truncated, so the
        // last word may be cut.
        const qsizetype length = 80 + random.bounded(41);
        while (line.size() < length)
            line += words[random.bounded(int(std::size(words)))] + ' ';
        line.truncate(length);
        burst += line + "\r\n";
    }
    burst += "PING :bench-end\r\n";
    return burst;
}

bool WriteBenchSettings(const QString& folderPath) {
    QFile ini(folderPath + QStringLiteral("/norvu.ini"));
    return ini.open(QIODevice::WriteOnly) &&
           ini.write("[USER]\nnicks=benchnick,\nlastnick=benchnick\n[MISC]\nautolog=0\n") > 0;
}

double ThreadCpuSeconds() {
    timespec ts{};
    // This clock counts only the calling thread, so the server thread and time spent waiting are
    // left out.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

double ResidentMiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        // For "VmRSS:   12345 kB", mid(6).trimmed() gives "12345 kB", and its first field gives
        // 12345 / 1024 ≈ 12.06 MiB. Returns 0 if the file cannot be read or has no such line.
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

} // namespace norvu::bench
