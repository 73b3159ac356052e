/*
 * Runs the SAFEARRAY calls through creation, locked access, bounds, element reads and writes,
 * copying and destruction. Elements cross the API as copies: the array keeps its own, and whoever
 * reads a string out frees it. That is why the tests can drop temporary cells after storing them
 * and destroy a source array before reading its copy.
 */
#include "com/bstr.h"
#include "com/variant.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(SafeArray, ByteVectorHasBoundsAndData)
{
    SAFEARRAY* psa = SafeArrayCreateVector(VT_UI1, 0, 5);
    ASSERT_NE(psa, nullptr);
    EXPECT_EQ(SafeArrayGetDim(psa), 1u);
    EXPECT_EQ(SafeArrayGetElemsize(psa), 1u);
    VARTYPE vt;
    ASSERT_EQ(SafeArrayGetVartype(psa, &vt), S_OK);
    EXPECT_EQ(vt, VT_UI1);
    void* data;
    ASSERT_EQ(SafeArrayAccessData(psa, &data), S_OK);
    std::memcpy(data, "hello", 5);
    // The refused destroy leaves the array intact, so the calls below still work on it.
    EXPECT_EQ(SafeArrayDestroy(psa), DISP_E_ARRAYISLOCKED); // still accessed
    ASSERT_EQ(SafeArrayUnaccessData(psa), S_OK);
    LONG lower, upper;
    SafeArrayGetLBound(psa, 1, &lower);
    SafeArrayGetUBound(psa, 1, &upper);
    EXPECT_EQ(lower, 0);
    // Upper bounds are inclusive: 0 + 5 - 1 = 4.
    EXPECT_EQ(upper, 4);
    // Dimensions count from 1, so a vector has no dimension 2.
    EXPECT_EQ(SafeArrayGetUBound(psa, 2, &upper), DISP_E_BADINDEX);
    LONG index = 1;
    BYTE b = 0;
    ASSERT_EQ(SafeArrayGetElement(psa, &index, &b), S_OK);
    EXPECT_EQ(b, 'e');
    index = 5;
    EXPECT_EQ(SafeArrayGetElement(psa, &index, &b), DISP_E_BADINDEX);
    EXPECT_EQ(SafeArrayDestroy(psa), S_OK);
}

// A 2-D array of VARIANT as a grid passes its cells: rows 1..3, columns 0..1.
TEST(SafeArray, TwoDimensionalVariantsRoundTripWithBounds)
{
    // Each bound is a count followed by a lower bound, so {3, 1} means rows 1 to 3.
    SAFEARRAYBOUND bounds[2] = {{3, 1}, {2, 0}};
    SAFEARRAY* psa = SafeArrayCreate(VT_VARIANT, 2, bounds);
    ASSERT_NE(psa, nullptr);
    // The descriptor stores the dimensions last first.
    EXPECT_EQ(psa->rgsabound[0].cElements, 2u);
    EXPECT_EQ(psa->rgsabound[1].lLbound, 1);
    for (LONG r = 1; r <= 3; ++r)
        for (LONG c = 0; c <= 1; ++c) {
            LONG idx[2] = {r, c};
            com::Variant cell(std::to_string(r) + "," + std::to_string(c));
            ASSERT_EQ(SafeArrayPutElement(psa, idx, cell.get()), S_OK);
        }
    // The first index varies fastest in memory.
    void* data;
    SafeArrayAccessData(psa, &data);
    auto* cells = static_cast<VARIANT*>(data);
    // The offset is (r - 1) + 3 * c: 1 for row 2, column 0, and 3 for row 1, column 1.
    EXPECT_EQ(com::toUtf8(cells[1].bstrVal), "2,0");
    EXPECT_EQ(com::toUtf8(cells[3].bstrVal), "1,1");
    SafeArrayUnaccessData(psa);

    // The source is destroyed before the copy is read, so the reads below need strings the copy
    // owns itself.
    SAFEARRAY* copy = nullptr;
    ASSERT_EQ(SafeArrayCopy(psa, &copy), S_OK);
    ASSERT_EQ(SafeArrayDestroy(psa), S_OK); // frees every string it holds

    LONG lower, upper;
    SafeArrayGetLBound(copy, 1, &lower);
    SafeArrayGetUBound(copy, 1, &upper);
    EXPECT_EQ(lower, 1);
    EXPECT_EQ(upper, 3);
    SafeArrayGetLBound(copy, 2, &lower);
    SafeArrayGetUBound(copy, 2, &upper);
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, 1);
    LONG idx[2] = {3, 1};
    VARIANT out;
    ASSERT_EQ(SafeArrayGetElement(copy, idx, &out), S_OK);
    EXPECT_EQ(com::toUtf8(out.bstrVal), "3,1");
    VariantClear(&out);
    // Column 0 is valid, but row 0 lies below the lower bound of 1.
    LONG outside[2] = {0, 0};
    EXPECT_EQ(SafeArrayGetElement(copy, outside, &out), DISP_E_BADINDEX);
    EXPECT_EQ(SafeArrayDestroy(copy), S_OK);
}

TEST(SafeArray, VariantOwnsItsArray)
{
    VARIANT v;
    VariantInit(&v);
    // With VT_ARRAY set, the VARIANT owns parray, and VariantClear destroys the array with its
    // strings.
    v.vt = VT_ARRAY | VT_BSTR;
    v.parray = SafeArrayCreateVector(VT_BSTR, 0, 2);
    LONG i = 0;
    com::Bstr s("x");
    SafeArrayPutElement(v.parray, &i, s.get());
    com::Variant copy(v);
    EXPECT_NE(copy.raw().parray, v.parray);
    BSTR fromCopy = nullptr;
    SafeArrayGetElement(copy.raw().parray, &i, &fromCopy);
    EXPECT_EQ(com::toUtf8(fromCopy), "x");
    SysFreeString(fromCopy);
    EXPECT_EQ(VariantClear(&v), S_OK);
    EXPECT_EQ(v.vt, VT_EMPTY);
}

TEST(SafeArray, RefusesUnsupportedTypesAndEmptyShapes)
{
    // The bound itself is valid, so the refusals come from the zero dimension count and the
    // unknown type.
    SAFEARRAYBOUND bound{1, 0};
    EXPECT_EQ(SafeArrayCreate(VT_UI1, 0, &bound), nullptr);
    EXPECT_EQ(SafeArrayCreate(0x7777, 1, &bound), nullptr);
    SAFEARRAY* none = SafeArrayCreateVector(VT_UI1, 0, 0);
    ASSERT_NE(none, nullptr);
    LONG upper;
    SafeArrayGetUBound(none, 1, &upper);
    // An empty vector ends at 0 + 0 - 1 = -1, so a loop from lower to upper runs no times.
    EXPECT_EQ(upper, -1);
    SafeArrayDestroy(none);
}
