#pragma once

#include "base/folder_entries.h"
#include "base/ini_file.h"

#include <QString>
#include <vector>

namespace norvu {

// A script is a file in scripts/ listing script objects by name, each switched on or off;
// each object is a file of its own in scripts/objects/. Both are settings files with every
// key in the section DATA.
inline constexpr const char* kScriptSection = "DATA";

struct ScriptRow {
    bool on = false;
    QString name; // the object's file name without ".obj"
};

QString ScriptsFolder(const QString& programFolder);
QString ObjectsFolder(const QString& programFolder);
QString ObjectFilePath(const QString& programFolder, const QString& objectName);

// A file name without a final extension (".sct", ".obj") in any case; other dots stay, so
// "my.chat.sct" is the script "my.chat".
QString WithoutExtension(const QString& fileName, const QString& extension);

// The rows of a script file in their order. Only the numbered keys present are read, so a
// damaged count costs nothing.
std::vector<ScriptRow> ReadScriptRows(const IniFile& script);
// Replaces the rows of a script file; keys the program does not know stay.
void WriteScriptRows(IniFile& script, const std::vector<ScriptRow>& rows);
// Points the rows naming oldName (in any case) at newName, keeping their on/off mark.
// False when no row named it.
bool RenameScriptRows(IniFile& script, const QString& oldName, const QString& newName);

} // namespace norvu
