// Material names resolved to their fills.
#include "RenderTest.h"
#include "render/HatchPattern.h"
#include "render/MaterialFill.h"

#include <QMap>
#include <QRegularExpression>
#include <QSet>

namespace {

class MaterialFill : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        stratik::hatchFile = QStringLiteral(STRATIK_FIXTURES "/app/render/patterns.ini");
    }
    void TearDown() override
    {
        stratik::hatchFile.clear();
        RenderTest::TearDown();
    }

    QStringList fill(const QString& name, double x1 = 0, double y1 = 0, double x2 = 300, double y2 = 300,
                     bool anchorAtBox = false)
    {
        surface.clearLines();
        stratik::HatchBox(surface, job, x1, y1, x2, y2, name, false, anchorAtBox);
        return drawn();
    }

    // Radii of the dots drawn: 0.9375 for fine scattered dots, 3.75 for the grid of
    // sand at 600 dpi.
    static QSet<QString> dotRadii(const QStringList& lines)
    {
        QSet<QString> radii;
        for (const QString& line : lines)
            if (line.startsWith("Circle "))
                radii << line.section(' ', 3, 3);
        return radii;
    }

    // The patterns of the fixture file that were drawn, told apart by their tile size
    // (see patterns.ini): each draws one square per tile.
    static QStringList polygons(const QStringList& lines) { return lines.filter(QRegularExpression("^Polygon ")); }
};

TEST_F(MaterialFill, ALegendPositionComesBeforeALiteralOfALaterRow)
{
    job.templateState.legendSymbols[15] = "Sand";
    EXPECT_EQ(dotRadii(fill("Sand")), QSet<QString>({"0.9375"}));  // row 12: scattered fine dots
    job.templateState.legendSymbols[15] = "SP";
    EXPECT_EQ(dotRadii(fill("Sand")), QSet<QString>({"3.75"}));  // row 13: the regular grid
}

TEST_F(MaterialFill, LiteralRowsComeFirstWhateverTheLegendHolds)
{
    job.templateState.legendSymbols[23] = "Bentonite";
    const QStringList drawn = fill("Bentonite");
    // Row 1: thick bands (2 + 5/5 = 3 pixels), not the thin clay bands of position 23.
    EXPECT_TRUE(drawn.contains("Polygon 0,5 5,0 5,0 2,0 0,2 0,300 0,5")) << drawn.mid(0, 8).join('\n').toStdString();
}

TEST_F(MaterialFill, ANameEndingInAStarIsAPattern)
{
    const QStringList drawn = fill("Square*");
    EXPECT_FALSE(polygons(drawn).isEmpty());
    EXPECT_TRUE(dotRadii(drawn).isEmpty());
    EXPECT_TRUE(fill("Sand*").filter("Circle").isEmpty());  // the pattern "sand", not the sand fill
}

TEST_F(MaterialFill, ACompositeNameDrawsEachWordThatHasAFill)
{
    // "Silty" has no fill; "Sand" draws the grid of dots.
    const QStringList drawn = fill("Silty Sand");
    EXPECT_EQ(dotRadii(drawn), QSet<QString>({"3.75"}));
    EXPECT_TRUE(drawn.filter("Line").isEmpty());
    // A dual symbol the legend does not hold is drawn as its two halves.
    job.templateState.legendSymbols[18] = "Poorly graded sand with silt";
    const QStringList dual = fill("SP-SM");
    EXPECT_EQ(dotRadii(dual), QSet<QString>({"0.9375"}));
    EXPECT_FALSE(dual.filter(QRegularExpression("^Line 3.5 0 3.5 300")).isEmpty());  // silty sand's lines from x1 + s/2
}

TEST_F(MaterialFill, ADualSymbolTheLegendHoldsHasItsOwnRow)
{
    const QStringList drawn = fill("SP-SM");
    EXPECT_EQ(dotRadii(drawn), QSet<QString>({"0.9375"}));
    EXPECT_EQ(drawn.filter(QRegularExpression("^Line")).first(), "Line 151 0 151 300");  // right half only
}

TEST_F(MaterialFill, AnUnknownSingleWordIsLookedUpInThePatternFile)
{
    EXPECT_FALSE(polygons(fill("square")).isEmpty());
    EXPECT_FALSE(polygons(fill("SQUARE")).isEmpty());
    EXPECT_TRUE(fill("Marble").filter(QRegularExpression("^(Polygon|Line|Circle)")).isEmpty());
    // A trailing space keeps the word whole, so "square " is not found.
    EXPECT_TRUE(polygons(fill("square ")).isEmpty());
}

