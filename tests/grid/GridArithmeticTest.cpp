// The grid's arithmetic, alone.
#include "GridArithmetic.h"

#include <gtest/gtest.h>

struct FitCase {
    int textTwips;
    int expected;
};

class HeadingFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(HeadingFit, IsTextWidthTimes1point25RoundedHalfToEven)
{
    EXPECT_EQ(headingFitTwips(GetParam().textTwips), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, HeadingFit,
                         ::testing::Values(FitCase{0, 0}, FitCase{30, 38}, FitCase{90, 112}, FitCase{60, 75},
                                           FitCase{2, 2}, FitCase{6, 8}, FitCase{1000, 1250}));

TEST(GridArithmetic, LeftoverWidthNeedsAtLeast400)
{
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
