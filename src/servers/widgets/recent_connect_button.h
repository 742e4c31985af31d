#pragma once

#include <QTimer>
#include <QToolButton>

class QMenu;

namespace norvu {

class ServerList;

// The connect button: a click connects to the selected server; holding it down opens the
// menu of recent servers below it. Its tool tip shows only while no recent server exists.
class RecentConnectButton : public QToolButton {
    Q_OBJECT
public:
    static constexpr int kHoldMs = 300;

    explicit RecentConnectButton(ServerList& list, QWidget* parent = nullptr);

    QMenu* RecentMenu() const { return menu_; }
    QTimer& RecentTimer() { return recentTimer_; }
    // The session stops the timer when it starts connecting.
    void StopRecentTimer() { recentTimer_.stop(); }

private:
    void RebuildRecentMenu();
    void ShowRecentMenu();

    ServerList& list_;
    QMenu* menu_;
    QTimer recentTimer_;
};

} // namespace norvu
