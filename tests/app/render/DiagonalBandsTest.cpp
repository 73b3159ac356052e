// Diagonal bands rising to the right, whole-box and broken into columns.
#include "RenderTest.h"
#include "render/DiagonalBands.h"

namespace {

class DiagonalBands : public RenderTest {};

TEST_F(DiagonalBands, BandPositionsRunFromTheTopPastTheFootByTheWidth)
{
    // 100 wide and 50 high with spacing 20: t = 0, 20, ... 140, eight bands.
    stratik::drawDiagonalBands(surface, 0, 0, 100, 50, 20, 5, false);
    const QStringList polygons = drawn({"Polygon"});
    ASSERT_EQ(polygons.size(), 8);
    // The first is the triangle in the top left corner with short sides of 5.
    EXPECT_EQ(polygons.first(), "Polygon 0,0 0,0 0,0 5,0 0,5 0,5 0,0");
    // A middle band: its upper edge from the left edge up to the top, the lower edge 5
    // further on.
    EXPECT_EQ(polygons[2], "Polygon 0,40 40,0 40,0 45,0 0,45 0,45 0,40");
    // The last reaches the bottom right corner.
    EXPECT_EQ(polygons.last(), "Polygon 90,50 100,40 100,40 100,45 95,50 90,50 90,50");
    EXPECT_EQ(drawn({"SetPolyFillMode"}).size(), 8);
}

TEST_F(DiagonalBands, EveryPointStaysInItsColumn)
{
    // Columns 0.05 inch wide, 0.03 apart: at 600 dpi 30 and 18 pixels.
    stratik::drawDiagonalBands(surface, 100, 200, 200, 300, 25, 7, true);
    QList<int> lefts;
    for (const QString& line : drawn({"Polygon"})) {
        int left = 1 << 30, right = -1;
        for (const QString& point : line.mid(8).split(' ')) {
            const int x = point.section(',', 0, 0).toInt(), y = point.section(',', 1, 1).toInt();
            EXPECT_GE(y, 200);
            EXPECT_LE(y, 300);
            left = std::min(left, x);
            right = std::max(right, x);
        }
        EXPECT_LE(right - left, 30) << line.toStdString();
        if (!lefts.contains(left))
            lefts << left;
    }
    // Columns start at 100, 148 and 196; the last is cut back to 4 pixels at x2.
    EXPECT_TRUE(lefts.contains(100));
    EXPECT_TRUE(lefts.contains(148));
    EXPECT_TRUE(lefts.contains(196));
    EXPECT_FALSE(lefts.contains(244));
}

TEST_F(DiagonalBands, ZeroSpacingOrZeroWidthDrawsNothing)
{
    stratik::drawDiagonalBands(surface, 0, 0, 100, 50, 0, 5, false);
    stratik::drawDiagonalBands(surface, 0, 0, 100, 50, -3, 5, true);
    stratik::drawDiagonalBands(surface, 40, 0, 40, 50, 10, 5, false);
    EXPECT_TRUE(drawn().isEmpty());
}

} // namespace
