// The sample-type column's symbols.
#include "RenderTest.h"
#include "render/SamplerSymbols.h"

namespace {

// Symbols are drawn on a page measured in inches, while the expected polygons and polylines are in
// device pixels, 600 to the inch. The two low-level pattern tests use the inherited pixel surface
// instead, so their numbers are the arguments themselves.
class SamplerSymbols : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        // Column from 1 to 1.5 inch; body from 2 to 10 inch; page 1 shows 0 to 20 ft.
        context.columnLayout.columns.insert("sampletype", stratik::ColumnPlace{true, 1.0, 2.0, 0.5});
        context.logTop = 2;
        context.logBottom = 10;
        // The 8 inch body gives page 1 a scale of 240 pixels per foot. Later pages hold 25 ft
        // each, so page 2 starts at 20 ft and page 3 at 45 ft.
        job.firstPageRange = 20;
        job.remainingPageRange = 25;
    }

    // A sample at 0 ft, 2.5 ft long, on page 1: pixels 600..900 by 1200..1800.
    QStringList symbol(const QString& code, const QString& option = "Normal")
    {
        page.clearLines();
        stratik::drawSamplerSymbol(page, job, context, 0, 2.5, code, 1, option, 0);
        return recorded(page);
    }

    draw::RecordingSurface page{600, 8.5, 11, draw::kInches};
};

TEST_F(SamplerSymbols, EveryCodeDrawsItsFigure)
{
    QStringList all;
    for (const char* code : {"SPT", "Mod", "Cal", "Gra", "Tub", "Bul", "Pit", "Oth", "Ot2", "Shelby"}) {
        all << QStringLiteral("# %1").arg(code);
        all << symbol(code);
    }
    expectGolden("sampler_symbols.txt", all);
}

TEST_F(SamplerSymbols, FillStyleComesFromTheFirstThreeLetters)
{
    EXPECT_TRUE(symbol("Tube").contains("FillStyle 3"));
    EXPECT_TRUE(symbol("Bulk").contains("FillStyle 7"));
    // The fill style stays as the symbol left it, while the unit is back in inches.
    EXPECT_EQ(page.FillStyle(), 7);
    EXPECT_EQ(page.ScaleMode(), draw::kInches);
}

TEST_F(SamplerSymbols, NoneLeavesTheSurfaceUntouched)
{
    // An empty recording also rules out a change of scale mode or fill style.
    EXPECT_TRUE(symbol("None").isEmpty());
    EXPECT_EQ(page.ScaleMode(), draw::kInches);
}

TEST_F(SamplerSymbols, CalifornianIsTheLowerLeftHalfWithAnOpenLeftOutline)
{
    const QStringList drawn = symbol("Cal");
    EXPECT_TRUE(drawn.contains("Polygon 600,1200 900,1800 600,1800"));
    // Four points without a return to 600,1200 leave the left side open. The outline follows the
    // fill, and the unit is restored last.
    EXPECT_EQ(drawn.mid(drawn.size() - 2), QStringList({"Polyline 600,1200 900,1200 900,1800 600,1800", "ScaleMode 5"}));
}

TEST_F(SamplerSymbols, PitInTheRightHalf)
{
    const QStringList drawn = symbol("Pit", "Right 1/2");
    // The option narrows the symbol to 750 to 900, and the pit fills the right half of that: 750 +
    // 150 / 2 = 825.
    EXPECT_TRUE(drawn.contains("Line 825 1200 825 1800"));
    EXPECT_TRUE(drawn.contains("Polygon 825,1200 900,1200 900,1800 825,1800"));
    EXPECT_EQ(drawn.mid(drawn.size() - 2), QStringList({"Polyline 750,1200 900,1200 900,1800 750,1800", "ScaleMode 5"}));
}

