#pragma once

#include <QString>
#include <memory>
#include <vector>

namespace norvu {

// A node's kind is its image number, as the tree shows it.
inline constexpr int kRootImage = 37;
inline constexpr int kEmptyFolderImage = 29;
inline constexpr int kFolderImage = 30;
inline constexpr int kOpenFolderImage = 31;
inline constexpr int kServerImage = 32;
inline constexpr int kServerDataImage = 33; // the HOST: and PORT: lines
inline constexpr int kMaxFolderDepth = 4;
// A server sits at most one level below the deepest folder, its data lines one below that.
inline constexpr int kMaxNodeDepth = kMaxFolderDepth + 2;

// One node of the server tree: the root, a folder, a server or one of a server's two data
// lines. The parent owns its children.
struct ServerNode {
    QString caption;
    int image = kEmptyFolderImage;
    ServerNode* parent = nullptr;
    std::vector<std::unique_ptr<ServerNode>> children;

    bool IsRoot() const { return parent == nullptr; }
    bool IsFolder() const {
        return image == kEmptyFolderImage || image == kFolderImage || image == kOpenFolderImage;
    }
    bool IsServer() const { return image == kServerImage; }
    bool IsServerData() const { return image == kServerDataImage; }

    int Depth() const {
        int depth = 0;
        for (const ServerNode* p = parent; p != nullptr; p = p->parent)
            ++depth;
        return depth;
    }
    int Row() const {
        if (parent == nullptr)
            return 0;
        for (size_t i = 0; i < parent->children.size(); ++i)
            if (parent->children[i].get() == this)
                return int(i);
        return -1;
    }
    bool IsInside(const ServerNode* ancestor) const {
        for (const ServerNode* p = this; p != nullptr; p = p->parent)
            if (p == ancestor)
                return true;
        return false;
    }
    ServerNode* AddChild(int row, QString text, int kind) {
        auto node = std::make_unique<ServerNode>();
        node->caption = std::move(text);
        node->image = kind;
        node->parent = this;
        ServerNode* added = node.get();
        children.insert(children.begin() + row, std::move(node));
        return added;
    }
};

} // namespace norvu
