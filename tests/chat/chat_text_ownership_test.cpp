// The registry owns each chat's text and the windows only show it: lines written before a
// window exists, after the window went with its parent, and the text freed with the chat.
#include "chat/widgets/chat_window.h"
#include "chat/widgets/tchattext.h"
#include "chat_fixture.h"

#include <QLabel>
#include <QPointer>
#include <QTest>

namespace norvu::test {
namespace {

// What a model tells its view, for chats that have none.
class TextEvents : public ChatTextObserver {
public:
    // Each callback appends a tag so a test can compare the order in which the model reports
    // events.
    void TextAdded() override { seen.append(QStringLiteral("added")); }
    void TextCleared() override { seen.append(QStringLiteral("cleared")); }
    void ThemeApplied(bool) override { seen.append(QStringLiteral("theme")); }
    void TextDropped(int words) override { seen.append(QStringLiteral("dropped %1").arg(words)); }
    void TextModelDestroyed() override { seen.append(QStringLiteral("destroyed")); }
    QStringList seen;
};

class ChatTextOwnershipTest : public ChatFixture {
protected:
    // Clears the factory in the derived destructor because the windows member is destroyed before
    // the base fixture's registry.
    ~ChatTextOwnershipTest() override { registry.SetWindowFactory(nullptr); }

    // Assumes the chat's views came from WidgetChatWindowFactory; the static_cast does not check
    // this.
    static ChatWindow* WindowOf(const Tpickeritem* chat) {
        return static_cast<WidgetChatViews&>(*chat->views).Window();
    }

    WidgetChatWindowFactory windows{WidgetChatWindowFactory::Hooks{}};
};

TEST_F(ChatTextOwnershipTest, AChatWithoutAWindowWritesLinesThatALaterWindowShows) {
    Tpickeritem* chat = registry.OpenChannelChat("#early");
    registry.WriteChatLine(chat, QByteArray("<x> before any window"), kOriginOther);
    registry.ShowTopic(chat, QStringLiteral("#early: the topic"));
    // With no factory there are no views, but the topic is kept on the chat in topStrip and the
    // line in its text model.
    EXPECT_EQ(chat->views, nullptr);
    EXPECT_EQ(chat->topStrip, "#early: the topic");
    EXPECT_EQ(Lines(chat), QStringList({"<x> before any window"}));

    // Installing the factory gives chats that are already open their window, filled from the
    // existing model and top strip.
    registry.SetWindowFactory(&windows);
    ASSERT_NE(chat->views, nullptr);
    ChatWindow* window = WindowOf(chat);
    Tchattext& view = window->TextView();
    // The view shows the registry's own model, by address.
    EXPECT_EQ(&view.Model(), chat->chatText.get());
    EXPECT_EQ(window->TopStrip()->text(), "#early: the topic");
    EXPECT_EQ(registry.FindChatByView(&view), chat);

    window->resize(400, 300);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    registry.WriteChatLine(chat, QByteArray("<x> with the window"), kOriginOther);
    // Forces the deferred repaint so that the paint count and layout can be checked at once.
    view.FlushPendingRepaint();
    EXPECT_EQ(Lines(chat), QStringList({"<x> before any window", "<x> with the window"}));
    // The window lays the text out for its own size and follows the newest line.
    EXPECT_EQ(chat->chatText->ViewWidth(), view.width());
    EXPECT_EQ(chat->chatText->LastDrawnWord(), chat->chatText->WordCount() - 1);
    EXPECT_GT(view.PaintCount(), 0);
}

TEST_F(ChatTextOwnershipTest, TheTextOutlivesAWindowThatWentWithItsParent) {
    registry.SetWindowFactory(&windows);
    Tpickeritem* chat = registry.OpenPrivateChat("bob", "b@host");
    registry.WriteChatLine(chat, QByteArray("<bob> one"), kOriginOther);
    // Deletes the window the way its parent would. The chat keeps its text and views, and Page
    // then reports null.
    delete WindowOf(chat);
    registry.WriteChatLine(chat, QByteArray("<bob> two"), kOriginOther);
    EXPECT_EQ(Lines(chat), QStringList({"<bob> one", "<bob> two"}));
    EXPECT_EQ(chat->views->Page(), nullptr);
    registry.RemoveChat(chat, false);
    EXPECT_EQ(registry.FindPrivateChat("bob"), nullptr);
}

TEST_F(ChatTextOwnershipTest, RemovingChatsFreesTheirWindowsAndThenTheirText) {
    Tpickeritem* plain = registry.OpenChannelChat("#plain");
    TextEvents events;
    plain->chatText->SetObserver(&events);
    registry.WriteChatLine(plain, QByteArray("line"), kOriginServer);
    registry.RemoveChat(plain, false);
    // Removal frees the model, which reports its destruction to the observer; no clear is reported
    // before it.
    EXPECT_EQ(events.seen, QStringList({"added", "destroyed"}));

    registry.SetWindowFactory(&windows);
    Tpickeritem* shown = registry.OpenChannelChat("#shown");
    Tpickeritem* other = registry.OpenPrivateChat("carol", "c@host");
    QPointer<ChatWindow> shownWindow = WindowOf(shown);
    QPointer<ChatWindow> otherWindow = WindowOf(other);
    registry.WriteChatLine(shown, QByteArray("line"), kOriginServer);
    registry.RemoveChat(shown, false);
    // QPointer turns null once the window is deleted, so this shows that removal freed it.
    EXPECT_TRUE(shownWindow.isNull());
    registry.RemoveAllChats();
    EXPECT_TRUE(otherWindow.isNull());
}

} // namespace
} // namespace norvu::test
