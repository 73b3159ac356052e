// Repeating a pattern tile over a box, and reading the shapes of the pattern file.
#include "RenderTest.h"
#include "render/HatchPattern.h"
#include "render/HatchTiling.h"
#include "render/TextRoutines.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

using stratik::HatchPattern;
using stratik::PixelBox;

namespace {

// Draws patterns on a recording surface and compares the recorded polygons. The pattern from
// widePattern is three tiles long on purpose: neighbouring pieces overlap and differ in their
// ends, so a skipped, repeated or shifted column changes the list.
class HatchTiling : public RenderTest {
protected:
    // A horizontal segment through the middle of the tile reaching one tile to the left
    // and one to the right: every tile visited draws a piece, cut only at the box.
    HatchPattern widePattern() const { return HatchPattern{{{{{-1, 0.5}, {2, 0.5}}, false}}, 0.25}; }
    // The scale is pixels, so a 0.25 inch tile is exactly 75 units wide.
    draw::RecordingSurface surface300{300, 8.5, 11, draw::kPixels};

    // Keeps only the polygon records, in drawing order, with the 8 characters of "Polygon " cut
    // off. Each one ends with its first vertex again, so a segment shows as three points.
    QStringList polygons() const
    {
        QStringList out;
        for (const QString& line : surface300.lines())
            if (line.startsWith(QLatin1String("Polygon ")))
                out << line.mid(8);
        return out;
    }
};

// The column at 75 draws from 75 - 75 = 0 to 75 + 150 = 225, cut to 100..225; the one at 225 draws
// 150..375 and is not cut. The box is 60 high, less than a tile, so there is one row, with its
// line at 37.5, recorded as 38.
TEST_F(HatchTiling, VisitsEveryTileColumnThatMeetsTheBox)
{
    // Tiles of 0.25 inch at 300 dpi are 75 pixels: the box from 100 to 400 meets the
    // columns starting at 75, 150, 225, 300 and 375.
    stratik::drawHatchPattern(surface300, PixelBox{100, 0, 400, 60}, widePattern(), 0, 0);
    EXPECT_EQ(polygons(), QStringList({"225,38 100,38 225,38", "300,38 100,38 300,38", "150,38 375,38 150,38",
                                       "225,38 400,38 225,38", "300,38 400,38 300,38"}));
}

// An origin of 30 moves the whole grid rather than starting it at the box. The column at 30 ends
// at 105, just inside the box, and its segment from -45 to 180 is cut to 100..180.
TEST_F(HatchTiling, TheGridIsAnchoredAtTheOrigin)
{
    stratik::drawHatchPattern(surface300, PixelBox{100, 0, 400, 60}, widePattern(), 30, 0);
    const QStringList drawn = polygons();
    ASSERT_EQ(drawn.size(), 5);  // columns at 30, 105, 180, 255, 330
    EXPECT_EQ(drawn.first(), "180,38 100,38 180,38");
}

// The origin limits where tiles start, not how far their shapes reach: the column at 200 still
// draws from 125. In the second call the origin's y of 100 is below the box's bottom at 60, so no
// row meets the box.
TEST_F(HatchTiling, NothingLeftOfOrAboveTheOrigin)
{
    stratik::drawHatchPattern(surface300, PixelBox{100, 0, 400, 60}, widePattern(), 200, 0);
    EXPECT_EQ(polygons().size(), 3);  // columns at 200, 275, 350
    // The surface keeps adding to its record, so the first call's three polygons must go before
    // the list can be empty.
    surface300.clearLines();
    stratik::drawHatchPattern(surface300, PixelBox{100, 0, 400, 60}, widePattern(), 0, 100);
    EXPECT_TRUE(polygons().isEmpty());
}

// The apex at v = 0.9 is 0.1 * 75 = 7.5 pixels below the tile's top, recorded as 8; one tile down,
// 82.5 is recorded as 82. The third tile starts at 150 and is cut at 160. The cut runs along the
// already rounded corners: from 38,158 to 30,165 it meets 160 at x = 35.7, giving 36, where
// unrounded corners would give 35.
TEST_F(HatchTiling, TilesGoDownEachColumnWithYUpInsideTheTile)
{
    // A triangle near the tile's top edge (v close to 1) lands near each tile's top.
    const HatchPattern pattern{{{{{0.5, 0.9}, {0.4, 0.8}, {0.6, 0.8}}, true}}, 0.25};
    stratik::drawHatchPattern(surface300, PixelBox{0, 0, 70, 160}, pattern, 0, 0);
    EXPECT_EQ(polygons(), QStringList({"38,8 30,15 45,15 38,8", "38,82 30,90 45,90 38,82",
                                       "38,158 36,160 40,160 38,158"}));
}

// Checks the whole record, not just polygons: a size of zero or less must leave no call of any
// kind on the surface.
TEST_F(HatchTiling, ATileSizeOfZeroDrawsNothing)
{
    HatchPattern pattern = widePattern();
    pattern.tileInches = 0;
    stratik::drawHatchPattern(surface300, PixelBox{100, 0, 400, 60}, pattern, 0, 0);
    pattern.tileInches = -0.25;
    stratik::drawHatchPattern(surface300, PixelBox{100, 0, 400, 60}, pattern, 0, 0);
    EXPECT_TRUE(surface300.lines().isEmpty());
}

// The fixture's surface starts in pixels, so it is set to inches first; otherwise a mode left at
// pixels would go unnoticed.
TEST_F(HatchTiling, ScaleModeIsPutBack)
{
    surface300.setScaleMode(draw::kInches);
    stratik::drawHatchPattern(surface300, PixelBox{100, 0, 400, 60}, widePattern(), 0, 0);
    EXPECT_EQ(surface300.ScaleMode(), draw::kInches);
}

struct PointsCase {
    const char* name;
    const char* content;
    std::vector<QPointF> expected;
};

// The vertices are compared with QPointF's own equality, which allows for rounding in the last
// digits.
class ShapePoints : public ::testing::TestWithParam<PointsCase> {};

TEST_P(ShapePoints, ReadsOneVertexPerCompleteLine)
{
    EXPECT_EQ(stratik::parseShapePoints(QString::fromLatin1(GetParam().content)), GetParam().expected);
}

// A line counts only with a number on both sides of its comma. Coordinates are not held to the
// tile: -0.25,1.5 is kept as it stands.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShapePoints,
    ::testing::Values(PointsCase{"CrLfSeparated", "0.1,0.2\r\n0.3,0.4", {{0.1, 0.2}, {0.3, 0.4}}},
                      PointsCase{"TrailingLineEndAddsNothing", "0.1,0.2\r\n0.3,0.4\r\n", {{0.1, 0.2}, {0.3, 0.4}}},
                      PointsCase{"ZeroIsAVertex", "0,0\r\n1,0", {{0, 0}, {1, 0}}},
                      PointsCase{"LineWithoutCommaOrNumberIsSkipped", "0.5\r\n,0.2\r\n0.3,\r\n-0.25,1.5", {{-0.25, 1.5}}},
                      PointsCase{"IndentedLinesAndLfOnly", "  0.1, 0.2\n  0.3,0.4", {{0.1, 0.2}, {0.3, 0.4}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The x values count up from 0 in hundredths, so a last x of 0.19 shows that the first twenty of
// the 25 lines were kept, not the last.
TEST(ShapePointsLimit, KeepsTheFirstTwentyLines)
{
    QStringList lines;
    for (int i = 0; i < 25; ++i)
        lines << QStringLiteral("%1,0.5").arg(i / 100.0);
    const std::vector<QPointF> points = stratik::parseShapePoints(lines.join("\r\n"));
    ASSERT_EQ(points.size(), 20u);
    EXPECT_DOUBLE_EQ(points.back().x(), 0.19);
}

// Words count only as true or false in either case; otherwise a nonzero number, even a negative
// one, means filled, and text that is neither means not filled.
TEST(DefaultFill, ReadsBooleansAndNumbers)
{
    const std::pair<const char*, bool> cases[] = {{"true", true}, {"TRUE", true},  {"False", false}, {"1", true},
                                                  {"-2.5", true}, {"0", false},    {"", false},      {"yes", false}};
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(stratik::parseDefaultFill(QString::fromLatin1(text)), expected) << text;
}

} // namespace

namespace {

// Zeros are passed over like words, so "0 0 7" gives 7, and -1 is the answer when no piece
// qualifies. Digits at the start of a piece are enough: "3x" gives 3.
TEST(LogColumns, ParseNumbersTakesTheFirstNonZeroPiece)
{
    const std::pair<const char*, double> cases[] = {
        {"12.5 ft", 12.5}, {"0 0 7", 7}, {"abc 3x", 3}, {"", -1}, {"0 none", -1}, {"  -2 4", -2}};
    for (const auto& [text, expected] : cases)
        EXPECT_DOUBLE_EQ(stratik::parseNumbers(QString::fromLatin1(text)), expected) << text;
}

TEST(LogColumns, ClampValue)
{
    EXPECT_EQ(stratik::clampValue(-1, 0, 10), 0);
    EXPECT_EQ(stratik::clampValue(11, 0, 10), 10);
    EXPECT_EQ(stratik::clampValue(4.5, 0, 10), 4.5);
}

} // namespace

namespace {

class PatternFile : public RenderTest {};

TEST_F(PatternFile, ReadsThePatternOfThatNameInAnyCase)
{
    const QString file = QStringLiteral(STRATIK_FIXTURES "/app/render/patterns.ini");
    const auto square = stratik::loadHatchPattern(file, "SQUARE");
    ASSERT_TRUE(square.has_value());
    // The first of two elements with the tag counts.
    EXPECT_DOUBLE_EQ(square->tileInches, 0.25);
    // Stops the test here on a wrong count, since the lines below index into the shapes.
    ASSERT_EQ(square->shapes.size(), 1u);
    EXPECT_TRUE(square->shapes[0].filled);  // "fill" overrides an unreadable "defaultfill"
    EXPECT_EQ(square->shapes[0].vertices.size(), 4u);

    const auto sand = stratik::loadHatchPattern(file, "sand");
    ASSERT_TRUE(sand.has_value());
    ASSERT_EQ(sand->shapes.size(), 2u);  // a child of another tag is an empty shape
    EXPECT_TRUE(sand->shapes[0].filled);  // "defaultfill" "1"
    EXPECT_TRUE(sand->shapes[1].vertices.empty());

    const auto user4 = stratik::loadHatchPattern(file, "user4");
    ASSERT_TRUE(user4.has_value());
    EXPECT_FALSE(user4->shapes[0].filled);
}

// An unknown name in a good file and a file that does not exist give the same empty result.
TEST_F(PatternFile, MissingPatternsAndFilesGiveNothing)
{
    EXPECT_FALSE(stratik::loadHatchPattern(QStringLiteral(STRATIK_FIXTURES "/app/render/patterns.ini"), "marble"));
    EXPECT_FALSE(stratik::loadHatchPattern(programFile("none.ini"), "gp"));
}

// The first two contents differ in length, so the file's size changes even if both writes get the
// same time. The third is as long as the second and carries its time, so neither size nor time can
// tell them apart.
TEST_F(PatternFile, AChangedFileIsReadAgain)
{
    const QString file = programFile("hatch.ini");
    auto write = [&](const char* size) {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(QByteArray("<Hatch><gp defaultsize=\"") + size + "\"><shape>0.5,0.5\r\n0.6,0.6</shape></gp></Hatch>");
    };
    write("0.5");
    EXPECT_DOUBLE_EQ(stratik::loadHatchPattern(file, "gp")->tileInches, 0.5);
    write("0.75");
    EXPECT_DOUBLE_EQ(stratik::loadHatchPattern(file, "gp")->tileInches, 0.75);

    // A file of the same size put in its place with the old time kept (a copy that
    // keeps times, a restore from a backup) is another file all the same.
    const QDateTime kept = QFileInfo(file).lastModified();
    const QString other = programFile("hatch.new");
    {
        QFile out(other);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("<Hatch><gp defaultsize=\"0.25\"><shape>0.5,0.5\r\n0.6,0.6</shape></gp></Hatch>");
        out.close();
        // The time is set after the content has been written and closed, as a later write would
        // change it again; setFileTime needs the file open.
        ASSERT_TRUE(out.open(QIODevice::ReadWrite));
        ASSERT_TRUE(out.setFileTime(kept, QFileDevice::FileModificationTime));
    }
    // Guards the setup: with a different size, the last check would no longer test what it is
    // meant to.
    ASSERT_EQ(QFileInfo(other).size(), QFileInfo(file).size());
    // QFile::rename does not replace an existing file, while the system's rename does.
    ASSERT_EQ(::rename(QFile::encodeName(other).constData(), QFile::encodeName(file).constData()), 0);
    EXPECT_DOUBLE_EQ(stratik::loadHatchPattern(file, "gp")->tileInches, 0.25);
}

// Two vertices are the least that make a line, so a child of another tag, which loads as an empty
// shape, would fail here too.
TEST_F(PatternFile, TheShippedFileHasEveryPatternTheFillsAskFor)
{
    const QString file = QStringLiteral(STRATIK_SOURCE_DIR "/shipped/files/hatch.ini");
    for (const char* name : {"gw", "gp", "user4", "user5", "sand", "silt", "clay", "gravel", "granite"}) {
        const auto pattern = stratik::loadHatchPattern(file, name);
        ASSERT_TRUE(pattern.has_value()) << name;
        EXPECT_GT(pattern->tileInches, 0) << name;
        EXPECT_FALSE(pattern->shapes.empty()) << name;
        for (const stratik::HatchShape& shape : pattern->shapes)
            EXPECT_GE(shape.vertices.size(), 2u) << name;
    }
}

} // namespace
