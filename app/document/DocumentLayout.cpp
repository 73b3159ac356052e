/*
 * Works out how wide the document window must be for its captions and values to read whole, then
 * places the controls for the window's size or that minimum, whichever is larger. builtRects
 * supplies the first table of positions; layoutDocument copies the table it is given, settles
 * widths before the lefts that follow from them, and returns the copy. contentWidth adds up the
 * gaps and margins that layoutDocument later spends, so a gap changed in one must be changed in
 * the other. Several sizes are the larger of the current and the needed one, so they grow but do
 * not shrink when a result is passed back in as current.
 */
#include "document/DocumentLayout.h"

#include "core/FormUtils.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>

namespace stratik {
namespace {

// Rows are 390 apart and an input is 315 high, which leaves 75 between them. Index 7 gives (7 - 5)
// % 5 = 2, so its top is 990.
constexpr double kHeaderTops[5] = {210, 600, 990, 1380, 1770};
constexpr double kInputHeight = 315;
constexpr double kLabelHeight = 195;

// Index of the header input in row r (0..4) of column k (0..2) of Frame3.
int headerRow(int index) { return (index - 5) % 5; }

// A name that was not measured counts as 0, so taking the larger of it and a built size keeps the
// built size.
double least(const LayoutRequest& request, const char* name)
{
    const auto it = request.least.find(QLatin1String(name));
    return it == request.least.end() ? 0 : it->second;
}

double checkWidth(const LayoutRequest& request, const ControlRects& r, const char* box)
{
    // The lookup with at() throws if the box is missing from the table, so the table passed in
    // must hold the names builtRects creates.
    return std::max(r.at(box).width, least(request, box));
}

// What each of the three header columns needs: its widest label with its
// "Auto." box, and an input that shows a value.
std::array<double, 3> headerNeeds(const LayoutRequest& request, const ControlRects& r)
{
    const double input = least(request, "headerInput");
    std::array<double, 3> need{};
    for (int i = 5; i <= 18; ++i) {
        // Indexes 5 to 9 fill the first column, 10 to 14 the second and 15 to 18 the third, which
        // therefore has no fifth row.
        const int column = i <= 9 ? 0 : i <= 14 ? 1 : 2;
        // The 25 is the gap between label and input. A label of 1500 with an input needing 900
        // asks for 2425; a check box of 675 in the same row raises that to 3125.
        double w = r.at(QStringLiteral("inputlabel(%1)").arg(i)).width + 25 + input;
        if (i == 13)
            w += checkWidth(request, r, "checkSampling") + 25;
        if (i == 16)
            w += checkWidth(request, r, "checkDepth") + 25;
        need[column] = std::max(need[column], w);
    }
    return need;
}

// The width the figure block needs beside Frame1 (0 when nothing is measured).
double figureNeed(const LayoutRequest& request, const ControlRects& r, double labelX, double labelUnits)
{
    // Without a measured value box the block has no known need; the 0 tells layoutDocument to keep
    // its proportional split and the current combo width.
    const double box = least(request, "figureValue");
    if (box <= 0)
        return 0;
    const double combo = std::max(r.at("comboInput").width, least(request, "comboInput"));
    // Read left to right: gap, date label, box, coordinate label, box, unit label, combo, right
    // margin. The fixed parts come to 6 * 50 + 100 = 400, and the two boxes are counted at their
    // least width.
    return 50 + r.at("lblFigureDate").width + 50 + box + 50 + labelX + 50 + box + 50 + labelUnits + 50 + combo + 100;
}

// With nothing measured the check box row gives 60 + 1020 + 15 + 900 + 60 = 2055, the built width.
// A slotted-interval grid needing 1900 raises the frame to 1900 + 240 = 2140, since layoutDocument
// makes the grid 240 narrower than its frame.
double pipeFrameWidth(const LayoutRequest& request)
{
    const double checks = 60 + std::max(1020.0, least(request, "checkPipe")) + 15 +
                          std::max(900.0, least(request, "checkEndCap")) + 60;
    return std::max({2055.0, least(request, "pipeGrid") + 240, checks});
}

// The width every control needs to read whole, with the long or the short figure captions.
double contentWidth(const LayoutRequest& request, const ControlRects& rects,
                    const std::function<double(const QString&)>& labelWidth, bool longCaptions)
{
    constexpr double m = 10;
    const std::array<double, 3> need = headerNeeds(request, rects);
    // The 200 is the four gaps of 50 around and between the columns; 10 * m is what layoutDocument
    // leaves free on the right, and 2 * m is what it takes off the window width first.
    const double header = need[0] + need[1] + need[2] + 200 + 10 * m + 2 * m;
    // The top row: Frame1's longest label and an input, then the figure block.
    double frame1Label = 0;
    for (int i = 1; i <= 3; ++i)
        frame1Label = std::max(frame1Label, rects.at(QStringLiteral("inputlabel(%1)").arg(i)).width);
    // Follows the placement in layoutDocument: the inputs start at their current left or 50 past
    // the longest label, whose left is 120, and end 50 before the frame's edge. The frame's own
    // title can ask for more.
    const double frame1 = std::max(std::max(rects.at("inputvalue(1)").left, 120 + frame1Label + 50) +
                                       std::max(least(request, "headerInput"), 0.0) + 50,
                                   least(request, "frame1Title"));
    // The coordinate and unit captions are measured afresh, because rects may still hold the
    // widths of the other caption set from the last pass.
    const double top = frame1 + 5 * m +
                       figureNeed(request, rects,
                                  longCaptions ? std::max(labelWidth("X-Coord"), labelWidth("Y-Coord"))
                                               : std::max(labelWidth("X"), labelWidth("Y")),
                                  longCaptions ? std::max(labelWidth("Input Units"), labelWidth("Output Units"))
                                               : std::max(labelWidth("In:"), labelWidth("Out:"))) +
                       10 * m + 2 * m;
    const double fontBox = std::max(rects.at("frmFontSize").width,
                                    least(request, "lblFontDefault") + 100 + least(request, "cmbFontDefault"));
    // The tab row counts only once it has been measured, and then the font box must fit beside it
    // with 100 between them.
    const double tabs = least(request, "tabs") > 0 ? m + least(request, "tabs") + 100 + fontBox + 2 * m : 0;
    // Two pipe frames, each followed by 15, then 3150 for the backfill and labels frames. With
    // pipe frames of 2055 this is 4140 + 3150 + 120 = 7410.
    const double well = 2 * (pipeFrameWidth(request) + 15) + 3150 + 10 * m + 2 * m;
    // Until a header input has been measured, the header, top and well rows are left out, so they
    // cannot raise the minimum on built sizes alone.
    return least(request, "headerInput") > 0 ? std::max({header, top, tabs, well}) : tabs;
}

} // namespace

double minimumDocumentWidth(const LayoutRequest& request, const ControlRects& rects,
                            const std::function<double(const QString&)>& labelWidth)
{
    // Rounded up so that a fraction of a twip is not lost: a need of 9120.4 gives 9121, while one
    // of 7410 gives kMinDocumentWidth.
    return std::max<double>(kMinDocumentWidth, std::ceil(contentWidth(request, rects, labelWidth, false)));
}

double longCaptionWidth(const LayoutRequest& request, const ControlRects& rects,
                        const std::function<double(const QString&)>& labelWidth)
{
    return std::max<double>(kLongCaptionWidth, std::ceil(contentWidth(request, rects, labelWidth, true)));
}

ControlRects builtRects(const std::function<double(const QString&)>& labelWidth)
{
    ControlRects r;
    r["Frame1"] = {30, 30, 5145, 1275};
    r["Frame2"] = {5220, 30, 3945, 645};
    r["Frame3"] = {30, 1320, 9135, 2145};
    r["Label2"] = {60, 3480, 8520, 375};
    r["TabStrip1"] = {30, 3870, 8565, 3495};
    r["frmFontSize"] = {6300, 3870, 2355, 315};
    r["lblFontDefault"] = {60, 60, 1035, 195};
    r["cmbFontDefault"] = {1200, 0, 1095, 315};
    r["QV_Grid1"] = {60, 4200, 8145, 3105};
    // The three grids share one place over the tab strip, and layoutDocument keeps them the same
    // size.
    r["QV_Grid2"] = r["QV_Grid1"];
    r["QV_Grid3"] = r["QV_Grid1"];
    r["frameWell"] = {60, 4200, 7560, 3375};

    // Entry 0 is blank so that a caption's position equals its field index.
    static const char* const kDefaultCaptions[19] = {
        "", "Project:", "Project Location:", "Project Number:", "Log of Boring", "Date(s) Drilled",
        "Drilling Method", "Drill Rig Type", "Groundwater Level and Date Measured", "Borehole Backfill",
        "Logged By", "Drill Bit Size/Type", "Drilling Contractor", "Sampling Methods", "Location",
        "Checked By", "Total Depth of Borehole", "Approximate Surface Elevation", "Hammer Data"};
    const double frame1Tops[3] = {240, 570, 900};
    for (int i = 1; i <= 3; ++i) {
        r[indexed("inputvalue", i)] = {1440, frame1Tops[i - 1], 3655, kInputHeight};
        r[indexed("inputlabel", i)] = {120, frame1Tops[i - 1] + 45, labelWidth(kDefaultCaptions[i]), kLabelHeight};
    }
    // Field 4 stands alone in Frame2, so its position is relative to that frame and not to Frame1.
    r["inputvalue(4)"] = {1800, 240, 2095, kInputHeight};
    r["inputlabel(4)"] = {600, 285, labelWidth(kDefaultCaptions[4]), kLabelHeight};
    // All three columns start with the same lefts; only the tops and label widths are final here,
    // and layoutDocument spreads the fields over the columns.
    for (int i = 5; i <= 18; ++i) {
        double top = kHeaderTops[headerRow(i)];
        r[indexed("inputlabel", i)] = {50, top + 45, labelWidth(kDefaultCaptions[i]), kLabelHeight};
        r[indexed("inputvalue", i)] = {1500, top, 1400, kInputHeight};
    }
    r["DTPicker1"] = {2600, kHeaderTops[0], 315, 315};
    // The row must match the field the box belongs to: field 13 is in row 3 and field 16 in row 1.
    // layoutDocument moves these boxes sideways but never changes their tops.
    r["checkSampling"] = {3000, kHeaderTops[3] + 30, 675, 255};
    r["checkDepth"] = {6000, kHeaderTops[1] + 30, 675, 255};

    r["lblFigure"] = {5445, 780, 900, 195};
    r["textFigure"] = {6360, 690, 795, 285};
    r["lblXCoord"] = {7320, 765, 615, 195};
    r["txtXCoord"] = {7980, 720, 915, 285};
    r["lblInputUnits"] = {8970, 735, 765, 195};
    r["comboInput"] = {9900, 690, 915, 315};
    r["lblFigureDate"] = {5280, 1050, 1065, 195};
    r["txtFigureDate"] = {6360, 1020, 795, 285};
    r["lblYCoord"] = {7320, 1065, 615, 195};
    r["txtYCoord"] = {7980, 1020, 915, 285};
    r["lblOutputUnits"] = {8970, 1050, 885, 195};
    r["comboOutput"] = {9900, 1005, 915, 315};  // just below comboInput, not over it

    // The well frame: two pipe frames, then backfill over labels; the pipe frames
    // hold their rows above the slotted intervals, the strip below them the
    // options of the whole well.
    for (int i = 0; i <= 1; ++i) {
        // The step of 2070 is the frame width 2055 plus a gap of 15, so the frames end at 4140
        // with their gaps, where the backfill frame starts.
        r[indexed("framePipe", i)] = {i * 2070.0, 0, 2055, 3195};
        r[indexed("checkPipe", i)] = {60, 240, 1020, 255};
        r[indexed("checkEndCap", i)] = {1095, 240, 900, 255};
        r[indexed("lblTotalDepth", i)] = {120, 570, 1800, 195};
        r[indexed("txtDepth", i)] = {120, 780, 1200, 285};
        r[indexed("lblDepthUnit", i)] = {1380, 810, 600, 195};
        r[indexed("lblCasing", i)] = {120, 1110, 1900, 195};
        r[indexed("txtCasing", i)] = {120, 1320, 1200, 285};
        r[indexed("lblCasingUnit", i)] = {1380, 1350, 600, 195};
        r[indexed("lblStickup", i)] = {120, 1650, 1800, 195};
        r[indexed("txtStickup", i)] = {120, 1860, 1200, 285};
        r[indexed("lblStickupUnit", i)] = {1380, 1890, 600, 195};
        r[indexed("frameSlottedIntervals", i)] = {60, 2190, 1935, 945};
        r[indexed("qv_gridPipe", i)] = {60, 210, 1815, 675};
    }
    r["backfillframe"] = {4140, 0, 3150, 1575};
    r["QV_GridBackfill"] = {30, 210, 3090, 1320};
    r["labelsframe"] = {4140, 1560, 2835, 1635};
    r["QV_GridLabels"] = {30, 210, 2775, 1380};
    const double strip = 3195 + 90;
    r["chkDoubleCasing"] = {120, strip, 1500, 255};
    r["checkWellBox"] = {1680, strip, 1100, 255};
    r["lblProtector"] = {2850, strip + 30, 1050, 195};
    r["txtStickupProtector"] = {3900, strip, 600, 285};
    r["lblStickupProtector"] = {4530, strip + 30, 450, 195};
    r["lblVertOffset"] = {5100, strip + 30, 1250, 195};
    r["txtOffsetDepth"] = {6360, strip, 600, 285};
    r["lblOffsetDepth"] = {6990, strip + 30, 450, 195};
    return r;
}

LayoutOutcome layoutDocument(const LayoutRequest& request, const ControlRects& current,
                             const std::function<double(const QString&)>& labelWidth)
{
    LayoutOutcome out;
    // The outcome stays Nothing with an empty table, so kind has to be checked before rects are
    // applied.
    if (request.frameMinimized || request.minimized)
        return out;

    // A window smaller than the controls need scrolls them.
    out.width = std::max(request.width, minimumDocumentWidth(request, current, labelWidth));
    out.height = std::max<double>(request.height, kMinDocumentHeight);
    // Tested on the width already raised to the minimum. The threshold includes the need of the
    // long captions, so switching to them cannot make the top row overflow.
    const bool wide = out.width >= longCaptionWidth(request, current, labelWidth);
    out.captions = {{"lblFigure", wide ? "Figure No." : "Fig"},
                    {"lblXCoord", wide ? "X-Coord" : "X"},
                    {"lblYCoord", wide ? "Y-Coord" : "Y"},
                    {"lblInputUnits", wide ? "Input Units" : "In:"},
                    {"lblOutputUnits", wide ? "Output Units" : "Out:"}};

    out.kind = LayoutOutcome::Kind::Placed;
    ControlRects r = current;
    // Unlike the at() lookups in the width functions, this adds an all-zero rectangle for an
    // unknown name, so a misspelt name goes unnoticed here.
    auto at = [&r](const QString& name) -> TwipRect& { return r[name]; };
    for (const auto& [name, caption] : out.captions)
        at(name).width = labelWidth(caption);

    constexpr double m = 10;
    const double H = out.height;
    // The inner width; frames and grids mostly take a further 10 * m off it, while the tab strip
    // and the well frame use it whole.
    const double W = out.width - 2 * m;

    // Note and top frames.
    at("Label2").left = m;
    at("Label2").width = W - 10 * m;
    TwipRect& frame1 = at("Frame1");
    // Frame1 starts from a fixed share of the row: with a window 12060 wide, W is 12040 and the
    // frame gets 7365 of the 11940 left.
    frame1.width = (W - 10 * m) * 7365 / 11940;
    // The figure block gets what its captions and values need, Frame1 the rest.
    const double figure = figureNeed(request, r, std::max(at("lblXCoord").width, at("lblYCoord").width),
                                     std::max(at("lblInputUnits").width, at("lblOutputUnits").width));
    if (figure > 0)
        frame1.width = std::min(frame1.width, (W - 10 * m) - 5 * m - figure);
    // Its caption reads whole.
    frame1.width = std::max(frame1.width, least(request, "frame1Title"));
    double frame1Label = 0;
    for (int i = 1; i <= 3; ++i)
        frame1Label = std::max(frame1Label, at(indexed("inputlabel", i)).width);
    for (int i = 1; i <= 3; ++i) {
        TwipRect& input = at(indexed("inputvalue", i));
        // An input never covers the end of its label.
        input.left = std::max(input.left, at(indexed("inputlabel", i)).left + frame1Label + 50);
        // Comes after the left edge is settled and the frame width is final, so the right edge
        // stays 50 inside the frame.
        input.width = frame1.width - input.left - 50;
    }
    TwipRect& frame2 = at("Frame2");
    frame2.left = frame1.width + 5 * m;
    frame2.width = (W - 10 * m) - frame2.left;
    TwipRect& input4 = at("inputvalue(4)");
    TwipRect& label4 = at("inputlabel(4)");
    // Worked out from the right: the 150 is a 50 margin at each end plus 50 between label and
    // input, so the label always ends up at left 50.
    input4.width = frame2.width - 150 - label4.width;
    input4.left = frame2.width - 50 - input4.width;
    label4.left = input4.left - 50 - label4.width;

    // Figure block.
    TwipRect& lblFigure = at("lblFigure");
    TwipRect& lblFigureDate = at("lblFigureDate");
    TwipRect& textFigure = at("textFigure");
    TwipRect& txtFigureDate = at("txtFigureDate");
    TwipRect& lblXCoord = at("lblXCoord");
    TwipRect& lblYCoord = at("lblYCoord");
    TwipRect& txtXCoord = at("txtXCoord");
    TwipRect& txtYCoord = at("txtYCoord");
    TwipRect& lblInputUnits = at("lblInputUnits");
    TwipRect& lblOutputUnits = at("lblOutputUnits");
    TwipRect& comboInput = at("comboInput");
    TwipRect& comboOutput = at("comboOutput");
    lblFigure.left = frame1.left + frame1.width + 50;
    lblFigureDate.left = lblFigure.left;
    textFigure.left = lblFigure.left + lblFigureDate.width + 50;
    txtFigureDate.left = textFigure.left;
    // Used when no value box was measured. The differences of lefts are the label columns as the
    // current table has them, so this must be read before those lefts are reassigned below.
    double s = frame2.width - lblFigure.width - (comboInput.left - lblInputUnits.left) - comboInput.width -
               (txtXCoord.left - lblXCoord.left) - 200;
    // Keeps the boxes from getting a zero or negative width when the captions use up the frame.
    s = std::max(s, 5.0);
    if (figure > 0) {
        // The boxes take what the block leaves after its captions and the unit combo.
        const double combo = std::max(comboInput.width, least(request, "comboInput"));
        comboInput.width = comboOutput.width = combo;
        const double captions = lblFigureDate.width + std::max(lblXCoord.width, lblYCoord.width) +
                                std::max(lblInputUnits.width, lblOutputUnits.width) + combo;
        // The two boxes on a row share s, so the floor is twice the least box width; it holds even
        // if the subtraction leaves less.
        s = std::max(2 * least(request, "figureValue"), frame2.width - 50 - captions - 6 * 50 - 100);
    }
    textFigure.width = txtFigureDate.width = txtXCoord.width = txtYCoord.width = s / 2;
    lblXCoord.left = textFigure.left + textFigure.width + 50;
    lblYCoord.left = lblXCoord.left;
    // Both rows use the wider of their two labels, so the boxes and combos line up one under the
    // other.
    txtXCoord.left = lblXCoord.left + std::max(lblXCoord.width, lblYCoord.width) + 50;
    txtYCoord.left = txtXCoord.left;
    lblInputUnits.left = txtXCoord.left + txtXCoord.width + 50;
    lblOutputUnits.left = lblInputUnits.left;
    comboInput.left = lblInputUnits.left + std::max(lblInputUnits.width, lblOutputUnits.width) + 50;
    comboOutput.left = comboInput.left;

    // The font box sits on the tab row, right of the tabs, never over one.
    TwipRect& fontBox = at("frmFontSize");
    fontBox.top = at("TabStrip1").top;
    if (least(request, "tabs") > 0) {
        TwipRect& fontLabel = at("lblFontDefault");
        TwipRect& fontCombo = at("cmbFontDefault");
        fontLabel.width = std::max(fontLabel.width, least(request, "lblFontDefault"));
        fontCombo.left = std::max(fontCombo.left, fontLabel.left + fontLabel.width + 50);
        fontCombo.width = std::max(fontCombo.width, least(request, "cmbFontDefault"));
        fontBox.width = std::max(fontBox.width, fontCombo.left + fontCombo.width + 10);
        // First pushed right until it clears the tabs by 100.
        fontBox.left = std::max({fontBox.left, m + least(request, "tabs") + 100});
        // Then pulled back to end within W, unless that would put it over the tabs. With tabs of
        // 5000, W of 8580 and a box of 2355, the left goes from 6300 to 8580 - 2355 = 6225, still
        // past the tab limit of 5110.
        fontBox.left = std::min(fontBox.left, std::max(m + least(request, "tabs") + 100, W - fontBox.width));
    }

    // Header frame: three columns of label and input.
    TwipRect& frame3 = at("Frame3");
    frame3.left = m;
    frame3.width = W - 10 * m;
    const double c = (frame3.width - 200) / 3;
    // Equal columns while every label fits with its input; otherwise each column
    // gets what its labels need and the three share the rest.
    std::array<double, 3> col{c, c, c};
    const std::array<double, 3> need = headerNeeds(request, r);
    // At the minimum window width W is 8580, the frame 8480 and c 2760. Needs of 3000, 2600 and
    // 2500 leave 8280 - 8100 = 180, so each column gets 60 more than it needs: 3060, 2660 and
    // 2560.
    if (least(request, "headerInput") > 0 && (need[0] > c || need[1] > c || need[2] > c)) {
        const double rest = (frame3.width - 200 - need[0] - need[1] - need[2]) / 3;
        for (int k = 0; k < 3; ++k)
            col[k] = need[k] + rest;
    }
    const double colLeft[3] = {50, 50 + col[0] + 50, 50 + col[0] + 50 + col[1] + 50};
    for (int i = 5; i <= 18; ++i) {
        TwipRect& label = at(indexed("inputlabel", i));
        TwipRect& input = at(indexed("inputvalue", i));
        const int k = i <= 9 ? 0 : i <= 14 ? 1 : 2;
        input.width = col[k] - label.width - 25;
        label.left = colLeft[k];
        input.left = label.left + label.width + 25;
    }
    TwipRect& picker = at("DTPicker1");
    // The picker lies over the right end of input 5, so it is placed after that input has its
    // width.
    picker.left = at("inputvalue(5)").left + at("inputvalue(5)").width - picker.width;
    // These two rows have a check box between label and input, so the input set in the loop above
    // is narrowed and moved right. The 50 is two gaps of 25.
    for (auto [box, index, k] : {std::tuple{"checkSampling", 13, 1}, std::tuple{"checkDepth", 16, 2}}) {
        TwipRect& check = at(box);
        TwipRect& label = at(indexed("inputlabel", index));
        TwipRect& input = at(indexed("inputvalue", index));
        check.width = checkWidth(request, r, box);
        check.left = label.left + label.width + 25;
        input.width = col[k] - label.width - check.width - 50;
        input.left = label.left + label.width + check.width + 50;
    }
    // The third column has no field in this row, so input 14 runs across it. The 25 is the 50
    // between the columns less the 25 after the label, which puts its right edge level with the
    // third column's.
    at("inputvalue(14)").width = col[1] + col[2] + 25 - at("inputlabel(14)").width;

    // Tab strip and the grids over it.
    TwipRect& tabs = at("TabStrip1");
    tabs.left = m;
    tabs.width = W;
    // The strip and the grids below both end 400 above the bottom edge; at the minimum height of
    // 8500 the strip is 8500 - 3870 - 400 = 4230 high.
    tabs.height = H - tabs.top - 400;
    for (const char* grid : {"QV_Grid1", "QV_Grid2", "QV_Grid3"}) {
        TwipRect& g = at(grid);
        g.left = m;
        g.width = W - 10 * m;
        g.height = H - g.top - 400;
    }

    // Well frame.
    TwipRect& well = at("frameWell");
    well.left = m;
    well.width = W;
    TwipRect& backfill = at("backfillframe");
    TwipRect& labels = at("labelsframe");
    // Without a measured grid the pipe frames and the left edge beside them stay as current has
    // them.
    if (least(request, "pipeGrid") > 0) {
        // Pipe frames wide enough for their slotted-interval columns.
        const double pipe = pipeFrameWidth(request);
        for (int i = 0; i <= 1; ++i) {
            // "Installed" reads whole; the end cap box follows it.
            TwipRect& installed = at(indexed("checkPipe", i));
            TwipRect& endCap = at(indexed("checkEndCap", i));
            installed.width = std::max(installed.width, least(request, "checkPipe"));
            endCap.left = std::max(endCap.left, installed.left + installed.width + 15);
            endCap.width = std::max(endCap.width, least(request, "checkEndCap"));
            at(indexed("framePipe", i)).width = pipe;
            at(indexed("framePipe", i)).left = i * (pipe + 15);
            at(indexed("frameSlottedIntervals", i)).width = pipe - 120;
            at(indexed("qv_gridPipe", i)).width = pipe - 240;
        }
        // Both right-hand frames start where the second pipe frame and its gap end: a pipe width
        // of 2140 gives 4310.
        backfill.left = labels.left = 2 * (pipe + 15);
    }
    TwipRect& backfillGrid = at("QV_GridBackfill");
    TwipRect& labelsGrid = at("QV_GridLabels");
    // These frames take all the width the pipe frames leave, and their grids keep the same margin
    // on the right as on the left.
    backfill.width = W - backfill.left - 10 * m;
    backfillGrid.width = backfill.width - 2 * backfillGrid.left;
    labels.width = W - backfill.left - 10 * m;
    labelsGrid.width = labels.width - 2 * labelsGrid.left;
    well.height = H - well.top;
    for (int i = 0; i <= 1; ++i) {
        TwipRect& pipe = at(indexed("framePipe", i));
        TwipRect& slotted = at(indexed("frameSlottedIntervals", i));
        TwipRect& grid = at(indexed("qv_gridPipe", i));
        // Heights go from the outside in. At a window height of 8500 the well is 4300, the pipe
        // frame 3700, the interval frame 3700 - 2190 - 50 = 1460 and its grid 1200. The 600 kept
        // free holds the strip of well options.
        pipe.height = well.height - pipe.top - 600;
        slotted.height = pipe.height - slotted.top - 50;
        grid.height = slotted.height - grid.top - 50;
    }
    // Needs the pipe height from the loop above: the backfill and labels frames split it in half,
    // one over the other.
    backfill.height = at("framePipe(0)").height / 2;
    labels.height = backfill.height;
    labels.top = backfill.height;
    backfillGrid.height = backfill.height - backfillGrid.top - 50;
    labelsGrid.height = labels.height - labelsGrid.top - 50;
    // The well-wide options keep to the strip under the pipe frames.
    const double strip = at("framePipe(0)").top + at("framePipe(0)").height + 90;
    // Labels go 30 lower than the boxes so their text lines up with them. With pipe frames of 3700
    // the strip starts at 3790, inside the well's 4300.
    for (const char* name : {"chkDoubleCasing", "checkWellBox", "txtStickupProtector", "txtOffsetDepth"})
        at(name).top = strip;
    for (const char* name : {"lblProtector", "lblStickupProtector", "lblVertOffset", "lblOffsetDepth"})
        at(name).top = strip + 30;

    // r is moved out last, since the references taken from it above are not to be used afterwards.
    out.rects = std::move(r);
    return out;
}

} // namespace stratik
