/*
 * Keeps the rows of the current script, the objects it switches on, and the object files behind
 * them in scripts/objects/. Every change to the rows goes through Rebuild, which reloads each
 * switched-on object file into active_. OnEvent runs only active_ against program events, sends
 * the resulting lines, and writes any shown text into the event's chat. Failures reach the user as
 * a warning through the asker. Disabling stops OnEvent without touching the rows.
 */
#include "automation/scripts.h"

#include "base/asker.h"
#include "chat/chat_registry.h"
#include "session/own_nick_source.h"
#include "session/server_line_sender.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace norvu {

namespace {

const QString kScriptExtension = QStringLiteral(".sct");
const QString kObjectExtension = QStringLiteral(".obj");
// The numbered copies "Add Script Object" makes of an object already in the script.
constexpr int kMaxCopyNumber = 999;

} // namespace

Scripts::Scripts(const QString& programFolder, ServerLineSender& sender, OwnNickSource& ownNick,
                 ChatRegistry& chats, Asker& asker, TextBudget textBudget, QObject* parent)
    : QObject(parent), programFolder_(programFolder), sender_(sender), ownNick_(ownNick),
      chats_(chats), asker_(asker), textBudget_(std::move(textBudget)) {}

void Scripts::OnEvent(const ProgramEvent& event) {
    if (disabled_ || active_.empty())
        return;
    // The own nick is read again at each event, so a nick change is used at once.
    const ScriptContext context{ownNick_.OwnNick(), textBudget_};
    for (const ScriptLine& line : RunScriptObjects(active_, event, context)) {
        sender_.SendServerLine(line.line, line.lane);
        // Shown text goes only to a chat the registry still contains; channel messages and actions
        // carry it, private greetings do not.
        if (!line.shown.isEmpty() && event.chat != nullptr && chats_.Contains(event.chat))
            chats_.WriteChatLine(event.chat, line.shown, kOriginYou);
    }
}

void Scripts::SetDisabled(bool disabled) {
    if (disabled_ == disabled)
        return;
    disabled_ = disabled;
    emit DisabledChanged(disabled);
}

bool Scripts::HasRow(const QString& name) const {
    return std::any_of(rows_.begin(), rows_.end(), [&](const ScriptRow& row) {
        return row.name.compare(name, Qt::CaseInsensitive) == 0;
    });
}

void Scripts::SetCaption(const QString& name) {
    caption_ = QStringLiteral("Current Script is: ") + name;
    emit CaptionChanged(caption_);
}

bool Scripts::LoadScript(const QString& fileName) {
    // The name and caption are set even when the file is missing or the name is not plain; the
    // return value tells whether the file was found.
    currentName_ = fileName;
    SetCaption(fileName);
    rows_.clear();
    IniFile script;
    const bool found =
        IsPlainFileName(fileName) && script.Load(ScriptsFolder(programFolder_) + fileName);
    // Rows whose name is not a plain file name or whose object file is absent are dropped, so
    // every kept row names an existing file.
    for (const ScriptRow& row : ReadScriptRows(script))
        if (IsPlainFileName(row.name) &&
            QFileInfo::exists(ObjectFilePath(programFolder_, row.name)))
            rows_.push_back(row);
    Rebuild();
    return found;
}

void Scripts::CreateNewScript() {
    rows_.clear();
    SetCaption(QStringLiteral("NewScript"));
    Rebuild();
}

bool Scripts::SaveScript(const QString& path) {
    // Only the file name part of path is used, and the script is always saved into the scripts
    // folder.
    const QString name = QFileInfo(path).fileName();
    if (name.isEmpty())
        return false;
    currentName_ = name;
    SetCaption(name);
    const QString file = ScriptsFolder(programFolder_) + name;
    IniFile script;
    script.Load(file); // keys the program does not know stay
    WriteScriptRows(script, rows_);
    if (script.Save(file))
        return true;
    Tell(QStringLiteral("Unable to write to ") + file);
    return false;
}

