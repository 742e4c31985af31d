#pragma once

#include <QPointer>
#include <QToolButton>

class QMenu;

namespace norvu {

class PressAndHoldMenu;
class ServerList;

// The connect button: a click connects to the selected server; holding it down opens the
// menu of recent servers below it. Its tool tip shows only while no recent server exists.
class RecentConnectButton : public QToolButton {
    Q_OBJECT
public:
    static constexpr int kHoldMs = 300;

    explicit RecentConnectButton(ServerList& list, QWidget* parent = nullptr);

    QMenu* RecentMenu() const { return menu_; }
    QTimer& RecentTimer();
    // The session stops the timer when it starts connecting.
    void StopRecentTimer();
    // Gives another button (the toolbar's connect button) the same press-and-hold menu, and
    // the same hint, which shows only while no recent server exists.
    void AttachRecentMenu(QAbstractButton* button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RebuildRecentMenu();
    bool HasRecentServers() const;

    ServerList& list_;
    QMenu* menu_;
    PressAndHoldMenu* hold_;
    QList<QPointer<PressAndHoldMenu>> attached_;
    QList<QPointer<QAbstractButton>> attachedButtons_;
};

} // namespace norvu
