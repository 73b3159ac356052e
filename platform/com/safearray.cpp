// SAFEARRAY with the layout of 64-bit Windows: the descriptor is preceded by its
// element VARTYPE (4 bytes before it, FADF_HAVEVARTYPE), rgsabound lists the
// dimensions last first, and the first index varies fastest in the data.
#include "com/com.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// 4 bytes would hold the VARTYPE, but 16 keep the descriptor, and with it pvData, on the alignment
// that calloc provides.
constexpr size_t kHeader = 16; // room before the descriptor; the VARTYPE sits in its last 4 bytes

// The bytes of one element; 0 marks a type that arrays cannot hold, flag combinations such as
// VT_BYREF | VT_I4 included, and makes SafeArrayCreate refuse it.
size_t elementSize(VARTYPE vt)
{
    switch (vt) {
    case VT_UI1: return 1;
    case VT_I2: case VT_BOOL: return 2;
    case VT_I4: case VT_R4: case VT_ERROR: return 4;
    case VT_R8: case VT_DATE: return 8;
    case VT_BSTR: case VT_UNKNOWN: case VT_DISPATCH: return sizeof(void*);
    case VT_VARIANT: return sizeof(VARIANT);
    default: return 0;
    }
}

USHORT featuresFor(VARTYPE vt)
{
    switch (vt) {
    case VT_BSTR: return FADF_HAVEVARTYPE | FADF_BSTR;
    case VT_UNKNOWN: return FADF_HAVEVARTYPE | FADF_UNKNOWN;
    case VT_DISPATCH: return FADF_HAVEVARTYPE | FADF_DISPATCH;
    case VT_VARIANT: return FADF_HAVEVARTYPE | FADF_VARIANT;
    default: return FADF_HAVEVARTYPE;
    }
}

// Valid only for a descriptor with the header that allocateDescriptor puts in front. memcpy reads
// the 4 bytes without assuming a DWORD object there.
VARTYPE storedVartype(const SAFEARRAY* psa)
{
    DWORD vt;
    std::memcpy(&vt, reinterpret_cast<const char*>(psa) - sizeof(DWORD), sizeof vt);
    return static_cast<VARTYPE>(vt);
}

size_t elementCount(const SAFEARRAY* psa)
{
    // One dimension of 0 elements makes the product 0; 2 by 3 gives 6.
    size_t count = 1;
    for (USHORT i = 0; i < psa->cDims; ++i) count *= psa->rgsabound[i].cElements;
    return count;
}

// The bound of dimension d counted from 0 in declaration order.
const SAFEARRAYBOUND& bound(const SAFEARRAY* psa, UINT d) { return psa->rgsabound[psa->cDims - 1 - d]; }

SAFEARRAY* allocateDescriptor(VARTYPE vt, UINT cDims)
{
    // SAFEARRAY already contains one bound, so cDims - 1 are added and cDims must be at least 1.
    // Three dimensions take 16 + 32 + 2 * 8 = 64 bytes.
    const size_t size = kHeader + sizeof(SAFEARRAY) + (cDims - 1) * sizeof(SAFEARRAYBOUND);
    // Zeroed memory gives a lock count of 0 and a null pvData, which freeing and cleanup depend
    // on.
    auto* block = static_cast<char*>(std::calloc(1, size));
    if (!block) return nullptr;
    auto* psa = reinterpret_cast<SAFEARRAY*>(block + kHeader);
    const DWORD stored = vt;
    std::memcpy(block + kHeader - sizeof(DWORD), &stored, sizeof stored);
    psa->cDims = static_cast<USHORT>(cDims);
    psa->fFeatures = featuresFor(vt);
    psa->cbElements = static_cast<ULONG>(elementSize(vt));
    return psa;
}

// The allocation starts kHeader bytes before the descriptor, so passing psa itself to free would
// corrupt the heap.
void freeDescriptor(SAFEARRAY* psa) { std::free(reinterpret_cast<char*>(psa) - kHeader); }