TEST_F(MaterialFill, AnEmptyNameIsTheFirstUserPattern)
{
    // Position 47, past the start-up legend's 46 entries, reads as empty: the pattern
    // "user4". The fill reads the job's legend and leaves it as it was.
    const QStringList before = job.templateState.legendSymbols;
    const QStringList drawn = fill("");
    EXPECT_FALSE(polygons(drawn).isEmpty());
    EXPECT_EQ(job.templateState.legendSymbols, before);
}

TEST_F(MaterialFill, CornersInAnyOrderDrawTheSameFill)
{
    for (const char* name : {"SW-SC", "GC-CL", "OL-OH"}) {
        stratik::resetScatterSequence();
        const QStringList ordered = fill(name, 100, 200, 400, 700);
        stratik::resetScatterSequence();
        EXPECT_EQ(fill(name, 400, 700, 100, 200), ordered) << name;
    }
}

TEST_F(MaterialFill, GravelIsAnchoredAtThePageOrAtTheBox)
{
    // The fixture's "gp" is a 0.1 inch tile (60 pixels) with a square in its middle.
    const QStringList atPage = polygons(fill("GP", 100, 100, 200, 200));
    const QStringList atBox = polygons(fill("GP", 100, 100, 200, 200, true));
    EXPECT_EQ(atPage.first(), "Polygon 135,105 155,105 155,100 135,100 135,105");
    EXPECT_EQ(atBox.first(), "Polygon 115,145 135,145 135,125 115,125 115,145");
}

TEST_F(MaterialFill, ScaleModeIsPutBackAndBuiltInFillsAreSolid)
{
    surface.setScaleMode(draw::kInches);
    surface.setFillStyle(draw::kFillTransparent);
    stratik::HatchBox(surface, job, 0, 0, 300, 300, "CL");
    EXPECT_EQ(surface.ScaleMode(), draw::kInches);
    EXPECT_EQ(surface.FillStyle(), draw::kFillSolid);
}

TEST_F(MaterialFill, TracesEachCallInTheLog)
{
    fill("CL");
    QFile log(programFile("Log.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(text.contains("Entered HatchBox"));
    EXPECT_TRUE(text.contains("Exited HatchBox"));
}

// Every row of the fill table, by a name that reaches it, on a small box at the
// preview's 120 dpi. Dots are summed up by count and radius.
TEST_F(MaterialFill, EveryRowOfTheFillTable)
{
    const char* rows[] = {"Bentonite", "Bentonite (powder)", "User1", "User2", "User3", "", "Unused", "Other",
                          "Asphalt", "Grout", "Concrete", "SP", "SW", "SP-SM", "SW-SM", "SW-SC", "SP-SC", "SM",
                          "SC", "SC/SM", "SM-ML", "SM-MH", "SC-CL", "SC-CH", "ML", "MH", "ML-MH", "OL", "OH",
                          "OL-OH", "CL", "CH", "CL/ML", "CL-ML", "CH-MH", "CL-CH", "CL-OL", "CH-OH", "GP", "GW",
                          "GM", "GC", "GC/GM", "GP-GM", "GW-GM", "GP-GC", "GW-GC", "GM-ML", "GM-MH", "GC-CL",
                          "GC-CH"};
    stratik::hatchFile = QStringLiteral(STRATIK_SOURCE_DIR "/shipped/files/hatch.ini");
    draw::RecordingSurface preview(120, 8.5, 11, draw::kPixels);
    QStringList all;
    int row = 0;
    for (const char* name : rows) {
        preview.clearLines();
        stratik::HatchBox(preview, job, 12, 24, 48, 84, name);
        QStringList lines;
        QMap<QString, int> dots;
        for (const QString& line : recorded(preview)) {
            if (line.startsWith("Circle "))
                ++dots[line.section(' ', 3, 3)];
            else
                lines << line;
        }
        EXPECT_TRUE(!dots.isEmpty() || !lines.filter(QRegularExpression("^(Line|Polygon) ")).isEmpty())
            << "row " << row + 1 << " draws nothing";
        all << QStringLiteral("# row %1 \"%2\"").arg(++row).arg(name);
        for (auto it = dots.cbegin(); it != dots.cend(); ++it)
            all << QStringLiteral("Circle x%1 radius %2").arg(it.value()).arg(it.key());
        all << lines;
    }
    expectGolden("fill_table.txt", all);
}

} // namespace
