#pragma once
// Page decorations: the footer, the figure label, the sheet number and the logo that
// the template's Global element places on every page; the page depth spans; and
// dashed (inferred) and queried lines.
#include <vector>

namespace draw {
class DrawingSurface;
}

namespace stratik {

class XmlNode;
struct PrintJobState;

// The footer: the log's caption and " [<template>.tpl]" at Global/Footer, turned by
// its Rotation; not drawn at 0, 0. A failure is shown in a message box.
void printfooter(draw::DrawingSurface& surface, const PrintJobState& job, const XmlNode& root);

// The figure label "<FigureText> <number>" (the key figure on page 0, the log's figure
// number on log pages) aligned left, right or center on Global/Figure; nothing at 0, 0
// or without a number. The font is put back.
void printfigure(draw::DrawingSurface& surface, const PrintJobState& job, const XmlNode& root, int page);

// "Sheet 1 of 1" on page 0, "Sheet p of n" on log pages, 12 points, centred on
// Global/SheetNumber; nothing at 0, 0 or at -1, -1 with the offsets.
void printsheet(draw::DrawingSurface& surface, const PrintJobState& job, const XmlNode& root, int page);

// The logo picture Global/Logo centred on its position, Width wide, as high as the
// picture's proportions make it; sets the job's logo box (width 0 and height 0 when
// no picture is drawn).
void printlogo(draw::DrawingSurface& surface, PrintJobState& job, const XmlNode& root);

// Range1 and Range2 of Global/Page; (0, 0) without them.
struct PageRange {
    double first = 0;
    double remaining = 0;
};
PageRange getPageRange(const XmlNode& root);

// Where a dashed line is in its pattern, carried from one segment to the next.
struct DashState {
    bool penUp = false;   // in a gap
    double toGo = 0;      // length left in the current dash or gap
};

// The polyline through (xs[i], ys[i]) as one dashed line whose pattern runs on
// across the corners; queried lines have gaps four times as long with a "?" in each.
void drawDashedPolyline(draw::DrawingSurface& surface, const std::vector<double>& xs, const std::vector<double>& ys,
                        double dash, double gap, bool queried);

// One segment of a dashed line, continuing state; a segment shorter than 0.00001
// draws nothing and keeps the state.
void drawDashedSegment(draw::DrawingSurface& surface, double dash, double gap, double x1, double y1, double x2,
                       double y2, DashState& state, bool queried);

} // namespace stratik
