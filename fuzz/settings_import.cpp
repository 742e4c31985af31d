// Another client's settings files are whatever the user points us at: every reader must
// neither crash nor hang on them (a huge count must not drive a loop), and what it gives
// must be within the caps, checked field by field, and an imported tree the server list
// file reads back as written. One input feeds each reader, as each of its files.
#include "servers/settings_import.h"
#include "base/ini_file.h"
#include "servers/server_list_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
void Check(norvu::ImportedSettings settings) {
    using namespace norvu;
    if (settings.notify.size() > kMaxImportedNotify ||
        settings.nicknames.size() > kMaxImportedNicknames ||
        settings.serverCount > kMaxImportedServers)
        std::abort();
    for (const QString& nick : settings.notify + settings.nicknames)
        if (!IsImportableNickname(nick))
            std::abort();
    if ((settings.ident && !IsImportableIdent(*settings.ident)) ||
        (settings.name && !IsImportableText(*settings.name)))
        std::abort();
    if (settings.folder == nullptr)
        return;
    ServerNode root;
    root.caption = QStringLiteral("SERVER LIST");
    root.image = kRootImage;
    settings.folder->parent = &root;
    root.children.push_back(std::move(settings.folder));
    if (!ServerListReadsBack(root))
        std::abort();
    const QByteArray written = SerializeServerList(root);
    const auto again = ParseServerList(written);
    if (again == nullptr || SerializeServerList(*again) != written)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace norvu;
    const IniFile ini =
        ParseImportBytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    const IniFile empty;
    Check(ReadMircSettings(ini, &ini, QStringLiteral("n"), QStringLiteral("Mirc 5.02")));
    Check(ReadMircSettings(empty, &ini, QStringLiteral("sv"), QStringLiteral("Mirc 4.10")));
    Check(ReadEarlierSettings(ini, nullptr, ImportFormat::EarlierIni, QStringLiteral("1.22")));
    Check(ReadEarlierSettings(empty, &ini, ImportFormat::EarlierServmstr, QStringLiteral("1.24")));
    return 0;
}
