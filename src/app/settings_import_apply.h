#pragma once

#include "servers/settings_import.h"

namespace norvu {

class NicknameList;
class NotifyList;
class ServerList;

// Puts a successful read of another client's settings into the program: the notify list
// and the nicknames are replaced only by what the read found, the identity fields it found
// are set, and the imported folder becomes the server tree root's last child. Nothing is
// written to disk here; the shut-down saves it with the rest.
void ApplyImport(ImportedSettings settings, NotifyList& notify, NicknameList& nicknames,
                 ServerList& servers);

} // namespace norvu
