/*
 * Gives a component and its client one shared vocabulary, almost all of it declarations; only the
 * HRESULT tests and GUID comparisons have bodies. A client turns text into a CLSID, passes it to
 * CoCreateInstance and gets an interface pointer whose calls report through HRESULT. Late-bound
 * calls go through IDispatch, with arguments as VARIANTs in a DISPPARAMS. Details of a failure
 * travel separately, through the per-thread error slot. Strings, arrays and variants cross the
 * boundary as raw memory, so both sides must use the matching allocation and release functions
 * declared here.
 */
#pragma once
// The COM runtime of Stratik on Linux: binary types, the base interfaces and the
// C exports of libcomrt. The layout is fixed so that a client written
// independently from the same definitions interoperates:
//   GUID 16 bytes; HRESULT/LONG int32_t; OLECHAR char16_t; BSTR points at UTF-16
//   text preceded by a uint32_t byte length and followed by a 16-bit NUL;
//   VARIANT_BOOL int16_t (-1 true); VARIANT 24 bytes, vt at 0, value at 8;
//   SAFEARRAY as on 64-bit Windows.
// Interfaces are structs of pure virtual functions in slot order with no virtual
// destructor, so slot n of the vtable is the nth declared method.
#include <cstddef>
#include <cstdint>

// extern "C" keeps the plain, unmangled name that a lookup by name needs, and default visibility
// exports the symbol even when the library is built with hidden visibility.
#define COMRT_API extern "C" __attribute__((visibility("default")))
#define STDMETHODCALLTYPE

using HRESULT = int32_t;
using LONG = int32_t;
using ULONG = uint32_t;
using DWORD = uint32_t;
using USHORT = uint16_t;
using WORD = uint16_t;
using BYTE = uint8_t;
using SHORT = int16_t;
using INT = int32_t;
using UINT = uint32_t;
using LCID = uint32_t;
using DISPID = int32_t;
using MEMBERID = int32_t;
using OLECHAR = char16_t;
using LPOLESTR = OLECHAR*;
using LPCOLESTR = const OLECHAR*;
using BSTR = OLECHAR*;
using VARIANT_BOOL = int16_t;
using VARTYPE = uint16_t;
using DATE = double;
using SCODE = int32_t;

// All 16 bits set, so a bitwise NOT turns true into false: ~(-1) is 0. Compare with VARIANT_FALSE
// or use VARIANT_TRUE; a test against 1 misses it.
inline constexpr VARIANT_BOOL VARIANT_TRUE = -1;
inline constexpr VARIANT_BOOL VARIANT_FALSE = 0;

