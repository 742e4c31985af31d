// The channel list of a big network: a server thread sends the welcome, then the list
// exchange of 100,000 channels (321, 100,000 x 322 in random order with topics of 20 to 80
// characters, some colour codes and some adult words, 323) and a PING. The real client
// (session, reply table, channel list core) and the real "Channel List" page, shown
// offscreen, take it. Measured: the client thread's CPU time from the list start to the
// list shown, then a re-filter of the stored rows (adult words removed, 5 to 500 users),
// and the longest time the event loop was kept from a 2 ms heartbeat during each.
#include "app/client.h"
#include "channels/channel_list.h"
#include "channels/widgets/channel_list_page.h"
#include "session/session.h"
#include "support/loopback_server.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <random>

namespace {

constexpr int kChannels = 100000;

struct Script {
    QByteArray login; // welcome, PING :login-end
    QByteArray list;  // 321, the rows, 323, PING :bench-end
};

Script BuildScript() {
    std::mt19937 random(20261213);
    const char* const words[] = {"linux", "music", "chat", "help",  "games",   "news", "art",
                                 "sex",   "code",  "talk", "world", "friends", "hot",  "study"};
    Script script;
    script.login = ":bench.server 001 benchnick :Welcome\r\n"
                   ":bench.server 376 benchnick :End of MOTD\r\n"
                   "PING :login-end\r\n";
    QByteArray rows = ":bench.server 321 benchnick Channel :Users  Name\r\n";
    for (int i = 0; i < kChannels; ++i) {
        QByteArray topic;
        const int length = 20 + int(random() % 61);
        while (topic.size() < length) {
            if (random() % 9 == 0)
                topic += "\x03" + QByteArray::number(int(random() % 16)) + ",0" +
                         QByteArray::number(int(random() % 10));
            topic += words[random() % std::size(words)];
            topic += ' ';
        }
        rows += ":bench.server 322 benchnick #" + QByteArray(words[random() % 14]) +
                QByteArray::number(int(random() % 1000000)) + ' ' +
                QByteArray::number(1 + int(random() % 1000)) + " :" + topic + "\r\n";
    }
    rows += ":bench.server 323 benchnick :End of /LIST\r\nPING :bench-end\r\n";
    script.list = rows;
    return script;
}

// The longest gap between two beats of a 2 ms timer while it runs.
class Heartbeat {
public:
    Heartbeat() {
        timer_.setInterval(2);
        QObject::connect(&timer_, &QTimer::timeout,
                         [this] { worst_ = qMax(worst_, clock_.restart()); });
    }
    void Start() {
        worst_ = 0;
        clock_.start();
        timer_.start();
    }
    qint64 Stop() {
        timer_.stop();
        return worst_;
    }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 worst_ = 0;
};

} // namespace

int main(int argc, char** argv) {
    using namespace norvu::bench;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Script script = BuildScript();

    LoopbackServer server;
    if (!server.Listen())
        return 1;
    server.Start({{script.login, "PONG :login-end"}, {script.list, "PONG :bench-end"}});

    QTemporaryDir folder;
    if (!WriteBenchSettings(folder.path()))
        return 1;
    norvu::Client client(folder.path() + QStringLiteral("/"));
    client.Startup();
    norvu::IrcSession& session = client.Session();
    session.Settings().identEnabled = false;
    norvu::ChannelList& list = client.Channels();
    norvu::ChannelListPage page(list);
    page.resize(1000, 700);
    page.show();

    Heartbeat heartbeat;
    double cpuStart = 0;
    double cpuFill = -1;
    double cpuRefilter = -1;
    qint64 wallFillMs = 0;
    qint64 wallRefilterMs = 0;
    qint64 worstFillMs = 0;
    qint64 worstRefilterMs = 0;
    qsizetype shownAfterFill = 0;
    qsizetype shownAfterRefilter = 0;
    QElapsedTimer wall;
    bool refiltering = false;

    QObject::connect(&session, &norvu::IrcSession::LineSent, [&](const QByteArray& line) {
        if (line == "PONG :login-end") {
            cpuStart = norvu::bench::ThreadCpuSeconds();
            wall.start();
            heartbeat.Start();
        }
    });
    QObject::connect(&list, &norvu::ChannelList::StateChanged, [&] {
        if (list.Busy() || list.Total() == 0)
            return;
        if (!refiltering && cpuFill < 0) {
            page.View()->repaint(); // the list shown
            cpuFill = norvu::bench::ThreadCpuSeconds() - cpuStart;
            wallFillMs = wall.elapsed();
            worstFillMs = heartbeat.Stop();
            shownAfterFill = list.ShownCount();
            QTimer::singleShot(200, [&] {
                norvu::ChannelListFilter filter = list.Filter();
                filter.removeAdult = true;
                filter.minUsers = 5;
                list.SetFilter(filter);
                refiltering = true;
                heartbeat.Start();
                wall.restart();
                cpuStart = norvu::bench::ThreadCpuSeconds();
                list.ReFilter();
            });
        } else if (refiltering && cpuRefilter < 0) {
            page.View()->repaint();
            cpuRefilter = norvu::bench::ThreadCpuSeconds() - cpuStart;
            wallRefilterMs = wall.elapsed();
            worstRefilterMs = heartbeat.Stop();
            shownAfterRefilter = list.ShownCount();
            QTimer::singleShot(0, &app, &QCoreApplication::quit);
        }
    });
    QTimer::singleShot(0, [&] { session.Connect("127.0.0.1", server.PortText(), "bench"); });
    QTimer::singleShot(120000, &app, [&] {
        std::fprintf(stderr, "the list did not finish within 120 s\n");
        app.exit(2);
    });
    const int code = app.exec();
    session.Shutdown();
    server.Join();

    std::printf("rows received: %d, shown after the fill: %lld (all 1 to 500 users)\n",
                list.Total(), qlonglong(shownAfterFill));
    std::printf("client CPU, list start to list shown:   %.3f s   (target <= 0.5)\n", cpuFill);
    std::printf("wall, list start to list shown:          %.3f s\n", double(wallFillMs) / 1000);
    std::printf("longest event-loop block during the fill: %lld ms  (target <= 50)\n",
                qlonglong(worstFillMs));
    std::printf("re-filter (adult words, 5 to 500 users): %lld shown\n",
                qlonglong(shownAfterRefilter));
    std::printf("client CPU, re-filter:                   %.3f s   (target <= 0.3)\n", cpuRefilter);
    std::printf("wall, re-filter:                         %.3f s\n", double(wallRefilterMs) / 1000);
    std::printf("longest event-loop block, re-filter:     %lld ms  (target <= 50)\n",
                qlonglong(worstRefilterMs));
    return code != 0 || list.Total() != kChannels ? 1 : 0;
}
