// The number of sheets a log fills.
#include "render/SheetCount.h"

#include <gtest/gtest.h>

using namespace stratik;

namespace {

struct SheetCase {
    double depth;
    int sheets;
};

class SheetCountTest : public ::testing::TestWithParam<SheetCase> {};

TEST_P(SheetCountTest, FirstSheetThenOneMorePerSpanBegun)
{
    EXPECT_EQ(sheetCount(GetParam().depth, 20, 30), GetParam().sheets);
}

INSTANTIATE_TEST_SUITE_P(FirstPage20Span30, SheetCountTest,
                         ::testing::Values(SheetCase{0, 1}, SheetCase{20, 1}, SheetCase{20.5, 2}, SheetCase{50, 2},
                                           SheetCase{50.5, 3}, SheetCase{80, 3}, SheetCase{-5, 1}));

TEST(LogDepthTest, TotalDepthCountsUnlessAutoIsTicked)
{
    LogDepths log;
    log.layerTops = {"0", "12.5", "35", "", "abc"};
    log.totalDepth = "40 feet";
    EXPECT_DOUBLE_EQ(logDepth(log), 40);
    log.autoDepth = true;
    EXPECT_DOUBLE_EQ(logDepth(log), 35);
}

TEST(LogDepthTest, ACasingCountsOnlyWhileItsPipeIsInstalled)
{
    LogDepths log;
    log.layerTops = {"0", "35"};
    log.casingDepth = {"60", " 70 "};
    EXPECT_DOUBLE_EQ(logDepth(log), 35);
    log.pipeInstalled = {true, false};
    EXPECT_DOUBLE_EQ(logDepth(log), 60);
    log.pipeInstalled = {true, true};
    EXPECT_DOUBLE_EQ(logDepth(log), 70);
}

TEST(LogDepthTest, InputDepthsAreConvertedToOutputUnits)
{
    // Metres typed, feet printed: the layer tops, the casing and the total depth all scale.
    LogDepths log;
    log.depthFactor = 3.28084;
    log.layerTops = {"0", "10"};
    EXPECT_NEAR(logDepth(log), 32.8084, 1e-9);
    log.totalDepth = "12";
    EXPECT_NEAR(logDepth(log), 39.37008, 1e-9);
    log.pipeInstalled = {false, true};
    log.casingDepth = {"", "15"};
    EXPECT_NEAR(logDepth(log), 49.2126, 1e-9);
    EXPECT_EQ(sheetCount(logDepth(log), 20, 30), 2);
}

TEST(LogDepthTest, AnEmptyLogWithAutoTickedIsOneSheet)
{
    LogDepths log;
    log.autoDepth = true;
    log.layerTops = {"", ""};
    EXPECT_EQ(sheetCount(logDepth(log), 20, 30), 1);
}

} // namespace
