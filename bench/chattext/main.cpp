// Speed and memory of the chat text view: addline of a large scrollback, re-layout after a
// resize, a full paint over a tiled picture, scrolling to any row, and how many paints a
// burst of lines costs. `--show` opens a demo view instead (`--seconds N` closes it).
#include "chat/chat_text_model.h"
#include "chat/chat_text_painter.h"
#include "chat/widgets/tchattext.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <random>
#include <sys/resource.h>
#include <time.h>

using namespace norvu;

namespace {

// Scrollback size for the addline, re-layout, paint and scroll measurements; the burst part below
// uses only the first 3000 of these lines.
constexpr int kLines = 100000;
// Every model measurement uses a view of this size; the re-layout loop switches its width between
// this and 1000.
constexpr QSize kViewSize(1280, 1024);

// CPU time of the whole process, user plus system, in seconds, from getrusage; it counts every
// thread of the process, unlike ThreadCpuMs, and is used for the addline figure.
double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Seconds and microseconds are summed separately, so 1 s 600000 us of user time plus 0 s
    // 700000 us of system time gives 1 + 1.3 = 2.3 s.
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// CPU time of this thread in milliseconds: steadier than wall time on a busy machine.
double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    // Nanoseconds are scaled to milliseconds alongside the seconds, so 2 s and 500000 ns gives
    // 2000.5 ms.
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// Resident set size in kilobytes as the kernel lists it in /proc/self/status; returns 0 when the
// file cannot be opened or has no VmRSS line, and the memory figure then shows no real growth.
long RssKilobytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        // After the six-character key the value is padded and followed by its unit, so "VmRSS:
        // 123456 kB" trims to "123456 kB" and the first space-separated field parses to 123456.
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

// Chat lines of 80 to 120 characters: a nick, words, bold and colour codes, an address.
std::vector<QString> RealisticLines(int count) {
    static const char* const words[] = {
        "the",   "server", "channel", "hello", "anyone", "know",  "how",    "to",     "fix",
        "this",  "build",  "with",    "qt6",   "linux",  "works", "fine",   "thanks", "again",
        "later", "today",  "network", "lag",   "join",   "topic", "please", "read",   "faq",
    };
    static const char* const nicks[] = {"alice", "bob", "carol", "dave", "erin", "frank"};
    // A fixed seed builds the same lines on every run, so figures from different runs can be
    // compared.
    std::mt19937 random(12345);
    // Draws a number from 0 to n-1; pick(41) gives 0 to 40, so each line's target length is 80 to
    // 120.
    auto pick = [&](int n) { return int(random() % unsigned(n)); };
    std::vector<QString> lines;
    lines.reserve(count);
    for (int i = 0; i < count; ++i) {
        const int target = 80 + pick(41);
        QString line = QStringLiteral("<%1> ").arg(QLatin1StringView(nicks[pick(6)]));
        while (line.size() < target) {
            // Of twelve equally likely draws, one adds a bold word, one a colour pair around two
            // words, one an address, and the other nine a plain word.
            switch (pick(12)) {
            case 0:
                line += QStringLiteral("\x02%1\x02 ").arg(QLatin1StringView(words[pick(27)]));
                break;
            case 1:
                line += QStringLiteral("\x03%1,%2%3 %4\x03 ")
                            .arg(pick(16))
                            .arg(pick(16))
                            .arg(QLatin1StringView(words[pick(27)]))
                            .arg(QLatin1StringView(words[pick(27)]));
                break;
            case 2:
                line += QStringLiteral("http://www.example.com/page%1.html ").arg(pick(1000));
                break;
            default:
                line += QLatin1StringView(words[pick(27)]);
                line += u' ';
            }
        }
        // The loop stops only once the target is reached, so every line has at least 80
        // characters; the last piece can overshoot, and the cut to 120 may split a code or an
        // address.
        lines.push_back(line.left(120));
    }
    return lines;
}

// A 96x96 picture of 12-pixel checks over soft gradients, which the theme tiles behind the text so
// paints draw a real background.
QImage TilePicture() {
    QImage tile(96, 96, QImage::Format_RGB32);
    for (int y = 0; y < tile.height(); ++y) {
        for (int x = 0; x < tile.width(); ++x) {
            // Checks whose sum of column and row index is odd get 18 more in each channel.
            const int wave = ((x / 12 + y / 12) % 2) ? 18 : 0;
            tile.setPixel(x, y, qRgb(20 + wave + x / 6, 24 + wave, 48 + y / 3));
        }
    }
    return tile;
}

// One theme for the benchmark model, the burst view and the demo: NewTheme1 with the tiled picture
// on, 5-pixel margins and palette colours for links, server lines and the user's own lines.
ChatTheme DemoTheme() {
    ChatTheme theme = ChatTheme::NewTheme1();
    theme.tileOn = true;
    theme.picture = TilePicture();
    theme.linkColour = kMircPalette[8];
    theme.origins[kOriginServer].colour = kMircPalette[15];
    theme.origins[kOriginYou].colour = kMircPalette[11];
    theme.marginLeft = 5;
    theme.marginTop = 5;
    return theme;
}

// Prints one aligned row: name padded to 44 characters, value with three decimals, unit, then the
// target as text; nothing compares the value with the target.
void Report(const char* name, double value, const char* unit, double target) {
    std::printf("%-44s %10.3f %-3s (target <= %g)\n", name, value, unit, target);
}

int Benchmark() {
    const std::vector<QString> lines = RealisticLines(kLines);
    std::printf("%d lines, %d to %d characters\n", kLines, 80, 120);

    ChatTextModel model(DemoTheme());
    // The view size is set before any line goes in, so addline lays lines out for 1280 pixels and
    // the resize loop below changes that.
    model.SetViewSize(kViewSize.width(), kViewSize.height());
    const long rssBefore = RssKilobytes();
    const double cpuBefore = CpuSeconds();
    // Memory and CPU are read around this loop only, so building the lines above is not counted;
    // the first argument cycles through 0, 1 and 2.
    for (int i = 0; i < kLines; ++i)
        model.addline(i % 3, lines[i]);
    const double addCpu = CpuSeconds() - cpuBefore;
    const long rssAfter = RssKilobytes();
    std::printf("%d words, %d rows, %d styles\n", model.WordCount(), model.RowCount(),
                model.StyleCount());
    Report("addline of 100,000 lines, CPU", addCpu, "s", 0.8);
    // The VmRSS growth in kilobytes divided by 1024 gives the figure, so 30720 kB of growth
    // reports 30.000.
    Report("memory held (VmRSS growth)", (rssAfter - rssBefore) / 1024.0, "MB", 40);

    double worstLayout = 0;
    // Widths alternate 1000, 1280, 1000 and so on from i = 0, so each of the six calls changes the
    // width and forces a new layout.
    for (int i = 0; i < 6; ++i) {
        const double start = ThreadCpuMs();
        model.SetViewSize(i % 2 ? kViewSize.width() : 1000, kViewSize.height());
        worstLayout = std::max(worstLayout, ThreadCpuMs() - start);
    }
    Report("re-layout after a resize (worst of 6)", worstLayout, "ms", 100);

    // The background is built once outside the loop, so the paint timings cover only
    // PaintChatText.
    const QPixmap background = BuildChatBackground(model.Theme(), kViewSize);
    QImage target(kViewSize, QImage::Format_ARGB32_Premultiplied);
    const ChatPaintOverlay overlay;
    // A second fixed seed keeps the scroll positions of both loops the same from run to run.
    std::mt19937 random(7);
    constexpr int kPaints = 50;
    std::vector<double> paints;
    for (int i = 0; i < kPaints; ++i) {
        // Scrolling to a random row happens before the clock starts, so each paint draws a
        // different part of the scrollback and only the paint is timed.
        model.ScrollTo(int(random() % unsigned(model.RowCount())));
        const double start = ThreadCpuMs();
        // A new painter per pass, ended before the time is read, so finishing the painting falls
        // inside the measured span.
        QPainter painter(&target);
        PaintChatText(painter, model, background, overlay, QRect(QPoint(0, 0), kViewSize));
        painter.end();
        paints.push_back(ThreadCpuMs() - start);
    }
    std::sort(paints.begin(), paints.end());
    // After sorting, entry 25 of the 50 paint times is reported as the median.
    Report("full paint 1280x1024, tiled (median of 50)", paints[kPaints / 2], "ms", 8);
    Report("full paint 1280x1024, tiled (fastest)", paints.front(), "ms", 8);

    constexpr int kScrolls = 10000;
    std::vector<double> scrolls;
    scrolls.reserve(kScrolls);
    for (int i = 0; i < kScrolls; ++i) {
        const double start = ThreadCpuMs();
        model.ScrollTo(int(random() % unsigned(model.RowCount())));
        scrolls.push_back(ThreadCpuMs() - start);
    }
    std::sort(scrolls.begin(), scrolls.end());
    double scrollTotal = 0;
    for (double ms : scrolls)
        scrollTotal += ms;
    // The summed milliseconds divided by 10000 give the mean, times 1000 for microseconds.
    Report("scroll to an arbitrary row (mean)", scrollTotal / kScrolls * 1000, "us", 1000);
    // The 99th percentile is entry 9900 of the 10000 sorted times.
    Report("scroll to an arbitrary row (99th pct)", scrolls[kScrolls * 99 / 100] * 1000, "us",
           1000);

    // Bursts: 3000 lines, five at a time with the event loop running between them, then
    // 3000 lines without the event loop getting a look in.
    ChatTextModel burstText;
    // The burst view has its own empty model, so the 100,000 lines above do not affect its paint
    // counts.
    Tchattext view(burstText);
    view.ApplyTheme(DemoTheme());
    view.resize(kViewSize);
    view.show();
    QApplication::processEvents();
    // Running the queued events first lets the show and first paint happen; flushing any pending
    // repaint then makes the paint count start from an idle view.
    view.FlushPendingRepaint();
    int before = view.PaintCount();
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < 3000; ++i) {
        view.addline(i % 3, lines[i]);
        // The event loop runs after every fifth line, 600 times over the 3000 lines, giving the
        // view chances to paint between batches.
        if (i % 5 == 4)
            QApplication::processEvents();
    }
    const double burstMs = timer.nsecsElapsed() / 1e6;
    QElapsedTimer settle;
    settle.start();
    // The loop keeps running for 100 ms after the burst, so repaints the last lines scheduled are
    // counted too.
    while (settle.elapsed() < 100)
        QApplication::processEvents();
    std::printf("burst of 3000 lines over %.0f ms with the event loop running: %d paints\n",
                burstMs, view.PaintCount() - before);
    before = view.PaintCount();
    // The same 3000 lines are appended again with no event processing between them, so any
    // repaints can only happen in the settle loop afterwards.
    for (int i = 0; i < 3000; ++i)
        view.addline(i % 3, lines[i]);
    settle.start();
    while (settle.elapsed() < 100)
        QApplication::processEvents();
    // "yes" only when the last word drawn is the model's last word, so the paints after the burst
    // reached the newest line.
    std::printf("burst of 3000 lines in one handler: %d paints; newest line drawn: %s\n",
                view.PaintCount() - before,
                view.Model().LastDrawnWord() == view.Model().WordCount() - 1 ? "yes" : "no");
    return 0;
}

