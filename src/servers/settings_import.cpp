/*
 * Reads another IRC client's settings folder into one ImportedSettings value. ReadImport picks the
 * files by the client's format, finds each by a case-insensitive name and reads it with
 * ReadImportFile, which takes only regular files up to a size bound and handles byte order marks.
 * It then hands the parsed IniFile objects to ReadMircSettings or ReadEarlierSettings. Both
 * readers pass identities, nicknames and hosts through the IsImportable checks and collect servers
 * in an ImportedTree, which caps the count and groups servers under per-network folders. A read
 * that yields no server returns nothing at all, so the other fields are only taken together with
 * at least one server.
 */
#include "servers/settings_import.h"

#include "base/ini_file.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QStringDecoder>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace norvu {

// The dialog fills its list from this vector and indexes it by row, so an entry's position
// matters; the name also becomes the imported folder's caption.
const std::vector<ImportClient>& ImportClients() {
    static const std::vector<ImportClient> clients = {
        {QStringLiteral("Mirc 5.02"), ImportFormat::MircServersIni},
        {QStringLiteral("Mirc 5.00"), ImportFormat::MircServersIni},
        {QStringLiteral("Mirc 4.72"), ImportFormat::MircServersIni},
        {QStringLiteral("Mirc 4.70"), ImportFormat::MircServersIni},
        {QStringLiteral("Mirc 4.50"), ImportFormat::MircServersIni},
        {QStringLiteral("Mirc 4.52"), ImportFormat::MircSvKeys},
        {QStringLiteral("Mirc 4.10"), ImportFormat::MircSvKeys},
        {QStringLiteral("NorvuIRC 1.20"), ImportFormat::EarlierIni},
        {QStringLiteral("NorvuIRC 1.21"), ImportFormat::EarlierIni},
        {QStringLiteral("NorvuIRC 1.22"), ImportFormat::EarlierIni},
        {QStringLiteral("NorvuIRC 1.23"), ImportFormat::EarlierIni},
        {QStringLiteral("NorvuIRC 1.24"), ImportFormat::EarlierServmstr},
    };
    return clients;
}

// --- files

QString FindFileIgnoringCase(const QString& folder, const QString& name) {
    const QDir dir(folder);
    // System entries too: a FIFO of that name is found here and refused when read, rather
    // than a second file of another case being taken in its place.
    const QStringList entries =
        dir.entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
    // An exact match wins; otherwise the first entry equal ignoring case, in name order, is taken,
    // e.g. "Mirc.ini" when only that exists. The empty result for no match is what ReadImportFile
    // treats as nothing to read.
    if (entries.contains(name))
        return dir.filePath(name);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return {};
}

IniFile ParseImportBytes(const QByteArray& bytes) {
    QByteArray utf8 = bytes;
    // Only a leading mark decides the encoding: EF BB BF is dropped, FF FE decodes as UTF-16
    // little-endian, FE FF as big-endian, and anything else reaches the parser unchanged.
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        utf8 = bytes.mid(3);
    } else if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decode(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE
                                                           : QStringDecoder::Utf16BE);
        // The two mark bytes are cut before decoding so they do not come back as U+FEFF at the
        // start of the text.
        utf8 = QString(decode(bytes.mid(2))).toUtf8();
    }
    IniFile ini;
    ini.Parse(utf8);
    return ini;
}

std::optional<IniFile> ReadImportFile(const QString& path) {
    // The empty path that FindFileIgnoringCase gives for a missing file ends here without any
    // system call.
    if (path.isEmpty())
        return std::nullopt;
    // Opened without blocking and checked on the open descriptor, so a FIFO put in the
    // file's place after the folder was listed cannot hang the window either.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat info {};
    QByteArray bytes;
    // Anything but a regular file, or one larger than kMaxImportFileBytes (8 MiB), is refused
    // before a byte is read.
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= 0 &&
              info.st_size <= kMaxImportFileBytes;
    if (ok) {
        bytes.resize(qsizetype(info.st_size));
        qsizetype got = 0;
        // Reads up to the size fstat gave; a read error or end of file stops early and truncate
        // keeps only what arrived, so a file that shrank meanwhile yields its shorter text.
        while (got < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
            if (n <= 0)
                break;
            got += n;
        }
        bytes.truncate(got);
    }
    ::close(fd);
    // The descriptor is closed on both paths before the result is decided.
    if (!ok)
        return std::nullopt;
    return ParseImportBytes(bytes);
}