// ---- HRESULT codes ----
inline constexpr HRESULT S_OK = 0;
// Positive, so SUCCEEDED accepts it. A caller that cares about the difference, as with
// GetErrorInfo on an empty slot, must compare with it explicitly.
inline constexpr HRESULT S_FALSE = 1;
// Failure codes are written unsigned and cast because they do not fit a positive int32_t. The set
// top bit makes them negative: 0x80004001 becomes -2147467263.
inline constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
inline constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
// The array lock functions return this when the count would leave its range: an unlock at 0 or a
// lock at 65535.
inline constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFFu);
// The 0x8007 codes wrap a Win32 error number in the low 16 bits: 0x0E is 14, 0x57 is 87 and 0x05
// is 5.
inline constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
inline constexpr HRESULT E_ACCESSDENIED = static_cast<HRESULT>(0x80070005u);
inline constexpr HRESULT CLASS_E_NOAGGREGATION = static_cast<HRESULT>(0x80040110u);
inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = static_cast<HRESULT>(0x80040111u);
inline constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154u);
inline constexpr HRESULT REGDB_E_READREGDB = static_cast<HRESULT>(0x80040150u);
// CLSIDFromString returns this for text that opens with a brace but does not parse as a GUID.
inline constexpr HRESULT CO_E_CLASSSTRING = static_cast<HRESULT>(0x800401F3u);
inline constexpr HRESULT CO_E_DLLNOTFOUND = static_cast<HRESULT>(0x8004015Fu);
inline constexpr HRESULT CO_E_ERRORINDLL = static_cast<HRESULT>(0x800401F9u);
inline constexpr HRESULT CONNECT_E_NOCONNECTION = static_cast<HRESULT>(0x80040200u);
inline constexpr HRESULT CONNECT_E_ADVISELIMIT = static_cast<HRESULT>(0x80040201u);
inline constexpr HRESULT CONNECT_E_CANNOTCONNECT = static_cast<HRESULT>(0x80040202u);
inline constexpr HRESULT DISP_E_UNKNOWNINTERFACE = static_cast<HRESULT>(0x80020001u);
inline constexpr HRESULT DISP_E_MEMBERNOTFOUND = static_cast<HRESULT>(0x80020003u);
// Also the usual value of a VT_ERROR argument that stands for an omitted optional parameter.
inline constexpr HRESULT DISP_E_PARAMNOTFOUND = static_cast<HRESULT>(0x80020004u);
inline constexpr HRESULT DISP_E_TYPEMISMATCH = static_cast<HRESULT>(0x80020005u);
inline constexpr HRESULT DISP_E_UNKNOWNNAME = static_cast<HRESULT>(0x80020006u);
inline constexpr HRESULT DISP_E_BADPARAMCOUNT = static_cast<HRESULT>(0x8002000Eu);
inline constexpr HRESULT DISP_E_BADVARTYPE = static_cast<HRESULT>(0x80020008u);
inline constexpr HRESULT DISP_E_OVERFLOW = static_cast<HRESULT>(0x8002000Au);
// The SAFEARRAY functions use this both for a dimension number out of range and for an element
// index out of bounds.
inline constexpr HRESULT DISP_E_BADINDEX = static_cast<HRESULT>(0x8002000Bu);
inline constexpr HRESULT DISP_E_ARRAYISLOCKED = static_cast<HRESULT>(0x8002000Du);

// The sign alone decides, so S_FALSE counts as success; do not replace this with a comparison to
// S_OK.
inline constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
inline constexpr bool FAILED(HRESULT hr) { return hr < 0; }

// ---- GUID ----
struct GUID {
    // 4 + 2 + 2 + 8 bytes leave no padding. The first three fields are numbers in machine byte
    // order, Data4 is a plain byte sequence; text conversion has to treat them differently.
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
};
using IID = GUID;
using CLSID = GUID;
using REFIID = const GUID&;
using REFCLSID = const GUID&;
using REFGUID = const GUID&;

inline bool operator==(const GUID& a, const GUID& b)
{
    // All fields must take part: the identifiers of IUnknown, IClassFactory and IDispatch, for
    // example, differ in Data1 alone.
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
    for (int i = 0; i < 8; ++i)
        if (a.Data4[i] != b.Data4[i]) return false;
    return true;
}
inline bool operator!=(const GUID& a, const GUID& b) { return !(a == b); }
inline bool IsEqualGUID(REFGUID a, REFGUID b) { return a == b; }
inline bool IsEqualIID(REFIID a, REFIID b) { return a == b; }
inline bool IsEqualCLSID(REFCLSID a, REFCLSID b) { return a == b; }

