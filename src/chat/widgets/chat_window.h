#pragma once

#include "chat/chat_kind.h"
#include "chat/chat_links.h"
#include "chat/chat_theme.h"
#include "chat/chat_views.h"
#include "chat/widgets/ttextentry.h"

#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <functional>

class QLabel;
class QSplitter;

namespace norvu {

class Tchattext;
class Tnicklistbox;
struct Tpickeritem;

// The "Control" button of a chat window; its tag tells the chat's kind (the control tag of
// ChatKindInfo). Clicking it opens the chat menu.
class Tchatcontrol : public QPushButton {
    Q_OBJECT
public:
    Tchatcontrol(ChatKind kind, QWidget* parent = nullptr);
    ChatKind Kind() const { return kind_; }
    int Tag() const { return KindInfo(kind_)->controlTag; }

private:
    ChatKind kind_;
};

// The window of one chat: the text view in the centre with the entry along the bottom;
// channels also get the topic strip on top and, behind a splitter, the nick list column
// with the control button under it. Private and DCC chats carry the control button at the
// right end of the entry strip.
class ChatWindow : public QWidget {
    Q_OBJECT
public:
    ChatWindow(Tpickeritem& record, std::function<QByteArray()> ownNick, QWidget* parent = nullptr);

    Tchattext& TextView() const { return *text_; }
    Ttextentry& Entry() const { return *entry_; }
    Tchatcontrol& ControlButton() const { return *control_; }
    // Channels only; null otherwise.
    Tnicklistbox* NickListBox() const { return nicks_; }
    QLabel* TopStrip() const { return topStrip_; }
    QSplitter* Splitter() const { return splitter_; }

signals:
    // Enter in the entry, with the text typed. Delivered from the event loop, not from
    // inside the entry's key handling, so that what it sets off may close this window.
    void EntryReturn(const QString& text);
    // The chat menu asked for, to open at globalPos: by the control button (under it) or a
    // right click on the nick list (at the pointer).
    void MenuRequested(const QPoint& globalPos);

private:
    Tchattext* text_ = nullptr;
    Ttextentry* entry_ = nullptr;
    Tchatcontrol* control_ = nullptr;
    Tnicklistbox* nicks_ = nullptr;
    QLabel* topStrip_ = nullptr;
    QSplitter* splitter_ = nullptr;
};

// The chat window as the registry sees it. The window may already be gone with its
// parent (the main window closing first); then nothing is left to free.
class WidgetChatViews : public ChatViews {
public:
    explicit WidgetChatViews(ChatWindow* window) : window_(window) {}
    ~WidgetChatViews() override;

    void SetTopStrip(const QString& text) override;
    const QObject* Page() const override { return window_; }
    const QObject* TextView() const override;

    ChatWindow* Window() const { return window_; }

private:
    QPointer<ChatWindow> window_;
};

// Builds real chat windows for the registry.
class WidgetChatWindowFactory : public ChatWindowFactory {
public:
    struct Hooks {
        std::function<QByteArray()> ownNick;
        // The same for every chat; requestSound is left to the member below.
        ChatLinkActions linkActions;
        // A sound link clicked in the chat.
        std::function<void(Tpickeritem& record, const QByteArray& nick, const QString& file)>
            requestSound;
        // Enter in a chat's entry.
        std::function<void(Tpickeritem& record, const QString& text)> entryReturn;
        // The chat menu asked for, with the nicks then selected in the nick list (none
        // outside channels), to open at globalPos.
        std::function<void(Tpickeritem& record, const QList<QByteArray>& selectedNicks,
                           const QPoint& globalPos)>
            openMenu;
    };

    explicit WidgetChatWindowFactory(Hooks hooks) : hooks_(std::move(hooks)) {}
    std::unique_ptr<ChatViews> CreateWindow(Tpickeritem& record) override;

private:
    const Hooks hooks_;
};

} // namespace norvu
