/*
 * Maps the three script object kinds to the type names stored in their files, and reads and writes
 * object fields as strings in the DATA section. kKinds is the single table both lookups walk.
 * DefaultObjectFields gives a new file's content, and WriteObjectFields writes only the keys a
 * kind uses: channel and addresslist for auto-op, the message keys for the others.
 */
#include "automation/script_object_file.h"

#include "automation/script_files.h"

#include <array>

namespace norvu {

namespace {

const QString kSection = QString::fromLatin1(kScriptSection);

struct KindRow {
    ScriptObjectKind kind;
    const char* type;
};
constexpr std::array<KindRow, 3> kKinds = {{
    {ScriptObjectKind::Greeter, "channelautogreet"},
    {ScriptObjectKind::Farewell, "channelautofarewell"},
    {ScriptObjectKind::AutoOp, "channelautoop"},
}};

} // namespace

// Matching is exact and case-sensitive; an unknown type gives nullopt, which callers treat as no
// usable object.
std::optional<ScriptObjectKind> KindOfType(const QString& type) {
    for (const KindRow& row : kKinds)
        if (type == QLatin1String(row.type))
            return row.kind;
    return std::nullopt;
}

QString TypeName(ScriptObjectKind kind) {
    for (const KindRow& row : kKinds)
        if (row.kind == kind)
            return QString::fromLatin1(row.type);
    return {};
}

ScriptObjectFields DefaultObjectFields(ScriptObjectKind kind) {
    ScriptObjectFields fields;
    fields.type = TypeName(kind);
    // An auto-op object starts with only its type; channel and address list stay empty.
    if (kind == ScriptObjectKind::AutoOp)
        return fields;
    fields.message =
        kind == ScriptObjectKind::Greeter
            ? QStringLiteral("Welcome to <channel>, <nick>!  Thanks for stopping by! If you have "
                             "any questions about our channel, just ask <yournick>.")
            : QStringLiteral("Thanks for visiting <channel>, <nick>!");
    // "0" sends to everybody and, as sendas, as a private message.
    fields.sendTo = QStringLiteral("0");
    fields.sendAs = QStringLiteral("0");
    return fields;
}

ScriptObjectFields ReadObjectFields(const IniFile& file) {
    const auto read = [&](const char* key) { return file.ReadString(kSection, key); };
    return ScriptObjectFields{read("type"),       read("channel"),      read("message"),
                              read("sendto"),     read("sendnicklist"), read("sendas"),
                              read("addresslist")};
}

void WriteObjectFields(IniFile& file, ScriptObjectKind kind, const ScriptObjectFields& fields,
                       bool withType) {
    const auto write = [&](const char* key, const QString& value) {
        file.WriteString(kSection, key, value);
    };
    if (withType)
        write("type", TypeName(kind));
    write("channel", fields.channel);
    // Keys of the other kind are left as they are in the file, not erased.
    if (kind == ScriptObjectKind::AutoOp) {
        write("addresslist", fields.addressList);
        return;
    }
    write("message", fields.message);
    write("sendto", fields.sendTo);
    write("sendnicklist", fields.sendNickList);
    write("sendas", fields.sendAs);
}

} // namespace norvu
