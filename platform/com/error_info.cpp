// COM error information: one slot per thread, shared by every module because
// they all reach it through this library.
#include "com/bstr.h"
#include "com/comptr.h"

#include <atomic>
#include <new>

namespace {

// One heap object behind two interfaces: the maker fills it through ICreateErrorInfo, readers use
// IErrorInfo. Each base carries its own IUnknown part, so a pointer has to be cast to one base by
// name, while the single QueryInterface, AddRef and Release here override both.
class ErrorInfo final : public IErrorInfo, public ICreateErrorInfo {
public:
    // IUnknown (reached through either base)
    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv) return E_POINTER;
        *ppv = nullptr;
        // IUnknown is answered with the IErrorInfo base whichever interface was asked, so two
        // IUnknown pointers to one object compare equal, as COM identity requires.
        if (riid == IID_IUnknown || riid == IID_IErrorInfo) *ppv = static_cast<IErrorInfo*>(this);
        else if (riid == IID_ICreateErrorInfo) *ppv = static_cast<ICreateErrorInfo*>(this);
        else return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override
    {
        // The result of the atomic decrement is kept in a local: one thread alone sees 0, and
        // refs_ is not read again after delete.
        const ULONG left = --refs_;
        if (left == 0) delete this;
        return left;
    }

    // IErrorInfo
    HRESULT GetGUID(GUID* pGUID) override
    {
        if (!pGUID) return E_INVALIDARG;
        *pGUID = guid_;
        return S_OK;
    }
    HRESULT GetSource(BSTR* out) override { return copyOut(source_, out); }
    HRESULT GetDescription(BSTR* out) override { return copyOut(description_, out); }
    HRESULT GetHelpFile(BSTR* out) override { return copyOut(helpFile_, out); }
    HRESULT GetHelpContext(DWORD* out) override
    {
        if (!out) return E_INVALIDARG;
        *out = helpContext_;
        return S_OK;
    }

    // ICreateErrorInfo
    HRESULT SetGUID(REFGUID rguid) override
    {
        guid_ = rguid;
        return S_OK;
    }
    HRESULT SetSource(LPOLESTR s) override { return assign(source_, s); }
    HRESULT SetDescription(LPOLESTR s) override { return assign(description_, s); }
    HRESULT SetHelpFile(LPOLESTR s) override { return assign(helpFile_, s); }
    HRESULT SetHelpContext(DWORD context) override
    {
        helpContext_ = context;
        return S_OK;
    }

private:
    static HRESULT copyOut(const com::Bstr& from, BSTR* out)
    {
        if (!out) return E_INVALIDARG;
        *out = nullptr;
        // A text that was never set is a success with a null string, so callers must test the
        // string as well as the HRESULT.
        if (!from.get()) return S_OK;
        *out = SysAllocStringLen(from.get(), from.length());
        return *out ? S_OK : E_OUTOFMEMORY;
    }
    // The texts are plain wide strings (not necessarily BSTRs), NUL-terminated.
    static HRESULT assign(com::Bstr& to, LPOLESTR s)
    {
        // The copy is made before the field changes, so running out of memory keeps the old text.
        // A null s yields a null copy and clears the field.
        BSTR copy = SysAllocString(s);
        if (s && !copy) return E_OUTOFMEMORY;
        to = com::Bstr::attach(copy);
        return S_OK;
    }

    // Starts at 1, the creator's reference; CreateErrorInfo hands it over without another AddRef.
    std::atomic<ULONG> refs_{1};
    GUID guid_ = GUID_NULL;
    com::Bstr source_, description_, helpFile_;
    DWORD helpContext_ = 0;
};

// Releases the thread's pending error info when the thread ends.
struct ErrorSlot {
    // Owns one reference while not null.
    IErrorInfo* info = nullptr;
    ~ErrorSlot()
    {
        if (info) info->Release();
    }
};

thread_local ErrorSlot t_errorSlot;

} // namespace

COMRT_API HRESULT CreateErrorInfo(ICreateErrorInfo** pperrinfo)
{
    if (!pperrinfo) return E_INVALIDARG;
    *pperrinfo = nullptr;
    auto* info = new (std::nothrow) ErrorInfo;
    if (!info) return E_OUTOFMEMORY;
    *pperrinfo = info;
    return S_OK;
}

COMRT_API HRESULT SetErrorInfo(ULONG, IErrorInfo* perrinfo)
{
    // AddRef comes before the old Release, because perrinfo may be the object already in the slot,
    // held by its last reference. The slot is also updated before Release, which can run the
    // object's own code and reach this slot again.
    if (perrinfo) perrinfo->AddRef();
    IErrorInfo* old = t_errorSlot.info;
    t_errorSlot.info = perrinfo;
    if (old) old->Release();
    return S_OK;
}

COMRT_API HRESULT GetErrorInfo(ULONG, IErrorInfo** pperrinfo)
{
    if (!pperrinfo) return E_INVALIDARG;
    *pperrinfo = t_errorSlot.info;
    // The slot's reference moves to the caller, so there is no AddRef here, and a second call
    // returns S_FALSE until something is set again.
    t_errorSlot.info = nullptr;
    return *pperrinfo ? S_OK : S_FALSE;
}
