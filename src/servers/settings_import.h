#pragma once

#include "servers/server_node.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace norvu {

class IniFile;

// Reading another client's settings folder into one value, without touching the program:
// the caller applies a successful read as a whole, so a wrong folder changes nothing.

// The settings layouts we can read.
enum class ImportFormat {
    MircServersIni, // mirc.ini + servers.ini, server keys "n0", "n1", ...
    MircSvKeys,     // mirc.ini alone, server keys "sv0", "sv1", ...
    EarlierIni,     // norvuirc.ini with the servers in it
    EarlierServmstr // norvuirc.ini + servmstr.ini
};

struct ImportClient {
    QString name; // as the dialog lists it
    ImportFormat format;
};

// The clients the dialog offers, in its order.
const std::vector<ImportClient>& ImportClients();

struct ImportedSettings {
    // Identity fields, each only when the file gave a valid value other than the default.
    std::optional<QString> name;
    std::optional<QString> email;
    std::optional<QString> ident;
    // Valid nicknames in the file's order. replaceNicknames: they replace the list and the
    // first becomes the current nickname; otherwise they are only added (mIRC's alternative
    // nickname without a main one). Empty: the nickname list stays as it is.
    QStringList nicknames;
    bool replaceNicknames = false;
    // Valid notify nicks; empty: the notify list stays as it is.
    QStringList notify;
    // "Imported " + client name, with a folder per network and the servers (each with its
    // HOST: and PORT: lines).
    std::unique_ptr<ServerNode> folder;
    int serverCount = 0;
};

// Bounds on what one import takes, whatever counts the files claim.
inline constexpr int kMaxImportedNotify = 500;
inline constexpr int kMaxImportedNicknames = 100;
inline constexpr int kMaxImportedServers = 5000;
inline constexpr int kMaxImportedPortsPerServer = 20;
inline constexpr qint64 kMaxImportFileBytes = 8 * 1024 * 1024;
inline constexpr int kMaxNicknameLength = 30;

// Reads the client's files in folder. Nothing when no server was found: the folder holds no
// settings of that client (and then nothing else of it is taken either).
std::optional<ImportedSettings> ReadImport(const QString& folder, const ImportClient& client);

// --- the pieces, for the readers' tests and the fuzz target

// The file of that name in folder, its name compared ignoring case; empty when none.
QString FindFileIgnoringCase(const QString& folder, const QString& name);
// A settings file's text: only a regular file up to kMaxImportFileBytes (a FIFO would block
// for ever); a UTF-8 byte order mark is dropped and UTF-16 is decoded by its mark.
std::optional<IniFile> ReadImportFile(const QString& path);
// The bytes as settings text, with the byte order marks handled as above.
IniFile ParseImportBytes(const QByteArray& bytes);

// Field checks: a nickname has no blank, comma or control character and at most
// kMaxNicknameLength characters; an ident no blank, "@" or control character; a full name
// (or e-mail) no control character.
bool IsImportableNickname(const QString& nick);
bool IsImportableIdent(const QString& ident);
bool IsImportableText(const QString& text);

// A caption the server list file reads back: control characters become blanks, blanks
// around go, and the data-line labels lose their colon.
QString CleanImportedCaption(const QString& caption);

// mIRC's port list: single ports, "+port" (kept as written) and ranges "a-b" expanded, at
// most kMaxImportedPortsPerServer ports, out-of-range ones dropped. Empty when none is left.
QString ImportedPortList(const QString& ports);

struct MircServerEntry {
    QString network; // empty: directly in the imported folder
    QString description;
    QString host;
    QString ports; // as ImportedPortList gives them
};
// One mIRC server value ("Net: DescriptionSERVER:host:portsGROUP:group"); nothing when it
// has no host or no usable port.
std::optional<MircServerEntry> ParseMircServer(const QString& value);

// The readers behind ReadImport, over files already read; a null servers file reads no
// servers.
ImportedSettings ReadMircSettings(const IniFile& mircIni, const IniFile* serversIni,
                                  const QString& serverKeyPrefix, const QString& clientName);
// EarlierIni reads the servers from norvuIni itself, EarlierServmstr from serversIni.
ImportedSettings ReadEarlierSettings(const IniFile& norvuIni, const IniFile* serversIni,
                                     ImportFormat format, const QString& clientName);

} // namespace norvu
