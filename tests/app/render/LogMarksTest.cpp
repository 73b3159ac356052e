// Contact marks, arrowheads, water marks and scales, on a page in inches.
#include "RenderTest.h"
#include "render/LogMarks.h"

namespace {

// Googletest builds the fixture anew for each test, so no font, pen width or recorded call carries
// over from one test to the next.
class LogMarks : public RenderTest {
protected:
    // Gives what the page has recorded so far. With names, only those calls are kept, so an index
    // counts calls of that kind. A test that draws twice clears the page in between to see the
    // second drawing alone.
    QStringList calls(const QStringList& names = {}) const { return recorded(page, names); }
    draw::RecordingSurface page{600, 8.5, 11, draw::kInches};
};

TEST_F(LogMarks, ContactTickWithAndWithoutArrow)
{
    stratik::drawContactTick(page, 1, 2, false);
    EXPECT_EQ(calls(), QStringList({"Line 1 2 1.15 2"}));
    page.clearLines();
    stratik::drawContactTick(page, 1, 2, true);
    // The arrow drops 0.075 from the end of the tick, and its two barbs run back up 0.05 and out
    // 0.03 to either side.
    EXPECT_EQ(calls(), QStringList({"Line 1 2 1.15 2", "Line 1.15 2 1.15 2.075", "Line 1.15 2.075 1.12 2.025",
                                    "Line 1.15 2.075 1.18 2.025"}));
}

TEST_F(LogMarks, ContactBraceRadius)
{
    stratik::drawContactArc(page, 1, 2, 2.1);  // a fifth of 0.1
    EXPECT_EQ(calls({"Arc"}).first(), "Arc 1.125 2.02 0.02 0 1.570796327");
    page.clearLines();
    stratik::drawContactArc(page, 1, 2, 3);  // never more than 0.05
    // A fifth of the height 1 would be 0.2, so the cap of 0.05 applies. The arcs are quarter
    // circles centred 0.05 inside each end, at 2.05 and 2.95, and the point of the brace stands at
    // the middle, 2.5.
    EXPECT_EQ(calls(), QStringList({"Arc 1.125 2.05 0.05 0 1.570796327", "Line 1.175 2.05 1.175 2.475",
                                    "Line 1.175 2.475 1.225 2.5", "Line 1.225 2.5 1.175 2.525",
                                    "Line 1.175 2.525 1.175 2.95", "Arc 1.125 2.95 0.05 4.71238898 0"}));
}

TEST_F(LogMarks, ArrowheadPointsLeftAndNeedsALeader)
{
    // Both ends of the leader are the same point, which gives the arrowhead no direction, so
    // nothing may be drawn.
    stratik::drawQuad(page, 1, 1, 1, 1, 0.06);
    EXPECT_TRUE(calls().isEmpty());
    stratik::drawQuad(page, 2, 1, 1, 1, 0.06);
    // The polygon is recorded in pixels although the page is in inches: the tip at 1 inch is 600,
    // the length 0.06 is 36 pixels, and each side stands 12 pixels off the leader. The first point
    // is repeated to close the shape.
    EXPECT_EQ(calls(), QStringList({"FillStyle 0", "FillColor 0", "DrawStyle 0", "SetPolyFillMode | 2",
                                    "Polygon 600,600 636,612 636,588 600,600"}));
}

TEST_F(LogMarks, WaterMarkWithoutLabel)
{
    stratik::drawWaterSymbol(page, 1, 2);
    // The triangle stands point down on the water level at the end of the tick, and the bars below
    // it, 0.02 apart, get shorter.
    EXPECT_EQ(calls(), QStringList({"Line 1 2 1.15 2", "Line 1.15 2 1.18 1.95", "Line 1.18 1.95 1.12 1.95",
                                    "Line 1.12 1.95 1.15 2", "Line 1.15 2 1.18 2", "Line 1.12 2.02 1.18 2.02",
                                    "Line 1.13 2.04 1.17 2.04"}));
}

TEST_F(LogMarks, MirroredWaterMarkPutsItsLabelOnTheLeft)
{
    stratik::drawWaterSymbol(page, 3, 2, "ATD", true, true);
    const QStringList drawn = calls();
    EXPECT_EQ(drawn.first(), "Line 3 2 2.85 2");
    const QString print = calls({"Print"}).value(0);
    const double x = print.section(' ', 2, 2).toDouble();
    // The label starts left of the mark by its own width plus that of one W, which keeps a gap
    // between the two at whatever font the page has.
    EXPECT_NEAR(x, 3 - 0.12 - page.TextWidth("ATDW"), 1e-6);
    // Here the triangle is filled, so it comes as one polygon in pixels: 1710 / 600 = 2.85 is the
    // mirrored end of the tick, and 1170 / 600 = 1.95 is the triangle's top.
    EXPECT_EQ(drawn.last(), "Polygon 1710,1200 1692,1170 1728,1170");
}

TEST_F(LogMarks, ScaleFrameUsesAWiderPenAndPutsItBack)
{
    page.setDrawWidth(2);
    // Drops the call recorded for the pen set above, so that the list starts with the frame's own
    // change of width.
    page.clearLines();
    stratik::drawScaleLine(page, 1, 2, 0.5, 8, 1.5);
    EXPECT_EQ(calls(), QStringList({"DrawWidth 3", "Line 1 2 1 10", "Line 1.5 2 1.5 10", "Line 1 2 1.5 2",
                                    "Line 1 10 1.5 10", "DrawWidth 2"}));
}

TEST_F(LogMarks, DepthScaleTicksAndLabels)
{
    page.setFontSize(10);
    // The size is read back, not taken as 10, because the surface may render a slightly different
    // size from the one asked for.
    const double entrySize = page.FontSize();
    stratik::drawScaleTicks(page, job, 2, 1, 6, 0, 12, false, false, true, 1, 0);
    const QStringList lines = calls({"Line"});
    // One axis, 13 short ticks for 0 to 12, then 3 long ones for 0, 5 and 10. Twelve units on 6
    // inches make half an inch each, so 5 stands at 1 + 2.5 = 3.5.
    ASSERT_EQ(lines.size(), 1 + 13 + 3);
    EXPECT_EQ(lines[0], "Line 2 1 2 7");
    EXPECT_EQ(lines[1], "Line 2 1 1.95 1");
    EXPECT_EQ(lines[13], "Line 2 7 1.95 7");
    EXPECT_EQ(lines.mid(14), QStringList({"Line 2 1 1.9 1", "Line 2 3.5 1.9 3.5", "Line 2 6 1.9 6"}));
    const QStringList prints = calls({"Print"});
    ASSERT_EQ(prints.size(), 3);
    EXPECT_TRUE(prints[0].startsWith("Print \"0\""));
    EXPECT_TRUE(prints[2].startsWith("Print \"10\""));
    EXPECT_DOUBLE_EQ(page.FontSize(), entrySize);
    EXPECT_FALSE(page.FontBold());
}

TEST_F(LogMarks, EveryLabelIsEightPointBoldAndEndsAtTheTick)
{
    page.setFontSize(10);
    stratik::drawScaleTicks(page, job, 2, 1, 6, 0, 12, false, false, true, 1, 0);
    int labels = 0;
    double size = 0;
    bool bold = false;
    // Replays the recorded calls in order, so that each Print is judged by the font in force at
    // that moment. The font after the scale is drawn would not show it, since the scale puts the
    // entry font back.
    for (const QString& line : page.lines()) {
        if (line.startsWith("FontSize "))
            size = line.section(' ', 1, 1).toDouble();
        if (line.startsWith("FontBold "))
            bold = line.section(' ', 1, 1) == "1";
        if (line.startsWith("Print ")) {
            ++labels;
            EXPECT_EQ(size, 8) << line.toStdString();
            EXPECT_TRUE(bold);
        }
    }
    EXPECT_EQ(labels, 3);
}

TEST_F(LogMarks, WideLabelsAreFittedDownFromEightPoint)
{
    // The last argument, 0 in the other tests, limits the labels' width here. The range gives four
    // labels, 995, 1000, 1005 and 1010, all too wide for 0.12 at 8 point.
    stratik::drawScaleTicks(page, job, 2, 1, 6, 995, 1010, false, false, true, 1, 0.12);
    QList<double> sizes;
    double size = 0;
    for (const QString& line : page.lines()) {
        if (line.startsWith("FontSize "))
            size = line.section(' ', 1, 1).toDouble();
        if (line.startsWith("Print "))
            sizes << size;
    }
    ASSERT_EQ(sizes.size(), 4);
    for (double s : sizes) {
        EXPECT_LT(s, 8);
        EXPECT_GE(s, 4 - 0.05);  // never below the smallest text, as the surface renders it
    }
}

TEST_F(LogMarks, ElevationScaleCountsDownToItsEndValueAtTheFoot)
{
    stratik::drawScaleTicks(page, job, 2, 1, 5, 100, 90, true, true, true, 1, 0);
    const QStringList prints = calls({"Print"});
    ASSERT_EQ(prints.size(), 3);
    EXPECT_TRUE(prints[0].startsWith("Print \"100\""));
    EXPECT_TRUE(prints[2].startsWith("Print \"90\""));
    // Ticks to the right; 90 stands at the foot.
    EXPECT_TRUE(calls({"Line"}).contains("Line 2 6 2.1 6"));
    // The labels at the ends stand inside the scale, clear of the frame lines at its
    // top (1) and foot (6), as near their ticks as that allows.
    page.setFontSize(8);
    // The labels are measured in the 8 point bold they were printed in; the scale does not leave
    // that font on the page.
    page.setFontBold(true);
    const double h = page.TextHeight("90");
    const double top = prints[0].section(' ', -1).toDouble();  // Print "100" x y
    // The last field of a Print line is the y of the text's top, so h is added to reach its lower
    // edge.
    const double foot = prints[2].section(' ', -1).toDouble();
    EXPECT_GT(top, 1);
    EXPECT_LT(top, 1 + 0.05);
    EXPECT_LT(foot + h, 6);
    EXPECT_GT(foot + h, 6 - 0.05);
    // A label between the ends is centred on its tick.
    EXPECT_NEAR(prints[1].section(' ', -1).toDouble(), 3.5 - h / 2, 1e-6);
}

// A label is printed as it is measured: a number below 1 keeps its leading zero, and
// each label ends a space before its tick (one on each side printed the label a space
// right, against its tick).
TEST_F(LogMarks, LabelsKeepTheirLeadingZeroAndEndASpaceBeforeTheirTick)
{
    // Labels step by 5 from the start value, not at multiples of 5, hence 0.8, 5.8 and 10.8.
    stratik::drawScaleTicks(page, job, 2, 1, 6, 0.8, 12.8, false, false, true, 1, 0);
    const QStringList prints = calls({"Print"});
    ASSERT_EQ(prints.size(), 3);
    page.setFontSize(8);
    page.setFontBold(true);
    const QStringList texts = {"0.8", "5.8", "10.8"};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(prints[k].section('"', 1, 1), texts[k]);
        const double x = prints[k].section('"', -1).section(' ', 1, 1).toDouble();
        // Text and one space together must end at 1.9, the outer end of a long tick that runs 0.1
        // left from the axis at 2.
        EXPECT_NEAR(x + page.TextWidth(texts[k]) + page.TextWidth(" "), 2 - 0.1, 1e-9) << texts[k].toStdString();
    }
}

TEST_F(LogMarks, ScalesThatCannotBeDrawn)
{
    // Equal ends leave no range to spread over the length, so not even the axis is drawn.
    stratik::drawScaleTicks(page, job, 2, 1, 6, 5, 5, false, false, true, 1, 0);
    EXPECT_TRUE(calls({"Line", "Print"}).isEmpty());
    // An ordinary scale whose end lies above its start keeps its axis but gets no ticks or
    // numbers.
    stratik::drawScaleTicks(page, job, 2, 1, 6, 12, 0, false, false, true, 1, 0);
    EXPECT_EQ(calls({"Line", "Print"}), QStringList({"Line 2 1 2 7"}));
    page.clearLines();
    // Right-hand ticks of an ordinary scale carry no numbers.
    stratik::drawScaleTicks(page, job, 2, 1, 6, 0, 12, false, true, true, 1, 0);
    EXPECT_TRUE(calls({"Print"}).isEmpty());
}

} // namespace
