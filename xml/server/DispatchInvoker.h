#pragma once
// Late binding from a static member table: GetIDsOfNames looks a name up (ASCII
// case ignored, as automation clients expect) and Invoke converts the DISPPARAMS
// into the vtable method's arguments, calls it, and turns its [out,retval]
// parameter into the result VARIANT.
//
// Argument types understood: LONG, BSTR, an interface pointer I*, VARIANT; the last
// parameter may be an [out,retval] LONG*, BSTR*, I** or VARIANT*.
#include <NorvaneXml.h>

#include <cstddef>
#include <span>
#include <tuple>
#include <type_traits>
#include <utility>

constexpr HRESULT DISP_E_EXCEPTION_ = static_cast<HRESULT>(0x80020009u);
constexpr HRESULT DISP_E_NONAMEDARGS_ = static_cast<HRESULT>(0x80020007u);

template <class I>
struct DispatchMember {
    using Thunk = HRESULT (*)(I* self, DISPPARAMS* params, VARIANT* result, UINT* argErr);
    const char16_t* name;
    DISPID id;
    Thunk get;  // the method, or the property's get
    Thunk put;  // the property's put; null for methods and read-only properties
    bool property;
};

namespace dispatch_detail {

// Interface identifier of an interface type taken as an [in] argument.
template <class T>
const IID& interfaceId();
template <>
inline const IID& interfaceId<INorvaneXml>() { return IID_INorvaneXml; }
template <>
inline const IID& interfaceId<IDispatch>() { return IID_IDispatch; }
template <>
inline const IID& interfaceId<IUnknown>() { return IID_IUnknown; }

// Holds one converted [in] argument for the duration of the call.
template <class T>
struct InArg;

inline const VARIANT* deref(const VARIANT* v)
{
    while (v && v->vt == (VT_BYREF | VT_VARIANT) && v->pvarVal)
        v = v->pvarVal;
    return v;
}

template <>
struct InArg<LONG> {
    LONG value = 0;
    HRESULT load(const VARIANT* src)
    {
        src = deref(src);
        if (src->vt == VT_I4) {
            value = src->lVal;
            return S_OK;
        }
        if (src->vt == (VT_BYREF | VT_I4) && src->plVal) {
            value = *src->plVal;
            return S_OK;
        }
        VARIANT converted{};
        HRESULT hr = VariantChangeType(&converted, src, 0, VT_I4);
        if (FAILED(hr))
            return DISP_E_TYPEMISMATCH;
        value = converted.lVal;
        return S_OK;
    }
    LONG get() { return value; }
};

template <>
struct InArg<BSTR> {
    BSTR value = nullptr;
    VARIANT converted{};
    ~InArg() { VariantClear(&converted); }
    HRESULT load(const VARIANT* src)
    {
        src = deref(src);
        if (src->vt == VT_BSTR) {
            value = src->bstrVal;
            return S_OK;
        }
        if (src->vt == (VT_BYREF | VT_BSTR) && src->pbstrVal) {
            value = *src->pbstrVal;
            return S_OK;
        }
        if (src->vt == VT_EMPTY || src->vt == VT_NULL)
            return S_OK; // absent text: a null BSTR
        if (FAILED(VariantChangeType(&converted, src, 0, VT_BSTR)))
            return DISP_E_TYPEMISMATCH;
        value = converted.bstrVal;
        return S_OK;
    }
    BSTR get() { return value; }
};

template <>
struct InArg<VARIANT> {
    VARIANT value{};
    HRESULT load(const VARIANT* src)
    {
        value = *src; // shallow: the caller keeps ownership for the call
        return S_OK;
    }
    VARIANT get() { return value; }
};

template <class T>
    requires std::is_base_of_v<IUnknown, T>
struct InArg<T*> {
    T* value = nullptr;
    ~InArg()
    {
        if (value)
            value->Release();
    }
    HRESULT load(const VARIANT* src)
    {
        src = deref(src);
        IUnknown* unk = nullptr;
        if (src->vt == VT_DISPATCH || src->vt == VT_UNKNOWN)
            unk = src->punkVal;
        else if ((src->vt == (VT_BYREF | VT_DISPATCH) || src->vt == (VT_BYREF | VT_UNKNOWN)) &&
                 src->ppunkVal)
            unk = *src->ppunkVal;
        else if (src->vt != VT_EMPTY && src->vt != VT_NULL)
            return DISP_E_TYPEMISMATCH;
        if (!unk)
            return S_OK; // Nothing: a null object
        void* typed = nullptr;
        if (FAILED(unk->QueryInterface(interfaceId<T>(), &typed)) || !typed)
            return DISP_E_TYPEMISMATCH;
        value = static_cast<T*>(typed);
        return S_OK;
    }
    T* get() { return value; }
};

// The [out,retval] parameter, moved into the result VARIANT after the call.
template <class T>
struct OutArg;

template <>
struct OutArg<LONG*> {
    LONG value = 0;
    LONG* ptr() { return &value; }
    void store(VARIANT* result)
    {
        result->vt = VT_I4;
        result->lVal = value;
    }
    void discard() {}
};

template <>
struct OutArg<BSTR*> {
    BSTR value = nullptr;
    BSTR* ptr() { return &value; }
    void store(VARIANT* result)
    {
        result->vt = VT_BSTR;
        result->bstrVal = value;
        value = nullptr;
    }
    void discard()
    {
        SysFreeString(value);
        value = nullptr;
    }
};

template <>
struct OutArg<VARIANT*> {
    VARIANT value{};
    VARIANT* ptr() { return &value; }
    void store(VARIANT* result)
    {
        *result = value;
        value = VARIANT{};
    }
    void discard() { VariantClear(&value); }
};

template <class T>
    requires std::is_base_of_v<IDispatch, T>
struct OutArg<T**> {
    T* value = nullptr;
    T** ptr() { return &value; }
    void store(VARIANT* result)
    {
        result->vt = VT_DISPATCH;
        result->pdispVal = value;
        value = nullptr;
    }
    void discard()
    {
        if (value)
            value->Release();
        value = nullptr;
    }
};

template <class T>
inline constexpr bool isOut = std::is_pointer_v<T> && (std::is_pointer_v<std::remove_pointer_t<T>> ||
                                                      std::is_same_v<T, LONG*> ||
                                                      std::is_same_v<T, VARIANT*>) &&
                              !std::is_same_v<T, BSTR>;

template <class Params>
constexpr bool lastIsOut()
{
    if constexpr (std::tuple_size_v<Params> == 0)
        return false;
    else
        return isOut<std::tuple_element_t<std::tuple_size_v<Params> - 1, Params>>;
}

template <auto Method>
struct Thunk;

template <class I, class... A, HRESULT (I::*Method)(A...)>
struct Thunk<Method> {
    using Params = std::tuple<A...>;
    static constexpr size_t count = sizeof...(A);
    static constexpr bool hasOut = lastIsOut<Params>();
    static constexpr size_t inCount = hasOut ? count - 1 : count;

