#pragma once
// The interface and identifiers of the small component library the COM tests load.
#include "com/com.h"

// {5C3E7A10-2B4D-4E6F-9A81-0C2D3E4F5A6B}
constexpr CLSID CLSID_TestObject = {0x5C3E7A10, 0x2B4D, 0x4E6F, {0x9A, 0x81, 0x0C, 0x2D, 0x3E, 0x4F, 0x5A, 0x6B}};
// Registered to the library by the tests but not served by it.
// {5C3E7A11-2B4D-4E6F-9A81-0C2D3E4F5A6B}
constexpr CLSID CLSID_NotServed = {0x5C3E7A11, 0x2B4D, 0x4E6F, {0x9A, 0x81, 0x0C, 0x2D, 0x3E, 0x4F, 0x5A, 0x6B}};
// {5C3E7A12-2B4D-4E6F-9A81-0C2D3E4F5A6B}
constexpr IID IID_ITestObject = {0x5C3E7A12, 0x2B4D, 0x4E6F, {0x9A, 0x81, 0x0C, 0x2D, 0x3E, 0x4F, 0x5A, 0x6B}};

inline constexpr const char* kTestProgId = "StratikTest.TestObject.1";
inline constexpr const char* kTestVersionIndependentProgId = "StratikTest.TestObject";

struct ITestObject : IUnknown {
    // *out = a new BSTR made by the component: the input with " echoed" appended.
    virtual HRESULT Echo(BSTR in, BSTR* out) = 0;
    // Frees a BSTR made by the caller; S_OK.
    virtual HRESULT TakeString(BSTR s) = 0;
    // Sets error info (source "StratikTest.TestObject", the description) and returns E_FAIL.
    virtual HRESULT Fail(BSTR description) = 0;
};

// Exported for the tests: objects of the library now alive.
using PFN_TestComponentLiveObjects = LONG (*)();
