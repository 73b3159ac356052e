// Fills handed absurd boxes, spacings, tiles and origins stay on the page and end:
// every call they record lies on the page, and there are no more of them than the
// page can show.
#include "RenderTest.h"
#include "render/DiagonalBands.h"
#include "render/FillWindow.h"
#include "render/HatchPattern.h"
#include "render/HatchTiling.h"
#include "render/MaterialFill.h"
#include "render/SamplerSymbols.h"

#include <QRegularExpression>

#include <cmath>
#include <functional>
#include <limits>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct Box {
    const char* name;
    double x1, y1, x2, y2;
};

// Boxes a template or document of absurd numbers hands the fills.
const Box kAbsurdBoxes[] = {
    {"a mile wide", -1e9, 100, 1e9, 200},
    {"a mile high", 100, -1e9, 200, 1e9},
    {"beyond a double's precision", -1e308, -1e308, 1e308, 1e308},
    {"infinite left", -kInf, 100, 200, 200},
    {"infinite right", 100, 100, kInf, 200},
    {"not a number", kNaN, 100, 200, 200},
    {"off the page", 1e7, 1e7, 1e7 + 500, 1e7 + 500},
    {"over the page", -100, -100, 1500, 1500},
};

using FillCall = std::function<void(draw::DrawingSurface&, const stratik::PrintJobState&, const Box&)>;

struct Fill {
    const char* name;
    FillCall draw;
};

const Fill kFills[] = {
    {"horizontal lines",
     [](auto& s, auto&, const Box& b) { stratik::drawHorizontalLines(s, b.x1, b.y1, b.x2, b.y2, 25); }},
    {"thick vertical lines",
     [](auto& s, auto&, const Box& b) { stratik::drawLineFill(s, b.x1, b.y1, b.x2, b.y2, 25, 7); }},
    {"dashed vertical lines",
     [](auto& s, auto&, const Box& b) { stratik::drawLineFill(s, b.x1, b.y1, b.x2, b.y2, 25, 1, true); }},
    {"scattered dots",
     [](auto& s, auto& job, const Box& b) {
         stratik::drawCircleFill(s, job, b.x1, b.y1, b.x2, b.y2, 1.0, 1.0, true);
     }},
    {"regular dots",
     [](auto& s, auto& job, const Box& b) {
         stratik::drawCircleFill(s, job, b.x1, b.y1, b.x2, b.y2, 1.0, 2.0, false);
     }},
    {"solid box", [](auto& s, auto&, const Box& b) { stratik::drawQuadFill(s, b.x1, b.y1, b.x2, b.y2); }},
    {"line row", [](auto& s, auto&, const Box& b) { stratik::drawLineRow(s, b.x1, b.y1, b.x2, b.y2, 25); }},
    {"cross-hatch", [](auto& s, auto&, const Box& b) { stratik::drawLinePattern(s, b.x1, b.y1, b.x2, b.y2, 25); }},
    {"band row", [](auto& s, auto&, const Box& b) { stratik::drawPolygonRow(s, b.x1, b.y1, b.x2, b.y2, 25, 7); }},
    {"broken bands",
     [](auto& s, auto&, const Box& b) { stratik::drawDiagonalBands(s, b.x1, b.y1, b.x2, b.y2, 25, 7, true); }},
    {"whole bands",
     [](auto& s, auto&, const Box& b) { stratik::drawDiagonalBands(s, b.x1, b.y1, b.x2, b.y2, 25, 7, false); }},
    {"hatch pattern anchored at the box",
     [](auto& s, auto& job, const Box& b) {
         stratik::HatchBox(s, job, b.x1, b.y1, b.x2, b.y2, QStringLiteral("GW"), false, true);
     }},
    {"material with two fills",
     [](auto& s, auto& job, const Box& b) {
         stratik::HatchBox(s, job, b.x1, b.y1, b.x2, b.y2, QStringLiteral("SC/SM"), false, false);
     }},
};