// --- fields

namespace {
// Besides the Cc category, U+2028 and U+2029 are refused as well.
bool HasControl(const QString& text) {
    for (QChar c : text)
        if (c.category() == QChar::Other_Control || c == QChar(0x2028) || c == QChar(0x2029))
            return true;
    return false;
}

// At most 255 characters, no blank and no control character; nothing else about the name is
// checked.
bool IsImportableHost(const QString& host) {
    return !host.isEmpty() && host.size() <= 255 && !HasControl(host) && !host.contains(u' ');
}

// A whole decimal number of at most nine digits, else -1.
qint64 Decimal(QStringView text) {
    // Nine digits keep the value below 10^9, so toLongLong cannot overflow; "1234567890", "+5", "
    // 7" and "" all give -1, while leading zeros pass ("007" gives 7).
    if (text.isEmpty() || text.size() > 9)
        return -1;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return -1;
    return text.toLongLong();
}
} // namespace

bool IsImportableNickname(const QString& nick) {
    return !nick.isEmpty() && nick.size() <= kMaxNicknameLength && !nick.contains(u' ') &&
           !nick.contains(u',') && !HasControl(nick);
}

bool IsImportableIdent(const QString& ident) {
    return !ident.isEmpty() && !ident.contains(u' ') && !ident.contains(u'@') && !HasControl(ident);
}

bool IsImportableText(const QString& text) {
    return !text.isEmpty() && !HasControl(text);
}

QString CleanImportedCaption(const QString& caption) {
    QString out = caption;
    // Each whitespace or control character becomes one blank, so "a\tb" becomes "a b"; runs are
    // not collapsed.
    for (QChar& c : out)
        if (c.category() == QChar::Other_Control || c.isSpace())
            c = u' ';
    // "HOST: " in a first child's caption would make its folder read back as a server.
    out.replace(QLatin1String("HOST:"), QLatin1String("HOST"));
    out.replace(QLatin1String("PORT:"), QLatin1String("PORT"));
    // Trimming comes last so the blanks made from tabs or newlines at the edges go too.
    return out.trimmed();
}

QString ImportedPortList(const QString& ports) {
    QStringList out;
    // Worked example: "6660-6662, +7000" gives "6660,6661,6662,+7000"; a '+' marks every port of
    // its range, and pieces that are not plain decimals, such as "abc" or "6667-", are skipped.
    for (QStringView piece : QStringView(ports).split(u',')) {
        piece = piece.trimmed();
        const bool plus = piece.startsWith(u'+');
        if (plus)
            piece = piece.mid(1);
        const qsizetype dash = piece.indexOf(u'-');
        qint64 first = Decimal(dash < 0 ? piece : piece.left(dash));
        qint64 last = dash < 0 ? first : Decimal(piece.mid(dash + 1));
        if (first < 0 || last < 0)
            continue;
        // Bounds are clamped rather than refused: "0-2" gives 1,2 and "65530-70000" stops at
        // 65535; a reversed range such as "7000-6000" adds nothing.
        first = std::max<qint64>(first, 1);
        last = std::min<qint64>(last, 65535);
        // The cap counts ports across all pieces, so a wide first range can leave no room for
        // later pieces.
        for (qint64 port = first; port <= last && out.size() < kMaxImportedPortsPerServer; ++port)
            out << (plus ? QStringLiteral("+") : QString()) + QString::number(port);
    }
    return out.join(u',');
}

std::optional<MircServerEntry> ParseMircServer(const QString& value) {
    static const QString kServer = QStringLiteral("SERVER:");
    QString rest = value;
    qsizetype server = rest.indexOf(kServer);
    if (server < 0)
        return std::nullopt;
    MircServerEntry entry;
    // A colon before "SERVER:" ends a network name only if that text has no blank; otherwise the
    // whole prefix stays as description. Example: "Net: Some
    // serverSERVER:irc.example.net:6667GROUP:1" gives network "Net", description "Some server",
    // host "irc.example.net", ports "6667".
    const qsizetype colon = rest.indexOf(u':');
    if (colon < server) {
        const QString network = rest.left(colon).trimmed();
        if (!network.contains(u' ')) {
            entry.network = CleanImportedCaption(network);
            rest = rest.mid(colon + 1);
            // Found again because rest was shortened by the network prefix.
            server = rest.indexOf(kServer);
        }
    }
    entry.description = CleanImportedCaption(rest.left(server));
    rest = rest.mid(server + kServer.size());
    // Without a colon after the host the port text is empty, and the entry is refused below.
    const qsizetype hostEnd = rest.indexOf(u':');
    entry.host = (hostEnd < 0 ? rest : rest.left(hostEnd)).trimmed();
    rest = hostEnd < 0 ? QString() : rest.mid(hostEnd + 1);
    // Text from "GROUP:" on is dropped; the group itself is not imported.
    const qsizetype group = rest.indexOf(QLatin1String("GROUP:"));
    entry.ports = ImportedPortList(group < 0 ? rest : rest.left(group));
    if (!IsImportableHost(entry.host) || entry.ports.isEmpty())
        return std::nullopt;
    return entry;
}

