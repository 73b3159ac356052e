/*
 * Checks the pure layout calculation of the document window, with no widgets involved. Each test
 * builds the starting rectangles with builtRects, hands them with a window size in twips to
 * layoutDocument, and compares the rectangles and captions that come back. Text widths come from
 * small functions that multiply or offset the caption length, so expected positions can be worked
 * out by hand. The later tests add measured least widths to the request and check the minimum
 * width and the width from which long captions are used.
 */
#include "document/DocumentLayout.h"

#include <gtest/gtest.h>

using namespace stratik;

namespace {

// Every label 60 twips per character, so widths follow the captions.
double labelWidth(const QString& caption) { return 60.0 * caption.size(); }

// Lays out a window of the given size in twips with no measured needs. The starting rectangles are
// built anew for each call and measured with the same function as the layout, so one call cannot
// affect the next.
LayoutOutcome layoutAt(double width, double height)
{
    ControlRects built = builtRects(labelWidth);
    return layoutDocument({width, height}, built, labelWidth);
}

} // namespace

// A window smaller than the minimum has its controls laid out at the minimum (it
// scrolls them); the window itself keeps its size.
TEST(DocumentLayout, NarrowWindowsAreLaidOutAtTheMinimum)
{
    // Width and height are raised to the minimum separately: 8000 x 9000 becomes 8600 x 9000, 9000
    // x 8000 becomes 9000 x 8500, and 12000 x 9000 is kept.
    const struct {
        double width, height, laidWidth, laidHeight;
    } cases[] = {{8000, 9000, 8600, 9000}, {8000, 8000, 8600, 8500}, {9000, 8000, 9000, 8500}, {12000, 9000, 12000, 9000}};
    for (const auto& c : cases) {
        const LayoutOutcome out = layoutAt(c.width, c.height);
        ASSERT_EQ(out.kind, LayoutOutcome::Kind::Placed) << c.width << "x" << c.height;
        EXPECT_EQ(out.width, c.laidWidth) << c.width << "x" << c.height;
        EXPECT_EQ(out.height, c.laidHeight) << c.width << "x" << c.height;
        // The right and bottom edges must lie within the size laid out for, not the smaller size
        // asked for.
        EXPECT_LE(out.rects.at("Frame3").left + out.rects.at("Frame3").width, c.laidWidth);
        EXPECT_LE(out.rects.at("QV_Grid1").top + out.rects.at("QV_Grid1").height, c.laidHeight);
    }
}

TEST(DocumentLayout, MinimisedWindowsAreLeftAlone)
{
    // The size is one that would otherwise be placed, so it is the flag that gives Nothing; each
    // of the two flags is enough by itself.
    ControlRects built = builtRects(labelWidth);
    EXPECT_EQ(layoutDocument({12000, 9000, true, false}, built, labelWidth).kind, LayoutOutcome::Kind::Nothing);
    EXPECT_EQ(layoutDocument({12000, 9000, false, true}, built, labelWidth).kind, LayoutOutcome::Kind::Nothing);
}

TEST(DocumentLayout, ShortCaptionsBelowTenThousand)
{
    const std::map<QString, QString> shortCaptions = {
        {"lblFigure", "Fig"}, {"lblXCoord", "X"}, {"lblYCoord", "Y"}, {"lblInputUnits", "In:"}, {"lblOutputUnits", "Out:"}};
    const std::map<QString, QString> longCaptions = {{"lblFigure", "Figure No."},
                                                     {"lblXCoord", "X-Coord"},
                                                     {"lblYCoord", "Y-Coord"},
                                                     {"lblInputUnits", "Input Units"},
                                                     {"lblOutputUnits", "Output Units"}};
    // The limit belongs to the long captions: 9999 is still short, 10000 is long. Comparing whole
    // maps also proves that no other control gets a caption.
    EXPECT_EQ(layoutAt(9999, 9000).captions, shortCaptions);
    EXPECT_EQ(layoutAt(10000, 9000).captions, longCaptions);
    // The label is measured with the caption it shows: 10 characters give 600 twips, "Fig" gives
    // 180.
    EXPECT_EQ(layoutAt(10000, 9000).rects.at("lblFigure").width, labelWidth("Figure No."));
    EXPECT_EQ(layoutAt(9999, 9000).rects.at("lblFigure").width, labelWidth("Fig"));
}

