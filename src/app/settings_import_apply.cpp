/*
 * Puts an imported settings read into the live lists. Notify entries are loaded only when some
 * were found, keeping the current column toggles. Identity and nicknames go to the nickname list,
 * and the folder is moved into the server list.
 */
#include "app/settings_import_apply.h"

#include "app/nickname_list.h"
#include "automation/notify_list.h"
#include "servers/server_list.h"

namespace norvu {

void ApplyImport(ImportedSettings settings, NotifyList& notify, NicknameList& nicknames,
                 ServerList& servers) {
    if (!settings.notify.isEmpty())
        notify.Load(settings.notify, notify.ShownToggles());
    nicknames.ImportIdentity(settings.name, settings.email, settings.ident);
    nicknames.Import(settings.nicknames, settings.replaceNicknames);
    servers.AddImported(std::move(settings.folder));
}

} // namespace norvu