// --- building the result

namespace {
// Builds the "Imported <client>" folder: each server gets a node with HOST: and PORT: child lines,
// placed under a per-network subfolder when a network is given. Networks are matched by exact
// cleaned caption, so "EFnet" and "efnet" make two folders.
class ImportedTree {
public:
    explicit ImportedTree(const QString& clientName) : folder_(std::make_unique<ServerNode>()) {
        folder_->caption = QStringLiteral("Imported ") + clientName;
        folder_->image = kFolderImage;
    }

    bool Full() const { return count_ >= kMaxImportedServers; }

    // Checks the host and ports; a server without a description is named by its host.
    void Add(const QString& network, const QString& description, const QString& host,
             const QString& ports) {
        const QString portList = ImportedPortList(ports);
        // A refused server does not count toward kMaxImportedServers.
        if (Full() || !IsImportableHost(host) || portList.isEmpty())
            return;
        ServerNode* place = folder_.get();
        const QString networkCaption = CleanImportedCaption(network);
        if (!networkCaption.isEmpty()) {
            // The reference into the hash lets the first server of a network create and record its
            // folder in one lookup.
            ServerNode*& found = networks_[networkCaption];
            if (found == nullptr)
                found = Append(*folder_, networkCaption, kFolderImage);
            place = found;
        }
        const QString caption = CleanImportedCaption(description);
        // The host goes into the caption unchanged, which IsImportableHost allows only without
        // blanks or control characters.
        ServerNode* server = Append(*place, caption.isEmpty() ? host : caption, kServerImage);
        Append(*server, QStringLiteral("HOST: ") + host, kServerDataImage);
        Append(*server, QStringLiteral("PORT: ") + portList, kServerDataImage);
        ++count_;
    }

    // An empty tree hands over nothing, so ReadImport sees a null folder and reports no settings;
    // after a move the tree no longer owns its folder, so this is called once.
    void MoveInto(ImportedSettings& out) {
        out.serverCount = count_;
        if (count_ > 0)
            out.folder = std::move(folder_);
    }

private:
    static ServerNode* Append(ServerNode& parent, const QString& caption, int kind) {
        // Each child is appended at the end, keeping the file's order.
        return parent.AddChild(int(parent.children.size()), caption, kind);
    }

    std::unique_ptr<ServerNode> folder_;
    QHash<QString, ServerNode*> networks_; // the folders by caption, exactly
    int count_ = 0;
};

// The readers pass the same text as the read's default and as fallback, so both a missing key and
// the client's own placeholder leave the field unset.
void TakeIdentity(std::optional<QString>& field, const QString& value, const QString& fallback,
                  bool (*valid)(const QString&)) {
    if (value != fallback && valid(value))
        field = value;
}

// Duplicates are compared exactly, so "Nick" and "nick" are both kept; invalid names and anything
// beyond cap are dropped silently.
void AddUnique(QStringList& list, const QString& value, qsizetype cap) {
    if (list.size() < cap && IsImportableNickname(value) && !list.contains(value))
        list << value;
}

// The numbered keys n + suffix of a section (n from 0 to last, canonical decimals), by n.
std::map<qint64, QString> SuffixNumberedEntries(const IniFile& ini, const QString& section,
                                                const QString& suffix, qint64 last) {
    // Keys match the suffix ignoring case, but the number must be written canonically:
    // "01serverhostname" is skipped so index 1 cannot come from two spellings; with last -1
    // nothing is found.
    std::map<qint64, QString> found;
    for (const QString& key : ini.Keys(section)) {
        if (!key.endsWith(suffix, Qt::CaseInsensitive))
            continue;
        const QString digits = key.left(key.size() - suffix.size());
        const qint64 index = Decimal(digits);
        if (index < 0 || index > last || QString::number(index) != digits)
            continue;
        // emplace keeps the first key seen for an index, e.g. when "1serverhostname" and
        // "1ServerHostname" both exist; the map returns indexes in ascending order.
        found.emplace(index, ini.ReadString(section, key));
    }
    return found;
}
} // namespace

