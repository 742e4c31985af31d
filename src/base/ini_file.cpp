/*
 * Reads, edits and writes INI text. Parse fills sections_, a vector of sections that each keep
 * their entries in file order. sectionIndex_ and each section's index map case-folded names to
 * vector positions, so lookups ignore case while the original spelling is written back. Each
 * removal must rebuild the matching index because positions shift. ToBytes writes everything as
 * UTF-8 with CRLF line ends.
 */
#include "base/ini_file.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace norvu {

// UTF-8 only if the whole buffer decodes without error; otherwise every byte is read as Latin-1,
// never half one way and half the other.
QString DecodeText(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(bytes);
}

// QSaveFile replaces path only on commit; a short write cancels, leaving any existing file at path
// as it was.
bool WriteFileAtomically(const QString& path, const QByteArray& content) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(content) != content.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool IniFile::Load(const QString& path) {
    // Emptied before opening, so a failed load leaves no sections.
    sections_.clear();
    sectionIndex_.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    Parse(file.readAll());
    return true;
}

void IniFile::Parse(const QByteArray& bytes) {
    sections_.clear();
    sectionIndex_.clear();
    // A lone CR ends a line as LF does: no value read holds a line break, as none is ever
    // written, so a file read and written back reads the same.
    QString text = DecodeText(bytes);
    text.replace(u'\r', u'\n');
    Section* current = nullptr;
    for (QStringView line : QStringView(text).split(u'\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        // Section names are trimmed and matched ignoring case, so "[Main]" and "[ main ]" fill one
        // section.
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            current = &SectionFor(line.mid(1, line.size() - 2).trimmed().toString());
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // eq is -1 with no "=" and 0 for "=x", which has no key; lines before the first header are
        // also skipped.
        if (eq <= 0 || current == nullptr)
            continue;
        const QString key = line.left(eq).trimmed().toString();
        // The first occurrence wins, as a reader that stops at the first match.
        if (current->Find(key) == nullptr)
            current->Append(key, line.mid(eq + 1).trimmed().toString());
    }
}

const IniFile::Entry* IniFile::Section::Find(const QString& key) const {
    const auto found = index.constFind(key.toCaseFolded());
    return found == index.constEnd() ? nullptr : &entries[*found];
}

void IniFile::Section::Append(const QString& key, const QString& value) {
    // The index is taken before push_back, so it is the new entry's position.
    index.insert(key.toCaseFolded(), entries.size());
    entries.push_back({key, value});
}

// Needed after an erase: entries behind the erased one shift down, and the old index would point
// past them.
void IniFile::Section::Reindex() {
    index.clear();
    for (size_t i = 0; i < entries.size(); ++i)
        index.insert(entries[i].key.toCaseFolded(), i);
}

void IniFile::ReindexSections() {
    sectionIndex_.clear();
    for (size_t i = 0; i < sections_.size(); ++i)
        sectionIndex_.insert(sections_[i].name.toCaseFolded(), i);
}

QByteArray IniFile::ToBytes() const {
    QByteArray out;
    for (const Section& section : sections_) {
        // A file read as Latin-1 is written back as UTF-8; each section ends with an empty line.
        out += '[' + section.name.toUtf8() + "]\r\n";
        for (const Entry& entry : section.entries)
            out += entry.key.toUtf8() + '=' + entry.value.toUtf8() + "\r\n";
        out += "\r\n";
    }
    return out;
}

bool IniFile::Save(const QString& path) const {
    return WriteFileAtomically(path, ToBytes());
}

const IniFile::Section* IniFile::FindSection(const QString& name) const {
    const auto found = sectionIndex_.constFind(name.toCaseFolded());
    return found == sectionIndex_.constEnd() ? nullptr : &sections_[*found];
}

IniFile::Section* IniFile::FindSection(const QString& name) {
    // The pointer, like SectionFor's reference, may be invalidated when SectionFor pushes a new
    // section onto sections_.
    return const_cast<Section*>(std::as_const(*this).FindSection(name));
}

IniFile::Section& IniFile::SectionFor(const QString& name) {
    if (Section* found = FindSection(name))
        return *found;
    sectionIndex_.insert(name.toCaseFolded(), sections_.size());
    sections_.push_back({name, {}, {}});
    return sections_.back();
}

bool IniFile::HasSection(const QString& section) const {
    return FindSection(section) != nullptr;
}

bool IniFile::HasKey(const QString& section, const QString& key) const {
    const Section* found = FindSection(section);
    return found != nullptr && found->Find(key) != nullptr;
}

QString IniFile::ReadString(const QString& section, const QString& key,
                            const QString& fallback) const {
    const Section* found = FindSection(section);
    const Entry* entry = found == nullptr ? nullptr : found->Find(key);
    return entry == nullptr ? fallback : entry->value;
}

int IniFile::ReadInteger(const QString& section, const QString& key, int fallback) const {
    bool ok = false;
    // A missing key reads as an empty string, which toInt rejects, so the fallback comes back; so
    // it does for "12x".
    const int value = ReadString(section, key).toInt(&ok);
    return ok ? value : fallback;
}

bool IniFile::ReadBool(const QString& section, const QString& key, bool fallback) const {
    const QString value = ReadString(section, key);
    // Only "1" and "0" count; "true" or "yes" gives the fallback.
    if (value == QLatin1String("1"))
        return true;
    if (value == QLatin1String("0"))
        return false;
    return fallback;
}

void IniFile::WriteString(const QString& section, const QString& key, const QString& input) {
    // A line break inside a value would turn its rest into a key of its own on the next read.
    QString value = input;
    // CRLF is replaced first so it becomes one space, not two: "a\r\nb" is stored as "a b".
    value.replace(QLatin1String("\r\n"), QLatin1String(" "));
    value.replace(u'\r', u' ');
    value.replace(u'\n', u' ');
    Section& target = SectionFor(section);
    if (Entry* entry = target.Find(key))
        entry->value = value;
    else
        target.Append(key, value);
}

void IniFile::WriteInteger(const QString& section, const QString& key, int value) {
    WriteString(section, key, QString::number(value));
}

void IniFile::WriteBool(const QString& section, const QString& key, bool value) {
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::EraseSection(const QString& section) {
    const QString folded = section.toCaseFolded();
    // Removes every section whose name folds to the same text, then renumbers sectionIndex_.
    if (std::erase_if(sections_,
                      [&](const Section& s) { return s.name.toCaseFolded() == folded; }) > 0)
        ReindexSections();
}

void IniFile::DeleteKey(const QString& section, const QString& key) {
    Section* found = FindSection(section);
    const QString folded = key.toCaseFolded();
    if (found != nullptr && std::erase_if(found->entries, [&](const Entry& e) {
                                return e.key.toCaseFolded() == folded;
                            }) > 0)
        found->Reindex();
}

QStringList IniFile::Sections() const {
    QStringList names;
    for (const Section& section : sections_)
        names << section.name;
    return names;
}

QStringList IniFile::Keys(const QString& section) const {
    QStringList keys;
    if (const Section* found = FindSection(section))
        for (const Entry& entry : found->entries)
            keys << entry.key;
    return keys;
}

std::map<qint64, QString> NumberedEntries(const IniFile& ini, const QString& section,
                                          const QString& prefix, qint64 last) {
    std::map<qint64, QString> found;
    for (const QString& key : ini.Keys(section)) {
        if (!key.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        const QString digits = key.mid(prefix.size());
        bool ok = false;
        const qint64 index = digits.toLongLong(&ok);
        // The digits must be the canonical number: with prefix "n", "n7" is taken, while "n07",
        // "n+7" and a bare "n" are skipped, as is any index above last.
        if (!ok || index < 0 || index > last || QString::number(index) != digits)
            continue;
        found.emplace(index, ini.ReadString(section, key));
    }
    return found;
}

QStringList NumberedValues(const IniFile& ini, const QString& section, const QString& prefix,
                           qint64 last) {
    QStringList values;
    // The map yields values in ascending index order, with gaps closed up.
    for (const auto& [index, value] : NumberedEntries(ini, section, prefix, last))
        values << value;
    return values;
}

QStringList SplitTerminatedList(const QString& value) {
    QStringList pieces = value.split(u',');
    // Each entry ends with a comma, so the piece after the last comma is dropped: "a,b," gives a
    // and b, while "a,b" gives only a. Empty pieces from ",," are removed.
    pieces.removeLast();
    pieces.removeAll(QString());
    return pieces;
}

QString JoinTerminatedList(const QStringList& entries) {
    QString out;
    // Every entry, the last included, gets a trailing comma, as SplitTerminatedList expects.
    for (const QString& entry : entries)
        out += entry + u',';
    return out;
}

} // namespace norvu
