#pragma once
// Contact marks, leader arrowheads, water-level marks and depth or elevation scales.
// Positions and lengths are in the surface's current units (inches on a page);
// lines use the surface's current pen.
#include <QString>

#include <limits>

namespace draw {
class DrawingSurface;
}

namespace stratik {

struct PrintJobState;

// A tick 0.15 long right of (x, y); with arrow its end turns down into an arrowhead.
void drawContactTick(draw::DrawingSurface& surface, double x, double y, bool arrow);

// A brace facing right, 0.125 right of x, spanning top to bottom.
void drawContactArc(draw::DrawingSurface& surface, double x, double top, double bottom);

// A black arrowhead of length size at (xb, yb) pointing left, in inches whatever the
// scale mode; nothing when the leader (xa, ya)-(xb, yb) has no length.
void drawQuad(draw::DrawingSurface& surface, double xa, double ya, double xb, double yb, double size);

// The groundwater mark at the end of a line 0.15 long from (x, y), to the left when
// mirrored, with label beside it (the log's renderers print their labels where their
// column's texts leave room, and pass none); filled makes the triangle black. The
// short lines under the line are left out where they would fall below bottom (the
// foot of the log area).
// The height of the mark's triangle above its line.
inline constexpr double kWaterMarkHeight = 0.05;
void drawWaterSymbol(draw::DrawingSurface& surface, double x, double y, const QString& label = QString(),
                     bool mirrored = false, bool filled = false,
                     double bottom = std::numeric_limits<double>::infinity());

// The frame of a scale column: width wide, height high, lines widthFactor times the
// current width.
void drawScaleLine(draw::DrawingSurface& surface, double left, double top, double width, double height,
                   double widthFactor);

// A scale along x from top down height: startValue at the top, endValue at the foot,
// a minor tick every unit and a major tick every five (left of x, or right with
// ticksRight). A reversed scale counts down (elevations). Labels, 8 pt bold and made
// smaller (not below kSmallestTextSize) until a label and the space before its tick
// fit maxLabelWidth (when above 0), stand left of the ticks, or right of right-hand
// ticks of a reversed scale, a space from the tick's end; a label is the number's
// shortest form with its leading zero ("0.8"), printed as it is measured.
// Equal values draw nothing; values running against the scale's direction draw only
// the vertical line.
void drawScaleTicks(draw::DrawingSurface& surface, const PrintJobState& job, double x, double top, double height,
                    double startValue, double endValue, bool reversed, bool ticksRight, bool labels, double widthFactor,
                    double maxLabelWidth);

} // namespace stratik