// Releases what the elements own (strings, interfaces, variants) and zeroes them.
void clearElements(SAFEARRAY* psa)
{
    if (!psa->pvData) return;
    const size_t count = elementCount(psa);
    if (psa->fFeatures & FADF_BSTR) {
        auto* items = static_cast<BSTR*>(psa->pvData);
        for (size_t i = 0; i < count; ++i) SysFreeString(items[i]);
    } else if (psa->fFeatures & (FADF_UNKNOWN | FADF_DISPATCH)) {
        // Also used for IDispatch elements: IDispatch derives from IUnknown alone, and Release
        // sits in the same slot.
        auto* items = static_cast<IUnknown**>(psa->pvData);
        for (size_t i = 0; i < count; ++i)
            if (items[i]) items[i]->Release();
    } else if (psa->fFeatures & FADF_VARIANT) {
        auto* items = static_cast<VARIANT*>(psa->pvData);
        for (size_t i = 0; i < count; ++i) VariantClear(&items[i]);
    }
    // Leaves null pointers and VT_EMPTY behind, so no freed value can be reached through the
    // array.
    std::memset(psa->pvData, 0, count * psa->cbElements);
}

// Copies one element from src to dst (both point at element storage), taking the
// references and copies the element type needs. dst must hold no live value.
HRESULT copyElement(const SAFEARRAY* psa, const void* src, void* dst)
{
    if (psa->fFeatures & FADF_BSTR) {
        BSTR s = *static_cast<const BSTR*>(src);
        // Copies by length to keep embedded NULs; a null string stays null and is not turned into
        // an empty one.
        BSTR copy = s ? SysAllocStringLen(s, SysStringLen(s)) : nullptr;
        if (s && !copy) return E_OUTOFMEMORY;
        *static_cast<BSTR*>(dst) = copy;
    } else if (psa->fFeatures & (FADF_UNKNOWN | FADF_DISPATCH)) {
        IUnknown* p = *static_cast<IUnknown* const*>(src);
        if (p) p->AddRef();
        *static_cast<IUnknown**>(dst) = p;
    } else if (psa->fFeatures & FADF_VARIANT) {
        auto* v = static_cast<VARIANT*>(dst);
        // dst may be raw caller memory, and VariantCopy would otherwise try to release whatever
        // bytes lie there.
        VariantInit(v);
        return VariantCopy(v, static_cast<const VARIANT*>(src));
    } else {
        std::memcpy(dst, src, psa->cbElements);
    }
    return S_OK;
}

} // namespace

COMRT_API SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT cDims, const SAFEARRAYBOUND* rgsabound)
{
    // The upper limit is what the 16-bit cDims can hold; a larger count would be cut when stored.
    if (cDims == 0 || cDims > 0xFFFF || !rgsabound || elementSize(vt) == 0) return nullptr;
    size_t count = 1;
    for (UINT i = 0; i < cDims; ++i) {
        const size_t n = rgsabound[i].cElements;
        // Tests by division before multiplying, so the product cannot wrap. VARIANT is the largest
        // element, so the limit covers every type. With two dimensions of 4294967295 the first
        // passes, and at the second count exceeds 89478485 and the call fails. The n != 0 test
        // avoids dividing by zero.
        if (n != 0 && count > (SIZE_MAX / 2) / n / sizeof(VARIANT)) return nullptr;
        count *= n;
    }
    SAFEARRAY* psa = allocateDescriptor(vt, cDims);
    if (!psa) return nullptr;
    // Reverses the order: of three declared bounds, the first goes to slot 2 and the last to slot
    // 0.
    for (UINT i = 0; i < cDims; ++i) psa->rgsabound[cDims - 1 - i] = rgsabound[i];
    // An array without elements is valid and keeps pvData null.
    if (count > 0) {
        psa->pvData = std::calloc(count, psa->cbElements);
        if (!psa->pvData) {
            freeDescriptor(psa);
            return nullptr;
        }
    }
    return psa;
}

COMRT_API SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lLbound, ULONG cElements)
{
    SAFEARRAYBOUND b{cElements, lLbound};
    return SafeArrayCreate(vt, 1, &b);
}

COMRT_API HRESULT SafeArrayDestroy(SAFEARRAY* psa)
{
    if (!psa) return S_OK;
    // Tested before anything is released, so a refused call leaves the array intact and usable.
    if (psa->cLocks > 0) return DISP_E_ARRAYISLOCKED;
    // The order matters: elements are released while their storage exists, and the storage is
    // freed while the descriptor still points at it.
    clearElements(psa);
    std::free(psa->pvData);
    freeDescriptor(psa);
    return S_OK;
}

COMRT_API UINT SafeArrayGetDim(SAFEARRAY* psa) { return psa ? psa->cDims : 0; }

