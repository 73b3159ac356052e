#pragma once
// Dashed lines of inferred and queried contacts: dashes of dash length and gaps of
// gap length running on across the corners of a polyline. Queried lines have gaps
// four times as long with a small "?" in each gap that fits before the segment ends.
// Coordinates in the surface's current units; failures pass to the caller.
#include <vector>

namespace draw {
class DrawingSurface;
}

namespace stratik {

// Where a dashed line stands: in a gap (penUp) or a dash, and how much of it is left.
struct DashState {
    bool penUp = false;
    double toGo = 0;
};

// The polyline through (x[i], y[i]) (the shorter array decides), starting with a
// whole dash.
void drawDashedPolyline(draw::DrawingSurface& surface, const std::vector<double>& x, const std::vector<double>& y,
                        double dash, double gap, bool queried);

// One segment of a dashed line, continuing state and updating it; a segment shorter
// than 0.00001 draws nothing and leaves state as it was.
void drawDashedSegment(draw::DrawingSurface& surface, double dash, double gap, double x1, double y1, double x2,
                       double y2, DashState& state, bool queried);

} // namespace stratik
