// nrvsrvs.txt is a file the user (or another program) may have edited by hand: parsing
// must never crash, and whatever parses must write back and parse to the same tree.
#include "servers/server_list_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto root = norvu::ParseServerList(bytes);
    if (root == nullptr)
        return 0;
    const QByteArray written = norvu::SerializeServerList(*root);
    const auto again = norvu::ParseServerList(written);
    if (again == nullptr || norvu::SerializeServerList(*again) != written)
        std::abort();
    return 0;
}
