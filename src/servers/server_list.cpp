/*
 * Keeps the server tree, the selected node and the recent servers behind the connect panel, and
 * turns panel actions into changes made through ServerTreeModel so that views follow them. After
 * each change the code calls Select or RefreshButtons, which recompute the enabled buttons and
 * emit ButtonsChanged only when they differ. Load parses the file, installs the root and lets
 * FinishLoad pick the bookmarked node; Save refuses any tree that would not parse back. Questions
 * go through Asker, and their callbacks run inside Guarded; a callback that needs a node after the
 * question uses a persistent index, because the node may be gone by then. Connecting is handed to
 * the ServerConnector.
 */
#include "servers/server_list.h"

#include "base/asker.h"
#include "base/guard.h"
#include "base/ini_file.h"
#include "base/server_address.h"
#include "servers/server_connector.h"
#include "servers/server_list_file.h"

#include <QFile>
#include <QPersistentModelIndex>

namespace norvu {

namespace {

// Captions given to freshly made nodes before in-place editing. Neither starts with a blank or
// holds "HOST: ", so an unedited new node still passes ServerListReadsBack.
const QString kNewFolder = QStringLiteral(">> NEW FOLDER <<");
const QString kNewServer = QStringLiteral("-- NEW SERVER --");

// Up and down by the node's place among its siblings.
void PositionButtons(const ServerNode& node, ConnectPanelButtons& buttons) {
    // Only called for folders and servers, so node.parent is never null here. For example, row 0
    // of 3 siblings gives up false and down true, and row 2 of 3 gives up true and down false.
    const int count = int(node.parent->children.size());
    const int row = node.Row();
    buttons.up = row > 0;
    buttons.down = row < count - 1;
}

// How many folder levels a subtree spans below its top node.
int FolderLevelsBelow(const ServerNode& node) {
    // Only folder children add a level; servers and data lines count zero. A folder holding a
    // folder that holds another folder gives 2.
    int levels = 0;
    for (const auto& child : node.children)
        if (child->IsFolder())
            levels = std::max(levels, 1 + FolderLevelsBelow(*child));
    return levels;
}

} // namespace

// The single-shot timer is the in-place edit window: EditAllowed is true only while it runs, for
// kEditWindowMs after Edit.
ServerList::ServerList(Asker& asker, ServerConnector& connector, QObject* parent)
    : QObject(parent), asker_(asker), connector_(connector) {
    editTimer_.setSingleShot(true);
    editTimer_.setInterval(kEditWindowMs);
    // Recent servers take part in the button state, so any change to them recomputes the buttons.
    connect(&recent_, &RecentServers::Changed, this,
            [this] { Guarded([&] { RefreshButtons(); }); });
}

void ServerList::Load(const QString& path, int bookmark) {
    // The selection is cleared before SetRoot destroys the old tree, so selected_ never points
    // into freed nodes.
    selected_ = nullptr;
    model_.SetRoot(nullptr);
    RefreshButtons();
    std::unique_ptr<ServerNode> root;
    QByteArray bytes;
    QFile file(path);
    // A file that cannot be opened leaves bytes empty and root null, so it takes the warning path
    // without a damaged copy.
    if (file.open(QIODevice::ReadOnly)) {
        bytes = file.readAll();
        root = ParseServerList(bytes);
    }
    if (root != nullptr) {
        model_.SetRoot(std::move(root));
        FinishLoad(bookmark);
        return;
    }
    // The blank list replaces the file at shut-down; a damaged file may still hold most
    // of the user's servers, so it is kept beside it.
    if (!bytes.trimmed().isEmpty())
        WriteFileAtomically(DamagedCopyPath(path), bytes);
    // Until the warning is answered the model has no root. A Save in that time returns true and
    // writes nothing.
    Question warning;
    warning.text = QStringLiteral(
        "Server List not found (nrvsrvs.txt).  A blank Server List was created instead.");
    warning.warning = true;
    asker_.Ask(warning, [this, bookmark](AnswerKind) {
        Guarded([&] {
            // The blank root has no children, so FinishLoad adds one new folder to it.
            auto blank = std::make_unique<ServerNode>();
            blank->caption = QStringLiteral("SERVER LIST");
            blank->image = kRootImage;
            model_.SetRoot(std::move(blank));
            FinishLoad(bookmark);
        });
    });
}

void ServerList::FinishLoad(int bookmark) {
    ServerNode* root = model_.Root();
    model_.SetImage(root, kRootImage);
    emit ExpandRequested(model_.IndexOf(root));
    // For an empty root, the root is selected so that NewFolder inserts beneath it. NewFolder also
    // opens the new folder for editing.
    if (root->children.empty()) {
        Select(root);
        NewFolder();
        Select(root->children.front().get());
        return;
    }
    // The bookmark counts in this order: the root is 0 and its first child is 1.
    const std::vector<ServerNode*> order = ServerNodesInOrder(*root);
    // A bookmark past the end (the file changed meanwhile) selects the root.
    Select(bookmark >= 0 && bookmark < int(order.size()) ? order[bookmark] : root);
}

QString ServerList::DamagedCopyPath(const QString& path) {
    return path + QStringLiteral(".damaged");
}

bool ServerList::Save(const QString& path) const {
    // No root means the load is still waiting on its warning; there is nothing to write, and that
    // is not a failure.
    if (model_.Root() == nullptr)
        return true;
    // A tree that would not read back would cost the whole list at the next start.
    if (!ServerListReadsBack(*model_.Root()))
        return false;
    return WriteFileAtomically(path, SerializeServerList(*model_.Root()));
}

void ServerList::AddImported(std::unique_ptr<ServerNode> folder) {
    ServerNode* root = model_.Root();
    if (root == nullptr || folder == nullptr)
        return;
    // Inserted at row children.size(), so the imported folder lands after every existing child.
    ServerNode* added = model_.InsertTree(root, int(root->children.size()), std::move(folder));
    Select(added);
}

int ServerList::Bookmark() const {
    // With no root, no selection or a selection missing from the walk, this returns 1, the node
    // just after the root.
    if (model_.Root() == nullptr || selected_ == nullptr)
        return 1;
    const std::vector<ServerNode*> order = ServerNodesInOrder(*model_.Root());
    const auto found = std::find(order.begin(), order.end(), selected_);
    return found == order.end() ? 1 : int(found - order.begin());
}

// node may be null; IndexOf then gives an invalid index, and every node-specific button stays off.
void ServerList::Select(ServerNode* node) {
    selected_ = node;
    emit SelectionChanged(model_.IndexOf(node));
    RefreshButtons();
}

void ServerList::SetDisconnectEnabled(bool enabled) {
    disconnectEnabled_ = enabled;
    RefreshButtons();
}

void ServerList::SetConnectEnabled(bool enabled) {
    connectEnabled_ = enabled;
    RefreshButtons();
}

// Connect and disconnect follow the session. Edit needs only a selection, and the rest depend on
// the node's kind. The root can take new folders and servers but can never be removed or moved. A
// data line enables edit alone. Depth counts ancestors, so a folder at depth 4 cannot hold another
// folder.
void ServerList::RefreshButtons() {
    ConnectPanelButtons buttons;
    buttons.connect = connectEnabled_;
    buttons.disconnect = disconnectEnabled_;
    if (const ServerNode* node = selected_) {
        buttons.edit = true;
        if (node->IsRoot()) {
            buttons.newFolder = buttons.newServer = true;
        } else if (node->IsFolder()) {
            buttons.newFolder = node->Depth() < kMaxFolderDepth;
            buttons.newServer = buttons.remove = true;
            PositionButtons(*node, buttons);
        } else if (node->IsServer()) {
            buttons.remove = true;
            PositionButtons(*node, buttons);
        }
    }
    if (buttons == buttons_)
        return;
    buttons_ = buttons;
    emit ButtonsChanged();
}

// Mirrors the newFolder button. The new folder's depth is the parent's plus one, so it never
// exceeds kMaxFolderDepth.
void ServerList::NewFolder() {
    ServerNode* parent = selected_;
    if (parent == nullptr || !(parent->IsRoot() || parent->IsFolder()) ||
        parent->Depth() >= kMaxFolderDepth)
        return;
    // New nodes go in at row 0, the top of the parent's children.
    ServerNode* folder = model_.InsertNode(parent, 0, kNewFolder, kEmptyFolderImage);
    // A folder that now holds something no longer shows as empty.
    if (parent->IsFolder())
        model_.SetImage(parent, kOpenFolderImage);
    emit ExpandRequested(model_.IndexOf(parent));
    Select(folder);
    Edit();
}

// A server has no depth limit of its own. Under a depth-4 folder it sits at depth 5 and its data
// lines at 6, which is kMaxNodeDepth.
void ServerList::NewServer() {
    ServerNode* parent = selected_;
    if (parent == nullptr || !(parent->IsRoot() || parent->IsFolder()))
        return;
    ServerNode* server = model_.InsertNode(parent, 0, kNewServer, kServerImage);
    if (parent->IsFolder())
        model_.SetImage(parent, kOpenFolderImage);
    // HOST: must be row 0 and PORT: row 1. Connect reads the first child as the host and the last
    // as the ports, and EditedServerCaption uses row 0 to tell the host line apart.
    model_.InsertNode(server, 0, QStringLiteral("HOST: "), kServerDataImage);
    model_.InsertNode(server, 1, QStringLiteral("PORT: "), kServerDataImage);
    emit ExpandRequested(model_.IndexOf(parent));
    Select(server);
    Edit();
}

void ServerList::Edit() {
    if (selected_ == nullptr)
        return;
    // The timer starts before the signal, so EditAllowed is already true when the view reacts to
    // EditRequested.
    editTimer_.start();
    emit EditRequested(model_.IndexOf(selected_));
}

void ServerList::Delete() {
    ServerNode* node = selected_;
    // Gating on buttons_.remove keeps the root and data lines from being deleted. A node without
    // children goes at once; one with children needs a Yes.
    if (node == nullptr || !buttons_.remove)
        return;
    if (node->children.empty()) {
        DeleteNode(node);
        return;
    }
    Question question;
    question.buttons = Question::Buttons::YesNo;
    question.text = node->IsServer() ? QStringLiteral("Delete this Server?")
                                     : QStringLiteral("Delete this Folder and its contents?");
    const QPersistentModelIndex target(model_.IndexOf(node));
    asker_.Ask(question, [this, target](AnswerKind answer) {
        Guarded([&] {
            // The node may have gone while the question was open.
            if (answer == AnswerKind::Yes && target.isValid())
                DeleteNode(ServerTreeModel::NodeAt(target));
        });
    });
}

void ServerList::DeleteNode(ServerNode* node) {
    ServerNode* parent = node->parent;
    if (parent == nullptr)
        return;
    const int row = node->Row();
    // This must be computed before RemoveNode destroys the subtree; a selection inside it would
    // otherwise dangle.
    const bool wasSelected = selected_ != nullptr && selected_->IsInside(node);
    model_.RemoveNode(node);
    if (parent->children.empty() && !parent->IsRoot())
        model_.SetImage(parent, kEmptyFolderImage);
    if (wasSelected) {
        const int count = int(parent->children.size());
        // The selection moves to the sibling that took the removed row, to the new last sibling,
        // or to the parent. Removing row 2 of 3 leaves 2 children and selects row min(2, 1) = 1.
        Select(count == 0 ? parent : parent->children[std::min(row, count - 1)].get());
    } else {
        // The selection survives, but its up and down buttons may have changed.
        RefreshButtons();
    }
}

void ServerList::MoveUp() {
    ServerNode* node = selected_;
    if (node == nullptr || !buttons_.up)
        return;
    model_.MoveNode(node, node->parent, node->Row() - 1);
    Select(node);
}

void ServerList::MoveDown() {
    ServerNode* node = selected_;
    if (node == nullptr || !buttons_.down)
        return;
    // MoveNode counts the target row before the move, so stepping past the next sibling needs +2.
    // Moving row 1 down gives target 3, which becomes row 2 once the node is taken out.
    model_.MoveNode(node, node->parent, node->Row() + 2);
    Select(node);
}

bool ServerList::CanDrag(const ServerNode* node) {
    // The root and data lines cannot be dragged.
    return node != nullptr && (node->IsFolder() || node->IsServer());
}

bool ServerList::CanDrop(const ServerNode* dragged, const ServerNode* target) {
    if (!CanDrag(dragged) || target == nullptr || !(target->IsRoot() || target->IsFolder()))
        return false;
    // Dropping onto itself or its current parent would change nothing, and dropping into its own
    // subtree would make a cycle.
    if (target == dragged || target == dragged->parent || target->IsInside(dragged))
        return false;
    // Folders nest at most four levels deep, also after a move.
    return !dragged->IsFolder() ||
           target->Depth() + 1 + FolderLevelsBelow(*dragged) <= kMaxFolderDepth;
}

void ServerList::Drop(ServerNode* dragged, ServerNode* target) {
    if (!CanDrop(dragged, target))
        return;
    ServerNode* oldParent = dragged->parent;
    // An empty target becomes a plain folder, not an open one.
    if (target->image == kEmptyFolderImage)
        model_.SetImage(target, kFolderImage);
    model_.MoveNode(dragged, target, 0);
    if (oldParent->children.empty() && !oldParent->IsRoot())
        model_.SetImage(oldParent, kEmptyFolderImage);
    emit ExpandRequested(model_.IndexOf(target));
    Select(dragged);
}

void ServerList::Connect() {
    const ServerNode* server = selected_;
    if (server == nullptr || !server->IsServer() || server->children.empty())
        return;
    // mid(6) strips the six-character "HOST: " and "PORT: " labels.
    const QString host = server->children.front()->caption.mid(6);
    // "+6697" is a TLS port; the session keeps each port's kind.
    const QString ports = server->children.back()->caption.mid(6);
    QString refused;
    // Ports are checked here first; the session may still refuse them and return its own message
    // text.
    if (!ParsePortList(ports))
        refused = QStringLiteral("You have specified an invalid Port: ") + ports;
    else
        refused = connector_.ConnectToServer(
            server->parent->caption + QStringLiteral(" - ") + server->caption, host, ports);
    if (!refused.isEmpty()) {
        Question message;
        message.text = refused;
        asker_.Ask(message, [](AnswerKind) {});
    }
}

void ServerList::ChooseRecent(int slot) {
    // An out-of-range slot reads as empty, so it does nothing, like an empty slot.
    const QString entry = recent_.Slot(slot);
    if (entry.isEmpty())
        return;
    const RecentServers::Entry parts = RecentServers::Split(entry);
    const std::optional<IrcPort> port = ParseServerPort(parts.port);
    // A stored port that no longer parses is skipped without any message.
    if (!port)
        return;
    connector_.ConnectToRecent(parts.label, parts.host, *port);
}

} // namespace norvu