TEST(DocumentLayout, FramesGridsAndWellAtTwelveThousand)
{
    LayoutOutcome out = layoutAt(12000, 9000);
    ASSERT_EQ(out.kind, LayoutOutcome::Kind::Placed);
    const ControlRects& r = out.rects;
    // Frames share the window width less 120, so 12000 leaves 11880. Frame1 takes 7365/11940 of
    // that, about 7328, and Frame2 starts 50 further on at 7378 and runs to 11880.
    EXPECT_NEAR(r.at("Frame1").width, 11880.0 * 7365 / 11940, 1e-9);
    EXPECT_NEAR(r.at("Frame1").width, 7328, 0.5);
    EXPECT_NEAR(r.at("Frame2").left, 7378, 0.5);
    EXPECT_NEAR(r.at("Frame2").left + r.at("Frame2").width, 11880, 1e-9);
    EXPECT_EQ(r.at("Frame3").left, 10);
    EXPECT_EQ(r.at("Frame3").width, 11880);
    EXPECT_EQ(r.at("Label2"), (TwipRect{10, 3480, 11880, 375}));

    // Three header columns of width c = (11880 - 200) / 3.
    const double c = (11880.0 - 200) / 3;
    EXPECT_EQ(r.at("inputlabel(5)").left, 50);
    EXPECT_DOUBLE_EQ(r.at("inputlabel(10)").left, c + 100);
    EXPECT_DOUBLE_EQ(r.at("inputlabel(15)").left, 2 * c + 150);
    const TwipRect& label6 = r.at("inputlabel(6)");
    // An input starts 25 after its label and ends where its column ends, so a longer label makes
    // the input narrower. Input 14 spans two columns and the gap of 50 between them.
    EXPECT_DOUBLE_EQ(r.at("inputvalue(6)").left, label6.left + label6.width + 25);
    EXPECT_DOUBLE_EQ(r.at("inputvalue(6)").width, c - label6.width - 25);
    EXPECT_DOUBLE_EQ(r.at("inputvalue(14)").width, 2 * c + 25 - r.at("inputlabel(14)").width);

    // "Auto." boxes between their label and input.
    const TwipRect& label13 = r.at("inputlabel(13)");
    EXPECT_DOUBLE_EQ(r.at("checkSampling").left, label13.left + label13.width + 25);
    // The box is 675 wide with 25 on either side, which is where the extra 50 comes from; the
    // input still ends at its column's right edge.
    EXPECT_DOUBLE_EQ(r.at("inputvalue(13)").left, label13.left + label13.width + 675 + 50);
    EXPECT_DOUBLE_EQ(r.at("inputvalue(13)").width, c - label13.width - 675 - 50);

    // The date picker covers the right end of "Date(s) Drilled".
    const TwipRect& date = r.at("inputvalue(5)");
    EXPECT_DOUBLE_EQ(r.at("DTPicker1").left + 315, date.left + date.width);

    EXPECT_EQ(r.at("TabStrip1"), (TwipRect{10, 3870, 11980, 9000 - 3870 - 400}));
    for (const char* grid : {"QV_Grid1", "QV_Grid2", "QV_Grid3"})
        EXPECT_EQ(r.at(grid), (TwipRect{10, 4200, 11880, 9000 - 4200 - 400})) << grid;
    EXPECT_EQ(r.at("frmFontSize").top, 3870);

    const TwipRect& well = r.at("frameWell");
    EXPECT_EQ(well, (TwipRect{10, 4200, 11980, 9000 - 4200}));
    // The well page is 9000 - 4200 = 4800 high, so a pipe frame is 4200 high and its grid 1700.
    // Backfill and labels split the same 4200 into halves of 2100, one above the other.
    const double pipeHeight = well.height - 600;
    EXPECT_EQ(r.at("framePipe(1)").height, pipeHeight);
    EXPECT_EQ(r.at("qv_gridPipe(0)").height, pipeHeight - 2190 - 50 - 210 - 50);
    EXPECT_EQ(r.at("backfillframe").height, pipeHeight / 2);
    EXPECT_EQ(r.at("labelsframe").top, pipeHeight / 2);
    EXPECT_EQ(r.at("backfillframe").width, 11980 - 4140 - 100);
    EXPECT_EQ(r.at("QV_GridLabels").width, 11980 - 4140 - 100 - 60);
}

