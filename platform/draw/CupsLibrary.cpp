#include "CupsLibrary.h"

#include <net/LateLibrary.h>

#include <mutex>

namespace draw {
namespace {

using Loaded = net::LateLibrary<CupsLibrary>;

Loaded load() {
    // It stays loaded: Qt's print support may hold it too.
    return net::loadLateLibrary<CupsLibrary>("libcups.so.2", [](auto need, CupsLibrary& f) {
        need("cupsServer", f.server);
        need("ippPort", f.port);
        need("cupsEncryption", f.encryption);
        need("httpConnect2", f.connect);
        need("httpClose", f.close);
        need("cupsLastError", f.lastError);
        need("cupsLastErrorString", f.lastErrorString);
    });
}

}  // namespace

const CupsLibrary* cupsLibrary(std::string* why) {
    static std::once_flag once;
    static Loaded loaded;
    std::call_once(once, [] { loaded = load(); });
    if (!loaded.ok && why) *why = loaded.why;
    return loaded.ok ? &loaded.functions : nullptr;
}

}  // namespace draw
