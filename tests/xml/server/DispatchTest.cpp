// Late binding: every operation by name and DISPID through IDispatch.
#include "ComClient.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A member's name and the DISPID it must resolve to. The table below has no entry for 0x2, 0x3,
// 0x39 and 0x3a; the failure test relies on 0x2 being no member.
struct NameAndId {
    const char16_t* name;
    DISPID id;
};

// Written out from the published slot table, independently of the header's enum.
const NameAndId kMembers[] = {
    {u"Version", 0x1}, {u"NumAttributes", 0x4}, {u"Tag", 0x5}, {u"Content", 0x6}, {u"NumChildren", 0x7},
    {u"ValidatingParser", 0x8}, {u"Cdata", 0x9}, {u"LoadXml", 0xa}, {u"LoadXmlFile", 0xb}, {u"SaveXml", 0xc},
    {u"GetXml", 0xd}, {u"AppendToContent", 0xe}, {u"AddAttribute", 0xf}, {u"RemoveAttribute", 0x10},
    {u"RemoveAllAttributes", 0x11}, {u"GetAttributeName", 0x12}, {u"GetAttributeValue", 0x13},
    {u"GetAttrValue", 0x14}, {u"HasAttrWithValue", 0x15}, {u"SwapNode", 0x16}, {u"SwapTree", 0x17},
    {u"AddChildTree", 0x18}, {u"GetChild", 0x19}, {u"ExtractChildByIndex", 0x1a},
    {u"ExtractChildByName", 0x1b}, {u"NumChildrenHavingTag", 0x1c}, {u"GetNthChildWithTag", 0x1d},
    {u"NewChild", 0x1e}, {u"FindOrAddNewChild", 0x1f}, {u"SearchForTag", 0x20}, {u"SearchForContent", 0x21},
    {u"SearchAllForContent", 0x22}, {u"SearchForAttribute", 0x23}, {u"GetParent", 0x24}, {u"AutoFix", 0x25},
    {u"Clear", 0x26}, {u"FirstChild", 0x27}, {u"LastChild", 0x28}, {u"NextSibling", 0x29},
    {u"PreviousSibling", 0x2a}, {u"TreeId", 0x2b}, {u"GetChildWithTag", 0x2c}, {u"Standalone", 0x2d},
    {u"Encoding", 0x2e}, {u"GetRoot", 0x2f}, {u"SaveXmlLog", 0x30}, {u"ConvertToEncoding", 0x31},
    {u"HttpPost", 0x32}, {u"CompressSubtree", 0x33}, {u"CompressNode", 0x34}, {u"DecompressSubtree", 0x35},
    {u"DecompressNode", 0x36}, {u"EncryptNode", 0x37}, {u"DecryptNode", 0x38}, {u"HttpParamName", 0x3b},
    {u"ErrorLogHtml", 0x3c}, {u"ErrorLogXml", 0x3d}, {u"ErrorLogText", 0x3e}, {u"ErrorLogClear", 0x3f},
    {u"GetChild2", 0x40}, {u"GetChildWithTag2", 0x41}, {u"RemoveFromTree", 0x42}, {u"GetParent2", 0x43},
    {u"FirstChild2", 0x44}, {u"LastChild2", 0x45}, {u"NextSibling2", 0x46}, {u"PreviousSibling2", 0x47},
    {u"GetRoot2", 0x48}, {u"QEncodeContent", 0x49}, {u"BEncodeContent", 0x4a}, {u"UpdateAttribute", 0x4b},
    {u"DecodeContent", 0x4c}, {u"SetBinaryContent", 0x4d}, {u"GetBinaryContent", 0x4e},
};

// The id starts at a value that no entry of the table has, so a lookup that leaves it unset cannot
// pass for a match.
DISPID idOf(IDispatch* d, const char16_t* name)
{
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    DISPID id = 12345;
    EXPECT_EQ(d->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id), S_OK) << utf8(const_cast<BSTR>(name));
    return id;
}

// The VARIANT owns the new BSTR. Passed to call(), it is freed there, so a test builds one for
// each call and does not clear it.
VARIANT text(const char16_t* s)
{
    VARIANT v{};
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(s);
    return v;
}

VARIANT number(LONG n)
{
    VARIANT v{};
    v.vt = VT_I4;
    v.lVal = n;
    return v;
}

