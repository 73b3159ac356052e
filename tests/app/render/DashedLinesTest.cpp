// Dashed and queried lines: the pattern runs on across corners.
#include "RenderTest.h"
#include "render/DashedLines.h"

using namespace stratik;

namespace {

class DashedLinesTest : public RenderTest {
protected:
    draw::RecordingSurface page{600, 8.5, 11, draw::kInches};
};

TEST_F(DashedLinesTest, TheDashRunsOnAcrossACorner)
{
    // Dash 0.075, gap 0.0325: the first segment (0.1 long) ends 0.025 into the first
    // gap, whose last 0.0075 lies on the second segment before the next dash.
    drawDashedPolyline(page, {1, 1.1, 1.1}, {1, 1, 1.2}, 0.075, 0.0325, false);
    expectGolden("dashed_corner.txt", recorded(page, {"Line"}));
}

TEST_F(DashedLinesTest, AQueriedLineHasLongGapsWithAQuestionMarkInEachThatFits)
{
    drawDashedPolyline(page, {1, 1.5}, {2, 2}, 0.075, 0.0325, true);
    expectGolden("dashed_queried.txt", recorded(page, {"Line", "Print", "FontSize"}));
}

TEST_F(DashedLinesTest, AZeroLengthSegmentDrawsNothingAndKeepsTheState)
{
    DashState state{true, 0.01};
    drawDashedSegment(page, 0.075, 0.0325, 1, 1, 1, 1, state, false);
    EXPECT_TRUE(page.lines().isEmpty());
    EXPECT_TRUE(state.penUp);
    EXPECT_EQ(state.toGo, 0.01);
}

} // namespace
