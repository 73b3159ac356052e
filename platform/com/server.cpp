/*
 * Finds out which library file some code was loaded from, and writes, checks and removes the
 * registry entries that tie a CLSID to such a file. Registration goes through the library's own
 * exported entry point: ensureRegistered looks at the stored path first and calls registerServer
 * only when it does not lead to the wanted file. registerClass and unregisterClass work on the
 * ClassesRoot keys directly and mirror each other, so a key added to one needs its counterpart in
 * the other.
 */
#include "com/server.h"

#include "com/guid.h"
#include "registry/registry.h"

#include <cstdio>
#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

namespace com {

// Asks the dynamic loader which loaded module contains the address. Symbolic links are resolved
// where possible, otherwise the loader's own name is returned as it is. Empty when no module
// matches.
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
    // Passes the code through, so each failure can report and return in one statement. On success
    // the error string is left untouched.
    auto fail = [&](const std::string& reason, HRESULT hr) {
        if (error) *error = reason;
        return hr;
    };
    // A bare file name would make dlopen search the library path instead of the folder.
    const std::string path = libraryPath.find('/') == std::string::npos ? "./" + libraryPath : libraryPath;
    // RTLD_NOW makes an unresolved symbol fail here, with a reason to report, instead of later in
    // the middle of a call.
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

// Returns S_FALSE, still a success code, when nothing had to be done; otherwise the result of
// registerServer.
HRESULT ensureRegistered(const std::string& libraryPath, REFCLSID clsid, std::string* error)
{
    const auto registered = registry::queryValue(registry::Root::ClassesRoot,
                                                 "CLSID\\" + guidToString(clsid) + "\\InprocServer32");
    // Only this very library counts: a registration left by another build or install
    // (another folder, maybe built with other options) would load the wrong code.
    struct stat current, wanted;
    // Device and inode identify the file itself, so two spellings of a path, or a symbolic link to
    // it, count as the same library. A stored path that no longer exists fails stat and leads to a
    // new registration.
    if (registered && !registered->empty() && ::stat(registered->c_str(), &current) == 0 &&
        S_ISREG(current.st_mode) && ::stat(libraryPath.c_str(), &wanted) == 0 &&
        current.st_dev == wanted.st_dev && current.st_ino == wanted.st_ino)
        return S_FALSE;
    return registerServer(libraryPath, false, error);
}

// Returns the class key, or an empty string if any value could not be written. Values already
// written are not rolled back.
std::string registerClass(const ClassRegistration& entry, const std::string& modulePath)
{
    using registry::Root;
    const std::string clsid = guidToString(entry.clsid);
    const std::string classKey = "CLSID\\" + clsid;
    registry::deleteTree(Root::ClassesRoot, classKey); // a new registration replaces the old whole
    bool ok = true;
    auto set = [&](const std::string& path, const char* name, const std::string& value) {
        // The write stands before "&& ok" so that it still runs after an earlier one has failed.
        ok = registry::setValue(Root::ClassesRoot, path, name, value) && ok;
    };
    for (const std::string* progId : {&entry.progId, &entry.versionIndependentProgId}) {
        if (progId->empty()) continue;
        set(*progId, "", entry.description);
        set(*progId + "\\CLSID", "", clsid);
    }
    // CurVer leads from the version-independent name to the versioned one, so it needs both.
    if (!entry.versionIndependentProgId.empty() && !entry.progId.empty())
        set(entry.versionIndependentProgId + "\\CurVer", "", entry.progId);
    set(classKey, "", entry.description);
    if (!entry.progId.empty()) set(classKey + "\\ProgID", "", entry.progId);
    if (!entry.versionIndependentProgId.empty())
        set(classKey + "\\VersionIndependentProgID", "", entry.versionIndependentProgId);
    set(classKey + "\\InprocServer32", "", modulePath);
    set(classKey + "\\InprocServer32", "ThreadingModel", entry.threadingModel);
    return ok ? classKey : std::string();
}

bool unregisterClass(const ClassRegistration& entry)
{
    using registry::Root;
    for (const std::string* key : {&entry.progId, &entry.versionIndependentProgId})
        if (!key->empty()) registry::deleteTree(Root::ClassesRoot, *key);
    registry::deleteTree(Root::ClassesRoot, "CLSID\\" + guidToString(entry.clsid));
    // Success means the keys are gone, not that something was deleted: removing a class that was
    // never registered also returns true.
    return !registry::keyExists(Root::ClassesRoot, "CLSID\\" + guidToString(entry.clsid)) &&
           (entry.progId.empty() || !registry::keyExists(Root::ClassesRoot, entry.progId)) &&
           (entry.versionIndependentProgId.empty() ||
            !registry::keyExists(Root::ClassesRoot, entry.versionIndependentProgId));
}

} // namespace com
