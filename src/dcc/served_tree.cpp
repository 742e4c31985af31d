/*
 * Confines a peer's browsing to one folder tree. Open fixes a canonical root and, unless the root
 * lies below the program folder, marks that program folder as hidden. The other methods resolve
 * their argument again through Recheck before judging it with Serves, so a folder removed or
 * swapped for a link since the last look yields nothing. List builds a sorted, capped view of one
 * folder. Walk and FindFile look names up only in such listings through MatchEntry, so a typed
 * name is never joined onto a path and opened directly; Parent goes up one level and refuses at
 * the root.
 */
#include "dcc/served_tree.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace norvu {

namespace {

// canonicalFilePath resolves every symlink and returns an empty string for a path that does not
// exist, and IsAtOrBelow turns that empty string down.
QString Canonical(const QString& path) {
    return QFileInfo(path).canonicalFilePath();
}

} // namespace

bool IsAtOrBelow(const QString& path, const QString& base) {
    // Empty stands for a path that did not resolve, which never counts as inside anything; an
    // empty base, such as no hidden folder, holds nothing.
    if (path.isEmpty() || base.isEmpty())
        return false;
    if (path == base)
        return true;
    // The separator is added so that /srv/share does not count /srv/shared as below it; a base of
    // "/" already ends in one.
    const QString prefix = base.endsWith(u'/') ? base : base + u'/';
    return path.startsWith(prefix);
}

std::optional<ServedTree> ServedTree::Open(const QString& rootText, const QString& programFolder) {
    const QString text = rootText.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // An absolute rootText is kept as it is; a relative one is taken below programFolder.
    const QString absolute = QDir(programFolder).absoluteFilePath(text);
    const QFileInfo info(absolute);
    if (!info.isDir())
        return std::nullopt;
    const QString root = info.canonicalFilePath();
    if (root.isEmpty())
        return std::nullopt;
    const QString program = Canonical(programFolder);
    // A root inside the program folder (the default one) was chosen to be offered; any
    // other root keeps the program folder out, should it hold it or link to it.
    const bool insideProgram = !program.isEmpty() && root != program && IsAtOrBelow(root, program);
    // Example: root /home/u/norvu/shared with program folder /home/u/norvu hides nothing, while
    // root /home/u with that program folder hides /home/u/norvu and all below it.
    return ServedTree(root, insideProgram ? QString() : program);
}

bool ServedTree::Serves(const QString& canonical) const {
    return IsAtOrBelow(canonical, root_) && !IsAtOrBelow(canonical, hidden_);
}

std::optional<QString> ServedTree::Recheck(const QString& folder) const {
    const QFileInfo info(folder);
    const QString canonical = info.canonicalFilePath();
    // isDir follows links on the path as given, while containment is judged on the canonical path;
    // a file, a dangling link or a missing folder yields nothing.
    if (!info.isDir() || !Serves(canonical))
        return std::nullopt;
    return canonical;
}

QList<ServedEntry> ServedTree::List(const QString& folder) const {
    QList<ServedEntry> entries;
    const std::optional<QString> checked = Recheck(folder);
    if (!checked)
        return entries;
    const QFileInfoList infos =
        QDir(*checked).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& info : infos) {
        if (info.fileName().startsWith(u'.'))
            continue; // dot files are private on Linux: never offered
        // An entry is judged by where it leads, not where it sits: a link inside the tree that
        // points out of it or into the hidden folder is dropped.
        const QString target = info.canonicalFilePath();
        if (!Serves(target))
            continue;
        const QFileInfo resolved(target);
        ServedEntry entry{info.fileName(), target, resolved.isDir(), 0};
        if (!entry.folder) {
            // Only regular files: a FIFO or a device would hang whoever opens it.
            if (!resolved.isFile())
                continue;
            entry.size = resolved.size();
        }
        entries.append(entry);
    }
    // Folders come before files. Names equal ignoring case are ordered by the exact compare, so
    // "Readme" comes before "readme" because uppercase has the lower code.
    std::sort(entries.begin(), entries.end(), [](const ServedEntry& a, const ServedEntry& b) {
        if (a.folder != b.folder)
            return a.folder;
        const int folded = a.name.toLower().compare(b.name.toLower());
        return folded != 0 ? folded < 0 : a.name < b.name;
    });
    // The cap is applied after sorting, so the same entries are cut on each listing: the last
    // files, and folders too once there are more than kMaxEntries folders.
    if (entries.size() > kMaxEntries)
        entries.resize(kMaxEntries);
    return entries;
}

std::optional<ServedEntry> ServedTree::MatchEntry(const QList<ServedEntry>& entries,
                                                  const QString& name, bool folder) {
    // Two passes make an exact match win even over a case variant listed earlier. For "notes" with
    // "Notes" and "NOTES" listed, the second pass returns "NOTES", which sorts first.
    for (const ServedEntry& entry : entries)
        if (entry.folder == folder && entry.name == name)
            return entry;
    for (const ServedEntry& entry : entries)
        if (entry.folder == folder && entry.name.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    return std::nullopt;
}

std::optional<QString> ServedTree::Walk(const QString& from, const QString& path) const {
    std::optional<QString> at = Recheck(from);
    // Recheck("/") succeeds only when the root is "/" itself; otherwise the walk yields nothing.
    if (path.startsWith(u'/') || path.startsWith(u'\\'))
        at = Recheck(QStringLiteral("/"));
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    // Both separators split the path and empty parts vanish. From /srv/share/a, "..\\b//./c" goes
    // to /srv/share, then to b, then to c.
    const QStringList parts = path.split(separators, Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        // Checked before each step, so a failed Recheck or a ".." at the root ends the walk with
        // nothing rather than staying put.
        if (!at)
            return std::nullopt;
        if (part == u".")
            continue;
        if (part == u"..") {
            at = Parent(*at);
            continue;
        }
        // Each step takes the target from a fresh listing, so a dot folder or a link leading
        // outside cannot be entered even though it exists on disk.
        const std::optional<ServedEntry> entry = MatchEntry(List(*at), part, true);
        if (!entry)
            return std::nullopt;
        at = entry->target;
    }
    return at;
}

std::optional<QString> ServedTree::Parent(const QString& folder) const {
    const std::optional<QString> checked = Recheck(folder);
    if (!checked || *checked == root_)
        return std::nullopt;
    return Recheck(QFileInfo(*checked).absolutePath());
}

std::optional<ServedEntry> ServedTree::FindFile(const QString& folder, const QString& name) const {
    // The file is looked up in a fresh listing, so it has to be a served regular file at this
    // moment; its size and target are the ones read now.
    return MatchEntry(List(folder), name, false);
}

} // namespace norvu
