// Script objects under load. First the cost of raising an event through the program's
// event hub with 50 script objects loaded (greeters, farewells and auto-op lists for other
// channels) and all 35 event sounds linked, on sound devices that report "playing" so no
// sound starts: a message event, which no object takes, and a join in a channel none of
// them names. Then 2,000 users joining our
// channel over loopback, where we are operator, with a greeter on all channels and an
// auto-op object that matches every joiner: the client thread's CPU time against the same
// run with scripts disabled, and the most greetings ever waiting in the automatic lane.
#include "app/client.h"
#include "automation/scripts.h"
#include "chat/chat_registry.h"
#include "session/session.h"
#include "support/loopback_server.h"
#include "support/script_setup.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

using namespace norvu;

constexpr int kRaises = 1000000;
constexpr int kJoins = 2000;

double NanosecondsPerRaise(const ProgramEvents& events, const ProgramEvent& event) {
    const double start = bench::ThreadCpuSeconds();
    for (int i = 0; i < kRaises; ++i)
        events.RaiseEvent(event);
    return (bench::ThreadCpuSeconds() - start) * 1e9 / kRaises;
}

void MeasureRaise() {
    QTemporaryDir folder;
    if (!bench::WriteFiftyObjects(folder.path()) || !bench::WriteBenchSettings(folder.path()))
        return;
    bench::BusyDevice wave;
    bench::BusyDevice midi;
    LaterSubsystems later;
    later.wavePlayer = &wave;
    later.midiPlayer = &midi;
    Client client(folder.path() + QStringLiteral("/"), nullptr, later);
    client.Startup();
    const int active = bench::ArmFiftyObjectsAndSounds(client, folder.path());
    Tpickeritem* channel = client.Chats().OpenChannelChat("#bench");
    channel->channel.ownRank = "op";
    channel->shown = true;

    ProgramEvent message;
    message.chat = channel;
    message.event = ProgramEventId::InboundMessage;
    message.nick = "someone";
    message.subject = "hello there";
    ProgramEvent join;
    join.chat = channel;
    join.event = ProgramEventId::UserJoiningChannel;
    join.nick = "someone";
    join.address = "~someone@host.example.net";
    join.subject = "#bench";
    join.subjectBytes = "#bench";
    std::printf("%d active script objects, none for #bench; 35 sounds linked, devices busy\n",
                active);
    std::printf("raise \"Inbound Message\"                 %7.1f ns per event (target <= 2000)\n",
                NanosecondsPerRaise(client.Events(), message));
    std::printf("raise \"A User is Joining Channel\"       %7.1f ns per event (target <= 2000)\n",
                NanosecondsPerRaise(client.Events(), join));
    std::printf("lines queued: %lld (expected 0), sounds started: %ld\n",
                static_cast<long long>(client.Session().SendQueueWaiting()),
                wave.played + midi.played);
}

QByteArray From(const QByteArray& nick) {
    return ":" + nick + "!~" + nick + "@pc" + nick + ".example.org ";
}

struct JoinRun {
    double cpu = 0;
    qsizetype mostWaiting = 0;
    long greetingsSent = 0;
    long opsSent = 0;
    bool ponged = false;
};

// One client joins #bench as operator, then kJoins users join it.
JoinRun RunJoins(QGuiApplication& app, bool scriptsOn) {
    JoinRun run;
    QByteArray login = ":bench.server 001 benchnick :Welcome\r\n"
                       ":bench.server 376 benchnick :End of MOTD\r\n" +
                       From("benchnick") + "JOIN :#bench\r\n" +
                       ":bench.server 353 benchnick = #bench :@benchnick\r\n"
                       ":bench.server 366 benchnick #bench :End of /NAMES list.\r\n"
                       "PING :joined\r\n";
    QByteArray joins;
    for (int i = 0; i < kJoins; ++i)
        joins += From("joiner" + QByteArray::number(i)) + "JOIN :#bench\r\n";
    joins += "PING :bench-end\r\n";

    bench::LoopbackServer server;
    if (!server.Listen())
        return run;
    server.Start({{login, "PONG :joined"}, {joins, "PONG :bench-end"}});

    QTemporaryDir folder;
    if (!bench::WriteBenchSettings(folder.path()) ||
        !bench::WriteBenchFile(folder.path() + "/scripts/bench.sct",
                               "[DATA]\nmaxobject=1\n0=1,greet\n1=1,ops\n") ||
        !bench::WriteBenchFile(
            folder.path() + "/scripts/objects/greet.obj",
            "[DATA]\ntype=channelautogreet\nchannel=all\nsendto=0\nsendas=0\n"
            "message=Welcome to <channel>, <nick>!  Ask <yournick> anything.\n") ||
        !bench::WriteBenchFile(
            folder.path() + "/scripts/objects/ops.obj",
            "[DATA]\ntype=channelautoop\nchannel=all\naddresslist=*!*@*.example.org,\n"))
        return run;
    Client client(folder.path() + QStringLiteral("/"));
    client.Startup();
    client.ScriptObjects().LoadScript("bench.sct");
    client.ScriptObjects().SetDisabled(!scriptsOn);
    IrcSession& session = client.Session();
    session.Settings().identEnabled = false;
    client.Events().Attach([&](const ProgramEvent&) {
        run.mostWaiting = std::max(run.mostWaiting, session.SendQueueWaiting(SendLane::Automatic));
    });

    double cpuStart = 0;
    QObject::connect(&session, &IrcSession::LineSent, [&](const QByteArray& line) {
        if (line == "PONG :joined") {
            cpuStart = bench::ThreadCpuSeconds();
        } else if (line == "PONG :bench-end") {
            run.cpu = bench::ThreadCpuSeconds() - cpuStart;
            QTimer::singleShot(0, &app, &QCoreApplication::quit);
        } else if (line.startsWith("PRIVMSG joiner")) {
            ++run.greetingsSent;
        } else if (line.startsWith("MODE #bench +o")) {
            ++run.opsSent;
        }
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
    MeasureRaise();

    // The fastest of three runs each, so a busy machine weighs less.
    JoinRun off, on;
    bool ponged = true;
    qsizetype mostWaiting = 0;
    for (int round = 0; round < 3; ++round) {
        const JoinRun a = RunJoins(app, false);
        const JoinRun b = RunJoins(app, true);
        ponged = ponged && a.ponged && b.ponged;
        mostWaiting = std::max(mostWaiting, b.mostWaiting);
        if (round == 0 || a.cpu < off.cpu)
            off = a;
        if (round == 0 || b.cpu < on.cpu)
            on = b;
    }
    std::printf("%d JOINs, scripts disabled: client CPU %.1f ms\n", kJoins, off.cpu * 1e3);
    std::printf("%d JOINs, greeter on all + auto-op: client CPU %.1f ms, extra %.1f ms "
                "(target <= 50)\n",
                kJoins, on.cpu * 1e3, (on.cpu - off.cpu) * 1e3);
    std::printf("greetings waiting at most: %lld (target <= 5); sent during the run: "
                "%ld greetings, %ld MODE lines\n",
                static_cast<long long>(mostWaiting), on.greetingsSent, on.opsSent);
    std::printf("server saw every PONG: %s\n", ponged ? "yes" : "no");
    return ponged && mostWaiting <= 5 ? 0 : 1;
}
