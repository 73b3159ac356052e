#include "document/DocumentLayout.h"

#include <algorithm>

namespace stratik {
namespace {

QString indexed(const char* name, int i) { return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i); }

constexpr double kHeaderTops[5] = {210, 600, 990, 1380, 1770};
constexpr double kInputHeight = 315;
constexpr double kLabelHeight = 195;

// Index of the header input in row r (0..4) of column k (0..2) of Frame3.
int headerRow(int index) { return (index - 5) % 5; }

} // namespace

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
    r["QV_Grid2"] = r["QV_Grid1"];
    r["QV_Grid3"] = r["QV_Grid1"];
    r["frameWell"] = {60, 4200, 7560, 3375};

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
    r["inputvalue(4)"] = {1800, 240, 2095, kInputHeight};
    r["inputlabel(4)"] = {600, 285, labelWidth(kDefaultCaptions[4]), kLabelHeight};
    for (int i = 5; i <= 18; ++i) {
        double top = kHeaderTops[headerRow(i)];
        r[indexed("inputlabel", i)] = {50, top + 45, labelWidth(kDefaultCaptions[i]), kLabelHeight};
        r[indexed("inputvalue", i)] = {1500, top, 1400, kInputHeight};
    }
    r["DTPicker1"] = {2600, kHeaderTops[0], 315, 315};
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
    r["comboOutput"] = {9900, 990, 915, 315};

    // The well frame: two pipe frames, then backfill over labels; the pipe frames
    // hold their rows above the slotted intervals, the strip below them the
    // options of the whole well.
    for (int i = 0; i <= 1; ++i) {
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
    if (request.frameMinimized || request.minimized)
        return out;

    const bool wide = request.width >= kLongCaptionWidth;
    out.captions = {{"lblFigure", wide ? "Figure No." : "Fig"},
                    {"lblXCoord", wide ? "X-Coord" : "X"},
                    {"lblYCoord", wide ? "Y-Coord" : "Y"},
                    {"lblInputUnits", wide ? "Input Units" : "In:"},
                    {"lblOutputUnits", wide ? "Output Units" : "Out:"}};

    if (request.width < kMinDocumentWidth) {
        out.kind = LayoutOutcome::Kind::Resize;
        out.restoreNormal = request.maximized;
        out.width = kMinDocumentWidth;
        out.height = std::max<double>(request.height, kMinDocumentHeight);
        return out;
    }
    if (request.height < kMinDocumentHeight) {
        out.kind = LayoutOutcome::Kind::Resize;
        out.restoreNormal = request.maximized;
        out.width = request.width;
        out.height = kMinDocumentHeight;
        return out;
    }

    out.kind = LayoutOutcome::Kind::Placed;
    ControlRects r = current;
    auto at = [&r](const QString& name) -> TwipRect& { return r[name]; };
    for (const auto& [name, caption] : out.captions)
        at(name).width = labelWidth(caption);

    constexpr double m = 10;
    const double H = request.height;
    const double W = request.width - 2 * m;

    // Note and top frames.
    at("Label2").left = m;
    at("Label2").width = W - 10 * m;
    TwipRect& frame1 = at("Frame1");
    frame1.width = (W - 10 * m) * 7365 / 11940;
    for (int i = 1; i <= 3; ++i) {
        TwipRect& input = at(indexed("inputvalue", i));
        input.width = frame1.width - input.left - 50;
    }
    TwipRect& frame2 = at("Frame2");
    frame2.left = frame1.width + 5 * m;
    frame2.width = (W - 10 * m) - frame2.left;
    TwipRect& input4 = at("inputvalue(4)");
    TwipRect& label4 = at("inputlabel(4)");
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
    double s = frame2.width - lblFigure.width - (comboInput.left - lblInputUnits.left) - comboInput.width -
               (txtXCoord.left - lblXCoord.left) - 200;
    s = std::max(s, 5.0);
    textFigure.width = txtFigureDate.width = txtXCoord.width = txtYCoord.width = s / 2;
    lblXCoord.left = textFigure.left + textFigure.width + 50;
    lblYCoord.left = lblXCoord.left;
    txtXCoord.left = lblXCoord.left + lblXCoord.width + 50;
    txtYCoord.left = txtXCoord.left;
    lblInputUnits.left = txtXCoord.left + txtXCoord.width + 50;
    lblOutputUnits.left = lblInputUnits.left;
    comboInput.left = lblInputUnits.left + std::max(lblInputUnits.width, lblOutputUnits.width) + 50;
    comboOutput.left = comboInput.left;

    at("frmFontSize").top = at("TabStrip1").top;

    // Header frame: three columns of label and input.
    TwipRect& frame3 = at("Frame3");
    frame3.left = m;
    frame3.width = W - 10 * m;
    const double c = (frame3.width - 200) / 3;
    for (int i = 5; i <= 18; ++i) {
        TwipRect& label = at(indexed("inputlabel", i));
        TwipRect& input = at(indexed("inputvalue", i));
        input.width = c - label.width - 25;
        label.left = i <= 9 ? 50 : i <= 14 ? c + 100 : 2 * c + 150;
        input.left = label.left + label.width + 25;
    }
    TwipRect& picker = at("DTPicker1");
    picker.left = at("inputvalue(5)").left + at("inputvalue(5)").width - picker.width;
    for (auto [box, index] : {std::pair{"checkSampling", 13}, std::pair{"checkDepth", 16}}) {
        TwipRect& check = at(box);
        TwipRect& label = at(indexed("inputlabel", index));
        TwipRect& input = at(indexed("inputvalue", index));
        check.left = label.left + label.width + 25;
        input.width = c - label.width - check.width - 50;
        input.left = label.left + label.width + check.width + 50;
    }
    at("inputvalue(14)").width = 2 * c + 25 - at("inputlabel(14)").width;

    // Tab strip and the grids over it.
    TwipRect& tabs = at("TabStrip1");
    tabs.left = m;
    tabs.width = W;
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
    TwipRect& backfillGrid = at("QV_GridBackfill");
    TwipRect& labelsGrid = at("QV_GridLabels");
    backfill.width = W - backfill.left - 10 * m;
    backfillGrid.width = backfill.width - 2 * backfillGrid.left;
    labels.width = W - backfill.left - 10 * m;
    labelsGrid.width = labels.width - 2 * labelsGrid.left;
    well.height = H - well.top;
    for (int i = 0; i <= 1; ++i) {
        TwipRect& pipe = at(indexed("framePipe", i));
        TwipRect& slotted = at(indexed("frameSlottedIntervals", i));
        TwipRect& grid = at(indexed("qv_gridPipe", i));
        pipe.height = well.height - pipe.top - 600;
        slotted.height = pipe.height - slotted.top - 50;
        grid.height = slotted.height - grid.top - 50;
    }
    backfill.height = at("framePipe(0)").height / 2;
    labels.height = backfill.height;
    labels.top = backfill.height;
    backfillGrid.height = backfill.height - backfillGrid.top - 50;
    labelsGrid.height = labels.height - labelsGrid.top - 50;
    // The well-wide options keep to the strip under the pipe frames.
    const double strip = at("framePipe(0)").top + at("framePipe(0)").height + 90;
    for (const char* name : {"chkDoubleCasing", "checkWellBox", "txtStickupProtector", "txtOffsetDepth"})
        at(name).top = strip;
    for (const char* name : {"lblProtector", "lblStickupProtector", "lblVertOffset", "lblOffsetDepth"})
        at(name).top = strip + 30;

    out.rects = std::move(r);
    return out;
}

} // namespace stratik
