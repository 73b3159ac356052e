#pragma once
// Diagonal bands rising to the right at 45 degrees, each one filled polygon cut
// exactly to its column; device pixels, y growing downwards.

namespace draw {
class DrawingSurface;
}

namespace stratik {

// Fills the box x1..x2, y1..y2 with bands spacing apart (vertically) and thickness
// thick, starting at the box's top; with columns the box is first cut into columns
// 0.05 inch wide and 0.03 inch apart. Uses the surface's pen and brush. A spacing or
// a column step of 0 or less draws nothing.
void drawDiagonalBands(draw::DrawingSurface& surface, double x1, double y1, double x2, double y2, double spacing,
                       double thickness, bool columns);

} // namespace stratik
