#pragma once

#include "base/ini_file.h"

#include <QString>
#include <optional>

namespace norvu {

// The three kinds of script object and the type names their files carry.
enum class ScriptObjectKind { Greeter, Farewell, AutoOp };

std::optional<ScriptObjectKind> KindOfType(const QString& type);
QString TypeName(ScriptObjectKind kind);

// What an object file holds, every field as text. The greeter and the farewell use all but
// addressList; the auto-op object uses channel and addressList.
struct ScriptObjectFields {
    QString type;
    QString channel;      // a channel name, or "all" in any case
    QString message;      // the template, with the placeholders <nick>, <yournick>, <channel>
    QString sendTo;       // "0" everybody, "1" only the nicks of sendNickList
    QString sendNickList; // nicks, each followed by ","
    QString sendAs;       // "0" to "4", see ScriptSendAs
    QString addressList;  // masks nick!user@host, each followed by ","
};

// The content of a new object file of a kind.
ScriptObjectFields DefaultObjectFields(ScriptObjectKind kind);

ScriptObjectFields ReadObjectFields(const IniFile& file);
// Writes the keys the kind has; the type only when withType (an edit keeps the file's).
void WriteObjectFields(IniFile& file, ScriptObjectKind kind, const ScriptObjectFields& fields,
                       bool withType);

} // namespace norvu
