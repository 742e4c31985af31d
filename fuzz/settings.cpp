// norvu.ini may be damaged or hand-edited: reading every key must never crash or hang (a
// huge count key must not drive a loop), and what is written must read back the same.
#include "app/settings.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    norvu::IniFile ini;
    ini.Parse(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    const norvu::Settings settings = norvu::ReadSettings(ini, QStringLiteral("/prog/"));
    norvu::WriteSettings(settings, ini);
    norvu::IniFile back;
    back.Parse(ini.ToBytes());
    const norvu::Settings again = norvu::ReadSettings(back, QStringLiteral("/prog/"));
    if (again.session.nicks != settings.session.nicks || again.favourites != settings.favourites ||
        again.notify.notifies != settings.notify.notifies)
        std::abort();
    return 0;
}