// Shows nine sample lines repeated six times in a real window; with seconds above zero a timer
// closes it, otherwise it runs until closed by hand.
int Show(int seconds) {
    ChatTextModel demoText;
    Tchattext view(demoText);
    view.setWindowTitle(QStringLiteral("Tchattext demo"));
    view.ApplyTheme(DemoTheme());
    view.resize(1000, 700);
    const QString demo[] = {
        QStringLiteral("*** alice has joined #norvu"),
        QStringLiteral("<alice> plain text, \x02"
                       "bold text\x02, \x1funderlined\x1f and "
                       "\x16reversed\x16 text"),
        QStringLiteral("<bob> colours: \x03"
                       "4red \x03"
                       "8yellow \x03"
                       "9green \x03"
                       "11cyan \x03"
                       "12blue \x03"
                       "13pink\x03 back to normal"),
        QStringLiteral("<carol> pairs: \x03"
                       "0,1 white on black \x03"
                       "1,0 black on white "
                       "\x03"
                       "4,2 red on navy \x03"
                       "8,6 yellow on purple \x03"),
        QStringLiteral("<dave> see (www.example.com/wiki/Page_(x)) or join @#norvu"),
        QStringLiteral("<erin> \x02\x1f\x03"
                       "7,14bold underlined orange on grey\x0f then plain"),
        QStringLiteral("<frank> a very long address without spaces: "
                       "http://www.example.com/a/really/long/path/that/wraps/over/words.html"),
        QStringLiteral("<me> \x16reverse\x16 and \x03"
                       "3,15green on silver\x03 in my own "
                       "colour"),
        QString::fromUtf8("<gabi> UTF-8: caf\xc3\xa9, na\xc3\xafve, \xe6\xbc\xa2\xe5\xad\x97, "
                          "e\xcc\x81 combining"),
    };
    for (int round = 0; round < 6; ++round) {
        // The first sample goes in as a server line, the eighth (the "<me>" line) as the user's
        // own, and the rest as other users' lines.
        for (size_t i = 0; i < std::size(demo); ++i)
            view.addline(i == 0 ? kOriginServer : (i == 7 ? kOriginYou : kOriginOther), demo[i]);
    }
    view.show();
    if (seconds > 0)
        QTimer::singleShot(seconds * 1000, &view, &QWidget::close);
    return QApplication::exec();
}

} // namespace

int main(int argc, char** argv) {
    // Arguments after the program name, as strings, for the --show and --seconds checks.
    const QStringList args = [&] {
        QStringList list;
        for (int i = 1; i < argc; ++i)
            list << QString::fromLocal8Bit(argv[i]);
        return list;
    }();
    const bool show = args.contains(QStringLiteral("--show"));
    // The benchmark draws offscreen unless the caller already chose a platform; --show keeps the
    // default platform so the window appears.
    if (!show && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (show) {
        const int at = int(args.indexOf(QStringLiteral("--seconds")));
        // A missing or non-numeric value after --seconds gives 0, so the demo then stays open.
        return Show(at >= 0 ? args.value(at + 1).toInt() : 0);
    }
    return Benchmark();
}