COMRT_API UINT SafeArrayGetElemsize(SAFEARRAY* psa) { return psa ? psa->cbElements : 0; }

COMRT_API HRESULT SafeArrayGetLBound(SAFEARRAY* psa, UINT nDim, LONG* plLbound)
{
    if (plLbound) *plLbound = 0;
    if (!psa || !plLbound) return E_INVALIDARG;
    // nDim counts from 1 and bound() from 0, hence the subtraction below; 0 must be refused first
    // or it would wrap.
    if (nDim < 1 || nDim > psa->cDims) return DISP_E_BADINDEX;
    *plLbound = bound(psa, nDim - 1).lLbound;
    return S_OK;
}

COMRT_API HRESULT SafeArrayGetUBound(SAFEARRAY* psa, UINT nDim, LONG* plUbound)
{
    if (plUbound) *plUbound = 0;
    if (!psa || !plUbound) return E_INVALIDARG;
    if (nDim < 1 || nDim > psa->cDims) return DISP_E_BADINDEX;
    // The sum is done in 64 bits, as lLbound + cElements alone would be unsigned. Lower bound 1
    // with 3 elements gives 3; an empty dimension gives one less than its lower bound, so 0
    // becomes -1.
    const SAFEARRAYBOUND& b = bound(psa, nDim - 1);
    *plUbound = static_cast<LONG>(static_cast<int64_t>(b.lLbound) + b.cElements - 1);
    return S_OK;
}

COMRT_API HRESULT SafeArrayGetVartype(SAFEARRAY* psa, VARTYPE* pvt)
{
    if (pvt) *pvt = VT_EMPTY;
    if (!psa || !pvt) return E_INVALIDARG;
    // Without the flag the bytes before the descriptor mean nothing and are not read.
    if (!(psa->fFeatures & FADF_HAVEVARTYPE)) return E_INVALIDARG;
    *pvt = storedVartype(psa);
    return S_OK;
}

COMRT_API HRESULT SafeArrayLock(SAFEARRAY* psa)
{
    if (!psa) return E_INVALIDARG;
    if (psa->cLocks == 0xFFFF) return E_UNEXPECTED;
    ++psa->cLocks;
    return S_OK;
}

COMRT_API HRESULT SafeArrayUnlock(SAFEARRAY* psa)
{
    if (!psa) return E_INVALIDARG;
    // Without this test the count would wrap to 4294967295 and the array could no longer be
    // destroyed.
    if (psa->cLocks == 0) return E_UNEXPECTED;
    --psa->cLocks;
    return S_OK;
}

COMRT_API HRESULT SafeArrayAccessData(SAFEARRAY* psa, void** ppvData)
{
    if (ppvData) *ppvData = nullptr;
    if (!psa || !ppvData) return E_INVALIDARG;
    const HRESULT hr = SafeArrayLock(psa);
    if (FAILED(hr)) return hr;
    *ppvData = psa->pvData;
    return S_OK;
}

COMRT_API HRESULT SafeArrayUnaccessData(SAFEARRAY* psa) { return SafeArrayUnlock(psa); }

COMRT_API HRESULT SafeArrayPtrOfIndex(SAFEARRAY* psa, LONG* rgIndices, void** ppvData)
{
    if (ppvData) *ppvData = nullptr;
    if (!psa || !rgIndices || !ppvData) return E_INVALIDARG;
    // stride is the number of elements one step in the current dimension skips. With 2 elements
    // from 0 and 3 from 1, indices (1, 3) become 1 and 2, and the offset is 1 * 1 + 2 * 2 = 5, the
    // last of 6.
    size_t offset = 0, stride = 1;
    for (UINT d = 0; d < psa->cDims; ++d) {
        const SAFEARRAYBOUND& b = bound(psa, d);
        // 64 bits keep the subtraction from overflowing when a large index meets a very low bound.
        // An empty dimension then refuses every index.
        const int64_t i = static_cast<int64_t>(rgIndices[d]) - b.lLbound;
        if (i < 0 || i >= static_cast<int64_t>(b.cElements)) return DISP_E_BADINDEX;
        offset += static_cast<size_t>(i) * stride;
        stride *= b.cElements;
    }
    *ppvData = static_cast<char*>(psa->pvData) + offset * psa->cbElements;
    return S_OK;
}

