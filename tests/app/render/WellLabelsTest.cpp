/*
 * Checks the helpers behind the well labels: reading a surface elevation out of free text, turning
 * casing elevations into label rows at heights above that surface, recognising such rows by their
 * prefix, and accepting whole-number offsets.
 */
#include "render/WellLabels.h"

#include <gtest/gtest.h>

using namespace stratik;

TEST(SurfaceElevation, FirstPieceThatBeginsWithANumber)
{
    // -1 is the result when no piece begins with a number, while a plain 0 is kept as a value.
    const struct {
        const char* text;
        double value;
    } cases[] = {{"100", 100},       {"Elev. 100.5 ft MSL", 100.5}, {"0 ft", 0},  {"0", 0},
                 {"approx -3 m", -3}, {"", -1},                      {"none", -1}, {"  .5 ft", 0.5}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(surfaceElevation(c.text), c.value) << c.text;
}

TEST(TocLabels, PipeTwoStandsAbovePipeOne)
{
    auto rows = tocLabelRows("100", {"102.5", "101"}, "ft");
    ASSERT_EQ(rows.size(), 2u);
    // Depth is surface minus casing, so parts above ground are negative: 100 - 101 = -1.
    EXPECT_EQ(rows[0], (WellLabelRow{"-1", "Pipe 2", "TOC 101 ft", ""}));
    EXPECT_EQ(rows[1], (WellLabelRow{"-2.5", "Pipe 1", "TOC 102.5 ft", ""}));
}

TEST(TocLabels, UsesTheLogsUnitAndSkipsEmptyCasings)
{
    auto rows = tocLabelRows("30 m", {"", " 31 "}, "m");
    ASSERT_EQ(rows.size(), 1u);
    // The casing text is copied with its spaces, though it is read as 31 for the depth.
    EXPECT_EQ(rows[0], (WellLabelRow{"-1", "Pipe 2", "TOC  31  m", ""}));
    EXPECT_TRUE(tocLabelRows("30", {"", ""}, "ft").empty());
}

TEST(TocLabels, SurfaceOfZeroIsAValueAndNoNumberIsMinusOne)
{
    EXPECT_EQ(tocLabelRows("0", {"2", ""}, "ft")[0].depth, "-2");
    // Without a readable surface the depth is -1 - 2 = -3.
    EXPECT_EQ(tocLabelRows("unknown", {"2", ""}, "ft")[0].depth, "-3");
}

TEST(TocLabels, RecognisedByPrefix)
{
    EXPECT_TRUE(isTocLabel("TOC 100 ft"));
    EXPECT_TRUE(isTocLabel("TOC"));
    EXPECT_FALSE(isTocLabel("toc 100"));
    EXPECT_FALSE(isTocLabel(" TOC"));
}

TEST(LogOffset, IntegersOnly)
{
    // Blank counts as valid, and spaces may stand around the number but not inside it.
    for (const char* good : {"", "12", "-3", "+4", " 125 ", " "})
        EXPECT_TRUE(isIntegerOffset(good)) << good;
    for (const char* bad : {"12.5", ".", "1e3", "abc", "1 2"})
        EXPECT_FALSE(isIntegerOffset(bad)) << bad;
}