    template <size_t... In>
    static HRESULT run(I* self, DISPPARAMS* params, VARIANT* result, UINT* argErr,
                       std::index_sequence<In...>)
    {
        if (params->cArgs != inCount)
            return DISP_E_BADPARAMCOUNT;
        std::tuple<InArg<std::tuple_element_t<In, Params>>...> in;
        HRESULT hr = S_OK;
        // Arguments arrive in reverse order: declaration index i is rgvarg[cArgs-1-i].
        [[maybe_unused]] auto load = [&](auto& arg, size_t index) {
            if (FAILED(hr))
                return;
            hr = arg.load(&params->rgvarg[inCount - 1 - index]);
            if (FAILED(hr) && argErr)
                *argErr = UINT(inCount - 1 - index);
        };
        (load(std::get<In>(in), In), ...);
        if (FAILED(hr))
            return hr;
        if constexpr (hasOut) {
            OutArg<std::tuple_element_t<count - 1, Params>> out;
            hr = (self->*Method)(std::get<In>(in).get()..., out.ptr());
            if (SUCCEEDED(hr) && result)
                out.store(result);
            else
                out.discard();
        } else {
            hr = (self->*Method)(std::get<In>(in).get()...);
        }
        return hr;
    }

    static HRESULT call(I* self, DISPPARAMS* params, VARIANT* result, UINT* argErr)
    {
        return run(self, params, result, argErr, std::make_index_sequence<inCount>{});
    }
};

inline char16_t foldAscii(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; }

inline bool sameNameNoCase(const char16_t* a, const char16_t* b)
{
    if (!a || !b)
        return false;
    for (; *a && *b; ++a, ++b)
        if (foldAscii(*a) != foldAscii(*b))
            return false;
    return *a == *b;
}

} // namespace dispatch_detail

