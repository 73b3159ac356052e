// A minimal in-process server: one class, a class factory, object and lock
// counts, self-registration and error info, as the product's components do.
#include "TestComponent.h"

#include "com/server.h"

#include <atomic>
#include <new>

namespace {

// Counted by TestObject's constructor and destructor. While it is above zero the library must not
// be unloaded, since live objects run its code.
std::atomic<LONG> g_objects{0};
// Sums two things: references to the factory and LockServer calls. Either kind keeps the library
// loaded.
std::atomic<LONG> g_locks{0};

const com::ClassRegistration kRegistration{CLSID_TestObject, kTestProgId, kTestVersionIndependentProgId,
                                           "TestObject Class"};

class TestObject final : public ITestObject, public ISupportErrorInfo {
public:
    TestObject() { ++g_objects; }
    ~TestObject() { --g_objects; }

    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv) return E_POINTER;
        *ppv = nullptr;
        // IUnknown is always answered through the same base, because COM compares IUnknown
        // pointers to tell whether two interfaces belong to one object. The casts matter: the two
        // bases lie at different addresses.
        if (riid == IID_IUnknown || riid == IID_ITestObject) *ppv = static_cast<ITestObject*>(this);
        else if (riid == IID_ISupportErrorInfo) *ppv = static_cast<ISupportErrorInfo*>(this);
        else return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override
    {
        const ULONG left = --refs_;
        // The count is returned from a local, as refs_ no longer exists after the delete.
        if (left == 0) delete this;
        return left;
    }

    HRESULT Echo(BSTR in, BSTR* out) override
    {
        if (!out) return E_POINTER;
        *out = nullptr;
        // A null input has length 0, so the copy loop below never reads it.
        const UINT n = SysStringLen(in);
        static constexpr char16_t kSuffix[] = u" echoed";
        // The array has 8 elements with its terminator, so the suffix is 7; "ping" gives a result
        // of 4 + 7 = 11 characters.
        const UINT suffix = sizeof kSuffix / sizeof kSuffix[0] - 1;
        BSTR result = SysAllocStringLen(nullptr, n + suffix);
        if (!result) return E_OUTOFMEMORY;
        for (UINT i = 0; i < n; ++i) result[i] = in[i];
        for (UINT i = 0; i < suffix; ++i) result[n + i] = kSuffix[i];
        *out = result;
        return S_OK;
    }

    // Ownership of the string passes to this method; the caller must not use or free it
    // afterwards.
    HRESULT TakeString(BSTR s) override
    {
        SysFreeString(s);
        return S_OK;
    }

    // Returns E_FAIL even if the error object can't be made; the caller then finds no new
    // description.
    HRESULT Fail(BSTR description) override
    {
        ICreateErrorInfo* create = nullptr;
        if (SUCCEEDED(CreateErrorInfo(&create))) {
            create->SetDescription(description);
            create->SetSource(const_cast<LPOLESTR>(u"StratikTest.TestObject"));
            create->SetGUID(IID_ITestObject);
            IErrorInfo* info = nullptr;
            if (SUCCEEDED(create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info)))) {
                SetErrorInfo(0, info);
                // The thread's error slot holds its own reference, so both local ones are given
                // up.
                info->Release();
            }
            create->Release();
        }
        return E_FAIL;
    }

    HRESULT InterfaceSupportsErrorInfo(REFIID riid) override { return riid == IID_ITestObject ? S_OK : S_FALSE; }

private:
    // Starts at 1: the creator owns the first reference and must release it.
    std::atomic<ULONG> refs_{1};
};

class Factory final : public IClassFactory {
public:
    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv) return E_POINTER;
        *ppv = nullptr;
        if (riid != IID_IUnknown && riid != IID_IClassFactory) return E_NOINTERFACE;
        *ppv = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    // The factory is static; its references hold the library like a lock.
    ULONG AddRef() override { return ++g_locks; }
    // Nothing is deleted at zero, as the factory is a static object.
    ULONG Release() override { return --g_locks; }

    HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override
    {
        if (!ppv) return E_POINTER;
        *ppv = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        auto* object = new (std::nothrow) TestObject;
        if (!object) return E_OUTOFMEMORY;
        const HRESULT hr = object->QueryInterface(riid, ppv);
        // Gives up the creator's reference. On success the count goes 1, 2, 1 and the caller holds
        // the last one; if the interface was refused it goes 1, 0 and the object is deleted here.
        object->Release();
        return hr;
    }
    HRESULT LockServer(int lock) override
    {
        if (lock) ++g_locks;
        else --g_locks;
        return S_OK;
    }
};

Factory g_factory;

} // namespace

COMRT_API HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, void** ppv)
{
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (rclsid != CLSID_TestObject) return CLASS_E_CLASSNOTAVAILABLE;
    return g_factory.QueryInterface(riid, ppv);
}

// S_OK lets the runtime unload the library; it needs both counts at zero.
COMRT_API HRESULT DllCanUnloadNow() { return g_objects == 0 && g_locks == 0 ? S_OK : S_FALSE; }

COMRT_API HRESULT DllRegisterServer()
{
    // The address of a function in this library identifies the file it was loaded from.
    const std::string path = com::modulePath(reinterpret_cast<const void*>(&DllRegisterServer));
    return com::registerClass(kRegistration, path).empty() ? E_FAIL : S_OK;
}

COMRT_API HRESULT DllUnregisterServer() { return com::unregisterClass(kRegistration) ? S_OK : E_FAIL; }

COMRT_API LONG TestComponentLiveObjects() { return g_objects; }