ImportedSettings ReadMircSettings(const IniFile& mircIni, const IniFile* serversIni,
                                  const QString& serverKeyPrefix, const QString& clientName) {
    ImportedSettings out;
    // The list ends at the first empty entry, and mIRC keeps at most thirty.
    for (int n = 0; n < 30; ++n) {
        QString nick = mircIni.ReadString(QStringLiteral("NOTIFY"), QStringLiteral("n%1").arg(n));
        if (nick.isEmpty())
            break;
        // Text from "NOTE" on is cut, e.g. "somenick NOTE friend" keeps "somenick", and trimming
        // then drops the blank.
        const qsizetype note = nick.indexOf(QLatin1String("NOTE"));
        if (note >= 0)
            nick.truncate(note);
        AddUnique(out.notify, nick.trimmed(), kMaxImportedNotify);
    }
    const QString mirc = QStringLiteral("mirc");
    TakeIdentity(out.ident,
                 mircIni.ReadString(QStringLiteral("Ident"), QStringLiteral("userid"),
                                    QStringLiteral("YourIdent")),
                 QStringLiteral("YourIdent"), IsImportableIdent);
    TakeIdentity(out.name,
                 mircIni.ReadString(mirc, QStringLiteral("user"), QStringLiteral("YourName")),
                 QStringLiteral("YourName"), IsImportableText);
    TakeIdentity(out.email,
                 mircIni.ReadString(mirc, QStringLiteral("email"), QStringLiteral("YourEmail")),
                 QStringLiteral("YourEmail"), IsImportableText);
    const QString nick =
        mircIni.ReadString(mirc, QStringLiteral("nick"), QStringLiteral("YourNick1"));
    const QString anick =
        mircIni.ReadString(mirc, QStringLiteral("anick"), QStringLiteral("YourNick2"));
    // The main nickname bypasses AddUnique and goes first; anick then goes through AddUnique, so a
    // copy of the main nick is dropped. With only anick valid, replaceNicknames stays false and
    // the name is just added.
    if (nick != QLatin1String("YourNick1") && IsImportableNickname(nick)) {
        out.replaceNicknames = true;
        out.nicknames << nick;
    }
    if (anick != QLatin1String("YourNick2"))
        AddUnique(out.nicknames, anick, kMaxImportedNicknames);

    ImportedTree tree(clientName);
    if (serversIni != nullptr) {
        const QString section = QStringLiteral("Servers");
        // Only the keys there are: the walk ends at the first missing one.
        for (int i = 0; !tree.Full(); ++i) {
            const QString key = serverKeyPrefix + QString::number(i);
            if (!serversIni->HasKey(section, key))
                break;
            const QString value = serversIni->ReadString(section, key);
            if (value == QLatin1String("endofini"))
                break;
            // Entries ParseMircServer refuses are skipped without ending the walk.
            if (const std::optional<MircServerEntry> entry = ParseMircServer(value))
                tree.Add(entry->network, entry->description, entry->host, entry->ports);
        }
    }
    tree.MoveInto(out);
    return out;
}

