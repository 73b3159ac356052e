// Object creation: a class identifier leads through the registry
// (HKEY_CLASSES_ROOT\CLSID\{...}\InprocServer32) to a library that is loaded once,
// asked for its class factory, and unloaded only when it says it can be.
#include "com/bstr.h"
#include "Guarded.h"
#include "com/guid.h"

#include "registry/registry.h"
#include "text/utf.h"

#include <dlfcn.h>

#include <map>
#include <mutex>
#include <string>

namespace {

// getClassObject is set in every cached entry, while canUnloadNow may be null; freeUnused then
// keeps the library loaded.
struct LoadedLibrary {
    void* handle = nullptr;
    PFN_DllGetClassObject getClassObject = nullptr;
    PFN_DllCanUnloadNow canUnloadNow = nullptr;
    int busy = 0; // calls into the library in progress
};

// One entry per path string, with the mutex guarding both the map and the busy counts. Each
// successful acquire needs one release. The returned pointer stays valid meanwhile, because map
// entries do not move and a busy one is not erased.
class LibraryCache {
public:
    // The library loaded (or already loaded) from path; null with hr set on failure.
    LoadedLibrary* acquire(const std::string& path, HRESULT& hr)
    {
        std::lock_guard lock(mutex_);
        auto it = libraries_.find(path);
        if (it == libraries_.end()) {
            // RTLD_NOW resolves the library's function references here, so an unresolved one fails
            // the load and not a later call. RTLD_LOCAL keeps its symbols from serving libraries
            // loaded afterwards.
            void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (!handle) {
                hr = CO_E_DLLNOTFOUND;
                return nullptr;
            }
            auto getClassObject = reinterpret_cast<PFN_DllGetClassObject>(dlsym(handle, "DllGetClassObject"));
            if (!getClassObject) {
                dlclose(handle);
                hr = CO_E_ERRORINDLL;
                return nullptr;
            }
            LoadedLibrary library;
            library.handle = handle;
            library.getClassObject = getClassObject;
            library.canUnloadNow = reinterpret_cast<PFN_DllCanUnloadNow>(dlsym(handle, "DllCanUnloadNow"));
            it = libraries_.emplace(path, library).first;
        }
        // Counted while the lock is still held, so freeUnused cannot unload the library before the
        // caller has used it.
        ++it->second.busy;
        return &it->second;
    }

    void release(LoadedLibrary* library)
    {
        std::lock_guard lock(mutex_);
        --library->busy;
    }

    // Unloads every idle library whose DllCanUnloadNow answers S_OK.
    void freeUnused()
    {
        std::lock_guard lock(mutex_);
        for (auto it = libraries_.begin(); it != libraries_.end();) {
            LoadedLibrary& library = it->second;
            // DllCanUnloadNow runs under the mutex, which is not recursive, so it must not call
            // back into this cache.
            if (library.busy == 0 && library.canUnloadNow && library.canUnloadNow() == S_OK) {
                dlclose(library.handle);
                it = libraries_.erase(it);
            } else {
                ++it;
            }
        }
    }

private:
    std::mutex mutex_;
    std::map<std::string, LoadedLibrary> libraries_;
};

LibraryCache& libraries()
{
    static LibraryCache* cache = new LibraryCache; // libraries stay loaded until the process ends
    return *cache;
}

thread_local int t_initCount = 0;

} // namespace

// The first call on a thread gives S_OK and a nested one S_FALSE, which is also a success code.
COMRT_API HRESULT CoInitialize(void*) { return t_initCount++ == 0 ? S_OK : S_FALSE; }

COMRT_API void CoUninitialize()
{
    // A surplus call leaves the count at 0, so the next CoInitialize still gives S_OK.
    if (t_initCount > 0) --t_initCount;
}

COMRT_API HRESULT CoGetClassObject(REFCLSID rclsid, DWORD dwClsContext, void*, REFIID riid, void** ppv)
{
    return guarded([&]() -> HRESULT {
        if (!ppv) return E_POINTER;
        *ppv = nullptr;
        // Other context bits may be set too, as long as the in-process one is among them.
        if (!(dwClsContext & CLSCTX_INPROC_SERVER)) return REGDB_E_CLASSNOTREG;
        const auto path = registry::queryValue(registry::Root::ClassesRoot,
                                               "CLSID\\" + com::guidToString(rclsid) + "\\InprocServer32");
        if (!path || path->empty()) return REGDB_E_CLASSNOTREG;
        HRESULT hr = S_OK;
        LoadedLibrary* library = libraries().acquire(*path, hr);
        if (!library) return hr;
        // Called with the mutex free, so the library may create other objects from here; the busy
        // count alone keeps it loaded.
        hr = library->getClassObject(rclsid, riid, ppv);
        // From here on the library's own DllCanUnloadNow has to account for the factory it handed
        // out.
        libraries().release(library);
        if (FAILED(hr)) *ppv = nullptr;
        return hr;
    });
}

COMRT_API HRESULT CoCreateInstance(REFCLSID rclsid, IUnknown* pUnkOuter, DWORD dwClsContext, REFIID riid, void** ppv)
{
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    IClassFactory* factory = nullptr;
    HRESULT hr = CoGetClassObject(rclsid, dwClsContext, nullptr, IID_IClassFactory, reinterpret_cast<void**>(&factory));
    if (FAILED(hr)) return hr;
    // Covers a library that reports success but hands out no factory.
    if (!factory) return E_UNEXPECTED;
    hr = factory->CreateInstance(pUnkOuter, riid, ppv);
    // Released whether or not creation succeeded; a created object lives on by its own reference.
    factory->Release();
    if (FAILED(hr)) *ppv = nullptr;
    return hr;
}

COMRT_API void CoFreeUnusedLibraries()
{
    // The result is dropped, as this function returns nothing; guarded only stops exceptions here.
    guarded([] {
        libraries().freeUnused();
        return S_OK;
    });
}

COMRT_API HRESULT CLSIDFromProgID(LPCOLESTR lpszProgID, CLSID* lpclsid)
{
    return guarded([&]() -> HRESULT {
        if (!lpclsid) return E_INVALIDARG;
        *lpclsid = GUID_NULL;
        if (!lpszProgID || !*lpszProgID) return E_INVALIDARG;
        const std::string progId = text::utf16ToUtf8(std::u16string_view(lpszProgID));
        // A backslash separates registry keys, so "A\B" would name a subkey of A and not one
        // ProgID.
        if (progId.find('\\') != std::string::npos) return CO_E_CLASSSTRING;
        const auto value = registry::queryValue(registry::Root::ClassesRoot, progId + "\\CLSID");
        if (!value) return CO_E_CLASSSTRING;
        // Malformed identifier text gives the same error as a missing key, and the output stays
        // GUID_NULL.
        const auto clsid = com::guidFromString(*value);
        if (!clsid) return CO_E_CLASSSTRING;
        *lpclsid = *clsid;
        return S_OK;
    });
}
