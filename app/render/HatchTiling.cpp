#include "render/HatchTiling.h"

#include "core/modErrorHandler.h"

#include <draw/DrawingSurface.h>

#include <cmath>

namespace stratik {
namespace {

// True when the span [a, a + step] meets [low, high], touching included.
bool spanMeets(double a, double step, double low, double high)
{
    return (low <= a && a <= high) || (low <= a + step && a + step <= high) || (a <= low && a + step >= high);
}

// Index of the first tile from origin whose span may meet low: tiles wholly before it
// are skipped without visiting them.
double firstTileIndex(double origin, double step, double low)
{
    return std::max(0.0, std::floor((low - origin) / step) - 1);
}

} // namespace

void drawPoly(draw::DrawingSurface& surface, const HatchShape& shape, double x0, double y0, double stepX,
              double stepY, const PixelBox& box)
{
    std::vector<QPointF> placed;
    placed.reserve(shape.vertices.size());
    bool strictlyInside = false;
    for (const QPointF& v : shape.vertices) {
        const double px = v.x() * stepX + x0, py = (y0 + stepY) - v.y() * stepY;
        strictlyInside = strictlyInside || (box.x1 < px && px < box.x2 && box.y1 < py && py < box.y2);
        placed.emplace_back(std::nearbyint(px), std::nearbyint(py));
    }
    if (!strictlyInside)
        return;
    surface.setFillStyle(shape.filled ? draw::kFillSolid : draw::kFillTransparent);
    surface.setFillColor(0);
    surface.setDrawStyle(0);
    surface.SetPolyFillMode(draw::kPolyAlternate);
    const std::vector<QPoint> clipped = clipPolygon(placed, box);
    if (!clipped.empty())
        surface.Polygon(clipped);
}

void drawgravelblock(draw::DrawingSurface& surface, double x, double y, const PixelBox& box, double stepX,
                     double stepY, const HatchPattern& pattern)
{
    const int savedMode = surface.ScaleMode();
    if (savedMode != draw::kPixels)
        surface.setScaleMode(draw::kPixels);
    for (const HatchShape& shape : pattern.shapes)
        drawPoly(surface, shape, x, y, stepX, stepY, box);
    if (savedMode != draw::kPixels)
        surface.setScaleMode(savedMode);
}

void drawHatchPattern(draw::DrawingSurface& surface, const PixelBox& box, const HatchPattern& pattern,
                      double originX, double originY)
{
    const double stepX = surface.ScaleX(pattern.tileInches, draw::kInches, draw::kPixels);
    const double stepY = surface.ScaleY(pattern.tileInches, draw::kInches, draw::kPixels);
    if (!(stepX > 0) || !(stepY > 0) || pattern.shapes.empty())
        return;
    for (double i = firstTileIndex(originX, stepX, box.x1);; ++i) {
        const double x = originX + i * stepX;
        if (x > box.x2)
            break;
        if (!spanMeets(x, stepX, box.x1, box.x2))
            continue;
        for (double j = firstTileIndex(originY, stepY, box.y1);; ++j) {
            const double y = originY + j * stepY;
            if (y > box.y2)
                break;
            if (spanMeets(y, stepY, box.y1, box.y2))
                drawgravelblock(surface, x, y, box, stepX, stepY, pattern);
        }
    }
}

void drawHatch(draw::DrawingSurface& surface, const PixelBox& box, const QString& name, double originX,
               double originY)
{
    writeLogLine(QStringLiteral("Entered drawHatch"));
    if (const auto pattern = loadHatchPattern(hatchFilePath(), name.toLower()))
        drawHatchPattern(surface, box, *pattern, originX, originY);
    writeLogLine(QStringLiteral("Exited drawHatch"), false, true);
}

} // namespace stratik
