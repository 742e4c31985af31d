/*
 * Presents the ServerNode tree as a one-column QAbstractItemModel: each index carries its node as
 * the internal pointer, and a single top-level row holds the root. Inserts, removals, moves and
 * resets wrap the vector changes in the matching begin and end calls, so views and persistent
 * indexes stay in step. Edits are normalised through EditedServerCaption before they are stored.
 */
#include "servers/server_tree_model.h"

#include "servers/server_list_file.h"

namespace norvu {

ServerTreeModel::ServerTreeModel(QObject* parent) : QAbstractItemModel(parent) {}

ServerTreeModel::~ServerTreeModel() = default;

void ServerTreeModel::SetRoot(std::unique_ptr<ServerNode> root) {
    beginResetModel();
    // The old tree is destroyed here, so any pointer into it becomes invalid.
    root_ = std::move(root);
    endResetModel();
}

QModelIndex ServerTreeModel::IndexOf(const ServerNode* node) const {
    if (node == nullptr || root_ == nullptr)
        return {};
    // Row() scans the siblings. The root reports row 0, matching its single top-level row.
    return createIndex(node->Row(), 0, const_cast<ServerNode*>(node));
}

ServerNode* ServerTreeModel::NodeAt(const QModelIndex& index) {
    return index.isValid() ? static_cast<ServerNode*>(index.internalPointer()) : nullptr;
}

ServerNode* ServerTreeModel::InsertNode(ServerNode* parent, int row, const QString& caption,
                                        int image) {
    // parent must be non-null and row between 0 and the child count.
    beginInsertRows(IndexOf(parent), row, row);
    ServerNode* node = parent->AddChild(row, caption, image);
    endInsertRows();
    return node;
}

ServerNode* ServerTreeModel::InsertTree(ServerNode* parent, int row,
                                        std::unique_ptr<ServerNode> tree) {
    // Only the top node's parent is set; the nodes below keep their own parent links inside the
    // moved subtree.
    beginInsertRows(IndexOf(parent), row, row);
    tree->parent = parent;
    ServerNode* node = tree.get();
    parent->children.insert(parent->children.begin() + row, std::move(tree));
    endInsertRows();
    return node;
}

void ServerTreeModel::RemoveNode(ServerNode* node) {
    // The root cannot be removed this way. Erasing a row destroys the whole subtree.
    if (node == nullptr || node->parent == nullptr)
        return;
    ServerNode* parent = node->parent;
    const int row = node->Row();
    beginRemoveRows(IndexOf(parent), row, row);
    parent->children.erase(parent->children.begin() + row);
    endRemoveRows();
}

void ServerTreeModel::MoveNode(ServerNode* node, ServerNode* newParent, int row) {
    ServerNode* oldParent = node->parent;
    const int oldRow = node->Row();
    // A newParent inside the node would make a cycle.
    if (oldParent == nullptr || newParent == nullptr || newParent->IsInside(node))
        return;
    // Targets equal to the current row or the row after it leave the node where it is.
    if (oldParent == newParent && (row == oldRow || row == oldRow + 1))
        return;
    if (!beginMoveRows(IndexOf(oldParent), oldRow, oldRow, IndexOf(newParent), row))
        return;
    std::unique_ptr<ServerNode> taken = std::move(oldParent->children[oldRow]);
    oldParent->children.erase(oldParent->children.begin() + oldRow);
    // After the erase, later rows in the same parent shift up by one. Moving row 1 to row 3
    // inserts at 2.
    if (oldParent == newParent && row > oldRow)
        --row;
    taken->parent = newParent;
    newParent->children.insert(newParent->children.begin() + row, std::move(taken));
    endMoveRows();
}

void ServerTreeModel::SetImage(ServerNode* node, int image) {
    // An unchanged image emits nothing.
    if (node == nullptr || node->image == image)
        return;
    node->image = image;
    const QModelIndex at = IndexOf(node);
    // Both the image role and DecorationRole are announced, though data returns nothing for
    // DecorationRole.
    emit dataChanged(at, at, {kImageRole, Qt::DecorationRole});
}

QModelIndex ServerTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (root_ == nullptr || column != 0 || row < 0)
        return {};
    // At the top level only row 0 exists, and it is the root.
    if (!parent.isValid())
        return row == 0 ? createIndex(0, 0, root_.get()) : QModelIndex();
    const ServerNode* node = NodeAt(parent);
    if (row >= int(node->children.size()))
        return {};
    return createIndex(row, 0, node->children[row].get());
}

QModelIndex ServerTreeModel::parent(const QModelIndex& child) const {
    const ServerNode* node = NodeAt(child);
    if (node == nullptr || node->parent == nullptr)
        return {};
    return IndexOf(node->parent);
}

int ServerTreeModel::rowCount(const QModelIndex& parent) const {
    if (root_ == nullptr)
        return 0;
    // The invisible top level always has exactly one row, the root.
    if (!parent.isValid())
        return 1;
    return int(NodeAt(parent)->children.size());
}

int ServerTreeModel::columnCount(const QModelIndex&) const {
    return 1;
}

QVariant ServerTreeModel::data(const QModelIndex& index, int role) const {
    const ServerNode* node = NodeAt(index);
    if (node == nullptr)
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return node->caption;
    // The image number itself is both the node's kind and what the view shows.
    if (role == kImageRole)
        return node->image;
    return {};
}

bool ServerTreeModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    ServerNode* node = NodeAt(index);
    if (node == nullptr || role != Qt::EditRole)
        return false;
    // The result is true even when the normalised caption equals the old one and nothing is
    // emitted.
    const QString caption = EditedServerCaption(*node, value.toString());
    if (caption != node->caption) {
        node->caption = caption;
        emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    }
    return true;
}

Qt::ItemFlags ServerTreeModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Every valid node, the root and data lines included, is marked editable.
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

} // namespace norvu
