#pragma once
// One depth interval of a monitoring well's cross-section: pipe walls, well box and
// annular fills. Coordinates in inches (the surface's current units on a page).
#include <QString>

namespace draw {
class DrawingSurface;
}

namespace stratik {

struct PrintJobState;

// Draws the interval x1..x2, y1..y2 with 0, 1 or 2 pipes 0.1 wide (doubleCased: an
// inner pipe inside an outer casing), casings "Blank", "Slotted", "End Cap",
// "Well Box", "None" or "", and the fill material around them ("Sand" is drawn as
// "SP", "Bentonite" as "CL"; "Grout" between casing and inner pipe). Any other pipe
// count draws nothing. The fills are spaced for job. Returns the x of the first pipe's centre (0.05 without pipes).
double drawWellConstruction(draw::DrawingSurface& surface, const PrintJobState& job, double x1, double y1, double x2,
                            double y2, const QString& fill, int pipes, const QString& casing1, const QString& casing2,
                            double boxHeight = 0.1, bool doubleCased = false);

// A well box over the box: open at the bottom, with a double wall 0.01 apart.
void drawWellBox(draw::DrawingSurface& surface, double x1, double y1, double x2, double y2);

} // namespace stratik
