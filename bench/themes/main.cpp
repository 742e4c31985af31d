// Speed of themes: applying a theme that changes only colours, or the fonts, to a chat of
// 100,000 lines with a 10,000-name nick list; opening 50 chats with 50 theme files
// (pictures included), cold and from the cache; one colour step in the theme editor.
#include "app/client.h"
#include "app/widgets/themes_page.h"
#include "base/asker.h"
#include "chat/chat_registry.h"
#include "chat/chat_themes.h"
#include "chat/theme_file.h"
#include "chat/widgets/chat_window.h"
#include "chat/widgets/tchattext.h"
#include "chat/widgets/tnicklistbox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <time.h>

using namespace norvu;

namespace {

// Thread CPU time in milliseconds: seconds are multiplied by 1e3 and nanoseconds divided by 1e6,
// so 2 s plus 500,000 ns gives 2000.5.
double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// Runs work once and returns the thread CPU milliseconds it used. Time spent waiting, or by other
// threads, is not counted.
template <class Work> double Measure(Work work) {
    const double start = ThreadCpuMs();
    work();
    return ThreadCpuMs() - start;
}

// Answers every question No at once, so the themes page never waits on a dialog while it is being
// timed.
class SilentAsker final : public Asker {
public:
    void Ask(const Question&, std::function<void(AnswerKind)> callback) override {
        if (callback)
            callback(AnswerKind::No);
    }
};

// Writes tile<i>.bmp, a 64x64 solid colour whose hue steps 7 degrees per theme, and theme<i>.nth,
// which uses that tile with back colour i*1000, you colour 16777215 - i and size 8 + i % 6. Theme
// 7 gets hue 49 and size 9.
void WriteTheme(const QString& folder, int i) {
    QImage tile(64, 64, QImage::Format_RGB32);
    tile.fill(QColor::fromHsv((i * 7) % 360, 120, 230));
    tile.save(QStringLiteral("%1/tile%2.bmp").arg(folder).arg(i));
    QFile file(QStringLiteral("%1/theme%2.nth").arg(folder).arg(i));
    file.open(QIODevice::WriteOnly);
    file.write(QStringLiteral("[TEXT]\nbackcolor=%1\nyoucolor=%2\nyoufont=DejaVu Sans\n"
                              "otherfont=DejaVu Sans\nserverfont=DejaVu Sans\nyousize=%3\n"
                              "[IMAGES]\ntileon=true\ntilename=tile%4.bmp\n")
                   .arg(i * 1000)
                   .arg(16777215 - i)
                   .arg(8 + i % 6)
                   .arg(i)
                   .toUtf8());
}

} // namespace