TEST_F(SamplerSymbols, ModifiedIsShorterAndHasNoOutline)
{
    const QStringList drawn = symbol("Mod", "Left 1/2");
    EXPECT_TRUE(drawn.contains("Polygon 600,1202 750,1202 750,1798 600,1798"));
    // On the list itself, contains matches whole entries only; joining it finds a Polyline with
    // any coordinates.
    EXPECT_FALSE(drawn.join('\n').contains("Polyline"));
}

TEST_F(SamplerSymbols, AnUnknownCodeIsASolidBox)
{
    const QStringList drawn = symbol("XYZ");
    EXPECT_EQ(drawn.mid(drawn.indexOf("SetPolyFillMode | 2")),
              QStringList({"SetPolyFillMode | 2", "Polygon 600,1200 900,1200 900,1800 600,1800",
                           "Polyline 600,1200 900,1200 900,1800 600,1800", "ScaleMode 5"}));
}

TEST_F(SamplerSymbols, PageDepthRanges)
{
    // Page 1 shown from -2 ft: a sample at 0 starts 2/22 of the body below its top.
    stratik::drawSamplerSymbol(page, job, context, 0, 2.2, "Oth", 1, "Normal", 2);
    // The top is 1200 + 4800 x 2 / 22 = 1636, and 2.2 ft of the 22 shown add 480 pixels.
    EXPECT_TRUE(recorded(page).contains("Polyline 600,1636 900,1636 900,2116 600,2116"));
    // Page 3 shows 45 to 70 ft.
    page.clearLines();
    stratik::drawSamplerSymbol(page, job, context, 45, 2.5, "Oth", 3, "Normal", 0);
    EXPECT_TRUE(recorded(page).contains("Polyline 600,1200 900,1200 900,1680 600,1680"));
}

TEST_F(SamplerSymbols, APageShowingNoDepthDrawsNothing)
{
    job.firstPageRange = 0;
    EXPECT_TRUE(symbol("SPT").isEmpty());
}

TEST_F(SamplerSymbols, SptSpacingIsATenthOfTheHeightKeptBetweenOneAndTwentyFive)
{
    stratik::drawSptSymbol(surface, 0, 0, 10, 15);  // 1.5 -> 1: bands at k = -9, -6, ... 15
    EXPECT_EQ(drawn({"Polygon"}).size(), 9);
    surface.clearLines();
    stratik::drawSptSymbol(surface, 0, 0, 100, 300);  // 30 -> 25: k = -3, 0, ... 12
    const QStringList bands = drawn({"Polygon"});
    ASSERT_EQ(bands.size(), 6);
    // Band k = 0 leaves the left edge at y = 0 and falls 100 over the width of 100. Its lower edge
    // lies 25 below, from 100,125 back to 0,25, after a detour to the lower right corner.
    EXPECT_EQ(bands[1], "Polygon 0,0 100,100 100,300 100,125 0,25 0,0 0,0");
}

TEST_F(SamplerSymbols, PolygonRowBandsRiseToTheRight)
{
    stratik::drawPolygonRow(surface, 0, 0, 30, 30, 10, 2);
    const QStringList bands = drawn({"Polygon"});
    ASSERT_EQ(bands.size(), 6);  // x + y = 10, 20, ... 60
    // The path runs out along the left edge to the lower left corner and back.
    EXPECT_EQ(bands[0], "Polygon 0,10 10,0 10,0 8,0 0,8 0,30 0,10");
    EXPECT_EQ(bands[2], "Polygon 0,30 30,0 30,0 28,0 0,28 0,30 0,30");
    // The line x + y = 60 touches the box only at its corner, so the band shrinks to the triangle
    // cut off by x + y = 58.
    EXPECT_EQ(bands[5], "Polygon 30,30 30,30 30,0 30,28 28,30 28,30 30,30");
    // Nothing when the box is too narrow for a band to start.
    surface.clearLines();
    // In a box of 3 by 3, x + y reaches only 6, short of the first band at 10.
    stratik::drawPolygonRow(surface, 0, 0, 3, 3, 10);
    EXPECT_TRUE(drawn({"Polygon"}).isEmpty());
}

} // namespace
