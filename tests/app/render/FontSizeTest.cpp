// Font sizes as the surface renders them, and the total depth of a log.
#include "render/FontSize.h"
#include "render/LogReader.h"

#include <draw/RecordingSurface.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace stratik;

namespace {

// The sizes set on the surface, in order.
QList<double> sizesSet(const draw::RecordingSurface& surface)
{
    QList<double> sizes;
    for (const QString& line : surface.lines())
        if (line.startsWith(QLatin1String("FontSize ")))
            sizes << line.section(u' ', 1, 1).toDouble();
    return sizes;
}

TEST(SetFontSize, AHalfPointSurfaceTakes7Point3DownTo7)
{
    // With text sized at 144 dpi a pixel is half a point: 7.3 points is drawn as 7.5,
    // 0.2 too large.
    draw::RecordingSurface halfPoints(144, 8.5, 11, draw::kInches, 144);
    setFontSize(halfPoints, 7.3, true);
    EXPECT_DOUBLE_EQ(halfPoints.FontSize(), 7.0);
    const QList<double> sizes = sizesSet(halfPoints);
    ASSERT_GE(sizes.size(), 3);
    EXPECT_DOUBLE_EQ(sizes[0], 7.3);
    EXPECT_NEAR(sizes[1], 7.45, 1e-9);   // the steps start from the size the surface reported
    EXPECT_NEAR(sizes.back(), 7.2, 1e-9);
}

TEST(SetFontSize, NotExactOrAlreadyFittingSetsOnce)
{
    draw::RecordingSurface halfPoints(144, 8.5, 11, draw::kInches, 144);
    setFontSize(halfPoints, 7.3, false);
    EXPECT_DOUBLE_EQ(halfPoints.FontSize(), 7.5);
    EXPECT_EQ(sizesSet(halfPoints).size(), 1);
    halfPoints.clearLines();
    setFontSize(halfPoints, 8, true);
    EXPECT_EQ(sizesSet(halfPoints).size(), 1);
}

TEST(SetFontSize, ASurfaceThatCannotGoSmallEnoughStopsAtTheFloor)
{
    // One pixel is the smallest font: 0.6 points with text at 120 dpi, far above 0.1 asked.
    draw::RecordingSurface preview(120, 8.5, 11, draw::kInches, 120);
    setFontSize(preview, 0.1, true);
    EXPECT_LT(sizesSet(preview).size(), 20);
}

// Whatever the guess, the search finds the size the plain search finds: the largest
// size that fits, for every room from none to all. A good guess tries few sizes.
TEST(LargestFittingSize, AGuessChangesOnlyHowManySizesAreTried)
{
    draw::RecordingSurface surface(144, 8.5, 11, draw::kInches, 144);  // sizes half a point apart
    surface.setFontSize(10);
    for (double room = 3.0; room <= 8.5; room += 0.25) {
        int tried = 0;
        const auto fits = [&] {
            ++tried;
            return surface.FontSize() <= room;
        };
        const double plain = largestFittingSize(surface, 8, fits);
        EXPECT_DOUBLE_EQ(plain, std::clamp(std::floor(room * 2) / 2, kSmallestTextSize, 8.0)) << room;
        for (double guess : {0.0, -1.0, 2.0, 4.0, 4.5, 5.0, 6.25, 7.5, 7.9, 8.0, 50.0, room, room + 0.5, room - 0.5,
                             std::numeric_limits<double>::quiet_NaN()}) {
            EXPECT_DOUBLE_EQ(largestFittingSize(surface, 8, fits, guess), plain) << room << " guessed " << guess;
            EXPECT_DOUBLE_EQ(surface.FontSize(), 10) << "the size is put back";
        }
        tried = 0;
        largestFittingSize(surface, 8, fits, room);
        EXPECT_LE(tried, 4) << room;
    }
}

struct DepthCase {
    const char* name;
    QString total;
    QStringList layerTops;
    bool pipeTicked;
    QString pipeDepth;
    double expected;
};

void PrintTo(const DepthCase& c, std::ostream* os) { *os << c.name; }

class TotalDepth : public ::testing::TestWithParam<DepthCase> {};

TEST_P(TotalDepth, IsTheLargerOfTheInputAndTheDeepestRowOrPipe)
{
    const DepthCase& c = GetParam();
    LogReader log;
    log.header[16] = c.total;
    for (int i = 0; i < c.layerTops.size(); ++i)
        log.layers.setCell(i + 1, 1, c.layerTops[i]);
    log.pipeInstalled[1] = c.pipeTicked;
    log.pipeDepth[1] = c.pipeDepth;
    EXPECT_DOUBLE_EQ(getTotalDepth(log, 16), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TotalDepth,
    ::testing::Values(DepthCase{"EmptyLog", "", {"", ""}, false, "", 0},
                      DepthCase{"InputBelowNothing", "45 ft", {}, false, "", 45},
                      DepthCase{"InputAboveLayers", "45 ft", {"0", "40"}, false, "", 45},
                      DepthCase{"LayersBelowInput", "45 ft", {"0", " 50 "}, false, "", 50},
                      DepthCase{"TickedPipeDeepest", "", {"0", "40"}, true, "60", 60},
                      DepthCase{"UntickedPipeIgnored", "", {"0", "40"}, false, "60", 40},
                      DepthCase{"NegativeInputIgnored", "-5", {"0", "3"}, false, "", 3},
                      DepthCase{"ZeroInputIgnored", "0", {"2"}, false, "", 2}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
