#pragma once
// The line, dot and solid fills that material fills are composed of. Boxes are in
// device pixels (the caller has the surface in pixel scale mode), x1 <= x2 and
// y1 <= y2, y growing downwards; lines use the surface's current pen. None of them
// clips to the box unless said, and a spacing of 0 or less draws nothing.

namespace draw {
class DrawingSurface;
}

namespace stratik {

struct PrintJobState;

// Horizontal lines spacing apart, the first on the top edge.
void drawHorizontalLines(draw::DrawingSurface& surface, double x1, double y1, double x2, double y2, double spacing);

// Vertical lines spacing apart, the first at x1 + 1, each thickness pixels wide
// (whole pixels); with dashed every other line is dashed 0.05 inch on, 0.03 off.
void drawLineFill(draw::DrawingSurface& surface, double x1, double y1, double x2, double y2, double spacing,
                  double thickness = 1, bool dashed = false);

// Black dots of radius 0.0025 inch x sizeFactor x (1 + job.widthFactor / 4): scattered,
// about one in a hundred points of a grid 0.005 inch x spacingFactor apart; regular,
// a staggered grid with rows 0.05 inch x spacingFactor apart. Leaves FillColor 0.
void drawCircleFill(draw::DrawingSurface& surface, const PrintJobState& job, double x1, double y1, double x2, double y2,
                    double spacingFactor, double sizeFactor, bool scattered);

// Restarts the one sequence the scattered dots are drawn from (tests); the program
// never calls it, so every run draws the same dots in the same order of fills.
void resetScatterSequence();

// The box filled solid black; leaves FillStyle, FillColor and DrawStyle at 0.
void drawQuadFill(draw::DrawingSurface& surface, double x1, double y1, double x2, double y2);

// Lines falling to the right at 45 degrees, 1.5 x spacing apart vertically, cut to the box.
void drawLineRow(draw::DrawingSurface& surface, double x1, double y1, double x2, double y2, double spacing);

// A 45-degree cross-hatch spacing apart vertically, cut to the box to the nearest
// pixel; the corners may come in either order.
void drawLinePattern(draw::DrawingSurface& surface, double x1, double y1, double x2, double y2, double spacing);

} // namespace stratik
