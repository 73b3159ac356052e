#include "CupsLibrary.h"

#include <dlfcn.h>

#include <mutex>
#include <type_traits>

namespace draw {
namespace {

struct Loaded {
    CupsLibrary functions{};
    bool ok = false;
    std::string why;
};

Loaded load() {
    Loaded out;
    void* library = dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* error = dlerror();
        out.why = error ? error : "libcups.so.2 could not be loaded";
        return out;
    }
    bool ok = true;
    auto need = [&](const char* name, auto& function) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
        if (!function && ok) {
            ok = false;
            out.why = std::string("libcups.so.2 has no function ") + name;
        }
    };
    CupsLibrary& f = out.functions;
    need("cupsServer", f.server);
    need("ippPort", f.port);
    need("cupsEncryption", f.encryption);
    need("httpConnect2", f.connect);
    need("httpClose", f.close);
    need("cupsLastError", f.lastError);
    need("cupsLastErrorString", f.lastErrorString);
    // It stays loaded: Qt's print support may hold it too.
    out.ok = ok;
    return out;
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
