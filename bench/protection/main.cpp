// The message gates and the notify check under load. First the per-line cost of the two
// gates every PRIVMSG and NOTICE passes, asked as the user-line handler asks them: the
// ignore check against a full list (500 entries) and the flood count among 50,000 live
// records. Then a flood: 2,000 senders each passing the threshold, until the ignore list is
// full. Then the notify check of 200 nicks: its ISON lines against the fewest that can hold
// them, and the real client over loopback finding all 200 on IRC at once (the radar asks
// each of them four questions) while the user types a line.
#include "app/client.h"
#include "automation/flood_protection.h"
#include "automation/ignore_list.h"
#include "automation/notify_list.h"
#include "base/filter_list.h"
#include "base/program_events.h"
#include "base/status_history.h"
#include "session/session.h"
#include "support/loopback_server.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

namespace {

using namespace norvu;

constexpr int kIgnores = IgnoreList::kMaxEntries;
constexpr int kRecords = 50000;
constexpr int kChecks = 2000000;
constexpr int kWatched = 200;
// The session's pace once its burst is spent: one line every 2 s.
constexpr qint64 kSendStepMs = 2000;

QByteArray Address(int i) {
    return "user" + QByteArray::number(i) + "@host" + QByteArray::number(i % 97) + ".example.net";
}

// The senders, made beforehand so that only the gates are timed.
struct Senders {
    std::vector<QByteArray> nicks, lnicks, addresses;
    explicit Senders(int count) {
        for (int i = 0; i < count; ++i) {
            nicks.push_back("Nick" + QByteArray::number(i));
            lnicks.push_back("nick" + QByteArray::number(i));
            addresses.push_back(Address(i));
        }
    }
};

// As the user-line handler asks them: the first gate that drops the line ends the asking.
bool Dropped(const FilterList<UserLineGates>& gates, const QByteArray& target,
             const Senders& senders, int i) {
    return gates.AnyOf([&](UserLineGates& gate) {
        return gate.IsIgnored(senders.lnicks[size_t(i)], senders.addresses[size_t(i)]) ||
               (gate.FloodProtectionOn() &&
                gate.CheckFlood(target, senders.nicks[size_t(i)], senders.addresses[size_t(i)]));
    });
}

// Returns false when the per-line target was missed.
bool MeasureGates() {
    StatusHistory status;
    ProgramEvents events;
    IgnoreList ignore(status, events);
    for (int i = 0; i < kIgnores; ++i)
        ignore.AddIgnore("ignored" + QByteArray::number(i), "bad" + QByteArray::number(i) + "@x",
                         i % 2 == 0 ? 0 : 60);
    qint64 nowMs = 1000000;
    int floodLines = 100;
    FloodProtection::Hooks hooks;
    hooks.enabled = [] { return true; };
    hooks.floodLines = [&] { return floodLines; };
    // As the session gives it: the nick it holds, shared rather than made for each line.
    const QByteArray ownNick = "benchnick";
    hooks.ownNick = [&] { return ownNick; };
    hooks.nowMs = [&] { return nowMs; };
    FloodProtection flood(ignore, status, events, std::move(hooks));
    FilterList<UserLineGates> gates;
    const auto ignoreGate = gates.Add(ignore, 0);
    const auto floodGate = gates.Add(flood, 1);

    const Senders senders(kRecords);
    const QByteArray target = "#bench";
    for (int i = 0; i < kRecords; ++i)
        Dropped(gates, target, senders, i);

    // Every sender is let through (the worst case: both gates asked), in a scattered order;
    // the clock moves 2 s in all, so no record grows old and none reaches the threshold.
    int dropped = 0;
    const double start = bench::ThreadCpuSeconds();
    for (int n = 0; n < kChecks; ++n) {
        if (Dropped(gates, target, senders, int((quint64(n) * 7919) % kRecords)))
            ++dropped;
        nowMs += (n % 1000 == 0) ? 1 : 0;
    }
    const double perLine = (bench::ThreadCpuSeconds() - start) / kChecks;
    std::printf("ignore list %d entries, %d live flood records, %d lines\n", ignore.Count(),
                flood.RecordCount(), kChecks);
    std::printf("ignore + flood check per line          %8.3f us  (target <= 1)\n", perLine * 1e6);
    std::printf("lines dropped                          %8d  (expected 0)\n", dropped);

    // A flood: 2,000 senders with a threshold of 10, each sending 12 lines in turn; the
    // ignore list takes 500 of them, the others start counting again.
    floodLines = 10;
    flood.ClearFloodRecords();
    ignore.RemoveAll();
    constexpr int kFlooders = 2000;
    constexpr int kRounds = 12;
    int floodDropped = 0;
    int floodsFound = 0;
    events.Attach([&](const ProgramEvent& event) {
        floodsFound += event.event == ProgramEventId::YouBeingFlooded ? 1 : 0;
    });
    const double floodStart = bench::ThreadCpuSeconds();
    for (int round = 0; round < kRounds; ++round)
        for (int i = 0; i < kFlooders; ++i)
            floodDropped += Dropped(gates, target, senders, i) ? 1 : 0;
    const double floodSeconds = bench::ThreadCpuSeconds() - floodStart;
    std::printf("flood of %d senders x %d lines       %8.3f us per line, %d dropped, %d "
                "ignored, %d floods found\n",
                kFlooders, kRounds, floodSeconds / (kFlooders * kRounds) * 1e6, floodDropped,
                ignore.Count(), floodsFound);
    return dropped == 0 && perLine * 1e6 <= 1.0;
}

QByteArrayList WatchedNicks() {
    QByteArrayList nicks;
    for (int i = 0; i < kWatched; ++i)
        nicks.append("watch" + QByteArray::number(i).rightJustified(3, '0'));
    return nicks;
}

// The ISON lines for 200 nicks of 8 characters and for 200 of 1 to 30 characters, each
// against the fewest lines their bytes could ever fit in.
void MeasureIsonRound() {
    QByteArrayList mixed;
    for (int i = 0; i < kWatched; ++i)
        mixed.append(("m" + QByteArray::number(i) + QByteArray(30, 'x')).left(1 + (i * 7) % 30));
    for (const QByteArrayList& nicks : {WatchedNicks(), mixed}) {
        constexpr int kRounds = 1000;
        QByteArrayList lines;
        const double start = bench::ThreadCpuSeconds();
        for (int round = 0; round < kRounds; ++round)
            lines = NotifyList::IsonLines(nicks);
        const double us = (bench::ThreadCpuSeconds() - start) / kRounds * 1e6;
        qsizetype bytes = 0;
        for (const QByteArray& nick : nicks)
            bytes += 1 + nick.size();
        const qsizetype room = NotifyList::kMaxIsonLine - 4; // after "ISON"
        const qsizetype fewest = (bytes + room - 1) / room;
        qsizetype longest = 0;
        for (const QByteArray& line : lines)
            longest = std::max(longest, line.size());
        std::printf("ISON round of %d nicks, %2lld bytes of nicks: %lld lines (fewest possible "
                    "%lld), longest %lld bytes, %.1f us to build\n",
                    kWatched, static_cast<long long>(bytes), static_cast<long long>(lines.size()),
                    static_cast<long long>(fewest), static_cast<long long>(longest), us);
    }
}

struct Arrivals {
    int arrived = 0;
    qsizetype backgroundWaiting = 0; // when the line was typed
    int linesAhead = -1;             // lines written between typing and the typed line
    qint64 typedWaitMs = -1;
    bool ponged = false;
};

// The client logs in with 200 nicks on its notify list; the server answers each ISON line
// as it comes with all of its nicks on IRC. Once all 200 arrived and their radar questions
// wait in the background lane, the user types a line.
Arrivals RunArrivals(QGuiApplication& app) {
    Arrivals run;
    const QByteArrayList isonLines = NotifyList::IsonLines(WatchedNicks());
    std::vector<bench::ServerStep> steps;
    QByteArray send = ":bench.server 001 benchnick :Welcome\r\n"
                      ":bench.server 376 benchnick :End of MOTD\r\n";
    for (const QByteArray& line : isonLines) {
        steps.push_back({send, line});
        send = ":bench.server 303 benchnick :" + line.mid(5) + "\r\n";
    }
    steps.push_back({send, "PRIVMSG #bench :typed"});
    steps.push_back({"PING :bench-end\r\n", "PONG :bench-end"});

    bench::LoopbackServer server;
    if (!server.Listen())
        return run;
    server.Start(std::move(steps));
    QTemporaryDir folder;
    if (!bench::WriteBenchSettings(folder.path()))
        return run;
    Client client(folder.path() + QStringLiteral("/"));
    client.Startup();
    std::array<bool, kNotifyDetailCount> shown;
    shown.fill(true); // ping, version and time asked besides the whois
    QStringList nicks;
    for (const QByteArray& nick : WatchedNicks())
        nicks.append(QString::fromLatin1(nick));
    client.Notify().Load(nicks, shown);
    IrcSession& session = client.Session();
    session.Settings().identEnabled = false;

    QElapsedTimer typedAt;
    int written = 0;
    client.Events().Attach([&](const ProgramEvent& event) {
        if (event.event != ProgramEventId::NotifyUserJoinedIrc || ++run.arrived != kWatched)
            return;
        // Typed once the last answer was taken, as the user would type between two turns.
        QTimer::singleShot(0, &app, [&] {
            run.backgroundWaiting = session.SendQueueWaiting(SendLane::Background);
            written = 0;
            typedAt.start();
            session.SendServerLine("PRIVMSG #bench :typed");
        });
    });
    QObject::connect(&session, &IrcSession::LineSent, [&](const QByteArray& line) {
        if (line == "PRIVMSG #bench :typed") {
            run.linesAhead = written;
            run.typedWaitMs = typedAt.elapsed();
        } else if (line == "PONG :bench-end") {
            QTimer::singleShot(0, &app, &QCoreApplication::quit);
        }
        ++written;
    });
    QTimer::singleShot(0, [&] { session.Connect("127.0.0.1", server.PortText(), "bench"); });
    QTimer::singleShot(120000, &app, [&] { app.exit(2); });
    app.exec();
    session.Shutdown();
    run.ponged = server.Join();
    return run;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const bool gatesMet = MeasureGates();
    MeasureIsonRound();
    const Arrivals arrivals = RunArrivals(app);
    std::printf("%d notify users found on IRC at once: %lld radar lines waiting in the "
                "background lane\n",
                arrivals.arrived, static_cast<long long>(arrivals.backgroundWaiting));
    std::printf("a typed line then went after %d other lines, %lld ms (target: within one "
                "send-queue step, %lld ms)\n",
                arrivals.linesAhead, static_cast<long long>(arrivals.typedWaitMs),
                static_cast<long long>(kSendStepMs));
    std::printf("server saw every answer: %s\n", arrivals.ponged ? "yes" : "no");
    const bool typedInTime = arrivals.linesAhead >= 0 && arrivals.typedWaitMs <= kSendStepMs;
    return gatesMet && arrivals.ponged && arrivals.arrived == kWatched && typedInTime ? 0 : 1;
}
