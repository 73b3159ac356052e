/*
 * Checks how the core classes exchange values with COM: text as BSTR, bytes as VARIANT and error
 * details through IErrorInfo. Text goes from UTF-16 to the UTF-8 held in a StringBuffer and back,
 * while a DataBuffer takes the raw UTF-16 bytes of a string. What a call hands out belongs to the
 * test, which frees each BSTR, clears the array variant and releases the error object.
 */
#include "core/DataBuffer.h"
#include "core/RichErrorInfo.h"
#include "core/StringBuffer.h"

#include <gtest/gtest.h>

#include <string>

TEST(StringBufferWide, RoundTripThroughBstr)
{
    // The last character lies outside the basic plane, so it takes two UTF-16 units and four UTF-8
    // bytes.
    const char16_t wide[] = u"caf\u00e9 \u20ac \U0001F600";
    StringBuffer b(wide);
    EXPECT_STREQ(b.getString(), "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80");
    EXPECT_EQ(b.capacity(), b.getSize() + 1);
    BSTR back = b.toBstr();
    EXPECT_EQ(std::u16string(back, SysStringLen(back)), std::u16string(wide));
    SysFreeString(back);

    StringBuffer empty;
    // An empty text yields an allocated BSTR of length zero, not a null pointer.
    BSTR none = empty.toBstr();
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(SysStringLen(none), 0u);
    SysFreeString(none);

    // The cast selects the wide constructor, since a bare nullptr does not say which pointer type
    // is meant.
    StringBuffer null(static_cast<const char16_t*>(nullptr));
    EXPECT_EQ(null.getSize(), 0);
    EXPECT_EQ(null.capacity(), 4);
    null.appendWide(u"x");
    null.appendWide(nullptr);
    EXPECT_STREQ(null.getString(), "x");
}

TEST(StringBufferWide, Windows1252BytesStayReadable)
{
    StringBuffer b("caf\xE9");
    BSTR wide = b.toBstr();
    EXPECT_EQ(std::u16string(wide, SysStringLen(wide)), u"caf\u00e9");
    SysFreeString(wide);
}

TEST(DataBufferCom, VariantsInAndOut)
{
    DataBuffer b;
    VARIANT v;
    b.toVariant(&v);
    EXPECT_EQ(v.vt, VT_NULL);

    BSTR text = SysAllocString(u"A\u0102");
    VARIANT s;
    VariantInit(&s);
    s.vt = VT_BSTR;
    s.bstrVal = text;
    VARIANT ref;
    VariantInit(&ref);
    ref.vt = VT_BYREF | VT_VARIANT;
    ref.pvarVal = &s;
    // The reference is followed to the string in s. Its two UTF-16 units are stored low byte
    // first, so 0x0041 and 0x0102 become 41 00 02 01.
    b.appendVariant(ref);
    ASSERT_EQ(b.getSize(), 4u);
    EXPECT_EQ(b.getData()[0], 'A');
    EXPECT_EQ(b.getData()[1], 0);
    EXPECT_EQ(b.getData()[2], 0x02);
    EXPECT_EQ(b.getData()[3], 0x01);

    VARIANT number;
    VariantInit(&number);
    number.vt = VT_I4;
    number.lVal = 7;
    // An integer variant adds nothing, so the size stays at 4.
    b.appendVariant(number);
    EXPECT_EQ(b.getSize(), 4u);

    VARIANT out;
    b.toVariant(&out);
    ASSERT_EQ(out.vt, VT_ARRAY | VT_UI1);
    LONG lower = -1, upper = -1;
    SafeArrayGetLBound(out.parray, 1, &lower);
    SafeArrayGetUBound(out.parray, 1, &upper);
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, 3);

    DataBuffer again;
    again.appendVariant(out);
    ASSERT_EQ(again.getSize(), 4u);
    EXPECT_EQ(again.getData()[3], 0x01);
    // Clearing out frees its array. The string in s is freed separately below, since s itself is
    // never cleared.
    VariantClear(&out);
    SysFreeString(text);
}

TEST(RichErrorInfo, InstallsDescriptionSourceAndGuid)
{
    const GUID iid = {0x12345678, 0x1234, 0x5678, {1, 2, 3, 4, 5, 6, 7, 8}};
    RichErrorInfo info;
    info.setGuid(iid);
    info.setSource("NorvaneXml.NorvaneXml");
    EXPECT_EQ(info.setErrorInfo(StringBuffer("(LoadXml)\nParameter is NULL")), S_OK);

    IErrorInfo* got = nullptr;
    // GetErrorInfo hands over the thread's error object and clears it there, so it can be fetched
    // only once.
    ASSERT_EQ(GetErrorInfo(0, &got), S_OK);
    ASSERT_NE(got, nullptr);
    BSTR description = nullptr, source = nullptr;
    GUID guid{};
    got->GetDescription(&description);
    got->GetSource(&source);
    got->GetGUID(&guid);
    EXPECT_EQ(std::u16string(description, SysStringLen(description)), u"(LoadXml)\nParameter is NULL");
    EXPECT_EQ(std::u16string(source, SysStringLen(source)), u"NorvaneXml.NorvaneXml");
    EXPECT_TRUE(guid == iid);
    SysFreeString(description);
    SysFreeString(source);
    got->Release();
}
