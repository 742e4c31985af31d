#pragma once

#include "servers/server_node.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

namespace norvu {

// nrvsrvs.txt: one node per line in depth-first order, the depth written as leading TABs
// (a leading space counts as a level too), lines ended by CR LF.

// The tree of a file, or none when the file is empty or its levels are inconsistent
// (the first line indented, a line more than one level deeper than the line before, a
// second line at the root's level, a line deeper than a data line can be). Kinds are
// derived from the shape.
std::unique_ptr<ServerNode> ParseServerList(const QByteArray& bytes);
QByteArray SerializeServerList(const ServerNode& root);
// Whether every caption of the tree reads back as written: none empty, none starting with a
// blank or TAB (read as a deeper level), none holding a line break, and no folder or server
// caption holding "HOST: " (its folder would read back as a server). The writer refuses a
// tree that fails, so a damaged tree never replaces a good file.
bool ServerListReadsBack(const ServerNode& root);

// Folders, servers and their data lines are not stored; they follow from the shape.
void DeriveServerKinds(ServerNode& root);

// Depth-first order, root first: what the bookmark's absolute index counts.
std::vector<ServerNode*> ServerNodesInOrder(ServerNode& root);

// The caption a node takes after in-place editing, given the edited text.
QString EditedServerCaption(const ServerNode& node, const QString& text);

} // namespace norvu
