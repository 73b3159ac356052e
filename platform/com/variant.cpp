// VARIANT calls. Conversions write numbers with "." as the decimal point whatever
// the locale, and booleans as "True" / "False", as the program's runtime does.
#include "com/bstr.h"
#include "Guarded.h"
#include "com/variant.h"

#include "text/numbers.h"

#include <cmath>
#include <optional>
#include <string>

namespace {

// The VARIANT a VT_BYREF|VT_VARIANT refers to, followed as far as it goes.
const VARIANT* dereferenceVariant(const VARIANT* v)
{
    // The limit ends a chain that refers back to itself. A reference left after eight steps is
    // then refused by readByRef, which has no case for VT_VARIANT. A null link ends the walk with
    // null.
    int depth = 0;
    while (v && v->vt == (VT_BYREF | VT_VARIANT) && depth++ < 8) v = v->pvarVal;
    return v;
}

// A by-reference scalar read into a plain VARIANT (no ownership taken).
bool readByRef(const VARIANT* src, VARIANT& plain)
{
    // The result borrows whatever the source holds, so it must not be passed to VariantClear. When
    // false is returned, its type may already be set without a value.
    VariantInit(&plain);
    if (!(src->vt & VT_BYREF)) {
        plain = *src;
        return true;
    }
    if (!src->byref) return false;
    const VARTYPE base = src->vt & ~VT_BYREF;
    plain.vt = base;
    switch (base) {
    case VT_UI1: plain.bVal = *src->pbVal; return true;
    case VT_I2: plain.iVal = *src->piVal; return true;
    case VT_I4: plain.lVal = *src->plVal; return true;
    case VT_R8: plain.dblVal = *src->pdblVal; return true;
    case VT_BOOL: plain.boolVal = *src->pboolVal; return true;
    // Only the pointer is taken; the string still belongs to the variable referred to.
    case VT_BSTR: plain.bstrVal = *src->pbstrVal; return true;
    case VT_R4: plain.fltVal = *static_cast<float*>(src->byref); return true;
    default: return false;
    }
}

// The numeric value of a scalar, nullopt when it has none.
std::optional<double> numberOf(const VARIANT& v, HRESULT& hr)
{
    // Set in advance for the nullopt returns. It stays set on success too, so callers may read it
    // only when there is no number.
    hr = DISP_E_TYPEMISMATCH;
    switch (v.vt) {
    case VT_EMPTY: return 0.0;
    case VT_UI1: return v.bVal;
    case VT_I2: return v.iVal;
    case VT_I4: return v.lVal;
    case VT_R4: return v.fltVal;
    case VT_R8: case VT_DATE: return v.dblVal;
    // True counts as -1, so converting it to VT_I4 gives -1, and converting it to VT_UI1
    // overflows.
    case VT_BOOL: return v.boolVal ? -1.0 : 0.0;
    case VT_BSTR: {
        const std::string s = com::toUtf8(v.bstrVal);
        // Text is tried as a number first and as a boolean word only after that; text that is
        // neither is a type mismatch.
        if (auto n = text::parseNumber(s)) return n;
        if (auto b = text::toBoolean(s)) return *b ? -1.0 : 0.0;
        return std::nullopt;
    }
    default: return std::nullopt;
    }
}

// Covers fewer types than numberOf: a VT_DATE has a number but no text here, so converting it to
// VT_BSTR is a type mismatch.
std::optional<std::string> textOf(const VARIANT& v)
{
    switch (v.vt) {
    case VT_EMPTY: return std::string();
    case VT_UI1: return std::to_string(v.bVal);
    case VT_I2: return std::to_string(v.iVal);
    case VT_I4: return std::to_string(v.lVal);
    case VT_R4: return text::numberText(static_cast<double>(v.fltVal));
    case VT_R8: return text::numberText(v.dblVal);
    case VT_BOOL: return std::string(v.boolVal ? "True" : "False");
    default: return std::nullopt;
    }
}

// Builds a new value in out and leaves src alone. The type is set last, so after a failure out is
// still VT_EMPTY and clearing it frees nothing. Text has its own path; the other targets go
// through a double, which holds each VT_I4 value exactly.
HRESULT convert(const VARIANT& src, VARTYPE vt, VARIANT& out)
{
    VariantInit(&out);
    if (vt == VT_BSTR) {
        if (src.vt == VT_BSTR) {
            // Copying by length keeps null characters inside the string.
            out.bstrVal = SysAllocStringLen(src.bstrVal, SysStringLen(src.bstrVal));
            if (src.bstrVal && !out.bstrVal) return E_OUTOFMEMORY;
        } else {
            auto s = textOf(src);
            if (!s) return DISP_E_TYPEMISMATCH;
            out.bstrVal = com::toBstr(*s);
            if (!out.bstrVal) return E_OUTOFMEMORY;
        }
        out.vt = VT_BSTR;
        return S_OK;
    }
    HRESULT hr;
    const auto number = numberOf(src, hr);
    if (!number) return hr;
    const double x = *number;
    switch (vt) {
    case VT_EMPTY: break;
    case VT_R8: out.dblVal = x; break;
    case VT_R4:
        // A finite value such as 1e39 is refused because a float cannot hold it; infinities and
        // NaN are passed on as they are.
        if (std::isfinite(x) && std::fabs(x) > 3.402823466e38) return DISP_E_OVERFLOW;
        out.fltVal = static_cast<float>(x);
        break;
    // Anything but zero is true, so 0.5 gives VARIANT_TRUE.
    case VT_BOOL: out.boolVal = x != 0 ? VARIANT_TRUE : VARIANT_FALSE; break;
    case VT_I2: {
        auto i = text::toInt16(x);
        if (!i) return DISP_E_OVERFLOW;
        out.iVal = *i;
        break;
    }
    case VT_I4: {
        auto i = text::toInt32(x);
        if (!i) return DISP_E_OVERFLOW;
        out.lVal = *i;
        break;
    }
    case VT_UI1: {
        auto i = text::toInt32(x);
        // The value passes through 32 bits first, so 256 or -1 is refused instead of wrapping into
        // a byte.
        if (!i || *i < 0 || *i > 255) return DISP_E_OVERFLOW;
        out.bVal = static_cast<BYTE>(*i);
        break;
    }
    default: return DISP_E_BADVARTYPE;
    }
    out.vt = vt;
    return S_OK;
}

} // namespace

