// Cutting tile shapes to the box being filled.
#include "RenderTest.h"
#include "render/HatchTiling.h"
#include "render/PolygonClip.h"

using stratik::clipPolygon;
using stratik::PixelBox;

namespace {

// Joins the points as "x,y" pairs with spaces between, so a whole outline compares as one string.
// No points give "", which is what a case expects when nothing is left to draw.
QString pointText(const std::vector<QPoint>& points)
{
    QStringList parts;
    for (const QPoint& p : points)
        parts << QString::number(p.x()) + ',' + QString::number(p.y());
    return parts.join(' ');
}

struct ClipCase {
    // Becomes part of the test's name, so it must be unique and hold only letters and digits.
    const char* name;
    std::vector<QPointF> polygon;
    PixelBox box;
    // The outline in whole pixels, with its first point repeated at the end to close it.
    const char* expected;
};

class ClipPolygon : public ::testing::TestWithParam<ClipCase> {};

TEST_P(ClipPolygon, CutsToTheBox)
{
    const ClipCase& c = GetParam();
    EXPECT_EQ(pointText(clipPolygon(c.polygon, c.box)).toStdString(), c.expected);
}

const PixelBox kBox{10, 10, 100, 100};

// Crossings are rounded to the nearest pixel: from 20,20 to 150,50 the edge x = 100 is met at y =
// 20 + 80 * 30 / 130 = 38.46, so 38 is expected.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClipPolygon,
    ::testing::Values(
        ClipCase{"WhollyInsideKeepsItsVerticesAndCloses", {{20, 20}, {50, 20}, {50, 50}, {20, 50}}, kBox,
                 "20,20 50,20 50,50 20,50 20,20"},
        ClipCase{"OneVertexOutsideIsSplitOnTheEdge", {{20, 20}, {150, 50}, {20, 80}}, kBox,
                 "20,20 100,38 100,62 20,80 20,20"},
        ClipCase{"VertexBeyondACornerTheShapeDoesNotCover", {{20, 20}, {200, 5}, {95, 95}}, kBox,
                 "20,20 100,13 100,91 95,95 20,20"},
        ClipCase{"ShapeOverACornerKeepsTheCorner", {{50, 50}, {150, 50}, {150, -50}, {50, -50}}, kBox,
                 "50,50 100,50 100,10 50,10 50,50"},
        ClipCase{"SegmentLeavingTheBoxGoesToTheEdgeAndBack", {{50, 50}, {150, 50}}, kBox, "50,50 100,50 50,50"},
        ClipCase{"NoVertexInsideDrawsNothing", {{0, 0}, {5, 5}, {0, 5}}, kBox, ""},
        ClipCase{"VerticesOnXAndYZeroAreVertices", {{0, 0}, {50, 0}, {0, 50}}, PixelBox{0, 0, 100, 100},
                 "0,0 50,0 0,50 0,0"},
        ClipCase{"StartsAtTheFirstVertexInside", {{150, 50}, {50, 20}, {50, 80}}, kBox,
                 "50,20 50,80 100,65 100,35 50,20"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IsPointWithin, EdgesCountAsInsideAndZeroIsAnOrdinaryCoordinate)
{
    const PixelBox box{0, 0, 100, 50};
    EXPECT_TRUE(stratik::isPointWithin(0, 0, box));
    EXPECT_TRUE(stratik::isPointWithin(100, 50, box));
    EXPECT_TRUE(stratik::isPointWithin(0, 25, box));
    // Half a pixel beyond the edge is already outside, so the coordinates must not be rounded
    // before they are compared.
    EXPECT_FALSE(stratik::isPointWithin(100.5, 25, box));
    EXPECT_FALSE(stratik::isPointWithin(50, -0.5, box));
}

class DrawPoly : public RenderTest {};

TEST_F(DrawPoly, AVertexOnTheTileCornerIsDrawnInPlace)
{
    // Vertices are fractions of the tile with y running upwards: 0.5,1 lands on pixel 50,0. Two
    // vertices lie on the box's edges; 0.5,0.5 is the one strictly inside that lets the shape be
    // drawn.
    stratik::HatchShape shape{{{0, 0.5}, {0.5, 1}, {0.5, 0.5}}, true};
    stratik::drawPoly(surface, shape, 0, 0, 100, 100, PixelBox{0, 0, 100, 100});
    EXPECT_EQ(drawn(), QStringList({"FillStyle 0", "FillColor 0", "DrawStyle 0", "SetPolyFillMode | 1",
                                    "Polygon 0,50 50,0 50,50 0,50"}));
}

TEST_F(DrawPoly, OutlineShapesAreNotFilled)
{
    stratik::HatchShape shape{{{0.2, 0.2}, {0.8, 0.8}}, false};
    stratik::drawPoly(surface, shape, 0, 0, 100, 100, PixelBox{0, 0, 100, 100});
    EXPECT_EQ(drawn({"FillStyle", "Polygon"}), QStringList({"FillStyle 1", "Polygon 20,80 80,20 20,80"}));
}

TEST_F(DrawPoly, NothingWithoutAVertexStrictlyInside)
{
    // Every vertex on an edge of the box: the shape is left out entirely.
    stratik::HatchShape shape{{{0, 0}, {1, 0}, {1, 1}}, true};
    // The vertices land on 0,100, 100,100 and 100,0, so even a triangle covering half the box is
    // skipped.
    stratik::drawPoly(surface, shape, 0, 0, 100, 100, PixelBox{0, 0, 100, 100});
    // Not even a fill or draw style is set for a skipped shape.
    EXPECT_TRUE(drawn().isEmpty());
}

} // namespace
