// One interval of the well diagram.
#include "RenderTest.h"
#include "render/WellDiagram.h"

namespace {

// Draws a single interval on a recording surface and checks the recorded calls. Walls, slots and
// caps are recorded in inches, fills in dots at 600 to the inch, so the column's left edge is 1 in
// a wall line and 600 in a polygon.
class WellDiagram : public RenderTest {
protected:
    // Column 1 to 2 inch, interval 2 to 3 inch.
    double draw(const QString& fill, int pipes, const QString& c1, const QString& c2, bool doubled = false,
                double y2 = 3)
    {
        page.clearLines();
        // The 0.1 is the pipe's width: a single pipe centred at 1.5 has its walls at 1.45 and
        // 1.55.
        return stratik::drawWellConstruction(page, job, 1, 2, 2, y2, fill, pipes, c1, c2, 0.1, doubled);
    }
    QStringList walls() const
    {
        // A wall is a line whose two x values are equal. Lines starting at y 1800 are left out:
        // that is the interval's foot, 3 inches, in dots, and so part of a fill.
        QStringList out;
        for (const QString& line : recorded(page, {"Line"}))
            if (line.section(' ', 1, 1) == line.section(' ', 3, 3) && line.section(' ', 2, 2) != "1800")  // vertical, in inches
                out << line;
        return out;
    }
    QStringList slots_() const
    {
        // Slots are level lines with some length; lines shrunk to a point are not counted.
        QStringList out;
        for (const QString& line : recorded(page, {"Line"}))
            if (line.section(' ', 2, 2) == line.section(' ', 4, 4) && line.section(' ', 1, 1) != line.section(' ', 3, 3))
                out << line;
        return out;
    }
    draw::RecordingSurface page{600, 8.5, 11, draw::kInches};
};

TEST_F(WellDiagram, ReturnsTheFirstPipesCentre)
{
    // Without a pipe the result is 0.05, which is no place in this column. Two pipes side by side
    // stand 0.075 left and right of the centre, so the first is at 1.425; with double casing the
    // first pipe is back at 1.5.
    EXPECT_DOUBLE_EQ(draw("Asphalt", 0, "", ""), 0.05);
    EXPECT_DOUBLE_EQ(draw("Asphalt", 1, "Blank", ""), 1.5);
    EXPECT_DOUBLE_EQ(draw("Asphalt", 2, "Blank", "Blank"), 1.425);
    EXPECT_DOUBLE_EQ(draw("Asphalt", 2, "Blank", "Blank", true), 1.5);
}

TEST_F(WellDiagram, FillsAroundThePipes)
{
    // The asphalt fill is one solid polygon per fill box.
    draw("Asphalt", 0, "", "");
    EXPECT_EQ(recorded(page, {"Polygon"}), QStringList({"Polygon 600,1200 1200,1200 1200,1800 600,1800"}));
    draw("Asphalt", 1, "Blank", "");
    EXPECT_EQ(walls(), QStringList({"Line 1.45 2 1.45 3", "Line 1.55 2 1.55 3"}));
    // The fill stops at the walls: 1.45 and 1.55 inches are 870 and 930 dots.
    EXPECT_EQ(recorded(page, {"Polygon"}), QStringList({"Polygon 600,1200 870,1200 870,1800 600,1800",
                                                        "Polygon 930,1200 1200,1200 1200,1800 930,1800"}));
    draw("Asphalt", 2, "Blank", "Blank");
    EXPECT_EQ(walls().size(), 4);
    // Two pipes leave three boxes to fill: left of them, between them and right of them.
    EXPECT_EQ(recorded(page, {"Polygon"}).size(), 3);
}

TEST_F(WellDiagram, AnEndCapOnTheSecondPipeGivesItsRoomToTheFill)
{
    draw("Asphalt", 2, "Blank", "End Cap");
    // The cap is one line along the interval's top, across the second pipe from 1.525 to 1.625.
    EXPECT_TRUE(recorded(page, {"Line"}).contains("Line 1.525 2 1.625 2"));
    // The right box starts at 885, the first pipe's right wall, and runs to the column's edge,
    // over the place where the second pipe would be.
    EXPECT_EQ(recorded(page, {"Polygon"}), QStringList({"Polygon 600,1200 825,1200 825,1800 600,1800",
                                                        "Polygon 885,1200 1200,1200 1200,1800 885,1800"}));
}

TEST_F(WellDiagram, DoubleCasingWithGroutBetweenThePipes)
{
    draw("Asphalt", 2, "Blank", "Blank", true);
    // The second pipe becomes the outer casing, its walls 0.05 inside the column's edges, around
    // the first pipe in the centre.
    EXPECT_EQ(walls(), QStringList({"Line 1.45 2 1.45 3", "Line 1.55 2 1.55 3", "Line 1.05 2 1.05 3",
                                    "Line 1.95 2 1.95 3"}));
    // Asphalt outside the casing, grout (a cross-hatch of lines) between casing and pipe.
    EXPECT_EQ(recorded(page, {"Polygon"}), QStringList({"Polygon 600,1200 630,1200 630,1800 600,1800",
                                                        "Polygon 1170,1200 1200,1200 1200,1800 1170,1800"}));
    // The first four lines are the walls checked above; the hatching follows them. In dots it must
    // stay within 630 to 870 or 930 to 1170, clear of the inner pipe.
    const QStringList lines = recorded(page, {"Line"}).mid(4);
    ASSERT_FALSE(lines.isEmpty());
    for (const QString& line : lines) {
        const double xa = line.section(' ', 1, 1).toDouble(), xb = line.section(' ', 3, 3).toDouble();
        EXPECT_TRUE((xa >= 630 && xb <= 870) || (xa >= 930 && xb <= 1170)) << line.toStdString();
    }
}

TEST_F(WellDiagram, DoubleCasingWithoutPipesIsOneFill)
{
    draw("Asphalt", 2, "None", "None", true);
    QStringList boxes;
    for (const QString& polygon : recorded(page, {"Polygon"}))
        if (polygon.section(' ', 1, 1) != polygon.section(' ', 2, 2))  // boxes with width
            boxes << polygon;
    // Only the casing's right side at 1170 still divides the fill. Boxes of no width, whose first
    // two corners coincide, have been dropped before comparing.
    EXPECT_EQ(boxes, QStringList({"Polygon 600,1200 1170,1200 1170,1800 600,1800",
                                  "Polygon 1170,1200 1200,1200 1200,1800 1170,1800"}));
}

TEST_F(WellDiagram, SlotsEveryTwentiethOfAnInch)
{
    draw("", 1, "Slotted", "");
    const QStringList slotLines = slots_();
    // One inch holds 20 steps of 0.05, and both ends get a slot, which makes 21.
    ASSERT_EQ(slotLines.size(), 21);
    EXPECT_EQ(slotLines.first(), "Line 1.45 2 1.55 2");
    EXPECT_EQ(slotLines.last(), "Line 1.45 3 1.55 3");
}

TEST_F(WellDiagram, AZeroHeightIntervalDrawsWallsButNoSlotsAndNoFill)
{
    // Top and bottom are both at 2 here. The walls are still recorded, as lines of no length.
    draw("Asphalt", 1, "Slotted", "", false, 2);
    EXPECT_EQ(walls().size(), 2);
    EXPECT_TRUE(slots_().isEmpty());
    EXPECT_TRUE(recorded(page, {"Polygon"}).isEmpty());
}

TEST_F(WellDiagram, WellBoxOverTheWholeColumn)
{
    draw("", 1, "Well Box", "");
    EXPECT_EQ(recorded(page, {"DrawWidth", "Line"}).mid(0, 3),
              QStringList({"DrawWidth 12", "Line 1 2 2 2", "Line 2 2 2 2.1"}));
    // The pen must be back at 1 afterwards, or whatever is drawn next would come out as thick as
    // the box.
    EXPECT_EQ(page.DrawWidth(), 1);
}

TEST_F(WellDiagram, SandAndBentoniteAreDrawnAsTheirSoilClasses)
{
    draw("Bentonite", 0, "", "");
    EXPECT_TRUE(recorded(page, {"Circle"}).isEmpty());
    EXPECT_FALSE(recorded(page, {"Polygon"}).isEmpty());  // the thin bands of CL
    // draw clears the page first, so the circles found here come from the sand alone.
    draw("Sand", 0, "", "");
    EXPECT_FALSE(recorded(page, {"Circle"}).isEmpty());  // the fine dots of SP
}

} // namespace