// Overwrites without releasing, so it suits fresh memory; a VARIANT that owns something must go
// through VariantClear.
COMRT_API void VariantInit(VARIANT* pvarg)
{
    if (!pvarg) return;
    pvarg->vt = VT_EMPTY;
    pvarg->wReserved1 = pvarg->wReserved2 = pvarg->wReserved3 = 0;
    pvarg->brecord.pvRecord = nullptr;
    pvarg->brecord.pRecInfo = nullptr;
}

// Releases what the VARIANT owns and leaves it VT_EMPTY. With VT_BYREF set it owns nothing, and
// only the reference is dropped.
COMRT_API HRESULT VariantClear(VARIANT* pvarg)
{
    if (!pvarg) return E_INVALIDARG;
    if (!(pvarg->vt & VT_BYREF)) {
        if (pvarg->vt & VT_ARRAY) {
            const HRESULT hr = SafeArrayDestroy(pvarg->parray);
            // An array that cannot be destroyed, for instance a locked one, stays in place and the
            // VARIANT remains unchanged.
            if (FAILED(hr)) return hr;
        } else if (pvarg->vt == VT_BSTR) {
            SysFreeString(pvarg->bstrVal);
        } else if ((pvarg->vt == VT_UNKNOWN || pvarg->vt == VT_DISPATCH) && pvarg->punkVal) {
            pvarg->punkVal->Release();
        }
    }
    VariantInit(pvarg);
    return S_OK;
}

