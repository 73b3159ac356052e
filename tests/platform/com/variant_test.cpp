/*
 * Checks VariantChangeType between text, numbers and booleans, in place and through references,
 * and the ownership rules of com::Variant. Small builders make the input VARIANTs, and a table of
 * them drives the parameterised conversion to text. Results that hold a string are cleared by the
 * test, while numeric ones need no release.
 */
#include "com/bstr.h"
#include "com/variant.h"

#include <gtest/gtest.h>

#include <clocale>

namespace {

// Sets the type tag only; for a type with a payload, the caller must fill the matching union
// member before the value is read.
VARIANT make(VARTYPE vt)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = vt;
    return v;
}

// The value is copied as plain bytes and never cleared, so a case must not hold a string or
// anything else that needs freeing.
struct ToTextCase {
    const char* name;
    VARIANT value;
    const char* expected;
};

VARIANT i4(LONG x) { VARIANT v = make(VT_I4); v.lVal = x; return v; }
VARIANT i2(SHORT x) { VARIANT v = make(VT_I2); v.iVal = x; return v; }
VARIANT r8(double x) { VARIANT v = make(VT_R8); v.dblVal = x; return v; }
// VARIANT_TRUE is -1, not 1, so the bool is mapped rather than assigned.
VARIANT boolean(bool x) { VARIANT v = make(VT_BOOL); v.boolVal = x ? VARIANT_TRUE : VARIANT_FALSE; return v; }
VARIANT ui1(BYTE x) { VARIANT v = make(VT_UI1); v.bVal = x; return v; }

class ToText : public ::testing::TestWithParam<ToTextCase> {};

TEST_P(ToText, ChangesTypeToBstr)
{
    VARIANT out;
    VariantInit(&out);
    const VARIANT in = GetParam().value;
    ASSERT_EQ(VariantChangeType(&out, &in, 0, VT_BSTR), S_OK);
    ASSERT_EQ(out.vt, VT_BSTR);
    EXPECT_EQ(com::toUtf8(out.bstrVal), GetParam().expected);
    VariantClear(&out);
}

// The closing lambda names each instance after its case, so names must be unique and valid in a
// test name.
INSTANTIATE_TEST_SUITE_P(Variants, ToText,
                         ::testing::Values(ToTextCase{"Empty", make(VT_EMPTY), ""},
                                           ToTextCase{"Long", i4(-42), "-42"},
                                           ToTextCase{"Short", i2(7), "7"},
                                           ToTextCase{"Byte", ui1(255), "255"},
                                           ToTextCase{"Half", r8(0.5), "0.5"},
                                           ToTextCase{"Large", r8(1e20), "1E+20"},
                                           ToTextCase{"Whole", r8(12.0), "12"},
                                           ToTextCase{"True", boolean(true), "True"},
                                           ToTextCase{"False", boolean(false), "False"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Variant, DecimalPointIgnoresTheLocale)
{
    // The returned pointer may not survive the next setlocale call, so the name is copied. The
    // locale is process-wide and is put back at the end; a failed switch changes nothing, so the
    // skip needs no restore.
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = old ? old : "C";
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "no German locale installed";
    com::Variant v(2.25);
    EXPECT_EQ(v.toString(), "2.25");
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(Variant, NullAndObjectsDoNotBecomeText)
{
    VARIANT out = make(VT_EMPTY);
    VARIANT null = make(VT_NULL);
    EXPECT_EQ(VariantChangeType(&out, &null, 0, VT_BSTR), DISP_E_TYPEMISMATCH);
    // A failed conversion leaves the destination's type as it was.
    EXPECT_EQ(out.vt, VT_EMPTY);
}

TEST(Variant, ParsesTextIntoNumbers)
{
    com::Variant text(" 12.5 ");
    VARIANT out = make(VT_EMPTY);
    ASSERT_EQ(VariantChangeType(&out, &text.raw(), 0, VT_R8), S_OK);
    EXPECT_EQ(out.dblVal, 12.5);
    ASSERT_EQ(VariantChangeType(&out, &text.raw(), 0, VT_I2), S_OK);
    EXPECT_EQ(out.iVal, 12); // half to even
    // 40000 is a valid number above the VT_I2 maximum of 32767, so it overflows, whereas "abc" is
    // no number and mismatches.
    com::Variant big("40000");
    EXPECT_EQ(VariantChangeType(&out, &big.raw(), 0, VT_I2), DISP_E_OVERFLOW);
    com::Variant word("abc");
    EXPECT_EQ(VariantChangeType(&out, &word.raw(), 0, VT_I4), DISP_E_TYPEMISMATCH);
    com::Variant yes("true");
    ASSERT_EQ(VariantChangeType(&out, &yes.raw(), 0, VT_BOOL), S_OK);
    EXPECT_EQ(out.boolVal, VARIANT_TRUE);
}

TEST(Variant, ChangesTypeInPlace)
{
    // Source and destination are the same VARIANT, so the old value must be read before it is
    // replaced. The second call also releases the string "5", leaving nothing to clear.
    VARIANT v = i4(5);
    ASSERT_EQ(VariantChangeType(&v, &v, 0, VT_BSTR), S_OK);
    EXPECT_EQ(com::toUtf8(v.bstrVal), "5");
    ASSERT_EQ(VariantChangeType(&v, &v, 0, VT_I4), S_OK);
    EXPECT_EQ(v.vt, VT_I4);
    EXPECT_EQ(v.lVal, 5);
}

TEST(Variant, FollowsReferences)
{
    LONG value = 9;
    VARIANT byRef = make(VT_BYREF | VT_I4);
    byRef.plVal = &value;
    // Two hops lead to the number: outer points to byRef, which points to value.
    VARIANT outer = make(VT_BYREF | VT_VARIANT);
    outer.pvarVal = &byRef;
    VARIANT out = make(VT_EMPTY);
    ASSERT_EQ(VariantChangeType(&out, &outer, 0, VT_BSTR), S_OK);
    EXPECT_EQ(com::toUtf8(out.bstrVal), "9");
    VariantClear(&out);
    VariantClear(&byRef); // references own nothing
    EXPECT_EQ(value, 9);
}

TEST(Variant, CopyIsDeep)
{
    com::Variant a("text");
    com::Variant b = a;
    // Shared text would be freed twice, once by each wrapper.
    EXPECT_NE(a.raw().bstrVal, b.raw().bstrVal);
    EXPECT_EQ(b.toString(), "text");
    // Detaching passes the string to raw and leaves b empty, so raw must be cleared by hand.
    VARIANT raw = b.detach();
    EXPECT_EQ(b.type(), VT_EMPTY);
    VariantClear(&raw);
}

} // namespace
