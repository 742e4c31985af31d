#pragma once

#include <QWidget>

class QToolButton;

namespace norvu {

class RecentConnectButton;
class ServerList;
class ServerTreeView;

// The "Connect" settings page: the server tree and the connect panel's buttons.
class ConnectPage : public QWidget {
    Q_OBJECT
public:
    explicit ConnectPage(ServerList& list, QWidget* parent = nullptr);

    ServerTreeView* Tree() const { return tree_; }
    RecentConnectButton* ConnectButton() const { return connect_; }
    QToolButton* DisconnectButton() const { return disconnect_; }
    QToolButton* NewFolderButton() const { return newFolder_; }
    QToolButton* NewServerButton() const { return newServer_; }
    QToolButton* EditButton() const { return edit_; }
    QToolButton* DownButton() const { return down_; }
    QToolButton* UpButton() const { return up_; }
    QToolButton* ClearRecentButton() const { return clearRecent_; }
    QToolButton* DeleteButton() const { return delete_; }
    QToolButton* ImportButton() const { return import_; }

signals:
    // The disconnect button; the session does the work.
    void DisconnectRequested();
    // "Import settings": the window shows the import dialog.
    void ImportRequested();

private:
    void ShowButtons();

    ServerList& list_;
    ServerTreeView* tree_;
    RecentConnectButton* connect_;
    QToolButton* disconnect_;
    QToolButton* newFolder_;
    QToolButton* newServer_;
    QToolButton* edit_;
    QToolButton* down_;
    QToolButton* up_;
    QToolButton* clearRecent_;
    QToolButton* delete_;
    QToolButton* import_;
};

} // namespace norvu
