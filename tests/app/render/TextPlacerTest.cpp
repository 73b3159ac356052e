// The one rule by which a column's texts find their places.
#include "render/TextPlacer.h"

#include <gtest/gtest.h>

namespace {

using stratik::RowText;
using stratik::TextPlacer;

constexpr double kGap = TextPlacer::kGap;

TEST(TextPlacer, TextsStandInDepthOrderNeverAboveTheirPlaceOrTheTextBefore)
{
    TextPlacer column(2, 10);
    // Below the column's top line, at its place when that is free.
    EXPECT_DOUBLE_EQ(*column.place(1.5, 0.5), 2 + kGap);
    EXPECT_DOUBLE_EQ(*column.place(4, 0.5), 4);
    // One wanting a place within the text before starts below it.
    EXPECT_DOUBLE_EQ(*column.place(4.2, 1), 4.5 + kGap);
    EXPECT_DOUBLE_EQ(column.end(), 5.5 + kGap);
    // One that would end below the foot is not placed: it goes on on the next sheet.
    EXPECT_FALSE(column.place(9.5, 1).has_value());
    EXPECT_DOUBLE_EQ(column.end(), 5.5 + kGap);
    EXPECT_DOUBLE_EQ(*column.place(9, 1), 9);
}

TEST(TextPlacer, ATextMovesBelowALineItWouldCoverUnlessThatTakesItTooFar)
{
    TextPlacer lane(2, 10);
    lane.addLine(3);
    lane.addLine(3.2);
    EXPECT_DOUBLE_EQ(lane.start(2.9, 0.2), 3.2 + kGap);  // between the lines there is no room
    EXPECT_DOUBLE_EQ(lane.start(3.5, 0.2), 3.5);         // clear of both
    EXPECT_DOUBLE_EQ(lane.start(2.9, 0.2, 0.2), 2.9);    // too far from its mark: over the lines
}

TEST(TextPlacer, LinesBesideAMarkEndShortOfItAndContactLinesPassIt)
{
    TextPlacer column(2, 10);
    column.addMark(5, 4, 4.2);
    EXPECT_DOUBLE_EQ(column.rightLimit(3.9, 4.05, 6), 5 - kGap);
    EXPECT_DOUBLE_EQ(column.rightLimit(4.3, 4.4, 6), 6);
    EXPECT_DOUBLE_EQ(column.clearOfMarks(4.1), 4.2 + kGap);
    EXPECT_DOUBLE_EQ(column.clearOfMarks(3.5), 3.5);
}

TEST(TextPlacer, ARowStandsWhereEveryOneOfItsColumnsLetsItsTextStart)
{
    TextPlacer labels(2, 10), blows(2, 10);
    labels.place(4, 0.2);
    blows.place(4, 0.5);
    // The blow count's column is filled lower: the whole row moves below it, the
    // raised text of a block keeping its offset.
    const std::vector<RowText> row = {{&labels, 0, 0.1}, {&blows, -0.05, 0.2}};
    EXPECT_DOUBLE_EQ(stratik::rowStart(row, 4.1), 4.5 + kGap + 0.05);
}

TEST(TextPlacer, NoTextStandsOverAPictureWhateverItsReach)
{
    TextPlacer column(2, 10);
    column.addBlock(4, 5);
    column.addLine(5.1);
    EXPECT_DOUBLE_EQ(column.start(3.5, 0.2), 3.5);             // above it
    EXPECT_DOUBLE_EQ(column.start(3.9, 0.2), 5.1 + kGap);      // below it and the line after it
    EXPECT_DOUBLE_EQ(column.start(3.9, 0.2, 0), 5 + kGap);     // over the line when kept near, never over it
    EXPECT_DOUBLE_EQ(column.start(5.0, 0.2), 5.1 + kGap);
    // A text starting above it must end above it; one below, at the column's foot.
    EXPECT_DOUBLE_EQ(column.footBelow(3), 4 - kGap);
    EXPECT_DOUBLE_EQ(column.footBelow(5.5), 10);
    EXPECT_DOUBLE_EQ(*column.place(3.5, 0.6), 5.1 + kGap);  // too tall to end above it
}

} // namespace
