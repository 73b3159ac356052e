#pragma once
// Tiling a box with a pattern of the hatch pattern file. Boxes and origins are in
// device pixels of the surface, y growing downwards.
#include "render/HatchPattern.h"
#include "render/PolygonClip.h"

#include <QString>

namespace draw {
class DrawingSurface;
}

namespace stratik {

// Draws one shape of the tile whose top left corner is (x0, y0) and size stepX by
// stepY, cut to box; nothing unless a vertex lies strictly inside the box. Filled
// shapes solid black, others as outlines; leaves FillStyle, FillColor 0, DrawStyle 0
// and the alternate fill mode set.
void drawPoly(draw::DrawingSurface& surface, const HatchShape& shape, double x0, double y0, double stepX,
              double stepY, const PixelBox& box);

// Draws every shape of pattern for the tile at (x, y), in pixel scale mode (the
// surface's scale mode is restored).
void drawgravelblock(draw::DrawingSurface& surface, double x, double y, const PixelBox& box, double stepX,
                     double stepY, const HatchPattern& pattern);

// Repeats pattern over box in a grid of tiles anchored at (originX, originY): every
// tile that meets the box, edges included, column by column. Left of or above the
// origin nothing is drawn; a tile size of 0 or less draws nothing.
void drawHatchPattern(draw::DrawingSurface& surface, const PixelBox& box, const HatchPattern& pattern,
                      double originX, double originY);

// drawHatchPattern with the pattern name (any case) of the pattern file; a missing
// file or pattern draws nothing. Traces itself in the error log.
void drawHatch(draw::DrawingSurface& surface, const PixelBox& box, const QString& name, double originX,
               double originY);

} // namespace stratik