// Calls a member; args in declaration order (reversed into DISPPARAMS here).
HRESULT call(IDispatch* d, DISPID id, WORD flags, std::vector<VARIANT> args, VARIANT* result,
             EXCEPINFO* excep = nullptr)
{
    // DISPPARAMS wants the last argument first: {"k", "v"} is sent as "v", "k". The copies are
    // shallow and share their BSTRs and objects with args, so only one of the two vectors may be
    // cleared.
    std::vector<VARIANT> reversed(args.rbegin(), args.rend());
    DISPID put = DISPID_PROPERTYPUT;
    DISPPARAMS params{reversed.data(), nullptr, UINT(reversed.size()), 0};
    // A property put must name its new value DISPID_PROPERTYPUT, or Invoke cannot tell it from an
    // index argument. The test is for equality, so combined flags such as method with get name
    // nothing.
    if (flags == DISPATCH_PROPERTYPUT) {
        params.rgdispidNamedArgs = &put;
        params.cNamedArgs = 1;
    }
    UINT argErr = 0;
    HRESULT hr = d->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result, excep, &argErr);
    // Arguments are released whether the call succeeded or failed; the caller must not use or
    // clear them afterwards.
    for (VARIANT& v : reversed)
        VariantClear(&v);
    return hr;
}

} // namespace

