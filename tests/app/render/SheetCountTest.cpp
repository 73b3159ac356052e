// The number of sheets a log fills.
#include "render/LogReader.h"
#include "render/SheetCount.h"

#include <gtest/gtest.h>

using namespace stratik;

namespace {

// This one number serves two purposes: it is the slot of log.header that the tests fill, and the
// index they pass to logDepth to say where the total depth stands.
constexpr int kTotal = 16;

// A log with these layer tops (column 1 of rows 1..).
LogReader withLayers(const QStringList& tops)
{
    LogReader log;
    for (int i = 0; i < tops.size(); ++i)
        log.layers.setCell(i + 1, 1, tops[i]);
    return log;
}

struct SheetCase {
    double depth;
    int sheets;
};

class SheetCountTest : public ::testing::TestWithParam<SheetCase> {};

TEST_P(SheetCountTest, FirstSheetThenOneMorePerSpanBegun)
{
    EXPECT_EQ(sheetCount(GetParam().depth, 20, 30), GetParam().sheets);
}

// A sheet is added as soon as its span is begun, not when it is full. Depth 50 is exactly 20 + 30
// and still fits two sheets, while 50.5 opens a third. Zero and negative depths still give one
// sheet.
INSTANTIATE_TEST_SUITE_P(FirstPage20Span30, SheetCountTest,
                         ::testing::Values(SheetCase{0, 1}, SheetCase{20, 1}, SheetCase{20.5, 2}, SheetCase{50, 2},
                                           SheetCase{50.5, 3}, SheetCase{80, 3}, SheetCase{-5, 1}));

TEST(LogDepthTest, TotalDepthCountsUnlessAutoIsTicked)
{
    // The empty top and "abc" must not disturb the result: the deepest readable top is 35.
    LogReader log = withLayers({"0", "12.5", "35", "", "abc"});
    log.header[kTotal] = "40 feet";
    EXPECT_DOUBLE_EQ(logDepth(log, kTotal), 40);
    EXPECT_DOUBLE_EQ(logDepth(log, 15), 35);   // another input holds no total depth
    log.autoDepth = true;
    EXPECT_DOUBLE_EQ(logDepth(log, kTotal), 35);
}

TEST(LogDepthTest, ACasingCountsOnlyWhileItsPipeIsInstalled)
{
    LogReader log = withLayers({"0", "35"});
    log.pipeDepth = {"60", " 70 "};
    EXPECT_DOUBLE_EQ(logDepth(log, kTotal), 35);
    log.pipeInstalled = {true, false};
    EXPECT_DOUBLE_EQ(logDepth(log, kTotal), 60);
    log.pipeInstalled = {true, true};
    EXPECT_DOUBLE_EQ(logDepth(log, kTotal), 70);
}

TEST(LogDepthTest, InputDepthsAreConvertedToOutputUnits)
{
    // Metres typed, feet printed: the layer tops, the casing and the total depth all scale.
    LogReader log = withLayers({"0", "10"});
    // With this factor 10 becomes 32.8084, 12 becomes 39.37008 and 15 becomes 49.2126. The last is
    // under 20 + 30, hence two sheets.
    log.units.depthFactor = 3.28084;
    EXPECT_NEAR(logDepth(log, kTotal), 32.8084, 1e-9);
    log.header[kTotal] = "12";
    EXPECT_NEAR(logDepth(log, kTotal), 39.37008, 1e-9);
    log.pipeInstalled = {false, true};
    log.pipeDepth = {"", "15"};
    EXPECT_NEAR(logDepth(log, kTotal), 49.2126, 1e-9);
    EXPECT_EQ(sheetCount(logDepth(log, kTotal), 20, 30), 2);
}

TEST(LogDepthTest, AnEmptyLogWithAutoTickedIsOneSheet)
{
    LogReader log = withLayers({"", ""});
    log.autoDepth = true;
    EXPECT_EQ(sheetCount(logDepth(log, kTotal), 20, 30), 1);
}

TEST(SheetCountTest, AHugeDepthOverATinySpanIsCountedAtOnceAndCapped)
{
    // Uncapped this would be about 1e15 sheets, more than an int holds. The next check gives 1 +
    // 3000 sheets, so the cap must not lie below 3001.
    EXPECT_EQ(sheetCount(1e12, 20, 0.001), kMaxSheets);
    EXPECT_EQ(sheetCount(20 + 3e3, 20, 1), 3001);
}

} // namespace