TEST(DocumentLayout, FigureBoxesShareTheRestAndNeverGoNegative)
{
    LayoutOutcome out = layoutAt(12000, 9000);
    const ControlRects& r = out.rects;
    const ControlRects built = builtRects(labelWidth);
    // What is left of Frame2 after the labels, the unit combo's offset, the fixed widths and the
    // gaps is halved between the two columns of boxes.
    const double s = r.at("Frame2").width - labelWidth("Figure No.") -
                     (built.at("comboInput").left - built.at("lblInputUnits").left) - 915 -
                     (built.at("txtXCoord").left - built.at("lblXCoord").left) - 200;
    EXPECT_DOUBLE_EQ(r.at("textFigure").width, s / 2);
    EXPECT_DOUBLE_EQ(r.at("txtYCoord").width, s / 2);
    EXPECT_DOUBLE_EQ(r.at("comboInput").left, r.at("lblInputUnits").left + labelWidth("Output Units") + 50);

    // Captions over 2000 twips wide use up the frame, so the remainder above would fall below
    // zero. The boxes are then held at a small positive width of 2.5.
    auto wideLabels = [](const QString& caption) { return 2000.0 + caption.size(); };
    LayoutOutcome squeezed = layoutDocument({8600, 8500}, builtRects(wideLabels), wideLabels);
    EXPECT_EQ(squeezed.rects.at("textFigure").width, 2.5);
    EXPECT_EQ(squeezed.rects.at("txtXCoord").width, 2.5);
}