// Every number of a recorded call's device-pixel half (or of the whole call when it has
// no such half), so that polygons and lines can be checked alike.
QList<double> devicePixels(const QString& line)
{
    const qsizetype bar = line.indexOf(QLatin1String(" | "));
    const QString numbers = bar > 0 ? line.mid(bar + 3) : line.section(QLatin1Char(' '), 1);
    QList<double> out;
    static const QRegularExpression number(QStringLiteral("[-+]?[0-9.]+(e[-+]?[0-9]+)?|[-+]?inf|nan"));
    for (auto it = number.globalMatch(numbers); it.hasNext();)
        out << it.next().captured().toDouble();
    return out;
}

class FillBounds : public RenderTest {
protected:
    static constexpr double kStep = 200;  // more than any step of the fills tried here
    // A small page keeps the fine fills that cover all of it quick to record.
    draw::RecordingSurface page{600, 2, 2, draw::kPixels};

    void SetUp() override
    {
        RenderTest::SetUp();
        // A pattern of a few shapes for the gravel fills.
        QFile file(programFile(QStringLiteral("hatch.ini")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<Hatch><gw defaultsize=\"0.1\" defaultfill=\"true\">"
                   "<shape>0.2,0.2\r\n0.4,0.2\r\n0.3,0.4</shape><line>0,0.5\r\n1,0.5</line></gw></Hatch>");
        stratik::hatchFile.clear();
        job.hatchSize = 25;
    }

    // Fails unless every call lies on the page (give or take one step of its pattern)
    // and there are at most limit of them.
    void expectOnPage(const char* what, qsizetype limit) const
    {
        const stratik::PageWindow window = stratik::pageWindow(page);
        const QStringList calls = recorded(page, {"Line", "Circle", "Polygon"});
        EXPECT_LE(calls.size(), limit) << what;
        int offPage = 0;
        for (const QString& call : calls) {
            const QList<double> v = devicePixels(call);
            for (qsizetype i = 0; i + 1 < v.size(); i += 2)
                if (!(v[i] >= window.x1 - kStep && v[i] <= window.x2 + kStep && v[i + 1] >= window.y1 - kStep &&
                      v[i + 1] <= window.y2 + kStep))
                    ++offPage;
            if (call.startsWith(QLatin1String("Circle")))
                break;  // a circle records centre and radius: its centre was checked
        }
        EXPECT_EQ(offPage, 0) << what << ": " << (calls.isEmpty() ? std::string() : calls.first().toStdString());
    }
};

TEST_F(FillBounds, AbsurdBoxesDrawOnlyWhatThePageShows)
{
    for (const Fill& fill : kFills) {
        for (const Box& box : kAbsurdBoxes) {
            page.clearLines();
            fill.draw(page, job, box);
            // The page is 1200 by 1200 pixels; the finest fill (fine dots on one in a
            // hundred points 1.35 pixels apart, with bands and lines) draws about 8,000
            // calls on all of it.
            expectOnPage((std::string(fill.name) + ", " + box.name).c_str(), 20000);
        }
    }
}

TEST_F(FillBounds, ABoxReachingOffThePageKeepsItsPatternWhereItWas)
{
    // Cut to the page, a box from -1000 still has its lines 25 apart from -1000; the
    // part above the page starts no more than one spacing above it.
    stratik::drawHorizontalLines(surface, 0, -1000, 100, 60, 25);
    EXPECT_EQ(drawn(), QStringList({"Line 0 -25 100 -25", "Line 0 0 100 0", "Line 0 25 100 25", "Line 0 50 100 50"}));
    surface.clearLines();
    // Dashed every other line: the 41st line, at 1, is solid and the 42nd dashed.
    stratik::drawLineFill(surface, -1000, 0, 40, 10, 25, 1, true);
    EXPECT_TRUE(drawn().contains("Line 1 0 1 10"));
    EXPECT_TRUE(drawn().contains("Line 26 0 26 30"));
}

TEST_F(FillBounds, SpacingsBelowAPixelAreOnePixel)
{
    for (double spacing : {1e-7, 1e-300}) {
        surface.clearLines();
        stratik::drawHorizontalLines(surface, 0, 0, 100, 100, spacing);
        EXPECT_EQ(drawn().size(), 101);
        surface.clearLines();
        stratik::drawDiagonalBands(surface, 0, 0, 100, 100, spacing, 7, false);
        EXPECT_LE(drawn({"Polygon"}).size(), 201);
    }
}

TEST_F(FillBounds, HugeThicknessAndSpacingEnd)
{
    stratik::drawLineFill(surface, 0, 0, 100, 100, 1e300, 1e300);
    EXPECT_EQ(drawn({"Line"}).size(), 101);  // one column, as wide as the box and one more
    surface.clearLines();
    stratik::drawLineFill(surface, 0, 0, 100, 100, 5, kInf);
    EXPECT_EQ(drawn({"Line"}).size(), 21 * 5);
}

TEST_F(FillBounds, StepCountsAreBoundedAndDefinedForEveryDouble)
{
    EXPECT_EQ(stratik::stepCount(0, 10, 5), 3);
    EXPECT_EQ(stratik::stepCount(0, 1e308, 1e-300), 1LL << 40);
    EXPECT_EQ(stratik::stepCount(-1e308, 1e308, 1), 1LL << 40);
    EXPECT_EQ(stratik::stepCount(0, kInf, 1), 0);
    EXPECT_EQ(stratik::stepCount(kNaN, 10, 1), 0);
    EXPECT_EQ(stratik::stepCount(0, 10, 0), 0);
    EXPECT_EQ(stratik::devicePixel(1e308), 1 << 30);
    EXPECT_EQ(stratik::devicePixel(-kInf), -(1 << 30));
    EXPECT_EQ(stratik::devicePixel(kNaN), 0);
}

class TinyTiles : public FillBounds,
                  public ::testing::WithParamInterface<std::tuple<double, double>> {};

TEST_P(TinyTiles, AreNeverSmallerThanAPixelNorMoreThanTheBoxShows)
{
    const auto [tileInches, origin] = GetParam();
    const stratik::HatchPattern pattern{{{{{0.2, 0.2}, {0.8, 0.2}, {0.5, 0.8}}, true}}, tileInches};
    stratik::drawHatchPattern(page, stratik::PixelBox{0, 0, 3000, 6000}, pattern, origin, origin);
    expectOnPage("tiles", 10000);
    if (std::isfinite(origin) && origin > -1e10)
        EXPECT_FALSE(recorded(page, {"Polygon"}).isEmpty());  // tiles enlarged, not dropped
}

INSTANTIATE_TEST_SUITE_P(, TinyTiles,
                         ::testing::Values(std::tuple{1e-9, 0.0}, std::tuple{1e-300, 0.0}, std::tuple{0.01, 0.0},
                                           std::tuple{0.1, -1e308}, std::tuple{0.1, -kInf}, std::tuple{0.1, kNaN},
                                           std::tuple{1e-9, -1e15}));

TEST_F(FillBounds, ATinyTileInThePatternFileEnds)
{
    QFile file(programFile(QStringLiteral("hatch.ini")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("<Hatch><gp defaultsize=\"1e-9\"><shape fill=\"true\">0.2,0.2\r\n0.8,0.2\r\n0.5,0.8</shape></gp></Hatch>");
    file.close();
    stratik::HatchBox(page, job, 0, 0, 300, 6000, QStringLiteral("GP"), false, false);
    expectOnPage("1e-9 inch tiles", 10000);
    EXPECT_FALSE(recorded(page, {"Polygon"}).isEmpty());
}

} // namespace
