#pragma once

#include "servers/recent_servers.h"
#include "servers/server_tree_model.h"

#include <QObject>
#include <QTimer>

namespace norvu {

class Asker;
class ServerConnector;

// Which of the connect panel's buttons are enabled.
struct ConnectPanelButtons {
    bool connect = true;
    bool disconnect = false;
    bool newFolder = false;
    bool newServer = false;
    bool edit = false;
    bool remove = false;
    bool up = false;
    bool down = false;
    bool clearRecent = true;

    bool operator==(const ConnectPanelButtons&) const = default;
};

// The server list behind the "Connect" page: the tree of folders and servers with its
// selection, the operations of the connect panel, the recent servers and connecting.
class ServerList : public QObject {
    Q_OBJECT
public:
    static constexpr int kEditWindowMs = 1000;

    // connector: what a chosen server or recent server connects through.
    ServerList(Asker& asker, ServerConnector& connector, QObject* parent = nullptr);

    ServerTreeModel& Model() { return model_; }
    RecentServers& Recent() { return recent_; }

    // Reads nrvsrvs.txt. A missing or malformed file is reported with a warning, after
    // which the list holds only the root and one new folder; a malformed file is first
    // copied to DamagedCopyPath(path), so the save at shut-down does not lose it.
    void Load(const QString& path, int bookmark);
    static QString DamagedCopyPath(const QString& path);
    // Atomic: a failed write leaves the old file as it was.
    bool Save(const QString& path) const;
    // Absolute (depth-first) index of the selected node, root = 0.
    int Bookmark() const;

    ServerNode* Selected() const { return selected_; }
    void Select(ServerNode* node);
    void Select(const QModelIndex& index) { Select(ServerTreeModel::NodeAt(index)); }
    const ConnectPanelButtons& Buttons() const { return buttons_; }
    void RefreshButtons();

    // The session's connect and disconnect buttons: the panel's own follow them, so the
    // disconnect button is there from the end of the host lookup on, before login.
    void SetConnectEnabled(bool enabled);
    void SetDisconnectEnabled(bool enabled);

    // An imported folder (with its servers) becomes the root's last child and is selected.
    void AddImported(std::unique_ptr<ServerNode> folder);

    void NewFolder();
    void NewServer();
    // In-place editing is allowed only for a moment after the edit button (or a new node).
    void Edit();
    bool EditAllowed() const { return editTimer_.isActive(); }
    void Delete();
    void MoveUp();
    void MoveDown();

    static bool CanDrag(const ServerNode* node);
    static bool CanDrop(const ServerNode* dragged, const ServerNode* target);
    void Drop(ServerNode* dragged, ServerNode* target);

    // The connect button: connects to the selected server.
    void Connect();
    void ChooseRecent(int slot);
    void ClearRecent() { recent_.Clear(); }

signals:
    void SelectionChanged(const QModelIndex& index);
    void ButtonsChanged();
    void EditRequested(const QModelIndex& index);
    void ExpandRequested(const QModelIndex& index);

private:
    void FinishLoad(int bookmark);
    void DeleteNode(ServerNode* node);

    Asker& asker_;
    ServerConnector& connector_;
    ServerTreeModel model_;
    RecentServers recent_;
    ServerNode* selected_ = nullptr;
    ConnectPanelButtons buttons_;
    bool connectEnabled_ = true;
    bool disconnectEnabled_ = false;
    QTimer editTimer_;
};

} // namespace norvu
