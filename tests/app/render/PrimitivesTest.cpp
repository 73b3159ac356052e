// Text and shape primitives, on an inch surface. Golden recordings hold the edge
// cases whose numbers were checked by hand.
#include "RenderTest.h"
#include "render/FontSize.h"
#include "render/PrintJobState.h"
#include "render/Primitives.h"

#include <QRegularExpression>
#include <stdexcept>

using namespace stratik;

namespace {

class PrimitivesTest : public TextPageTest {
protected:
    QStringList calls(const QStringList& names = {}) const { return recorded(page, names); }
};

TEST_F(PrimitivesTest, TextAtANarrowerTextIsOneLineAndReturnsTheYBelowIt)
{
    const double y = printTextAt(page, 1, 2, "one two", 3.0);
    EXPECT_EQ(calls({"Print"}), QStringList{"Print \"one two\" 1 2"});
    EXPECT_NEAR(y, 2 + page.TextHeight("one two"), 1e-9);
}

TEST_F(PrimitivesTest, TextAtWidthZeroPutsEveryWordOnItsOwnLineUnraised)
{
    printTextAt(page, 1, 2, "one two three", 0.0);
    expectGolden("text_at_width_0.txt", calls());
}

TEST_F(PrimitivesTest, TextAtRaisesAWrappedTextUnlessTheFactorIsZero)
{
    const double h = page.TextHeight("one two three");
    const double width = page.TextWidth("one two ") * 1.01;
    const auto firstY = [&] { return calls({"Print"}).first().section(u' ', -1).toDouble(); };
    printTextAt(page, 1, 2, "one two three", width);
    EXPECT_EQ(calls({"Print"}).first().section(u'"', 1, 1), "one two ");
    EXPECT_NEAR(firstY(), 2 - 0.6 * h, 1e-4);
    page.clearLines();
    printTextAt(page, 1, 2, "one two three", width, false, 0);
    EXPECT_EQ(firstY(), 2);
}

TEST_F(PrimitivesTest, TextAtLaterLinesStartAtNextLineXAndKeepTheRightEdge)
{
    const double c = page.TextWidth("x");
    // The first line is 8 characters wide (x 1 to 1 + 8c); later lines start 4 characters
    // left and so hold 12.
    printTextAt(page, 1, 2, "aaa bbb ccc ddd eee", 8.5 * c, false, 0, -1, 1 - 4 * c);
    QStringList texts;
    for (const QString& line : calls({"Print"}))
        texts << line.section(u'"', 1, 1);
    EXPECT_EQ(texts, (QStringList{"aaa bbb ", "ccc ddd eee "}));
}

TEST_F(PrimitivesTest, RotatedTextGolden)
{
    // Angle 0: one line centred on y; three lines stacked 0.85 line heights apart.
    // Angle 90: lines side by side, moved left by the block size.
    printRotatedText(page, job, 1, 1, "Depth", 0, 8);
    printRotatedText(page, job, 1, 3, "one two three", 0, 8, page.TextWidth("three "));
    printRotatedText(page, job, 4, 5, "Blow Counts", 90, 8, 0.5);
    // Device pixels: 8 points at 600 dpi are 66.7 pixels, a character height of 67.
    expectGolden("rotated_text.txt", page.lines().filter(QRegularExpression("^(RotatedText|FontSize) ")));
}

TEST_F(PrimitivesTest, TurnedLinesStandAtLeastTheirCharacterHeightApartInThePreviewAndOnPaper)
{
    // "Dry Unit Weight, pcf" in two lines, as the column heading, at the preview's 120 dpi
    // and the printer's 600.
    for (const double dpi : {120.0, 600.0}) {
        draw::RecordingSurface surface{dpi, 8.5, 11, draw::kInches};
        job.previewMode = dpi < 200;
        printRotatedText(surface, job, 4, 5, "Dry Unit Weight, pcf", 90, 7, 0.6);
        const QStringList lines = surface.lines().filter(QRegularExpression("^RotatedText "));
        ASSERT_EQ(lines.size(), 2) << dpi;
        // RotatedText "text" | x y angle charHeight (pixels)
        auto field = [](const QString& line, int k) { return line.section(" | ", 1).section(' ', k, k).toDouble(); };
        EXPECT_GE(field(lines[1], 0) - field(lines[0], 0), field(lines[0], 3) - 0.5) << dpi;
    }
}

TEST_F(PrimitivesTest, RotatedTextFailsOnSixLinesAndNeverUsesAFontUnderSixPixels)
{
    EXPECT_THROW(printRotatedText(page, job, 1, 1, "a b c d e f", 90, 8, 0.01), std::out_of_range);
    EXPECT_TRUE(calls({"RotatedText"}).isEmpty());
    printRotatedText(page, job, 1, 1, "a b c d e", 90, 8, 0.01);
    EXPECT_EQ(calls({"RotatedText"}).size(), 5);
    page.clearLines();
    printRotatedText(page, job, 1, 1, "tiny", 0, 0.5);
    EXPECT_TRUE(page.lines().filter("RotatedText").first().endsWith(" 0 6")) << page.lines().join("\n").toStdString();
}

TEST_F(PrimitivesTest, RectangleAndCenteredTextDrawTheSameOutline)
{
    drawRectangle(page, 1, 1, 3, 2);
    const QStringList rectangle = calls({"Line"});
    page.clearLines();
    printCenteredText(page, "12", 1, 1, 3, 2);
    const QStringList path = calls();
    ASSERT_EQ(path.size(), 5);
    // The box as one path: a line to the first corner, then on from the current point.
    EXPECT_EQ(path[0], "Line 1 1 3 1");
    EXPECT_EQ(rectangle.size(), 4);
    EXPECT_EQ(rectangle[0], "Line 1 1 3 1");
    EXPECT_EQ(rectangle[1], "Line 3 1 3 2");
    EXPECT_EQ(rectangle[2], "Line 3 2 1 2");
    EXPECT_EQ(rectangle[3], "Line 1 2 1 1");
    EXPECT_NEAR(path[4].section(u' ', 2, 2).toDouble(), 2 - page.TextWidth("12") / 2, 1e-4);
    EXPECT_NEAR(path[4].section(u' ', 3, 3).toDouble(), 1.5 - page.TextHeight("12") / 2, 1e-4);
}

TEST_F(PrimitivesTest, MarkedTextWithMarkersCentresItsLinesOnX)
{
    context.headerFontBold = true;
    printMarkedText(page, job, context, 4, 2, "", "", "LOG OF BORING///B-1\\\\\\Sheet", 9, {}, true, 6);
    expectGolden("marked_text_markers.txt", calls());
}

TEST_F(PrimitivesTest, MarkedTextLabelAndValue)
{
    // An empty width sample takes the one-line case; a label with a line break, or a
    // width sample, the two-part case with the value right of the sample.
    printMarkedText(page, job, context, 1, 1, "PROJECT:", "", "Main Street", 7, {}, false, 4);
    page.Print();
    context.headerValueFontBold = true;
    printMarkedText(page, job, context, 1, 2, "DRILLING\r\nMETHOD:", "DRILLING ", "Hollow stem auger", 7, 9, false,
                    4);
    expectGolden("marked_text_label_value.txt", calls());
}

TEST_F(PrimitivesTest, AHeaderValuePrintsInItsOwnFontInItsColumnAndBoldLabelsAreMeasuredBold)
{
    context.headerFontBold = true;
    setFontSize(page, 7, false);
    page.setFontBold(true);
    const double column = 1 + page.TextWidth("Approximate Surface  ");
    const double labelWidth = page.TextWidth("Project Location:");
    page.setFontBold(false);
    for (const char* value : {"Carlson", "Cascade Exploration Drilling"}) {
        page.clearLines();
        printMarkedText(page, job, context, 1, 1, "Logged By", "Approximate Surface", value, 7, 8, false, 7);
        const QStringList lines = page.lines();
        double size = 0;
        bool bold = false, found = false;
        for (const QString& line : lines) {
            if (line.startsWith("FontSize "))
                size = line.section(' ', 1, 1).toDouble();
            if (line.startsWith("FontBold "))
                bold = line.section(' ', 1, 1) == "1";
            if (line.startsWith(QStringLiteral("Print \"") + value)) {
                found = true;
                EXPECT_NEAR(line.section('"', -1).section(' ', 1, 1).toDouble(), column, 1e-6) << value;
                EXPECT_NEAR(size, 8, 0.1) << value;
                EXPECT_FALSE(bold) << value;
            }
            EXPECT_FALSE(line.contains("Logged By " + QString::fromLatin1(value))) << line.toStdString();
        }
        EXPECT_TRUE(found) << value << "\n" << lines.join("\n").toStdString();
    }
    // A bold label as wide as its bold width sample stays on one line.
    ASSERT_GT(labelWidth, 0);
    page.clearLines();
    printMarkedText(page, job, context, 1, 1, "Project Location:", "Project Location:", "1400 Alder Street", 8, 9, false,
                    4.6);
    EXPECT_EQ(page.lines().filter("Print \"Project Location:\"").size(), 1) << page.lines().join("\n").toStdString();
}

TEST_F(PrimitivesTest, RoundBoxWithoutALogoHasFourSidesAndFourCorners)
{
    drawRoundBox(page, context, 0.5, 1, 8, 10.5);
    expectGolden("round_box.txt", calls());
}

TEST_F(PrimitivesTest, RoundBoxLeavesTheLogoGapOnTheSideTheLogoSitsOn)
{
    context.logoCenterX = 4;
    context.logoWidth = 1;
    context.logoCenterY = 1.1;
    context.logoHeight = 0.5;
    drawRoundBox(page, context, 0.5, 1, 8, 10.5);
    EXPECT_EQ(calls({"Line"}).mid(0, 2), (QStringList{"Line 0.55 1 3.4 1", "Line 4.6 1 7.95 1"}));
    page.clearLines();
    context.logoCenterY = 10.5;
    drawRoundBox(page, context, 0.5, 1, 8, 10.5);
    expectGolden("round_box_logo_bottom.txt", calls({"Line"}));
}

TEST_F(PrimitivesTest, RoundBoxOpensNoGapForALogoBesideItOrNotDrawn)
{
    context.logoCenterY = 1;
    context.logoHeight = 0.5;
    context.logoCenterX = 9.5;   // right of the box
    context.logoWidth = 1;
    drawRoundBox(page, context, 0.5, 1, 8, 10.5);
    EXPECT_EQ(calls({"Line"}).first(), "Line 0.55 1 7.95 1");
    page.clearLines();
    context.logoCenterX = 7.9;   // over the right end: the gap stops at the side's end
    drawRoundBox(page, context, 0.5, 1, 8, 10.5);
    EXPECT_EQ(calls({"Line"}).first(), "Line 0.55 1 7.3 1");
    EXPECT_NE(calls({"Line"})[1], "Line 8.5 1 7.95 1");
    page.clearLines();
    context.logoCenterX = 4;
    context.logoWidth = 0;   // no logo printed
    drawRoundBox(page, context, 0.5, 1, 8, 10.5);
    EXPECT_EQ(calls({"Line"}).first(), "Line 0.55 1 7.95 1");
}

} // namespace