// The thunk of one vtable method: DispatchThunk<&I::Method>::call.
template <auto Method>
using DispatchThunk = dispatch_detail::Thunk<Method>;

// The dispatch interfaces here carry no type information: no count, no type info.
inline HRESULT dispatchTypeInfoCount(UINT* count)
{
    if (!count)
        return E_POINTER;
    *count = 0;
    return S_OK;
}

inline HRESULT dispatchNoTypeInfo(ITypeInfo** info)
{
    if (info)
        *info = nullptr;
    return E_NOTIMPL;
}

// GetIDsOfNames over a table: the first name is the member; further names (named
// parameters) are not supported and answer DISPID_UNKNOWN.
template <class I>
HRESULT dispatchGetIDsOfNames(std::span<const DispatchMember<I>> table, LPOLESTR* names,
                              UINT count, DISPID* ids)
{
    if (!names || !ids)
        return E_POINTER;
    for (UINT i = 0; i < count; ++i)
        ids[i] = DISPID_UNKNOWN;
    if (count == 0)
        return S_OK;
    for (const DispatchMember<I>& member : table) {
        if (dispatch_detail::sameNameNoCase(names[0], member.name)) {
            ids[0] = member.id;
            return count == 1 ? S_OK : DISP_E_UNKNOWNNAME;
        }
    }
    return DISP_E_UNKNOWNNAME;
}

// Fills an EXCEPINFO from the thread's error info (taking it), or from hr alone.
inline void fillExcepInfo(EXCEPINFO* info, HRESULT hr)
{
    *info = EXCEPINFO{};
    info->scode = hr;
    IErrorInfo* error = nullptr;
    if (GetErrorInfo(0, &error) == S_OK && error) {
        error->GetSource(&info->bstrSource);
        error->GetDescription(&info->bstrDescription);
        error->GetHelpFile(&info->bstrHelpFile);
        error->GetHelpContext(&info->dwHelpContext);
        error->Release();
    }
}

// Invoke over a table. A failing member gives DISP_E_EXCEPTION with the error info in
// excepInfo when one is given, else the member's own HRESULT.
template <class I>
HRESULT dispatchInvoke(std::span<const DispatchMember<I>> table, I* self, DISPID id, WORD flags,
                       DISPPARAMS* params, VARIANT* result, EXCEPINFO* excepInfo, UINT* argErr)
{
    if (result)
        VariantInit(result);
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    if (!params)
        params = &none;
    const DispatchMember<I>* member = nullptr;
    for (const DispatchMember<I>& candidate : table)
        if (candidate.id == id)
            member = &candidate;
    if (!member)
        return DISP_E_MEMBERNOTFOUND;

    typename DispatchMember<I>::Thunk thunk = nullptr;
    if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
        if (!member->property || !member->put)
            return DISP_E_MEMBERNOTFOUND;
        if (params->cNamedArgs != 1 || !params->rgdispidNamedArgs ||
            params->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT)
            return DISP_E_PARAMNOTFOUND;
        thunk = member->put;
    } else if (flags & (DISPATCH_METHOD | DISPATCH_PROPERTYGET)) {
        if (member->property && !(flags & DISPATCH_PROPERTYGET))
            return DISP_E_MEMBERNOTFOUND;
        if (params->cNamedArgs != 0)
            return DISP_E_NONAMEDARGS_;
        thunk = member->get;
    } else {
        return DISP_E_MEMBERNOTFOUND;
    }
    DISPPARAMS positional{params->rgvarg, nullptr, params->cArgs, 0};
    HRESULT hr = thunk(self, &positional, result, argErr);
    if (FAILED(hr) && hr != DISP_E_BADPARAMCOUNT && hr != DISP_E_TYPEMISMATCH && excepInfo) {
        fillExcepInfo(excepInfo, hr);
        return DISP_E_EXCEPTION_;
    }
    return hr;
}
