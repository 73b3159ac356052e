#pragma once
// A shared library loaded when first needed, not with every start of the program: its
// functions are looked up by name, and where any is missing none is used.
#include <dlfcn.h>

#include <mutex>
#include <string>
#include <type_traits>

namespace net {

template <class Functions>
struct LateLibrary {
    Functions functions{};
    bool ok = false;
    std::string why;
};

// Loads soname and hands lookUp a need(name, function) that fills each function.
// The library stays loaded for the rest of the process: others may hold it too.
template <class Functions, class LookUp>
LateLibrary<Functions> loadLateLibrary(const char* soname, LookUp lookUp)
{
    LateLibrary<Functions> out;
    void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* error = dlerror();
        out.why = error ? error : std::string(soname) + " could not be loaded";
        return out;
    }
    bool ok = true;
    auto need = [&](const char* name, auto& function) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
        if (!function && ok) {
            ok = false;
            out.why = std::string(soname) + " has no function " + name;
        }
    };
    lookUp(need, out.functions);
    out.ok = ok;
    return out;
}

namespace detail {
// One load per library in the process, keyed by its struct of functions.
template <class Functions>
struct LoadedOnce {
    static inline std::once_flag once;
    static inline LateLibrary<Functions> loaded;
};
} // namespace detail

// The library loaded by the first call in the process, whichever thread makes it, and
// kept: its functions, or null with the reason in *why (every call gives the same).
template <class Functions, class LookUp>
const Functions* lateLibrary(const char* soname, LookUp lookUp, std::string* why = nullptr)
{
    using Once = detail::LoadedOnce<Functions>;
    std::call_once(Once::once, [&] { Once::loaded = loadLateLibrary<Functions>(soname, lookUp); });
    if (!Once::loaded.ok && why)
        *why = Once::loaded.why;
    return Once::loaded.ok ? &Once::loaded.functions : nullptr;
}

} // namespace net
