/*
 * Turns the nrvsrvs.txt text into a ServerNode tree and back, and checks that a tree will read
 * back unchanged before it is written. Kinds are not stored but derived from the tree's shape,
 * which DeriveServerKinds walks in the same depth-first order the bookmark counts. It also
 * normalises the captions typed during in-place editing.
 */
#include "servers/server_list_file.h"

#include "base/ini_file.h"

namespace norvu {

std::unique_ptr<ServerNode> ParseServerList(const QByteArray& bytes) {
    std::unique_ptr<ServerNode> root;
    ServerNode* last = nullptr;
    int lastDepth = 0;
    const QString text = DecodeText(bytes);
    // Splitting on LF and chopping a trailing CR accepts both LF and CR LF files. Blank lines are
    // skipped.
    for (QStringView line : QStringView(text).split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        // Each leading TAB or space counts as one level, in any mix.
        int depth = 0;
        while (depth < line.size() && (line.at(depth) == u'\t' || line.at(depth) == u' '))
            ++depth;
        const QString caption = line.mid(depth).toString();
        if (root == nullptr) {
            if (depth != 0)
                return nullptr;
            root = std::make_unique<ServerNode>();
            root->caption = caption;
            root->image = kRootImage;
            last = root.get();
            continue;
        }
        // Deeper than any folder, server or data line can be: the file is damaged (and a
        // tree thousands of levels deep would exhaust the stack of every tree walk).
        if (depth == 0 || depth > lastDepth + 1 || depth > kMaxNodeDepth)
            return nullptr;
        // The loop climbs lastDepth - depth + 1 levels from the previous line. With last at depth
        // 3 and a new line at depth 2 it climbs twice, to the depth-1 node.
        ServerNode* parent = last;
        for (int d = lastDepth; d >= depth; --d)
            parent = parent->parent;
        // The image here is only a placeholder; DeriveServerKinds replaces every one.
        last = parent->AddChild(int(parent->children.size()), caption, kEmptyFolderImage);
        lastDepth = depth;
    }
    // A file with no non-blank lines never creates a root, so it returns null.
    if (root != nullptr)
        DeriveServerKinds(*root);
    return root;
}

namespace {
void Serialize(const ServerNode& node, int depth, QByteArray& out) {
    // Each node is written as TABs for its depth, its UTF-8 caption and CR LF, before its
    // children.
    out += QByteArray(depth, '\t') + node.caption.toUtf8() + "\r\n";
    for (const auto& child : node.children)
        Serialize(*child, depth + 1, out);
}
} // namespace

QByteArray SerializeServerList(const ServerNode& root) {
    QByteArray out;
    Serialize(root, 0, out);
    return out;
}

bool ServerListReadsBack(const ServerNode& root) {
    // Uses an explicit stack, so no recursion depth is needed to visit every node.
    std::vector<const ServerNode*> stack{&root};
    while (!stack.empty()) {
        const ServerNode* node = stack.back();
        stack.pop_back();
        const QString& caption = node->caption;
        if (caption.isEmpty() || caption.front() == u' ' || caption.front() == u'\t' ||
            caption.contains(u'\r') || caption.contains(u'\n'))
            return false;
        // A folder or server caption holding "HOST: " would make its parent read back as a server.
        if (!node->IsServerData() && caption.contains(QLatin1String("HOST: ")))
            return false;
        for (const auto& child : node->children)
            stack.push_back(child.get());
    }
    return true;
}

std::vector<ServerNode*> ServerNodesInOrder(ServerNode& root) {
    std::vector<ServerNode*> order;
    std::vector<ServerNode*> stack{&root};
    while (!stack.empty()) {
        ServerNode* node = stack.back();
        stack.pop_back();
        order.push_back(node);
        // Children are pushed in reverse so the first child pops first. Root, A holding A1, then B
        // gives root, A, A1, B.
        for (auto it = node->children.rbegin(); it != node->children.rend(); ++it)
            stack.push_back(it->get());
    }
    return order;
}

void DeriveServerKinds(ServerNode& root) {
    root.image = kRootImage;
    const std::vector<ServerNode*> order = ServerNodesInOrder(root);
    int dataLinesLeft = 0;
    // Index 0, the root, is skipped; its image is set above.
    for (size_t i = 1; i < order.size(); ++i) {
        ServerNode* node = order[i];
        if (dataLinesLeft > 0) {
            // The two nodes after a server in the walk are its HOST: and PORT: lines.
            node->image = kServerDataImage;
            --dataLinesLeft;
        } else if (node->children.empty()) {
            node->image = kEmptyFolderImage;
        } else if (node->children.front()->caption.contains(QLatin1String("HOST: "))) {
            node->image = kServerImage;
            dataLinesLeft = 2;
        } else {
            node->image = kFolderImage;
        }
    }
}

namespace {
// "HOST:" and "PORT:" lines keep their label; a missing space after the colon is added.
QString EditedDataLine(const QString& label, const QString& old, const QString& text) {
    // Text that drops the label keeps the old caption. "HOST:x" becomes "HOST: x".
    if (!text.startsWith(label))
        return old;
    if (!text.startsWith(label + u' '))
        return label + u' ' + text.mid(label.size());
    return text;
}
} // namespace

QString EditedServerCaption(const ServerNode& node, const QString& text) {
    // Trimming stops a leading blank from reading back as a deeper level.
    const QString trimmed = text.trimmed();
    if (node.IsServerData()) {
        const bool isHost = node.parent != nullptr && node.Row() == 0;
        return EditedDataLine(isHost ? QStringLiteral("HOST:") : QStringLiteral("PORT:"),
                              node.caption, trimmed);
    }
    // An emptied caption keeps the old one, so no caption becomes empty.
    return trimmed.isEmpty() ? node.caption : trimmed;
}

} // namespace norvu