COMRT_API HRESULT SafeArrayGetElement(SAFEARRAY* psa, LONG* rgIndices, void* pv)
{
    if (!psa || !rgIndices || !pv) return E_INVALIDARG;
    void* cell;
    const HRESULT hr = SafeArrayPtrOfIndex(psa, rgIndices, &cell);
    if (FAILED(hr)) return hr;
    // The caller owns the result and must free, release or clear it. pv counts as raw storage: a
    // value already there is overwritten, not released.
    return copyElement(psa, cell, pv);
}

COMRT_API HRESULT SafeArrayPutElement(SAFEARRAY* psa, LONG* rgIndices, void* pv)
{
    // pv is not tested yet, since null is a proper value for a string or interface element; the
    // other types reject it further down.
    if (!psa || !rgIndices) return E_INVALIDARG;
    void* cell;
    HRESULT hr = SafeArrayPtrOfIndex(psa, rgIndices, &cell);
    if (FAILED(hr)) return hr;
    // Strings and interfaces are passed by value, everything else by address.
    if (psa->fFeatures & FADF_BSTR) {
        BSTR s = static_cast<BSTR>(pv);
        // Copied before the old string is freed: a failed allocation keeps the element, and
        // storing an element's own string back into it works.
        BSTR copy = s ? SysAllocStringLen(s, SysStringLen(s)) : nullptr;
        if (s && !copy) return E_OUTOFMEMORY;
        SysFreeString(*static_cast<BSTR*>(cell));
        *static_cast<BSTR*>(cell) = copy;
        return S_OK;
    }
    if (psa->fFeatures & (FADF_UNKNOWN | FADF_DISPATCH)) {
        auto* p = static_cast<IUnknown*>(pv);
        // AddRef comes first because p may already be in this slot, and releasing it could drop
        // its last reference.
        if (p) p->AddRef();
        IUnknown*& slot = *static_cast<IUnknown**>(cell);
        if (slot) slot->Release();
        slot = p;
        return S_OK;
    }
    if (!pv) return E_INVALIDARG;
    if (psa->fFeatures & FADF_VARIANT) {
        // Built aside so that a failed copy leaves the element unchanged. The assignment into the
        // cell moves ownership, so this local must not be cleared afterwards.
        VARIANT copy;
        VariantInit(&copy);
        hr = VariantCopy(&copy, static_cast<const VARIANT*>(pv));
        if (FAILED(hr)) return hr;
        VariantClear(static_cast<VARIANT*>(cell));
        *static_cast<VARIANT*>(cell) = copy;
        return S_OK;
    }
    std::memcpy(cell, pv, psa->cbElements);
    return S_OK;
}

COMRT_API HRESULT SafeArrayCopy(SAFEARRAY* psa, SAFEARRAY** ppsaOut)
{
    if (ppsaOut) *ppsaOut = nullptr;
    if (!ppsaOut) return E_INVALIDARG;
    // Copying a null array succeeds and yields null.
    if (!psa) return S_OK;
    SAFEARRAY* copy = allocateDescriptor(storedVartype(psa), psa->cDims);
    if (!copy) return E_OUTOFMEMORY;
    copy->fFeatures = psa->fFeatures;
    copy->cbElements = psa->cbElements;
    // Both sides store the bounds reversed, so they are copied slot by slot. The lock count is not
    // copied: a copy of a locked array starts unlocked.
    for (USHORT i = 0; i < psa->cDims; ++i) copy->rgsabound[i] = psa->rgsabound[i];
    const size_t count = elementCount(psa);
    if (count > 0 && psa->pvData) {
        // Zeroed storage is what makes the cleanup below work: elements not yet copied read as
        // null or VT_EMPTY.
        copy->pvData = std::calloc(count, psa->cbElements);
        if (!copy->pvData) {
            freeDescriptor(copy);
            return E_OUTOFMEMORY;
        }
        for (size_t i = 0; i < count; ++i) {
            const HRESULT hr = copyElement(psa, static_cast<char*>(psa->pvData) + i * psa->cbElements,
                                           static_cast<char*>(copy->pvData) + i * psa->cbElements);
            if (FAILED(hr)) {
                // Releases the elements copied so far with the new array; the source is untouched
                // and *ppsaOut stays null.
                SafeArrayDestroy(copy);
                return hr;
            }
        }
    }
    *ppsaOut = copy;
    return S_OK;
}
