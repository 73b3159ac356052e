// The line, dot and solid fills of the material symbols.
#include "RenderTest.h"
#include "render/FillPrimitives.h"

namespace {

// Runs each basic fill on the recording surface of the fixture and compares the calls it left
// behind, as text, with a list worked out by hand. The lists fix the order of the calls as well as
// their coordinates, so a fill that draws the same lines in another order fails here. Recorded
// calls pile up on the surface, which is why a test that draws twice clears it in between.
// Scattered dots also depend on a sequence that runs on from one fill to the next until it is
// reset.
class FillPrimitives : public RenderTest {};

TEST_F(FillPrimitives, HorizontalLinesStartOnTheTopEdge)
{
    stratik::drawHorizontalLines(surface, 0, 10, 50, 30, 10);
    EXPECT_EQ(drawn(), QStringList({"Line 0 10 50 10", "Line 0 20 50 20", "Line 0 30 50 30"}));
    surface.clearLines();
    stratik::drawHorizontalLines(surface, 0, 10, 50, 14, 10);  // lower than the spacing: one line
    EXPECT_EQ(drawn(), QStringList({"Line 0 10 50 10"}));
}

TEST_F(FillPrimitives, VerticalLinesStartOnePixelInAndMayPassTheRightEdge)
{
    // Steps of 5 from the left edge give 0, 5 and 10, each moved one pixel right; the last lands
    // at 11, past the edge at 10.
    stratik::drawLineFill(surface, 0, 0, 10, 20, 5);
    EXPECT_EQ(drawn(), QStringList({"Line 1 0 1 20", "Line 6 0 6 20", "Line 11 0 11 20"}));
}

TEST_F(FillPrimitives, ThickLinesAreWholePixelsSideBySide)
{
    // A thickness of 2.5 gives two passes over the box, the second one pixel further right: 1 and
    // 6, then 2 and 7.
    stratik::drawLineFill(surface, 0, 0, 5, 20, 5, 2.5);
    EXPECT_EQ(drawn(), QStringList({"Line 1 0 1 20", "Line 6 0 6 20", "Line 2 0 2 20", "Line 7 0 7 20"}));
}

TEST_F(FillPrimitives, DashedLinesAlternateWithSolidOnes)
{
    // 0.05 inch dashes and 0.03 inch gaps at 600 dpi: 30 on, 18 off.
    stratik::drawLineFill(surface, 0, 0, 20, 100, 10, 1, true);
    // Dashes start every 48 pixels, at 0, 48 and 96. The last keeps its full 30 pixels and ends at
    // 126, below the foot at 100.
    EXPECT_EQ(drawn(), QStringList({"Line 1 0 1 100", "Line 11 0 11 30", "Line 11 48 11 78", "Line 11 96 11 126",
                                    "Line 21 0 21 100"}));
}

TEST_F(FillPrimitives, LineRowWorkedExample)
{
    stratik::drawLineRow(surface, 0, 0, 30, 30, 10);
    // The lines fall to the right, from the top right corner to the bottom left, where the last
    // shrinks to a point.
    EXPECT_EQ(drawn(), QStringList({"Line 15 0 30 15", "Line 0 0 30 30", "Line 0 15 15 30", "Line 0 30 0 30"}));
}

TEST_F(FillPrimitives, LinePatternTakesCornersInEitherOrder)
{
    stratik::drawLinePattern(surface, 0, 0, 20, 20, 10);
    const QStringList inOrder = drawn();
    // Four lines falling to the right come first, then four rising; each set ends in a point at a
    // bottom corner.
    EXPECT_EQ(inOrder, QStringList({"Line 10 0 20 10", "Line 0 0 20 20", "Line 0 10 10 20", "Line 0 20 0 20",
                                    "Line 0 10 10 0", "Line 0 20 20 0", "Line 10 20 20 10", "Line 20 20 20 20"}));
    surface.clearLines();
    stratik::drawLinePattern(surface, 20, 20, 0, 0, 10);
    EXPECT_EQ(drawn(), inOrder);
}

TEST_F(FillPrimitives, LinePatternFarDownAPrinterPage)
{
    // 32-bit coordinates: a box low on a 600 dpi page (70 inches long) draws like any other.
    draw::RecordingSurface longPage{600, 8.5, 70, draw::kPixels};
    // The box lies below 32767, the largest signed 16-bit number, yet on the page, which is 42000
    // pixels long.
    stratik::drawLinePattern(longPage, 100, 40000, 120, 40020, 20);
    EXPECT_EQ(recorded(longPage, {"Line"}).size(), 4);
}

TEST_F(FillPrimitives, QuadFillIsASolidBlackPolygon)
{
    stratik::drawQuadFill(surface, 10, 20, 30, 40);
    EXPECT_EQ(drawn(), QStringList({"FillStyle 0", "FillColor 0", "DrawStyle 0", "SetPolyFillMode | 1",
                                    "Polygon 10,20 30,20 30,40 10,40"}));
}

TEST_F(FillPrimitives, RegularDotsFormAStaggeredGrid)
{
    // At 120 dpi, factors 1 and 2: rows 6 pixels apart, radius 0.6 x 1.25.
    draw::RecordingSurface preview(120, 8.5, 11, draw::kPixels);
    stratik::drawCircleFill(preview, job, 0, 0, 12, 12, 1.0, 2.0, false);
    QStringList circles;
    for (const QString& line : preview.lines())
        if (line.startsWith("Circle"))
            circles << line.section(" | ", 0, 0);
    // The first centre lies half a radius (0.375) inside the corner, and the second row is shifted
    // by 3, half the distance between dots.
    EXPECT_EQ(circles, QStringList({"Circle 0.375 0.375 0.75", "Circle 6.375 0.375 0.75", "Circle 3.375 6.375 0.75",
                                    "Circle 9.375 6.375 0.75"}));
    EXPECT_EQ(preview.FillStyle(), draw::kFillTransparent);  // put back
    EXPECT_EQ(preview.FillColor(), 0u);
}

TEST_F(FillPrimitives, RegularDotsNeedRoomForOneDot)
{
    // The height of 100 leaves plenty of room, so the width of 2 alone rules the dots out.
    stratik::drawCircleFill(surface, job, 0, 0, 2, 100, 1.0, 2.0, false);
    EXPECT_TRUE(drawn({"Circle"}).isEmpty());
}

TEST_F(FillPrimitives, ScatteredDotsRepeatAfterARestartAndDifferBetweenFills)
{
    stratik::drawCircleFill(surface, job, 0, 0, 600, 600, 1.0, 1.0, true);
    const QStringList first = drawn({"Circle"});
    surface.clearLines();
    stratik::drawCircleFill(surface, job, 0, 0, 600, 600, 1.0, 1.0, true);
    const QStringList second = drawn({"Circle"});
    EXPECT_NE(first, second);

    stratik::resetScatterSequence();
    surface.clearLines();
    stratik::drawCircleFill(surface, job, 0, 0, 600, 600, 1.0, 1.0, true);
    // Equal only if the first fill also began at the start of the sequence.
    EXPECT_EQ(drawn({"Circle"}), first);
}

TEST_F(FillPrimitives, ScatteredDotsCoverAboutOnePointInAHundredInsideTheGrid)
{
    // Grid of 3 pixels over 600 x 600: 201 x 201 points, about 404 dots.
    stratik::drawCircleFill(surface, job, 0, 0, 600, 600, 1.0, 1.0, true);
    const QStringList circles = drawn({"Circle"});
    // With a chance of one in a hundred per point the count would spread by about 20, so these
    // limits lie nearly four spreads from 404.
    EXPECT_GT(circles.size(), 330);
    EXPECT_LT(circles.size(), 480);
    for (const QString& c : circles) {
        const double x = c.section(' ', 1, 1).toDouble(), y = c.section(' ', 2, 2).toDouble();
        ASSERT_TRUE(x >= 0 && x <= 600 && y >= 0 && y <= 600) << c.toStdString();
        ASSERT_DOUBLE_EQ(std::fmod(x, 3), 0);
        ASSERT_DOUBLE_EQ(std::fmod(y, 3), 0);
    }
}

TEST_F(FillPrimitives, ZeroSpacingDrawsNothing)
{
    stratik::drawHorizontalLines(surface, 0, 0, 10, 10, 0);
    stratik::drawLineFill(surface, 0, 0, 10, 10, 0);
    stratik::drawLineRow(surface, 0, 0, 10, 10, 0);
    stratik::drawLinePattern(surface, 0, 0, 10, 10, 0);
    stratik::drawCircleFill(surface, job, 0, 0, 10, 10, 0, 1, true);
    stratik::drawCircleFill(surface, job, 0, 0, 10, 10, 0, 1, false);
    EXPECT_TRUE(drawn({"Line", "Circle"}).isEmpty());
}

} // namespace
