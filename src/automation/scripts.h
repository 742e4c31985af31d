#pragma once

#include "automation/script_files.h"
#include "automation/script_objects.h"

#include <QObject>
#include <QString>
#include <optional>
#include <vector>

namespace norvu {

class Asker;
class ChatRegistry;
class OwnNickSource;
class ServerLineSender;

// The current script, its rows and the active objects built from the rows switched on,
// and what the objects do when an event is raised. The Scripts page shows and edits it.
class Scripts : public QObject {
    Q_OBJECT
public:
    using TextBudget = std::function<int(const QByteArray& head, const QByteArray& tail)>;

    // programFolder ends in "/".
    Scripts(const QString& programFolder, ServerLineSender& sender, OwnNickSource& ownNick,
            ChatRegistry& chats, Asker& asker, TextBudget textBudget, QObject* parent = nullptr);

    // The reaction to a raised event: the active objects act unless scripts are disabled.
    void OnEvent(const ProgramEvent& event);

    const QString& ProgramFolder() const { return programFolder_; }
    bool Disabled() const { return disabled_; }
    void SetDisabled(bool disabled);

    // The script's file name with ".sct", or empty.
    const QString& CurrentScriptName() const { return currentName_; }
    // "Current Script is: " and the name shown.
    const QString& Caption() const { return caption_; }
    const std::vector<ScriptRow>& Rows() const { return rows_; }
    const std::vector<ScriptObject>& ActiveObjects() const { return active_; }

    // Makes a script of scripts/ current; rows whose object file is missing are dropped.
    // False when the file does not exist (the script is then empty).
    bool LoadScript(const QString& fileName);
    void CreateNewScript();
    // Writes the rows as scripts/ + the file name of path, which becomes the current name.
    // False when nothing was written.
    bool SaveScript(const QString& path);
    // The object files the "Add Script Object" dialog offers.
    QStringList ObjectFileNames() const;
    // Adds a row for an object file; a name the script has already gets a numbered copy of
    // the object with its kind's defaults.
    void AddObject(const QString& objectFileName);
    void SetRowOn(int row, bool on);
    void DeleteRow(int row);
    // Moves a row one place (delta -1 or +1) within the list; the row's new index.
    int MoveRow(int row, int delta);
    // The new name is checked and, when it cannot be taken, said in a message box.
    void RenameObject(int row, const QString& newName);

    // The kind and fields of a row's object file, when it exists and has a known type.
    struct ObjectFile {
        ScriptObjectKind kind;
        ScriptObjectFields fields;
    };
    std::optional<ObjectFile> ReadObject(int row) const;
    // Writes an edited object back (its type stays) and rebuilds the active objects.
    bool WriteObject(int row, const ScriptObjectFields& fields);

    static constexpr const char* kInvalidName = "Invalid Name.  Select another Name.";
    static constexpr const char* kNameTaken =
        "That Script Object Name is already exists.  Select another Name.";

signals:
    void RowsChanged();
    void CaptionChanged(const QString& caption);
    void DisabledChanged(bool disabled);

private:
    bool ValidRow(int row) const { return row >= 0 && row < int(rows_.size()); }
    bool HasRow(const QString& name) const;
    void SetCaption(const QString& name);
    void Rebuild();
    void Tell(const QString& text);

    QString programFolder_;
    ServerLineSender& sender_;
    OwnNickSource& ownNick_;
    ChatRegistry& chats_;
    Asker& asker_;
    const TextBudget textBudget_;
    bool disabled_ = false;
    QString currentName_;
    QString caption_;
    std::vector<ScriptRow> rows_;
    std::vector<ScriptObject> active_;
};

} // namespace norvu
