#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <map>
#include <vector>

namespace norvu {

// The sectioned key=value text form shared by the settings file, themes, scripts and
// script objects. Section and key names compare ignoring case; values are read whole
// (no length cut) with surrounding blanks trimmed. The order of sections and keys is
// kept, so a file read and written back keeps its shape. Sections and keys are indexed by
// their case-folded names, so reading a file costs time in proportion to its size however
// many keys one section holds.
class IniFile {
public:
    IniFile() = default;

    // Reads a file as UTF-8, or as Latin-1 when it is not valid UTF-8. A missing file
    // gives an empty IniFile and false.
    bool Load(const QString& path);
    void Parse(const QByteArray& bytes);

    // Writes as UTF-8 to a temporary file that replaces the old one only when the whole
    // write succeeded, so a failure never leaves a half-written file.
    bool Save(const QString& path) const;
    QByteArray ToBytes() const;

    bool HasSection(const QString& section) const;
    bool HasKey(const QString& section, const QString& key) const;
    QString ReadString(const QString& section, const QString& key,
                       const QString& fallback = QString()) const;
    // A value that is not a whole decimal number gives the fallback.
    int ReadInteger(const QString& section, const QString& key, int fallback) const;
    // "1" is true, "0" false; anything else gives the fallback.
    bool ReadBool(const QString& section, const QString& key, bool fallback) const;

    // CR and LF in a value are written as blanks.
    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);
    void WriteBool(const QString& section, const QString& key, bool value);

    void EraseSection(const QString& section);
    void DeleteKey(const QString& section, const QString& key);
    QStringList Sections() const;
    QStringList Keys(const QString& section) const;

private:
    struct Entry {
        QString key;
        QString value;
    };
    struct Section {
        QString name;
        std::vector<Entry> entries;
        QHash<QString, size_t> index; // folded key -> its entry

        const Entry* Find(const QString& key) const;
        Entry* Find(const QString& key) {
            return const_cast<Entry*>(std::as_const(*this).Find(key));
        }
        void Append(const QString& key, const QString& value);
        void Reindex();
    };

    const Section* FindSection(const QString& name) const;
    Section* FindSection(const QString& name);
    Section& SectionFor(const QString& name);
    void ReindexSections();

    std::vector<Section> sections_;
    QHash<QString, size_t> sectionIndex_; // folded name -> its section
};

// Replaces a file's content atomically: a temporary file in the same folder, renamed
// over the old one only after every byte was written and flushed.
bool WriteFileAtomically(const QString& path, const QByteArray& content);

// The numbered keys prefix + n of a section, n from 0 to last, by n. Only the keys actually
// present are visited, so a huge count in a damaged file costs nothing; only the canonical
// spelling names an entry ("01" is not key 1).
std::map<qint64, QString> NumberedEntries(const IniFile& ini, const QString& section,
                                          const QString& prefix, qint64 last);
// Their values in index order.
QStringList NumberedValues(const IniFile& ini, const QString& section, const QString& prefix,
                           qint64 last);

// Lists stored as entries that each end with "," ("ann,bob,"): text after the last comma is
// not an entry, and empty entries are dropped.
QStringList SplitTerminatedList(const QString& value);
QString JoinTerminatedList(const QStringList& entries);

// Decodes file or protocol text: UTF-8 when it is valid UTF-8, else Latin-1.
QString DecodeText(const QByteArray& bytes);

} // namespace norvu
