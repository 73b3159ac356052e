// The grid's arithmetic, alone.
#include "GridArithmetic.h"

#include <gtest/gtest.h>

#include <climits>

struct FitCase {
    int textTwips;
    int expected;
};

class HeadingFit : public ::testing::TestWithParam<FitCase> {};

// The halves show which way a tie goes: 30 gives 37.5 and rounds up to the even 38, while 90 gives
// 112.5 and rounds down to the even 112. In the same way 2.5 becomes 2 and 7.5 becomes 8. INT_MAX
// times 1.25 no longer fits an int and is held at INT_MAX.
TEST_P(HeadingFit, IsTextWidthTimes1point25RoundedHalfToEven)
{
    EXPECT_EQ(headingFitTwips(GetParam().textTwips), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, HeadingFit,
                         ::testing::Values(FitCase{0, 0}, FitCase{30, 38}, FitCase{90, 112}, FitCase{60, 75},
                                           FitCase{2, 2}, FitCase{6, 8}, FitCase{1000, 1250},
                                           FitCase{INT_MAX, INT_MAX}));

TEST(GridArithmetic, SizesPastTheRangeOfIntAreClampedNotWrapped)
{
    // At 15 twips to the pixel, half of INT_MAX is already far past the range, at either end.
    EXPECT_EQ(pixelsToTwips(INT_MAX / 2), INT_MAX);
    EXPECT_EQ(pixelsToTwips(INT_MIN / 2), INT_MIN);
    EXPECT_EQ(fittedWidthTwips(INT_MAX, 900), INT_MAX);
    EXPECT_EQ(fittedWidthTwips(0, 900), 1000);
    EXPECT_EQ(leftoverWidthTwips(INT_MAX, 4 * int64_t(INT_MAX)), std::nullopt);
    EXPECT_EQ(leftoverWidthTwips(INT_MAX, 0), INT_MAX - 400);
}

TEST(GridArithmetic, ShapesWithinTheCellLimit)
{
    EXPECT_TRUE(shapeAllowed(0, 0));
    EXPECT_TRUE(shapeAllowed(kMaxCells, 1));
    EXPECT_TRUE(shapeAllowed(kMaxCells, 0));
    // With no columns the product is 0, yet the shape is refused: the row count is held to the
    // limit by itself too.
    EXPECT_FALSE(shapeAllowed(kMaxCells + 1, 0));
    EXPECT_TRUE(shapeAllowed(2048, 2048));
    EXPECT_FALSE(shapeAllowed(2048, 2049));
    EXPECT_FALSE(shapeAllowed(-1, 2));
    EXPECT_FALSE(shapeAllowed(int64_t(INT_MAX) + 1, 1));
}

TEST(GridArithmetic, LeftoverWidthNeedsAtLeast400)
{
    // 6000 - 1500 - 400 = 4100. An exact fit gives 0, which is still a width; one twip less gives
    // no value, so a caller must tell 0 from nullopt.
    EXPECT_EQ(leftoverWidthTwips(6000, 1500), 4100);
    EXPECT_EQ(leftoverWidthTwips(6000, 5600), 0);
    EXPECT_EQ(leftoverWidthTwips(6000, 5601), std::nullopt);
}

TEST(GridArithmetic, ProgressTextIsTheRoundedPercentage)
{
    EXPECT_EQ(progressText(4, 4), "100  % Completed");
    EXPECT_EQ(progressText(1, 3), "33  % Completed");
    EXPECT_EQ(progressText(2, 3), "67  % Completed");
    EXPECT_EQ(progressText(0, 3), "  % Completed") << "nothing for 0";
}

TEST(GridArithmetic, RecordNumbersHaveASignPlace)
{
    EXPECT_EQ(recordNumberText(1), " 1");
    EXPECT_EQ(recordNumberText(120), " 120");
}

TEST(GridArithmetic, LeadingNumber)
{
    EXPECT_EQ(leadingNumber("3"), 3);
    EXPECT_EQ(leadingNumber("  12.5 ft"), 12.5);
    // Reading stops at the first character that cannot continue the number. An "e" without digits
    // after it is left out, so "4e" below is 4.
    EXPECT_EQ(leadingNumber("-2e2x"), -200);
    EXPECT_EQ(leadingNumber("abc"), 0);
    EXPECT_EQ(leadingNumber(""), 0);
    EXPECT_EQ(leadingNumber("."), 0);
    EXPECT_EQ(leadingNumber("4e"), 4);
}

TEST(GridArithmetic, TwipsAndPixels)
{
    EXPECT_EQ(twipsToPixels(960), 64);
    EXPECT_EQ(twipsToPixels(60), 4);
    EXPECT_EQ(twipsToPixels(7), 0);
    EXPECT_EQ(twipsToPixels(8), 1);
    EXPECT_EQ(pixelsToTwips(4), 60);
}
