#pragma once

#include "servers/server_node.h"

#include <QAbstractItemModel>
#include <memory>

namespace norvu {

// The server tree as an item model: one top-level row, the root. Every structural change
// goes through here so that views and persistent indexes follow it.
class ServerTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    static constexpr int kImageRole = Qt::UserRole + 1;

    explicit ServerTreeModel(QObject* parent = nullptr);
    ~ServerTreeModel() override;

    void SetRoot(std::unique_ptr<ServerNode> root);
    ServerNode* Root() const { return root_.get(); }

    QModelIndex IndexOf(const ServerNode* node) const;
    static ServerNode* NodeAt(const QModelIndex& index);

    ServerNode* InsertNode(ServerNode* parent, int row, const QString& caption, int image);
    // A whole subtree in one insertion: thousands of imported servers are one row for views.
    ServerNode* InsertTree(ServerNode* parent, int row, std::unique_ptr<ServerNode> tree);
    void RemoveNode(ServerNode* node);
    // Moves node to be child number row of newParent (row counted before the move).
    void MoveNode(ServerNode* node, ServerNode* newParent, int row);
    void SetImage(ServerNode* node, int image);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    std::unique_ptr<ServerNode> root_;
};

} // namespace norvu