// The copy is completed before the destination is cleared, so a failed allocation leaves the
// destination as it was. References are copied as references and still point at the same variable.
COMRT_API HRESULT VariantCopy(VARIANT* pvargDest, const VARIANT* pvargSrc)
{
    if (!pvargDest || !pvargSrc) return E_INVALIDARG;
    if (pvargDest == pvargSrc) return S_OK;
    VARIANT copy = *pvargSrc;
    if (!(pvargSrc->vt & VT_BYREF)) {
        if (pvargSrc->vt & VT_ARRAY) {
            const HRESULT hr = SafeArrayCopy(pvargSrc->parray, &copy.parray);
            if (FAILED(hr)) return hr;
        } else if (pvargSrc->vt == VT_BSTR && pvargSrc->bstrVal) {
            copy.bstrVal = SysAllocStringLen(pvargSrc->bstrVal, SysStringLen(pvargSrc->bstrVal));
            if (!copy.bstrVal) return E_OUTOFMEMORY;
        } else if ((pvargSrc->vt == VT_UNKNOWN || pvargSrc->vt == VT_DISPATCH) && pvargSrc->punkVal) {
            // The bitwise copy above already holds the pointer; this gives it a reference count of
            // its own.
            pvargSrc->punkVal->AddRef();
        }
    }
    const HRESULT hr = VariantClear(pvargDest);
    if (FAILED(hr)) {
        // Gives back the string, array or reference just acquired, since the destination could not
        // take it.
        VariantClear(&copy);
        return hr;
    }
    *pvargDest = copy;
    return S_OK;
}

// Follows nested references, reads a by-reference scalar into a borrowed plain value, then
// converts that. For a VT_BYREF|VT_BSTR pointing at "12" and a target of VT_I4, plain is a
// VT_BSTR, numberOf gives 12.0 and the result is a VT_I4 holding 12.
COMRT_API HRESULT VariantChangeType(VARIANT* pvargDest, const VARIANT* pvarSrc, USHORT wFlags, VARTYPE vt)
{
    return guarded([&]() -> HRESULT {
        if (!pvargDest || !pvarSrc) return E_INVALIDARG;
        const VARIANT* src = dereferenceVariant(pvarSrc);
        if (!src) return E_INVALIDARG;
        if (src->vt == vt) return VariantCopy(pvargDest, src);
        VARIANT plain;
        if (!readByRef(src, plain)) return DISP_E_TYPEMISMATCH;
        // VariantCopy duplicates a borrowed string, so the destination gets one of its own.
        if (plain.vt == vt) return VariantCopy(pvargDest, &plain);
        VARIANT result;
        const HRESULT hr = convert(plain, vt, result);
        if (FAILED(hr)) {
            VariantClear(&result);
            return hr;
        }
        // The destination may be the source: it is replaced only now.
        const HRESULT cleared = VariantClear(pvargDest);
        if (FAILED(cleared)) {
            VariantClear(&result);
            return cleared;
        }
        *pvargDest = result;
        return S_OK;
    });
}

namespace com {

// If the string cannot be allocated the value stays VT_EMPTY, never a VT_BSTR without its string.
Variant::Variant(std::string_view utf8) : Variant()
{
    v_.bstrVal = toBstr(utf8);
    if (v_.bstrVal) v_.vt = VT_BSTR;
}

// Takes a reference of its own, the counterpart of the Release in VariantClear. A null pointer is
// kept as a VT_DISPATCH holding null, which VariantClear skips.
Variant::Variant(IDispatch* p) : Variant()
{
    v_.vt = VT_DISPATCH;
    v_.pdispVal = p;
    if (p) p->AddRef();
}

Variant::Variant(IUnknown* p) : Variant()
{
    v_.vt = VT_UNKNOWN;
    v_.punkVal = p;
    if (p) p->AddRef();
}

// A value with no text form gives an empty string, just as VT_EMPTY does, so callers cannot tell
// the two apart.
std::string Variant::toString() const
{
    VARIANT out;
    VariantInit(&out);
    if (FAILED(VariantChangeType(&out, &v_, 0, VT_BSTR))) return {};
    std::string s = toUtf8(out.bstrVal);
    // The text is already copied into s, so the temporary BSTR can be freed.
    VariantClear(&out);
    return s;
}

} // namespace com