QStringList Scripts::ObjectFileNames() const {
    return QDir(ObjectsFolder(programFolder_))
        .entryList({QStringLiteral("*.obj")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

void Scripts::AddObject(const QString& objectFileName) {
    if (!objectFileName.endsWith(kObjectExtension, Qt::CaseInsensitive))
        return;
    const QString base = WithoutExtension(objectFileName, kObjectExtension);
    if (!IsPlainFileName(base))
        return;
    // A new name gets a row that is off. A name already in the script gets a copy file named base
    // plus the first free number from 1 to 999 instead, holding the kind's defaults rather than
    // the original's fields; with "greet1" taken, "greet" becomes "greet2".
    if (!HasRow(base)) {
        rows_.push_back(ScriptRow{false, base});
        emit RowsChanged();
        return;
    }
    // The copy is a new object of the original's kind; without a known kind there is
    // nothing to make, and a row naming no file would be lost at the next load.
    IniFile original;
    original.Load(ObjectFilePath(programFolder_, base));
    const auto kind = KindOfType(ReadObjectFields(original).type);
    if (!kind)
        return;
    for (int n = 1; n <= kMaxCopyNumber; ++n) {
        const QString copy = base + QString::number(n);
        // An object file outside this script is still the user's: never write over it.
        if (HasRow(copy) || QFileInfo::exists(ObjectFilePath(programFolder_, copy)))
            continue;
        IniFile created;
        WriteObjectFields(created, *kind, DefaultObjectFields(*kind), true);
        // When writing fails no row is added, so no row names a missing file.
        if (!created.Save(ObjectFilePath(programFolder_, copy)))
            return;
        rows_.push_back(ScriptRow{false, copy});
        emit RowsChanged();
        return;
    }
}

void Scripts::SetRowOn(int row, bool on) {
    if (!ValidRow(row) || rows_[row].on == on)
        return;
    rows_[row].on = on;
    Rebuild();
}

void Scripts::DeleteRow(int row) {
    if (!ValidRow(row))
        return;
    rows_.erase(rows_.begin() + row);
    Rebuild();
}

// Swaps with the row delta away; an out-of-range source or target leaves the rows alone and
// returns row, so moving row 0 by -1 returns 0.
int Scripts::MoveRow(int row, int delta) {
    const int to = row + delta;
    if (!ValidRow(row) || !ValidRow(to))
        return row;
    std::swap(rows_[row], rows_[to]);
    Rebuild();
    return to;
}

void Scripts::RenameObject(int row, const QString& newName) {
    const QString name = newName.trimmed();
    if (!ValidRow(row) || name.isEmpty())
        return;
    // A name with a folder in it would move the file out of scripts/objects/.
    if (!IsPlainFileName(name)) {
        Tell(QString::fromLatin1(kInvalidName));
        return;
    }
    const QString target = ObjectFilePath(programFolder_, name);
    if (QFileInfo::exists(target)) {
        Tell(QString::fromLatin1(kNameTaken));
        return;
    }
    const QString oldName = rows_[row].name;
    // The file is renamed first. Only on success are the row and the rows of every script file in
    // the folder pointed at the new name, each file saved only when a row in it changed.
    if (!QFile::rename(ObjectFilePath(programFolder_, oldName), target)) {
        Tell(QString::fromLatin1(kInvalidName));
        return;
    }
    rows_[row].name = name;
    const QString folder = ScriptsFolder(programFolder_);
    for (const QString& file :
         QDir(folder).entryList({QStringLiteral("*.sct")}, QDir::Files, QDir::Name)) {
        IniFile script;
        if (script.Load(folder + file) && RenameScriptRows(script, oldName, name))
            script.Save(folder + file);
    }
    Rebuild();
}

std::optional<Scripts::ObjectFile> Scripts::ReadObject(int row) const {
    if (!ValidRow(row))
        return std::nullopt;
    IniFile file;
    if (!file.Load(ObjectFilePath(programFolder_, rows_[row].name)))
        return std::nullopt;
    ScriptObjectFields fields = ReadObjectFields(file);
    const auto kind = KindOfType(fields.type);
    if (!kind)
        return std::nullopt;
    return ObjectFile{*kind, std::move(fields)};
}

bool Scripts::WriteObject(int row, const ScriptObjectFields& fields) {
    // ReadObject confirms that the file loads and has a known kind, and that kind is kept: the
    // type key is not rewritten from fields.type.
    const auto current = ReadObject(row);
    if (!current)
        return false;
    const QString path = ObjectFilePath(programFolder_, rows_[row].name);
    IniFile file;
    file.Load(path);
    WriteObjectFields(file, current->kind, fields, false);
    const bool saved = file.Save(path);
    if (!saved)
        Tell(QStringLiteral("Unable to write to ") + path);
    Rebuild();
    return saved;
}

// Files that fail to load or carry an unknown type are skipped, so their rows stay listed but do
// nothing.
void Scripts::Rebuild() {
    active_.clear();
    for (const ScriptRow& row : rows_) {
        if (!row.on)
            continue;
        IniFile file;
        if (!file.Load(ObjectFilePath(programFolder_, row.name)))
            continue;
        const ScriptObjectFields fields = ReadObjectFields(file);
        if (const auto kind = KindOfType(fields.type))
            active_.push_back(MakeScriptObject(*kind, fields));
    }
    emit RowsChanged();
}

void Scripts::Tell(const QString& text) {
    Question question;
    question.text = text;
    question.warning = true;
    asker_.Ask(question, {});
}

} // namespace norvu
