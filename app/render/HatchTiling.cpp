#include "render/HatchTiling.h"

#include "core/modErrorHandler.h"
#include "render/FillWindow.h"

#include <draw/DrawingSurface.h>

#include <algorithm>
#include <cmath>

namespace stratik {
namespace {

// True when the span [a, a + step] meets [low, high], touching included.
bool spanMeets(double a, double step, double low, double high)
{
    return (low <= a && a <= high) || (low <= a + step && a + step <= high) || (a <= low && a + step >= high);
}

// A box shows at most this many tiles: smaller tiles are enlarged to keep to it. The
// smallest tiles the shipped patterns have, 0.1 inch, fit 40 square inches, eight
// times a graphic-log column.
constexpr double kMaxTiles = 4000;

// The tile positions from origin that may meet low..high: the first index (tiles wholly
// before low are skipped without visiting them) and how many follow it.
struct TileRun {
    double first = 0;
    long long count = 0;
};

TileRun tileRun(double origin, double step, double low, double high)
{
    const double first = std::max(0.0, std::floor((low - origin) / step) - 1);
    // Beyond a double's precision the tiles could not be told apart.
    if (!(first < 0x1p40))
        return {};
    return {first, stepCount(origin + first * step, high, step)};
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
    double stepX = surface.ScaleX(pattern.tileInches, draw::kInches, draw::kPixels);
    double stepY = surface.ScaleY(pattern.tileInches, draw::kInches, draw::kPixels);
    if (!(stepX > 0) || !(stepY > 0) || pattern.shapes.empty() || !std::isfinite(originX) ||
        !std::isfinite(originY))
        return;
    double x1 = box.x1, y1 = box.y1, x2 = box.x2, y2 = box.y2;
    if (!cutBoxToPage(surface, x1, y1, x2, y2))
        return;
    const PixelBox shown{int(x1), int(y1), int(x2), int(y2)};
    // Never smaller than a device pixel, and never more tiles than the box can show.
    const double enlarge =
        std::max({kMinFillStep / stepX, kMinFillStep / stepY,
                  std::sqrt((x2 - x1 + 1) * (y2 - y1 + 1) / kMaxTiles) / std::sqrt(stepX) / std::sqrt(stepY)});
    if (enlarge > 1) {
        stepX *= enlarge;
        stepY *= enlarge;
    }
    const TileRun columns = tileRun(originX, stepX, x1, x2), rows = tileRun(originY, stepY, y1, y2);
    for (long long i = 0; i < columns.count; ++i) {
        const double x = originX + (columns.first + i) * stepX;
        if (!spanMeets(x, stepX, x1, x2))
            continue;
        for (long long j = 0; j < rows.count; ++j) {
            const double y = originY + (rows.first + j) * stepY;
            if (spanMeets(y, stepY, y1, y2))
                drawgravelblock(surface, x, y, shown, stepX, stepY, pattern);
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
