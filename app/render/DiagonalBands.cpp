#include "render/DiagonalBands.h"

#include "render/FillWindow.h"

#include <draw/DrawingSurface.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace stratik {
namespace {

struct Pt {
    double x, y;
};

// The seven points of the band whose upper edge starts at (left, t) in the column
// left..right of the box rows top..bottom.
std::vector<QPoint> bandPolygon(double left, double right, double top, double bottom, double t, double thickness)
{
    const double w = right - left;
    Pt p[7];
    p[0] = t > bottom ? Pt{left + (t - bottom), bottom} : Pt{left, t};

    double y = std::max(p[0].y - w, top);
    double x = p[0].x + std::fabs(p[0].y - y);
    if (x > right) {
        x = right;
        y = p[0].y - std::fabs(right - p[0].x);
    }
    p[1] = {x, y};
    p[2] = (p[1].x < right && p[1].x + thickness > right) ? Pt{right, p[1].y} : p[1];
    p[3] = p[2].x < right ? Pt{p[2].x + thickness, top} : Pt{right, p[2].y + thickness - std::fabs(p[2].x - p[1].x)};

    y = std::min(p[3].y + w, bottom);
    x = p[3].x - std::fabs(y - p[3].y);
    if (x < left) {
        x = left;
        y = p[3].y + std::fabs(left - p[3].x);
    }
    p[4] = {x, y};
    p[5] = (p[4].x > left && p[4].x - thickness > left) ? Pt{p[4].x - thickness, p[4].y} : Pt{left, p[4].y};
    p[6] = p[0];

    std::vector<QPoint> points;
    points.reserve(7);
    // Near the column's foot the lower edge can run past it; keep every point inside.
    for (const Pt& q : p)
        points.emplace_back(devicePixel(std::clamp(q.x, left, right)), devicePixel(std::clamp(q.y, top, bottom)));
    return points;
}

} // namespace

void drawDiagonalBands(draw::DrawingSurface& surface, double x1, double y1, double x2, double y2, double spacing,
                       double thickness, bool columns)
{
    if (!(spacing > 0))
        return;
    spacing = std::max(spacing, kMinFillStep);
    double width = 0, gap = 0;
    if (columns) {
        width = surface.ScaleX(0.05, draw::kInches, draw::kPixels);
        gap = surface.ScaleX(0.03, draw::kInches, draw::kPixels);
    }
    // Bands run along x + y = constant from the box's top left corner (of each column):
    // moving the corner by whole spacings keeps them; columns move by whole columns.
    if (!cutBoxToPage(surface, x1, y1, x2, y2, columns ? width + gap : spacing, spacing))
        return;
    if (!columns)
        width = x2 - x1;
    const double columnStep = width + gap;
    if (!(columnStep > 0))
        return;
    for (double c = x1, i = 0; c <= x2; c = x1 + ++i * columnStep) {
        const double left = c, right = std::min(c + width, x2);
        const double w = right - left;
        if (!(w > 0))
            break;  // a column with no width has no area to fill
        for (double t = y1, k = 0; t <= y2 + w; t = y1 + ++k * spacing) {
            surface.SetPolyFillMode(draw::kPolyAlternate);
            surface.Polygon(bandPolygon(left, right, y1, y2, t, thickness));
        }
    }
}

} // namespace stratik
