#include "automation/script_files.h"

namespace norvu {

namespace {

const QString kSection = QString::fromLatin1(kScriptSection);
const QString kMaxObject = QStringLiteral("maxobject");

// The numbered keys of a script, up to its count.
std::map<qint64, QString> RowKeys(const IniFile& script) {
    const int maxObject = script.ReadInteger(kSection, kMaxObject, 0);
    return NumberedEntries(script, kSection, QString(), maxObject);
}

// "1,name" or "0,name"; a row is on unless its mark is "0".
ScriptRow ParseRow(const QString& value) {
    return ScriptRow{!value.startsWith(u'0'), value.mid(2)};
}

} // namespace

QString ScriptsFolder(const QString& programFolder) {
    return programFolder + QStringLiteral("scripts/");
}

QString ObjectsFolder(const QString& programFolder) {
    return programFolder + QStringLiteral("scripts/objects/");
}

QString ObjectFilePath(const QString& programFolder, const QString& objectName) {
    return ObjectsFolder(programFolder) + objectName + QStringLiteral(".obj");
}

QString WithoutExtension(const QString& fileName, const QString& extension) {
    if (fileName.endsWith(extension, Qt::CaseInsensitive))
        return fileName.chopped(extension.size());
    return fileName;
}

std::vector<ScriptRow> ReadScriptRows(const IniFile& script) {
    std::vector<ScriptRow> rows;
    for (const auto& [index, value] : RowKeys(script))
        rows.push_back(ParseRow(value));
    return rows;
}

void WriteScriptRows(IniFile& script, const std::vector<ScriptRow>& rows) {
    // Every key a row could be read from goes, whatever the old count said, so no stale
    // row comes back; a key such as "01" names no row and stays like any unknown key.
    std::vector<std::pair<QString, QString>> kept;
    for (const QString& key : script.Keys(kSection)) {
        bool numbered = false;
        const qint64 index = key.toLongLong(&numbered);
        if ((numbered && index >= 0 && QString::number(index) == key) ||
            key.compare(kMaxObject, Qt::CaseInsensitive) == 0)
            continue;
        kept.emplace_back(key, script.ReadString(kSection, key));
    }
    script.EraseSection(kSection);
    for (const auto& [key, value] : kept)
        script.WriteString(kSection, key, value);
    script.WriteInteger(kSection, kMaxObject, int(rows.size()) - 1);
    for (std::size_t n = 0; n < rows.size(); ++n)
        script.WriteString(kSection, QString::number(n),
                           (rows[n].on ? QStringLiteral("1,") : QStringLiteral("0,")) +
                               rows[n].name);
}

bool RenameScriptRows(IniFile& script, const QString& oldName, const QString& newName) {
    bool renamed = false;
    for (const auto& [index, value] : RowKeys(script)) {
        if (value.mid(2).compare(oldName, Qt::CaseInsensitive) != 0)
            continue;
        script.WriteString(kSection, QString::number(index), value.left(2) + newName);
        renamed = true;
    }
    return renamed;
}

} // namespace norvu