int main(int argc, char** argv) {
    // With no platform chosen, Qt runs offscreen, so windows can be shown and painted without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString home = dir.path() + QStringLiteral("/");
    // The theme files go under the client's home before the Client is made and started.
    QDir().mkpath(home + QStringLiteral("themes"));
    for (int i = 0; i < 50; ++i)
        WriteTheme(home + QStringLiteral("themes"), i);
    Client client(home);
    client.Startup();
    ChatRegistry& chats = client.Chats();
    // From here on, chats get real widget windows, so applying a theme has widgets to restyle and
    // repaint.
    WidgetChatWindowFactory windows{WidgetChatWindowFactory::Hooks{}};
    chats.SetWindowFactory(&windows);
    // A reference, so the assignments below edit the client's own settings before the chats are
    // opened.
    QStringList& uses = client.SettingsFile().Values().display.themeUses;

    // 1. One chat of 100,000 lines and 10,000 names.
    uses = {QStringLiteral("theme0,CH!unused!")};
    Tpickeritem* big = chats.OpenChannelChat("#big");
    // Origins cycle through 0, 1 and 2, and senders through nick0 to nick96. Every line carries
    // bold (\x02) and colour (\x03) codes.
    for (int i = 0; i < 100000; ++i)
        big->chatText->addline(i % 3, QStringLiteral("<nick%1> line %2 of the scrollback with "
                                                     "\x02some\x02 words and \x03"
                                                     "4colour\x03 in it")
                                          .arg(i % 97)
                                          .arg(i));
    QList<NickList::Member> members;
    // One member in ten is an op: nick0, nick10 and so on, 1,000 of the 10,000.
    for (int i = 0; i < 10000; ++i)
        members.append({i % 10 == 0 ? NickList::kOp : NickList::kMember,
                        QByteArray("nick") + QByteArray::number(i), 0});
    big->nicks.AddBatch(members);
    ChatWindow& window = *static_cast<WidgetChatViews&>(*big->views).Window();
    window.resize(1280, 1024);
    window.show();
    // Lets the first show and layout finish before any timing starts.
    app.processEvents();
    // Each colour step keeps the fonts of the step before, so it measures the colour path;
    // each font step changes the size of every origin, so every word is measured again.
    ChatTheme theme = big->chatText->Theme();
    // Both start at 1e9, so the first round always sets the minimum; the best of five rounds is
    // reported.
    double colourMs = 1e9, fontMs = 1e9;
    for (int round = 0; round < 5; ++round) {
        // The colours change every round, so each apply has new values to spread.
        theme.backColour = round * 1111;
        theme.nickListBackColour = round * 2222;
        theme.origins[kOriginOther].colour = round * 3333;
        colourMs = std::min(colourMs, Measure([&] {
                                chats.ApplyThemeToChats(theme);
                                window.repaint();
                            }));
        // Sizes alternate 11, 12, 11, 12, 11, so each font step differs from the one in the round
        // before.
        for (OriginStyle& origin : theme.origins)
            origin.size = 11 + round % 2;
        theme.nickListFontSize = 11 + round % 2;
        fontMs = std::min(fontMs, Measure([&] {
                              chats.ApplyThemeToChats(theme);
                              window.repaint();
                          }));
        // Confirms that word 0 carries the new size, so the font timing did not measure an apply
        // that changed nothing. If it does not, the run exits with 1.
        if (big->chatText->Word(0).fontSize != 11 + round % 2) {
            std::fprintf(stderr, "the font change did not reach the stored words\n");
            return 1;
        }
    }
    std::printf("apply colours only, 100,000 lines + 10,000 nicks: %.1f ms (target 50)\n",
                colourMs);
    std::printf("apply fonts, 100,000 lines + 10,000 nicks:        %.1f ms (target 300)\n", fontMs);
    // Closes #big so that the next section times only its own chats.
    chats.RemoveChat(big, false);

    // 2. 50 chats with 50 theme files, cold then from the cache.
    uses.clear();
    // Pairs each chat #c0 to #c49 with its own theme, theme0 to theme49.
    for (int i = 0; i < 50; ++i)
        uses.append(QStringLiteral("theme%1,CH#c%1").arg(i));
    // The same 50 chats are opened twice, first cold and then with the cache already filled. Each
    // pass closes its chats afterwards, so the second pass opens them anew.
    for (const char* label : {"cold", "cached"}) {
        std::vector<Tpickeritem*> opened;
        const double ms = Measure([&] {
            for (int i = 0; i < 50; ++i)
                opened.push_back(chats.OpenChannelChat(QByteArray("#c") + QByteArray::number(i)));
        });
        std::printf("open 50 chats with 50 theme files (%s):          %.1f ms (target 250)\n",
                    label, ms);
        for (Tpickeritem* chat : opened)
            chats.RemoveChat(chat, false);
    }

    // 3. One colour step in the editor: store, refill the preview, repaint.
    SilentAsker asker;
    // The page shares the client's theme cache, chats and display settings with the rest of the
    // benchmark.
    ThemesPage page({home + QStringLiteral("themes"), client.Themes().Cache(), chats,
                     client.SettingsFile().Values().display, asker});
    page.resize(1000, 500);
    page.show();
    page.ShowThemePreview(QStringLiteral("theme1"));
    // With BackColor chosen on theme1's preview, each TakeColour below changes that property.
    page.ChooseProperty(QStringLiteral("BackColor"));
    app.processEvents();
    // The 200 steps are timed together and the total is divided by 200. i*4321 gives each step a
    // different colour.
    constexpr int kSteps = 200;
    const double total = Measure([&] {
        for (int i = 0; i < kSteps; ++i) {
            page.TakeColour(i * 4321);
            page.repaint();
        }
    });
    std::printf("one editor colour step (mean of %d):              %.2f ms (target 5)\n", kSteps,
                total / kSteps);
    // Detaches the local factory from the registry before windows goes out of scope.
    chats.SetWindowFactory(nullptr);
    return 0;
}
