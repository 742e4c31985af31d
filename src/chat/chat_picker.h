#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <vector>

namespace norvu {

class ChatRegistry;
class StatusHistory;
struct Tpickeritem;

// Display states of a picker entry.
inline constexpr int kIdleState = 0;
inline constexpr int kHoverState = 1;
inline constexpr int kShownState = 2;
inline constexpr int kFirstTileState = 10; // tiled at position 1
inline constexpr int kLastTileState = 17;  // tiled at position 8

inline bool IsTiledState(int state) {
    return state >= kFirstTileState && state <= kLastTileState;
}

// The picker's behaviour without its widget: which entry is drawn first, hover, selection,
// leaving and closing chats, and the tiling of up to eight chats. The panel paints what
// this holds and forwards the pointer to it; the chat area lays the pages out whenever
// LayoutChanged is raised.
class ChatPicker : public QObject {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 22;

    struct Hooks {
        // "When leaving a Channel, Private or DCC Chat" and its text.
        std::function<bool()> leaveMessageOn;
        std::function<QString()> leaveMessage;
    };

    ChatPicker(ChatRegistry& registry, StatusHistory& status, Hooks hooks = {},
               QObject* parent = nullptr);

    ChatRegistry& Registry() const { return registry_; }

    // --- scrolling
    int TopEntry() const { return topEntry_; }
    // The height the rows are drawn in: how many rows fit.
    void SetViewHeight(int pixels);
    int RowsThatFit() const;
    void ScrollUp();
    void ScrollDown();
    // The main window was resized: back to the first entry.
    void ResetTop();

    // The registry index drawn at y (pixels from the picker's top), or -1.
    int HitTest(int y) const;

    // --- the pointer
    void Surf(int y);
    void PointerLeft();
    // A press at (x, y) in the picker.
    void Press(int x, int y, Qt::MouseButton button, bool ctrl);

    // --- the actions behind the clicks (also for the chat menu and the page switching
    // of other parts of the window)
    void Select(Tpickeritem* entry);
    void CloseOrLeave(Tpickeritem* entry);
    // A tiled entry leaves the tiling, any other chat joins it.
    void ToggleTile(Tpickeritem* entry);
    // Selects the group header with this caption ("Settings", "Files", ...).
    bool SelectHeader(const QString& caption);
    // "PRIVMSG" with the leave message when it is on, "PART", the status line, the close.
    void LeaveChannel(Tpickeritem& channel);

    // --- what the widgets draw
    Tpickeritem* Shown() const;
    int TileCount() const;
    // The tiled entries in position order.
    std::vector<Tpickeritem*> Tiles() const;
    // The tiled entry whose pane carries the tile frame, or null when the frame is hidden.
    Tpickeritem* FrameOwner() const { return frameOwner_; }

signals:
    void Repaint();
    // The tiling or the shown page changed: the chat area lays its pages out again.
    void LayoutChanged();
    // The tile frame moves to FrameOwner() or, when that is null, hides.
    void FrameChanged();
    // The "Settings" header was selected: its page refreshes itself.
    void SettingsSelected();
    // A chat was brought up (clicked, or opened at the user's request): the user is about
    // to type there, so its entry takes the keyboard focus.
    void ChatSelected(Tpickeritem* chat);

private:
    void OnChatRemoving(Tpickeritem* record, bool atShutdown);
    void OnRegistryChanged();
    void Untile(Tpickeritem* entry);
    void SetFrameOwner(Tpickeritem* owner);
    int HighestTileState() const;
    int MaxTop() const;
    Tpickeritem* EntryAt(int index) const;

    ChatRegistry& registry_;
    StatusHistory& status_;
    const Hooks hooks_;
    int topEntry_ = 0;
    int viewHeight_ = 0;
    // A record, not an index: indexes move as chats come and go.
    Tpickeritem* frameOwner_ = nullptr;
};

} // namespace norvu
