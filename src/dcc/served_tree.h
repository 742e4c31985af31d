#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace norvu {

// One entry of a served folder as a peer may see it.
struct ServedEntry {
    QString name;   // as the folder holds it, its case kept
    QString target; // the canonical path it resolves to (symlinks followed)
    bool folder = false;
    qint64 size = 0; // files only
};

// The folder tree the file server offers: everything at or below a canonical root, symlinks
// resolved before anything is judged, so "..", absolute paths and links cannot lead out.
// When the root holds the program folder (or is it), the program folder and all below it
// stay out of sight: the settings file and the user's logs are never offered.
class ServedTree {
public:
    // A listing never has more entries than this; the rest are left out.
    static constexpr int kMaxEntries = 1000;

    // rootText trimmed; a relative path is taken below programFolder. Nothing when the root
    // is not an existing folder.
    static std::optional<ServedTree> Open(const QString& rootText, const QString& programFolder);

    const QString& Root() const { return root_; }
    // A canonical path is served when it is at or below the root and not hidden.
    bool Serves(const QString& canonical) const;
    // The folder resolved again (it may have been removed or replaced by a link since);
    // nothing when it is no longer a served folder.
    std::optional<QString> Recheck(const QString& folder) const;

    // The served folders and regular files of a served folder: folders first, then files,
    // each sorted by lower-cased name and then by the real name, so the order is the same
    // on every listing. Dot entries, entries resolving outside the tree and anything but
    // folders and regular files are left out.
    QList<ServedEntry> List(const QString& folder) const;

    // The folder reached from a served folder by a path typed by a peer: components split
    // at "/" or "\", "." stays, ".." goes up, a leading separator starts at the file
    // system's root. Every step has to stay served, so no name outside the tree is ever
    // looked up. Each name is matched to a listed folder as MatchEntry does.
    std::optional<QString> Walk(const QString& from, const QString& path) const;
    // The folder above a served folder; nothing at the root.
    std::optional<QString> Parent(const QString& folder) const;
    // The listed file of folder called name, matched as MatchEntry does.
    std::optional<ServedEntry> FindFile(const QString& folder, const QString& name) const;

    // Names reach us lower-cased, while Linux file systems tell case apart: the entry of
    // exactly that name first, else the first (in the listing's order) equal ignoring case.
    static std::optional<ServedEntry> MatchEntry(const QList<ServedEntry>& entries,
                                                 const QString& name, bool folder);

private:
    ServedTree(QString root, QString hidden) : root_(std::move(root)), hidden_(std::move(hidden)) {}

    QString root_;
    QString hidden_; // the canonical program folder; empty when the root lies below it
};

// Whether path is base or lies below it; both canonical.
bool IsAtOrBelow(const QString& path, const QString& base);

} // namespace norvu
