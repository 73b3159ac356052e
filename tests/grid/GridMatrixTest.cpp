// Bulk transfer between the cells and 2-D arrays of VARIANT.
#include "GridTestSupport.h"

#include <com/com.h>

using Strings = std::vector<std::string>;

namespace {
// Checks the bulk copy between the cells and two-dimensional arrays of VARIANT, in both
// directions. Arrays for setmatrix come from makeMatrix or are built by hand with SafeArrayCreate,
// while those from returnmatrix are read one element at a time through elementText, which expects
// a string and frees its own copy. A VARIANT that owns an array must be cleared at the end of its
// test, since VariantClear destroys the array with it.
std::string elementText(SAFEARRAY* psa, LONG i, LONG j)
{
    LONG index[2] = {i, j};
    VARIANT v;
    VariantInit(&v);
    EXPECT_EQ(SafeArrayGetElement(psa, index, &v), S_OK);
    EXPECT_EQ(v.vt, VT_BSTR);
    std::string out = QString::fromUtf16(v.bstrVal, SysStringLen(v.bstrVal)).toStdString();
    VariantClear(&v);
    return out;
}
}  // namespace

TEST_F(GridTest, SetMatrixGrowsTheGridToHoldTheArray)
{
    shape(2, 3);
    VARIANT m = makeMatrix({{u"a", u"b"}, {u"c", u"d"}, {u"e", u"f"}});
    EXPECT_TRUE(grid->setmatrix(m, 1, 1));
    EXPECT_EQ(grid->Rows(), 4);
    EXPECT_EQ(grid->Cols(), 3);
    EXPECT_EQ(column(1), (Strings{"", "a", "c", "e"}));
    EXPECT_EQ(column(2), (Strings{"", "b", "d", "f"}));

    grid->Rows(4);
    EXPECT_TRUE(grid->setmatrix(m, 1, 1));
    EXPECT_EQ(grid->Rows(), 4) << "a grid that holds it keeps its counts";
    // From row 2 and column 2 the three array rows end at row 4 and the two columns at column 3,
    // so the counts grow to 5 and 4.
    EXPECT_TRUE(grid->setmatrix(m, 2, 2));
    EXPECT_EQ(grid->Rows(), 5);
    EXPECT_EQ(grid->Cols(), 4);
    VariantClear(&m);
}

TEST_F(GridTest, SetMatrixConvertsNumbersToText)
{
    shape(2, 2);
    // Each bound is {count, lower bound}: one row and two columns, both from 0.
    SAFEARRAYBOUND bounds[2] = {{1, 0}, {2, 0}};
    SAFEARRAY* psa = SafeArrayCreate(VT_VARIANT, 2, bounds);
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = 42;
    LONG i0[2] = {0, 0};
    // The array stores its own copy of the element, so v can be refilled for the next one.
    SafeArrayPutElement(psa, i0, &v);
    v.vt = VT_R8;
    v.dblVal = 2.5;
    LONG i1[2] = {0, 1};
    SafeArrayPutElement(psa, i1, &v);
    VARIANT m;
    VariantInit(&m);
    m.vt = VT_ARRAY | VT_VARIANT;
    m.parray = psa;
    EXPECT_TRUE(grid->setmatrix(m));
    EXPECT_EQ(row(0), (Strings{"42", "2.5"}));
    VariantClear(&m);
}

TEST_F(GridTest, SetMatrixRefusesWhatIsNotA0Based2DArray)
{
    shape(2, 2);
    VARIANT notArray;
    VariantInit(&notArray);
    notArray.vt = VT_I4;
    EXPECT_FALSE(grid->setmatrix(notArray));
    VARIANT from1 = makeMatrix({{u"a"}}, 1);
    EXPECT_FALSE(grid->setmatrix(from1));
    EXPECT_EQ(grid->Rows(), 2);
    VariantClear(&from1);
}

TEST_F(GridTest, ReturnMatrixPastTheEndGivesEmptyStrings)
{
    shape(3, 3);
    fill({{"a", "b"}, {"c", "d"}});
    // The grid ends at row 2, so array rows 2 and 3 stand for grid rows 3 and 4, which do not
    // exist. The upper bounds are 4 - 1 = 3 and 2 - 1 = 1.
    VARIANT m = grid->returnmatrix(1, 4, 1, 2);
    ASSERT_EQ(m.vt, VT_ARRAY | VT_VARIANT);
    LONG ub1 = 0, ub2 = 0;
    SafeArrayGetUBound(m.parray, 1, &ub1);
    SafeArrayGetUBound(m.parray, 2, &ub2);
    EXPECT_EQ(ub1, 3);
    EXPECT_EQ(ub2, 1);
    EXPECT_EQ(elementText(m.parray, 0, 0), "a");
    EXPECT_EQ(elementText(m.parray, 1, 1), "d");
    EXPECT_EQ(elementText(m.parray, 2, 0), "");
    EXPECT_EQ(elementText(m.parray, 3, 1), "");
    VariantClear(&m);
}

TEST_F(GridTest, ReturnMatrixDefaultsToTheWholeGridAndRoundTrips)
{
    shape(3, 2);
    fill({{"x"}, {"y"}});
    VARIANT m = grid->returnmatrix();
    grid->Clear();
    EXPECT_TRUE(grid->setmatrix(m));
    EXPECT_EQ(column(1), (Strings{"", "x", "y"}));
    VariantClear(&m);
}

TEST_F(GridTest, ReturnMatrixWithEndBeforeStartHoldsNoArray)
{
    shape(3, 3);
    VARIANT m = grid->returnmatrix(2, 1);
    EXPECT_EQ(m.vt, VT_EMPTY);
}