// With what the controls need on screen, nothing is squeezed below it: the
// header columns follow their labels, the "Auto." boxes and the font box take
// their width, and the window's minimum width holds all of it.
TEST(DocumentLayout, MeasuredNeedsAreMetAtTheMinimumWidth)
{
    auto wide = [](const QString& caption) { return 95.0 * caption.size(); };
    LayoutRequest request{8600, 8500};
    request.least = {{"checkSampling", 810}, {"checkDepth", 810}, {"comboInput", 1185}, {"lblFontDefault", 1110},
                     {"cmbFontDefault", 1185}, {"tabs", 7380}, {"figureValue", 1500}, {"headerInput", 900},
                     {"pipeGrid", 2400}};
    ControlRects built = builtRects(wide);
    // The measured needs are chosen so large that the fixed minimum of 8600 no longer holds them.
    // A request for 8600 must therefore be laid out at the larger computed width.
    const double least = minimumDocumentWidth(request, built, wide);
    EXPECT_GT(least, 8600);
    const LayoutOutcome narrow = layoutDocument(request, built, wide);
    ASSERT_EQ(narrow.kind, LayoutOutcome::Kind::Placed);
    EXPECT_EQ(narrow.width, least);

    // Asking for exactly the computed minimum must be enough for all the checks that follow; the
    // 1e-6 allows for rounding in the divisions.
    request.width = least;
    const LayoutOutcome out = layoutDocument(request, built, wide);
    ASSERT_EQ(out.kind, LayoutOutcome::Kind::Placed);
    const ControlRects& r = out.rects;
    for (int i = 5; i <= 18; ++i) {
        const QString input = QStringLiteral("inputvalue(%1)").arg(i);
        EXPECT_GE(r.at(input).width, 900 - 1e-6) << input.toStdString();
        EXPECT_LE(r.at(input).left + r.at(input).width, r.at("Frame3").width + 1e-6) << input.toStdString();
    }
    // The measured 810 replaces the built-in 675, and both label and input have to make room for
    // it.
    EXPECT_EQ(r.at("checkSampling").width, 810);
    EXPECT_LE(r.at("inputlabel(13)").left + r.at("inputlabel(13)").width, r.at("checkSampling").left);
    EXPECT_LE(r.at("checkSampling").left + 810, r.at("inputvalue(13)").left);
    // The tabs start at 10 and need 7380, so the font box may not start before 7390.
    EXPECT_GE(r.at("frmFontSize").left, 10 + 7380);
    EXPECT_LE(r.at("frmFontSize").left + r.at("frmFontSize").width, least);
    for (const char* box : {"textFigure", "txtFigureDate", "txtXCoord", "txtYCoord"})
        EXPECT_GE(r.at(box).width, 1500) << box;
    // The combo may pass the frame's edge by up to 30 twips, which is two pixels at 15 twips a
    // pixel.
    EXPECT_LE(r.at("comboInput").left + r.at("comboInput").width, r.at("Frame2").left + r.at("Frame2").width + 30);
    EXPECT_GE(r.at("inputvalue(2)").left, r.at("inputlabel(2)").left + r.at("inputlabel(2)").width);
    EXPECT_EQ(r.at("qv_gridPipe(1)").width, 2400);
    // Each pipe takes 2640, which is 240 more than its grid's 2400, and a gap of 15, so the
    // backfill starts at 5310.
    EXPECT_EQ(r.at("backfillframe").left, 2 * (2640 + 15));
}

// The long figure captions show only from the width at which they read whole with
// their boxes; below it, down to the minimum, the short ones do.
TEST(DocumentLayout, LongCaptionsShowOnlyWhereTheyFit)
{
    auto wide = [](const QString& caption) { return 95.0 * caption.size(); };
    LayoutRequest request{8600, 8500};
    request.least = {{"comboInput", 1185}, {"figureValue", 1700}, {"headerInput", 300}};
    const ControlRects built = builtRects(wide);
    const double least = minimumDocumentWidth(request, built, wide);
    const double longFrom = longCaptionWidth(request, built, wide);
    // Both conditions are needed for the test to mean anything: there must be widths at or above
    // the fixed limit where the long captions still do not fit, and the minimum must lie below
    // that limit.
    ASSERT_GT(longFrom, kLongCaptionWidth);
    ASSERT_LT(least, kLongCaptionWidth);
    // The widths step across the switch: the minimum, the fixed limit, one twip below the fitting
    // width, that width itself, and well above it. The boxes must keep their 1700 at each of them,
    // whichever captions are shown.
    for (double width : {least, double(kLongCaptionWidth), longFrom - 1, longFrom, longFrom + 2000}) {
        request.width = width;
        const LayoutOutcome out = layoutDocument(request, built, wide);
        ASSERT_EQ(out.kind, LayoutOutcome::Kind::Placed);
        EXPECT_EQ(out.captions.at("lblInputUnits"), width >= longFrom ? "Input Units" : "In:") << width;
        for (const char* box : {"textFigure", "txtFigureDate", "txtXCoord", "txtYCoord"})
            EXPECT_GE(out.rects.at(box).width, 1700) << box << " at " << width;
        const TwipRect& combo = out.rects.at("comboInput");
        const TwipRect& frame2 = out.rects.at("Frame2");
        EXPECT_LE(combo.left + combo.width, frame2.left + frame2.width + 30) << width;
    }
}