ImportedSettings ReadEarlierSettings(const IniFile& norvuIni, const IniFile* serversIni,
                                     ImportFormat format, const QString& clientName) {
    ImportedSettings out;
    const QString notify = QStringLiteral("NOTIFY");
    const int topNotify = norvuIni.ReadInteger(notify, QStringLiteral("topnotify"), 0);
    // The count is the file's word only: the keys present are walked, within the cap.
    for (const auto& [n, nick] :
         NumberedEntries(norvuIni, notify, QStringLiteral("notify"), topNotify))
        AddUnique(out.notify, nick.trimmed(), kMaxImportedNotify);

    const QString user = QStringLiteral("user");
    TakeIdentity(out.name,
                 norvuIni.ReadString(user, QStringLiteral("name"), QStringLiteral("YourName")),
                 QStringLiteral("YourName"), IsImportableText);
    TakeIdentity(out.email,
                 norvuIni.ReadString(user, QStringLiteral("email"), QStringLiteral("YourEmail")),
                 QStringLiteral("YourEmail"), IsImportableText);
    TakeIdentity(
        out.ident,
        norvuIni.ReadString(user, QStringLiteral("useridentdid"), QStringLiteral("YourIdentd")),
        QStringLiteral("YourIdentd"), IsImportableIdent);
    // With topnick 0 or missing, no nicknames are read and replaceNicknames stays false.
    const int topNick = norvuIni.ReadInteger(user, QStringLiteral("topnick"), 0);
    if (topNick != 0)
        for (const auto& [n, nick] :
             NumberedEntries(norvuIni, user, QStringLiteral("nick"), topNick))
            AddUnique(out.nicknames, nick.trimmed(), kMaxImportedNicknames);
    // Any valid nickname from this client replaces the whole list.
    out.replaceNicknames = !out.nicknames.isEmpty();

    ImportedTree tree(clientName);
    const QString servers = QStringLiteral("SERVERS");
    if (format == ImportFormat::EarlierIni) {
        // A missing topserver gives -1, for which SuffixNumberedEntries finds nothing, so no
        // servers are read.
        const int top = norvuIni.ReadInteger(servers, QStringLiteral("topserver"), -1);
        for (const auto& [n, host] :
             SuffixNumberedEntries(norvuIni, servers, QStringLiteral("serverhostname"), top)) {
            if (tree.Full())
                break;
            // The description and port keys are built from the same canonical number as the host
            // key.
            const QString number = QString::number(n);
            tree.Add({}, norvuIni.ReadString(servers, number + QStringLiteral("serverdescription")),
                     host, norvuIni.ReadString(servers, number + QStringLiteral("serverport")));
        }
    } else if (serversIni != nullptr) {
        // Keys "0server", "1server", ... are read until the first gap.
        for (int n = 0; !tree.Full(); ++n) {
            const QString key = QString::number(n) + QStringLiteral("server");
            if (!serversIni->HasKey(servers, key))
                break;
            // description|host|(unused)|ports|
            const QStringList fields = serversIni->ReadString(servers, key).split(u'|');
            // A value like "desc|host|x|6667|" splits into five fields; fewer means the entry is
            // skipped.
            if (fields.size() >= 5)
                tree.Add({}, fields[0], fields[1].trimmed(), fields[3]);
        }
    }
    tree.MoveInto(out);
    return out;
}

std::optional<ImportedSettings> ReadImport(const QString& folder, const ImportClient& client) {
    // A missing file gives an empty path, which ReadImportFile turns into nothing.
    const auto read = [&folder](const char* name) {
        return ReadImportFile(FindFileIgnoringCase(folder, QLatin1String(name)));
    };
    ImportedSettings out;
    switch (client.format) {
    case ImportFormat::MircServersIni:
    case ImportFormat::MircSvKeys: {
        const std::optional<IniFile> mircIni = read("mirc.ini");
        if (!mircIni)
            return std::nullopt;
        // The sv layout keeps its servers in mirc.ini, so the same file is passed as both.
        if (client.format == ImportFormat::MircSvKeys) {
            out = ReadMircSettings(*mircIni, &*mircIni, QStringLiteral("sv"), client.name);
        } else {
            // A missing servers.ini is allowed here but gives no servers, and so no result below.
            const std::optional<IniFile> serversIni = read("servers.ini");
            out = ReadMircSettings(*mircIni, serversIni ? &*serversIni : nullptr,
                                   QStringLiteral("n"), client.name);
        }
        break;
    }
    case ImportFormat::EarlierIni:
    case ImportFormat::EarlierServmstr: {
        const std::optional<IniFile> norvuIni = read("norvuirc.ini");
        if (!norvuIni)
            return std::nullopt;
        std::optional<IniFile> servmstr;
        // A missing servmstr.ini likewise leaves no servers and no result.
        if (client.format == ImportFormat::EarlierServmstr)
            servmstr = read("servmstr.ini");
        out = ReadEarlierSettings(*norvuIni, servmstr ? &*servmstr : nullptr, client.format,
                                  client.name);
        break;
    }
    }
    // The folder is null exactly when no server was added, which the header treats as no settings
    // of this client in the folder.
    if (out.folder == nullptr)
        return std::nullopt;
    return out;
}

} // namespace norvu