TEST(Dispatch, EveryOperationHasItsNameAndDispid)
{
    Node node = newNode();
    for (const NameAndId& m : kMembers)
        EXPECT_EQ(idOf(node.get(), m.name), m.id) << utf8(const_cast<BSTR>(m.name));
    // Automation names ignore letter case.
    EXPECT_EQ(idOf(node.get(), u"gEtChIlD"), 0x19);
    // The id starts at 0, so the DISPID_UNKNOWN expected below must have been written by the
    // failing lookup.
    LPOLESTR unknown[] = {const_cast<LPOLESTR>(u"NoSuchMember")};
    DISPID id = 0;
    EXPECT_EQ(node->GetIDsOfNames(IID_NULL, unknown, 1, 0, &id), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(id, DISPID_UNKNOWN);
    // Starts at 7 to show that the 0, meaning no type information is offered, was really written.
    UINT count = 7;
    EXPECT_EQ(node->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 0u);
}

// The steps build on one node: the child "kid" added here is the one later found by index and by
// FirstChild2, and the attribute set here is the one HasAttrWithValue looks for.
TEST(Dispatch, PropertiesAndMethodsByDispid)
{
    Node node = newNode();
    VARIANT result{};
    // The tag is normalised on the way in: the outer spaces of " a b " are dropped and the inner
    // one becomes an underscore.
    ASSERT_EQ(call(node.get(), 0x5, DISPATCH_PROPERTYPUT, {text(u" a b ")}, nullptr), S_OK);
    ASSERT_EQ(call(node.get(), 0x5, DISPATCH_PROPERTYGET, {}, &result), S_OK);
    ASSERT_EQ(result.vt, VT_BSTR);
    EXPECT_EQ(utf8(result.bstrVal), "a_b");
    VariantClear(&result);

    // Late-bound callers that want a method's result often send both flags together, so NewChild
    // must accept the pair.
    ASSERT_EQ(call(node.get(), 0x1e, DISPATCH_METHOD | DISPATCH_PROPERTYGET, {text(u"kid"), text(u"body")},
                   &result),
              S_OK);
    ASSERT_EQ(result.vt, VT_DISPATCH);
    ASSERT_NE(result.pdispVal, nullptr);
    VARIANT kidTag{};
    ASSERT_EQ(call(result.pdispVal, 0x5, DISPATCH_PROPERTYGET, {}, &kidTag), S_OK);
    EXPECT_EQ(utf8(kidTag.bstrVal), "kid");
    VariantClear(&kidTag);
    // Releases the child's reference held by the result, so pdispVal must not be used after this.
    // The child itself stays in the tree.
    VariantClear(&result);

    ASSERT_EQ(call(node.get(), 0xf, DISPATCH_METHOD, {text(u"k"), text(u"v")}, nullptr), S_OK);
    ASSERT_EQ(call(node.get(), 0x15, DISPATCH_METHOD, {text(u"k"), text(u"v")}, &result), S_OK);
    // The answer arrives as a number, VT_I4, and not as VT_BOOL. It owns nothing, so result is
    // reused below without clearing.
    EXPECT_EQ(result.vt, VT_I4);
    EXPECT_EQ(result.lVal, 1);

    // Arguments of another type are converted: a short index, a text index.
    VARIANT shortIndex{};
    shortIndex.vt = VT_I2;
    shortIndex.iVal = 0;
    ASSERT_EQ(call(node.get(), 0x19, DISPATCH_METHOD, {shortIndex}, &result), S_OK);
    EXPECT_EQ(result.vt, VT_DISPATCH);
    VariantClear(&result);
    ASSERT_EQ(call(node.get(), 0x19, DISPATCH_METHOD, {text(u"0")}, &result), S_OK);
    EXPECT_EQ(result.vt, VT_DISPATCH);
    VariantClear(&result);

    // An object argument crosses as VT_DISPATCH: the 2-family points it at a node.
    Node other = newNode();
    VARIANT target{};
    target.vt = VT_DISPATCH;
    target.pdispVal = other.get();
    other->AddRef(); // owned by the argument, released by call()
    // The returned 1 reports success; the node itself arrives through the argument, so other,
    // created as a separate node, now reads "kid".
    ASSERT_EQ(call(node.get(), 0x44, DISPATCH_METHOD, {target}, &result), S_OK);
    EXPECT_EQ(result.lVal, 1);
    EXPECT_EQ(tagOf(other.get()), "kid");
}

TEST(Dispatch, FailuresCarryTheErrorInfo)
{
    Node node = newNode();
    VARIANT result{};
    EXCEPINFO excep{};
    // A new node has no children, so index 3 fails inside the member. Invoke then returns a
    // general code, while the member's own E_FAIL is in scode and its text in the description.
    EXPECT_EQ(call(node.get(), 0x19, DISPATCH_METHOD, {number(3)}, &result, &excep), HRESULT(0x80020009));
    EXPECT_EQ(excep.scode, E_FAIL);
    EXPECT_EQ(utf8(excep.bstrDescription), "(GetChild)\nNo child at this index\nindex: 3");
    EXPECT_EQ(utf8(excep.bstrSource), "NorvaneXml.NorvaneXml");
    // The strings of EXCEPINFO belong to the caller. The structure was zeroed, so a help file that
    // was not set is null, which SysFreeString accepts.
    SysFreeString(excep.bstrDescription);
    SysFreeString(excep.bstrSource);
    SysFreeString(excep.bstrHelpFile);

    // This and the next three calls fail over how the member is called, so the cause is in the
    // return value and no EXCEPINFO is passed.
    EXPECT_EQ(call(node.get(), 0x19, DISPATCH_METHOD, {}, &result), DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(call(node.get(), 0x1, DISPATCH_PROPERTYPUT, {text(u"9")}, nullptr), DISP_E_MEMBERNOTFOUND)
        << "Version is read-only";
    EXPECT_EQ(call(node.get(), 0x2, DISPATCH_METHOD, {}, &result), DISP_E_MEMBERNOTFOUND);
    // Text is converted to an index where it can be, as "0" is in the test above; this text cannot
    // be.
    EXPECT_EQ(call(node.get(), 0x19, DISPATCH_METHOD, {text(u"not a number")}, &result), DISP_E_TYPEMISMATCH);
}

TEST(Dispatch, XmlFactoryNewXml)
{
    Ref<IDispatch> factory;
    ASSERT_EQ(CoCreateInstance(CLSID_XmlFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, factory.outVoid()),
              S_OK);
    // The factory numbers its members on its own: 1 is NewXml here but Version on a node.
    EXPECT_EQ(idOf(factory.get(), u"NewXml"), 1);
    VARIANT result{};
    ASSERT_EQ(call(factory.get(), 1, DISPATCH_METHOD, {}, &result), S_OK);
    ASSERT_EQ(result.vt, VT_DISPATCH);
    VARIANT tag{};
    ASSERT_EQ(call(result.pdispVal, 0x5, DISPATCH_PROPERTYGET, {}, &tag), S_OK);
    // The tag of a node that was never given one.
    EXPECT_EQ(utf8(tag.bstrVal), "unnamed");
    VariantClear(&tag);
    VariantClear(&result);
}
