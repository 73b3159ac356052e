#include "com/server.h"

#include <cstdio>
#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>

namespace com {

std::string modulePath(const void* address)
{
    Dl_info info{};
    if (!dladdr(address, &info) || !info.dli_fname || !*info.dli_fname) return {};
    char resolved[PATH_MAX];
    if (realpath(info.dli_fname, resolved)) return resolved;
    return info.dli_fname;
}

HRESULT registerServer(const std::string& libraryPath, bool unregister, std::string* error)
{
    auto fail = [&](const std::string& reason, HRESULT hr) {
        if (error) *error = reason;
        return hr;
    };
    // A bare file name would make dlopen search the library path instead of the folder.
    const std::string path = libraryPath.find('/') == std::string::npos ? "./" + libraryPath : libraryPath;
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = dlerror();
        return fail("cannot load " + libraryPath + ": " + (reason ? reason : "unknown error"), E_FAIL);
    }
    const char* exportName = unregister ? "DllUnregisterServer" : "DllRegisterServer";
    auto entry = reinterpret_cast<PFN_DllRegisterServer>(dlsym(handle, exportName));
    if (!entry) {
        dlclose(handle);
        return fail(libraryPath + " has no " + exportName, E_FAIL);
    }
    const HRESULT hr = entry();
    // The library stays loaded: objects or handlers it set up may still be in use.
    if (FAILED(hr)) {
        char code[16];
        snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(hr));
        return fail(std::string(exportName) + " of " + libraryPath + " failed with " + code, hr);
    }
    return hr;
}

} // namespace com