// Identifiers are plain constexpr (internal linkage): an inline variable would be
// emitted as a unique symbol, which keeps a component library from ever unloading.
constexpr GUID GUID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
// Also what callers pass for the reserved riid of GetIDsOfNames and Invoke.
constexpr GUID IID_NULL = GUID_NULL;
constexpr IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
constexpr IID IID_IClassFactory = {0x00000001, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
constexpr IID IID_IDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
constexpr IID IID_IErrorInfo = {0x1CF2B120, 0x547D, 0x101B, {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};
constexpr IID IID_ICreateErrorInfo = {0x22F03340, 0x547D, 0x101B, {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};
constexpr IID IID_ISupportErrorInfo = {0xDF0B3D60, 0x548F, 0x101B, {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};
constexpr IID IID_IConnectionPointContainer = {0xB196B284, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
constexpr IID IID_IConnectionPoint = {0xB196B286, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
constexpr IID IID_IEnumConnections = {0xB196B287, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
constexpr IID IID_IEnumConnectionPoints = {0xB196B285, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
constexpr IID IID_IPropertyNotifySink = {0x9BFBBC02, 0xEFF1, 0x101A, {0x84, 0xED, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};

// ---- VARIANT and SAFEARRAY ----
enum VARENUM : VARTYPE {
    // The value of vt tells which member of the VARIANT union is valid. Those up to VT_UI1 are
    // base types; VT_ARRAY and VT_BYREF are flags added to one. VT_ARRAY | VT_I4 is 0x2003 and
    // means parray, VT_BYREF | VT_BSTR is 0x4008 and means pbstrVal.
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_DATE = 7,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_UNKNOWN = 13,
    VT_UI1 = 17,
    VT_ARRAY = 0x2000,
    VT_BYREF = 0x4000,
};

struct IUnknown;
struct IDispatch;
struct SAFEARRAY;

// A tagged value: set vt together with the matching union member, and clear an owned value before
// changing vt, or it leaks. Plain struct assignment copies the pointer but takes no reference and
// duplicates no string, so only one of the two copies may be cleared afterwards.
struct VARIANT {
    VARTYPE vt;
    WORD wReserved1;
    WORD wReserved2;
    WORD wReserved3;
    union {
        int64_t llVal;
        LONG lVal;
        BYTE bVal;
        SHORT iVal;
        float fltVal;
        double dblVal;
        VARIANT_BOOL boolVal;
        SCODE scode;
        DATE date;
        BSTR bstrVal;
        IUnknown* punkVal;
        IDispatch* pdispVal;
        SAFEARRAY* parray;
        BYTE* pbVal;
        SHORT* piVal;
        LONG* plVal;
        double* pdblVal;
        VARIANT_BOOL* pboolVal;
        BSTR* pbstrVal;
        IUnknown** ppunkVal;
        IDispatch** ppdispVal;
        SAFEARRAY** pparray;
        VARIANT* pvarVal;
        void* byref;
        // These two pointers make the union 16 bytes. The other members need only 8, and without
        // this one VARIANT would shrink to 16 bytes and shift every element of a VARIANT array.
        struct {
            void* pvRecord;
            void* pRecInfo;
        } brecord;
    };
};
using VARIANTARG = VARIANT;
// 8 bytes of header and 16 of union. With 4-byte pointers the sum is 16, so a 32-bit build stops
// here.
static_assert(sizeof(VARIANT) == 24, "VARIANT is 24 bytes");
static_assert(offsetof(VARIANT, lVal) == 8, "VARIANT value at offset 8");

// Valid indices run from lLbound to lLbound + cElements - 1: {3, 1} covers 1, 2 and 3. The count
// comes first, which matters in brace initialization.
struct SAFEARRAYBOUND {
    ULONG cElements;
    LONG lLbound;
};

// rgsabound holds the dimensions in reverse order of declaration (the last
// dimension first), as on Windows; SafeArrayGetLBound/UBound take care of it.
struct SAFEARRAY {
    // The number of entries in rgsabound; 16 bits wide, hence the limit of 65535 dimensions in
    // SafeArrayCreate.
    USHORT cDims;
    // FADF_ bits; they decide whether elements are freed, released, cleared or just overwritten.
    USHORT fFeatures;
    ULONG cbElements;
    // While above 0, SafeArrayDestroy refuses to free the array.
    ULONG cLocks;
    // Null when some dimension has no elements.
    void* pvData;
    // Declared with one entry but allocated with cDims of them, so sizeof(SAFEARRAY) is too small
    // for more dimensions and copying the struct by value loses the rest.
    SAFEARRAYBOUND rgsabound[1];
};
// The fields before pvData take 12 bytes; 4 bytes of padding bring the pointer to 16.
static_assert(offsetof(SAFEARRAY, pvData) == 16 && offsetof(SAFEARRAY, rgsabound) == 24,
              "SAFEARRAY as on 64-bit Windows");

// This flag and the next three mark elements that own something; SafeArrayCreate sets at most one
// of them.
inline constexpr USHORT FADF_BSTR = 0x0100;
inline constexpr USHORT FADF_UNKNOWN = 0x0200;
inline constexpr USHORT FADF_DISPATCH = 0x0400;
inline constexpr USHORT FADF_VARIANT = 0x0800;
// Says that the element VARTYPE is stored in front of the descriptor; without it those bytes must
// not be read.
inline constexpr USHORT FADF_HAVEVARTYPE = 0x0080;

// For a call f(a, b, c), rgvarg[0] is c and rgvarg[2] is a. Named arguments come first:
// rgdispidNamedArgs[i] belongs to rgvarg[i]. A property put names its new value
// DISPID_PROPERTYPUT.
struct DISPPARAMS {
    VARIANTARG* rgvarg;   // arguments in reverse order
    DISPID* rgdispidNamedArgs;
    UINT cArgs;
    UINT cNamedArgs;
};

// Filled by Invoke when the called member raises an error. The three strings then belong to the
// caller, who frees them with SysFreeString. If pfnDeferredFillIn is set, it must be called before
// they are read.
struct EXCEPINFO {
    WORD wCode;
    WORD wReserved;
    BSTR bstrSource;
    BSTR bstrDescription;
    BSTR bstrHelpFile;
    DWORD dwHelpContext;
    void* pvReserved;
    HRESULT (*pfnDeferredFillIn)(EXCEPINFO*);
    SCODE scode;
};

// Bits, not an enumeration: a caller that cannot tell a method from a property read passes both,
// 0x1 | 0x2 = 0x3.
inline constexpr WORD DISPATCH_METHOD = 0x1;
inline constexpr WORD DISPATCH_PROPERTYGET = 0x2;
inline constexpr WORD DISPATCH_PROPERTYPUT = 0x4;
inline constexpr WORD DISPATCH_PROPERTYPUTREF = 0x8;
// The answer of GetIDsOfNames for a name it does not know; DISPID_VALUE is the default member.
inline constexpr DISPID DISPID_UNKNOWN = -1;
inline constexpr DISPID DISPID_VALUE = 0;
inline constexpr DISPID DISPID_PROPERTYPUT = -3;
inline constexpr LCID LOCALE_USER_DEFAULT = 0x400;
inline constexpr LCID LOCALE_SYSTEM_DEFAULT = 0x800;

inline constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
inline constexpr DWORD CLSCTX_INPROC_HANDLER = 0x2;
inline constexpr DWORD CLSCTX_LOCAL_SERVER = 0x4;
// 0x17 is 0x1 + 0x2 + 0x4 + 0x10; the last bit has no constant here.
inline constexpr DWORD CLSCTX_ALL = 0x17;

// ---- Base interfaces ----
struct ITypeInfo; // never implemented: GetTypeInfo answers E_NOTIMPL

// The first three vtable slots of every interface below. A successful QueryInterface gives the
// caller a reference to release. Objects end through Release, not delete, since there is no
// virtual destructor. Adding or reordering methods here moves the slots of all derived interfaces
// and breaks clients already built.
struct IUnknown {
    virtual HRESULT QueryInterface(REFIID riid, void** ppv) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
};

// Adds slots 3 to 6. Its single base lets an IDispatch pointer serve as an IUnknown pointer at the
// same address, which the SAFEARRAY code relies on for its elements.
struct IDispatch : IUnknown {
    virtual HRESULT GetTypeInfoCount(UINT* pctinfo) = 0;
    virtual HRESULT GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) = 0;
    // The first name is the member; further names are parameters of that member.
    virtual HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid,
                                  DISPID* rgDispId) = 0;
    // On a bad argument, *puArgErr is an index into rgvarg and so counts from the last argument.
    virtual HRESULT Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags,
                           DISPPARAMS* pDispParams, VARIANT* pVarResult, EXCEPINFO* pExcepInfo,
                           UINT* puArgErr) = 0;
};

struct IClassFactory : IUnknown {
    virtual HRESULT CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppv) = 0;
    // Nonzero takes a lock that keeps the server loaded, 0 drops one; the calls must balance.
    virtual HRESULT LockServer(int fLock) = 0;
};

// The reading side of an error object; returned strings belong to the caller. ICreateErrorInfo is
// the writing side, and QueryInterface leads from one to the other.
struct IErrorInfo : IUnknown {
    virtual HRESULT GetGUID(GUID* pGUID) = 0;
    virtual HRESULT GetSource(BSTR* pBstrSource) = 0;
    virtual HRESULT GetDescription(BSTR* pBstrDescription) = 0;
    virtual HRESULT GetHelpFile(BSTR* pBstrHelpFile) = 0;
    virtual HRESULT GetHelpContext(DWORD* pdwHelpContext) = 0;
};

struct ICreateErrorInfo : IUnknown {
    virtual HRESULT SetGUID(REFGUID rguid) = 0;
    virtual HRESULT SetSource(LPOLESTR szSource) = 0;
    virtual HRESULT SetDescription(LPOLESTR szDescription) = 0;
    virtual HRESULT SetHelpFile(LPOLESTR szHelpFile) = 0;
    virtual HRESULT SetHelpContext(DWORD dwHelpContext) = 0;
};

// S_OK means that methods of riid set the thread's error info when they fail. A client asks before
// using GetErrorInfo, as the slot could hold something left by another call.
struct ISupportErrorInfo : IUnknown {
    virtual HRESULT InterfaceSupportsErrorInfo(REFIID riid) = 0;
};

// pUnk comes from IEnumConnections::Next with a reference that the receiver releases.
struct CONNECTDATA {
    IUnknown* pUnk;
    DWORD dwCookie;
};

// Needed ahead of its definition because IConnectionPoint returns its container, while the
// container returns connection points.
struct IConnectionPointContainer;

struct IEnumConnections : IUnknown {
    // Returns S_FALSE when fewer items than asked were left; *pcFetched then tells how many
    // entries are valid.
    virtual HRESULT Next(ULONG cConnections, CONNECTDATA* rgcd, ULONG* pcFetched) = 0;
    virtual HRESULT Skip(ULONG cConnections) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumConnections** ppEnum) = 0;
};

struct IConnectionPoint : IUnknown {
    virtual HRESULT GetConnectionInterface(IID* pIID) = 0;
    virtual HRESULT GetConnectionPointContainer(IConnectionPointContainer** ppCPC) = 0;
    // The cookie is the only handle for undoing the connection: the client keeps it and passes it
    // to Unadvise.
    virtual HRESULT Advise(IUnknown* pUnkSink, DWORD* pdwCookie) = 0;
    virtual HRESULT Unadvise(DWORD dwCookie) = 0;
    virtual HRESULT EnumConnections(IEnumConnections** ppEnum) = 0;
};

struct IEnumConnectionPoints : IUnknown {
    virtual HRESULT Next(ULONG cConnections, IConnectionPoint** ppCP, ULONG* pcFetched) = 0;
    virtual HRESULT Skip(ULONG cConnections) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumConnectionPoints** ppEnum) = 0;
};

struct IConnectionPointContainer : IUnknown {
    virtual HRESULT EnumConnectionPoints(IEnumConnectionPoints** ppEnum) = 0;
    virtual HRESULT FindConnectionPoint(REFIID riid, IConnectionPoint** ppCP) = 0;
};

// ---- Exports of libcomrt (C linkage, one instance in the process) ----
// Signatures of the exports a component library provides itself.
using PFN_DllGetClassObject = HRESULT (*)(REFCLSID, REFIID, void**);
using PFN_DllCanUnloadNow = HRESULT (*)();
using PFN_DllRegisterServer = HRESULT (*)();
using PFN_DllUnregisterServer = HRESULT (*)();

// BSTR: allocated with malloc from the length prefix; SysFreeString frees with free.
COMRT_API BSTR SysAllocString(const OLECHAR* psz);                  // null for null input
// cch counts characters, so text with embedded NULs is kept whole where SysAllocString would stop
// at the first.
COMRT_API BSTR SysAllocStringLen(const OLECHAR* pch, UINT cch);     // pch may be null (zeroed)
// len is in bytes and may be odd, in which case SysStringLen rounds down.
COMRT_API BSTR SysAllocStringByteLen(const char* psz, UINT len);    // raw bytes, NUL appended
COMRT_API int SysReAllocString(BSTR* pbstr, const OLECHAR* psz);
COMRT_API void SysFreeString(BSTR bstr);                            // null is fine
COMRT_API UINT SysStringLen(BSTR bstr);                             // characters; 0 for null
COMRT_API UINT SysStringByteLen(BSTR bstr);                         // bytes; 0 for null

// For raw storage: it sets VT_EMPTY without releasing anything. VariantClear and the destination
// of VariantCopy need a VARIANT that is already valid, because they release its old value.
COMRT_API void VariantInit(VARIANT* pvarg);
COMRT_API HRESULT VariantClear(VARIANT* pvarg);
COMRT_API HRESULT VariantCopy(VARIANT* pvargDest, const VARIANT* pvargSrc);
COMRT_API HRESULT VariantChangeType(VARIANT* pvargDest, const VARIANT* pvarSrc, USHORT wFlags,
                                    VARTYPE vt);

COMRT_API SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT cDims, const SAFEARRAYBOUND* rgsabound);
COMRT_API SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lLbound, ULONG cElements);
COMRT_API HRESULT SafeArrayDestroy(SAFEARRAY* psa);
COMRT_API UINT SafeArrayGetDim(SAFEARRAY* psa);
COMRT_API UINT SafeArrayGetElemsize(SAFEARRAY* psa);
COMRT_API HRESULT SafeArrayGetLBound(SAFEARRAY* psa, UINT nDim, LONG* plLbound); // nDim 1-based
COMRT_API HRESULT SafeArrayGetUBound(SAFEARRAY* psa, UINT nDim, LONG* plUbound);
COMRT_API HRESULT SafeArrayGetVartype(SAFEARRAY* psa, VARTYPE* pvt);
// Takes a lock with the pointer. Pair it with SafeArrayUnaccessData, or SafeArrayDestroy keeps
// answering DISP_E_ARRAYISLOCKED.
COMRT_API HRESULT SafeArrayAccessData(SAFEARRAY* psa, void** ppvData);
COMRT_API HRESULT SafeArrayUnaccessData(SAFEARRAY* psa);
COMRT_API HRESULT SafeArrayLock(SAFEARRAY* psa);
COMRT_API HRESULT SafeArrayUnlock(SAFEARRAY* psa);
// rgIndices has one index per dimension in declaration order, unlike rgsabound. The result points
// into the array and takes no lock.
COMRT_API HRESULT SafeArrayPtrOfIndex(SAFEARRAY* psa, LONG* rgIndices, void** ppvData);
COMRT_API HRESULT SafeArrayGetElement(SAFEARRAY* psa, LONG* rgIndices, void* pv); // copies out
COMRT_API HRESULT SafeArrayPutElement(SAFEARRAY* psa, LONG* rgIndices, void* pv); // copies in
COMRT_API HRESULT SafeArrayCopy(SAFEARRAY* psa, SAFEARRAY** ppsaOut);

COMRT_API HRESULT CoInitialize(void* pvReserved);
COMRT_API void CoUninitialize();
// Shorthand for getting the class factory with CoGetClassObject, calling its CreateInstance and
// releasing it.
COMRT_API HRESULT CoCreateInstance(REFCLSID rclsid, IUnknown* pUnkOuter, DWORD dwClsContext,
                                   REFIID riid, void** ppv);
COMRT_API HRESULT CoGetClassObject(REFCLSID rclsid, DWORD dwClsContext, void* pvReserved,
                                   REFIID riid, void** ppv);
COMRT_API void CoFreeUnusedLibraries();
COMRT_API HRESULT CLSIDFromProgID(LPCOLESTR lpszProgID, CLSID* lpclsid);
COMRT_API HRESULT CLSIDFromString(LPCOLESTR lpsz, CLSID* pclsid);
COMRT_API int StringFromGUID2(REFGUID rguid, LPOLESTR lpsz, int cchMax); // chars incl. NUL, 0 if short

// The sequence for reporting an error: create, fill through the setters, query for IErrorInfo,
// pass that to SetErrorInfo and release both own references. The client must fetch it on the same
// thread.
COMRT_API HRESULT CreateErrorInfo(ICreateErrorInfo** pperrinfo);
COMRT_API HRESULT SetErrorInfo(ULONG dwReserved, IErrorInfo* perrinfo); // per thread; AddRefs
COMRT_API HRESULT GetErrorInfo(ULONG dwReserved, IErrorInfo** pperrinfo); // clears the slot; S_FALSE if none
