// Random bytes into the chat text view's model: addline with every kind of code, layout at
// odd sizes and themes, scrolling, link finding and selection. Nothing may crash or hang.
// Fontconfig keeps memory that LeakSanitizer reports: run with
// LSAN_OPTIONS=suppressions=scripts/lsan.supp.
#include "chat/chat_links.h"
#include "chat/chat_selection.h"
#include "chat/chat_text_model.h"
#include "fuzz_support.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    norvu::fuzz::StartGuiApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace norvu;
    if (size < 4)
        return 0;
    const int width = data[0] * 4;
    const int height = data[1] * 2;
    ChatTheme theme = ChatTheme::NewTheme1();
    theme.origins[0].size = 1 + data[2] % 40;
    theme.marginLeft = (data[3] & 0x0F) * 40;
    theme.ignoreBold = data[3] & 0x10;
    theme.ignoreReverse = data[3] & 0x20;
    theme.ignoreTextColour = data[3] & 0x40;
    theme.ignoreBackColour = data[3] & 0x80;

    ChatTextModel model(theme);
    model.SetViewSize(width, height);
    const QByteArray input(reinterpret_cast<const char*>(data + 4), qsizetype(size - 4));
    int origin = 0;
    for (const QByteArray& line : input.split('\n'))
        model.AddLineBytes(origin++ % 4, line);

    model.SetViewSize(height, width);
    model.ScrollTo(int(size) % (model.RowCount() + 1));
    model.ScrollTo(0);
    for (int word = 0; word < model.WordCount(); word += 1 + model.WordCount() / 16) {
        FindLink(model, word);
        model.Word(word);
    }
    if (model.WordCount() > 0) {
        const ChatSelection selection{0, data[0], model.WordCount() - 1, data[1]};
        SelectedText(model, selection);
        model.WordAt(QPoint(data[0], data[1]));
    }
    model.clear();
    return 0;
}
