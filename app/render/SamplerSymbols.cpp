/*
 * Turns a sample's depth and sampler code into a box in pixels and draws a figure in it from
 * lines, filled polygons and bands. drawSamplerSymbol works out the box and passes
 * drawSamplerFigure a number found from the code, so the list of codes and the cases there must
 * keep one order. Fill, draw style and polygon mode stay on the surface from one step to the next,
 * which makes the order of the calls matter.
 */
#include "render/SamplerSymbols.h"

#include "render/PageContext.h"
#include "render/PrintJobState.h"
#include "render/FillPrimitives.h"
#include "render/FillWindow.h"
#include "render/LogColumns.h"

#include <draw/DrawingSurface.h>

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <vector>

namespace stratik {
namespace {

// A coordinate of the surface's current scale as a whole device pixel.
int px(const draw::DrawingSurface& surface, double v)
{
    return devicePixel(surface.ScaleX(v, surface.ScaleMode(), draw::kPixels));
}

// The points are device pixels whatever the scale mode, so callers convert them first. The fill,
// draw style and polygon mode set here remain afterwards.
void fillBlackPolygon(draw::DrawingSurface& surface, const std::vector<QPoint>& points)
{
    surface.setFillStyle(draw::kFillSolid);
    surface.setFillColor(0);
    surface.setDrawStyle(0);
    surface.SetPolyFillMode(draw::kPolyAlternate);
    surface.Polygon(points);
}

// Changes the scale mode for the life of the object.
class PixelMode {
public:
    explicit PixelMode(draw::DrawingSurface& surface) : surface_(surface), saved_(surface.ScaleMode())
    {
        // On a surface already in pixels the object changes nothing, so one can stand inside
        // another, as when drawSamplerSymbol reaches drawBulkSymbol.
        if (saved_ != draw::kPixels)
            surface_.setScaleMode(draw::kPixels);
    }
    ~PixelMode()
    {
        if (saved_ != draw::kPixels)
            surface_.setScaleMode(saved_);
    }
    PixelMode(const PixelMode&) = delete;
    PixelMode& operator=(const PixelMode&) = delete;

private:
    draw::DrawingSurface& surface_;
    int saved_;
};

} // namespace

void drawSamplerSymbol(draw::DrawingSurface& surface, const PrintJobState& job, const PageContext& context,
                       double topDepth, double length, const QString& code, int page, const QString& option,
                       double topOffset)
{
    if (code == QLatin1String("None"))
        return;
    const QString kind = code.left(3);
    // The filled boxes and triangles replace this style with solid; drawPolygonRow and the
    // fallback box below set none of their own.
    const int fillStyle = (kind == QLatin1String("Tub") || kind == QLatin1String("Pit")) ? 3
                          : kind == QLatin1String("Bul")                                 ? 7
                                                                                         : 0;
    // The depths this page covers. With a first range of 20 and later ranges of 25, page 2 runs
    // from 20 to 45 and page 3 from 45 to 70.
    double pageTop = -topOffset, pageBottom = job.firstPageRange;
    if (page >= 2) {
        pageTop = job.firstPageRange + (page - 2) * job.remainingPageRange;
        pageBottom = pageTop + job.remainingPageRange;
    }
    const double depthRange = pageBottom - pageTop;
    if (!(depthRange != 0) || !std::isfinite(depthRange))
        return;
    const double bodyHeight = context.logBottom - context.logTop;
    // With the body from 1 to 9 and a page from 20 to 45, a sample at 25 of length 5 gets top 1 +
    // 8 * 5 / 25 = 2.6 and height 1.6.
    double top = context.logTop + bodyHeight * (topDepth - pageTop) / depthRange;
    double height = bodyHeight * length / depthRange;

    const ColumnPlace column = context.columnLayout.column(QStringLiteral("sampletype"));
    // Must be read before PixelMode changes the scale: the two widths together give the pixels per
    // unit. A width of 8.5 that becomes 5100 gives 600, so a column at 2 starts at pixel 1200.
    const double unitWidth = surface.ScaleWidth();
    PixelMode pixels(surface);
    const double f = surface.ScaleWidth() / unitWidth;
    double x1 = f * column.left, x2 = x1 + f * column.width;
    double y1 = f * top, y2 = y1 + f * height;
    if (option == QLatin1String("Left 1/2"))
        x2 = x1 + (x2 - x1) / 2;
    else if (option == QLatin1String("Right 1/2"))
        x1 = x2 - (x2 - x1) / 2;
    if (code == QLatin1String("Mod")) {
        y1 += 2;
        y2 -= 2;
    }
    surface.setFillStyle(fillStyle);
    surface.setFillColor(0);
    surface.setDrawStyle(0);

    static const QStringList kinds = {QStringLiteral("SPT"), QStringLiteral("Mod"), QStringLiteral("Cal"),
                                      QStringLiteral("Gra"), QStringLiteral("Tub"), QStringLiteral("Bul"),
                                      QStringLiteral("Pit"), QStringLiteral("Oth"), QStringLiteral("Ot2")};
    auto corners = [&] {
        return std::vector<QPoint>{QPoint(px(surface, x1), px(surface, y1)), QPoint(px(surface, x2), px(surface, y1)),
                                   QPoint(px(surface, x2), px(surface, y2)), QPoint(px(surface, x1), px(surface, y2))};
    };
    // A code outside the list has index -1, which drawSamplerFigure refuses before touching the
    // surface, so the box below still has the fill and draw style set above.
    if (!drawSamplerFigure(surface, job, static_cast<int>(kinds.indexOf(code)), x1, y1, x2, y2)) {
        surface.SetPolyFillMode(draw::kPolyWinding);
        surface.Polygon(corners());
    }
    if (code != QLatin1String("Mod"))
        surface.Polyline(corners());
}

bool drawSamplerFigure(draw::DrawingSurface& surface, const PrintJobState& job, int kind, double x1, double y1,
                       double x2, double y2)
{
    const double xm = (x1 + x2) / 2;
    switch (kind) {
    case 0:
        drawSptSymbol(surface, x1, y1, x2, y2);
        return true;
    case 1:
        drawFilledBox(surface, x1, y1, x2, y2);
        return true;
    case 2:
        drawFilledTriangle(surface, x1, y1, x2, y2);
        return true;
    case 3:
        drawCrossLines(surface, x1, y1, x2, y2);
        return true;
    case 4:
        drawCenterLine(surface, x1, y1, x2, y2);
        return true;
    case 5:
        drawBulkSymbol(surface, job, x1, y1, x2, y2);
        return true;
    case 6:
        drawCenterLine(surface, x1, y1, x2, y2);
        drawFilledBox(surface, xm, y1, x2, y2);
        return true;
    case 7:
        // The swapped x values mirror the triangle of kind 2: its right angle moves from the lower
        // left to the lower right.
        drawFilledTriangle(surface, x2, y1, x1, y2);
        return true;
    case 8:
        drawCenterLine(surface, x1, y1, x2, y2);
        drawFilledBox(surface, x1, y1, xm, y2);
        return true;
    default:
        return false;
    }
}

// The first corner must be the upper left one; unlike drawPolygonRow, this swaps nothing.
void drawSptSymbol(draw::DrawingSurface& surface, double x1, double y1, double x2, double y2)
{
    // Work in pixels throughout, so the spacing and the box share one unit.
    const int mode = surface.ScaleMode();
    x1 = surface.ScaleX(x1, mode, draw::kPixels);
    x2 = surface.ScaleX(x2, mode, draw::kPixels);
    y1 = surface.ScaleY(y1, mode, draw::kPixels);
    y2 = surface.ScaleY(y2, mode, draw::kPixels);
    const double s = std::clamp(std::floor((y2 - y1) / 10), 1.0, 25.0);

    // The ends of the line y = x + c on the box: it enters at the left side or the top and leaves
    // at the right side or the foot. In a box from (0, 0) to (30, 100), c = -20 runs from (20, 0)
    // to (30, 10).
    auto upperLeft = [&](double c) { return x1 + c < y1 ? QPointF(y1 - c, y1) : QPointF(x1, x1 + c); };
    auto lowerRight = [&](double c) { return x2 + c > y2 ? QPointF(y2 - c, y2) : QPointF(x2, x2 + c); };
    auto pixel = [&](const QPointF& p) {
        return QPoint(static_cast<int>(std::nearbyint(clampValue(p.x(), x1, x2))),
                      static_cast<int>(std::nearbyint(clampValue(p.y(), y1, y2))));
    };
    // The lines that meet the box lie between its upper right corner (c = y1 - x2) and its lower
    // left (c = y2 - x1). In the box above s is 10, so k takes -2, 1, 4, 7 and 10.
    const long long first = static_cast<long long>(std::floor((y1 - x2) / s + 1));
    const long long last = static_cast<long long>(std::floor((y2 - x1) / s));
    for (long long k = first; k <= last; k += 3) {
        const double c0 = k * s, c1 = (k + 1) * s;
        // Both corners are listed so that a band lying across one fills into it; for other bands
        // they add only a path along the edge and back, which encloses nothing.
        fillBlackPolygon(surface, {pixel(upperLeft(c0)), pixel(lowerRight(c0)), pixel({x2, y2}),
                                   pixel(lowerRight(c1)), pixel(upperLeft(c1)), pixel({x1, y1}),
                                   pixel(upperLeft(c0))});
    }
}

void drawPolygonRow(draw::DrawingSurface& surface, double x1, double y1, double x2, double y2, double spacing,
                    double thickness)
{
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    // Written as a negation so that a NaN spacing is refused along with zero and less.
    if (!(spacing > 0) || !cutBoxToPage(surface, x1, y1, x2, y2))
        return;
    spacing = std::max(spacing, kMinFillStep);
    const double t = thickness;
    auto pixel = [&](double x, double y) {
        return QPoint(devicePixel(clampValue(x, x1, x2)), devicePixel(clampValue(y, y1, y2)));
    };
    // Bands sit at multiples of spacing counted from the origin, not from the box, so boxes with
    // the same step share one pattern. A box from (0, 0) to (10, 10) with a step of 4 gives i from
    // 1 to 5.
    const long long first = static_cast<long long>(std::floor((x1 + y1) / spacing + 1));
    const long long last = static_cast<long long>(std::floor((x2 + y2) / spacing));
    for (long long i = first; i <= last; ++i) {
        const double c = i * spacing;
        // The edge x + y = c starts on the left side or, where that lies past the foot, on the
        // foot: for c = 12 in that box, (0, 12) becomes (2, 10).
        double xa = std::nearbyint(x1), ya = std::nearbyint(c - xa);
        if (ya > y2) {
            xa = std::nearbyint(c - y2);
            ya = std::nearbyint(c - xa);
        }
        double xb = std::nearbyint(x2), yb = std::nearbyint(c - xb);
        if (yb < y1) {
            xb = std::nearbyint(c - y1);
            yb = std::nearbyint(c - xb);
        }
        // The band's other edge is x + y = c - t, so thickness grows toward the upper left.
        double xo1 = x1, yo1 = c - x1 - t;
        if (yo1 > y2) {
            yo1 = y2;
            xo1 = c - y2 - t;
        }
        double xo2 = x2, yo2 = c - x2 - t;
        if (yo2 < y1) {
            yo2 = y1;
            xo2 = c - y1 - t;
        }
        const QPoint p1 = pixel(xa, ya), p2 = pixel(xb, yb), p4 = pixel(xo2, yo2), p5 = pixel(xo1, yo1);
        const QPoint p3 = (xb <= x2 && xo2 >= x2) ? pixel(x2, y1) : p2;
        const QPoint p6 = (xa >= x1 && xo1 <= x1) ? pixel(x1, y2) : p5;
        surface.SetPolyFillMode(draw::kPolyAlternate);
        surface.Polygon({p1, p2, p3, p4, p5, p6, p1});
    }
}

void drawTriangle(draw::DrawingSurface& surface, double xa, double ya, double xb, double yb, double xc, double yc)
{
    fillBlackPolygon(surface, {QPoint(px(surface, xa), px(surface, ya)), QPoint(px(surface, xb), px(surface, yb)),
                               QPoint(px(surface, xc), px(surface, yc))});
}

void drawCenterLine(draw::DrawingSurface& surface, double x1, double y1, double x2, double y2)
{
    surface.Line((x1 + x2) / 2, y1, (x1 + x2) / 2, y2);
}

void drawCrossLines(draw::DrawingSurface& surface, double x1, double y1, double x2, double y2)
{
    surface.Line(x1, y1, x2, y2);
    surface.Line(x2, y1, x1, y2);
}

void drawFilledBox(draw::DrawingSurface& surface, double x1, double y1, double x2, double y2)
{
    fillBlackPolygon(surface, {QPoint(px(surface, x1), px(surface, y1)), QPoint(px(surface, x2), px(surface, y1)),
                               QPoint(px(surface, x2), px(surface, y2)), QPoint(px(surface, x1), px(surface, y2))});
}

void drawFilledTriangle(draw::DrawingSurface& surface, double x1, double y1, double x2, double y2)
{
    drawTriangle(surface, x1, y1, x2, y2, x1, y2);
}

void drawBulkSymbol(draw::DrawingSurface& surface, const PrintJobState& job, double x1, double y1, double x2, double y2)
{
    // This changes the scale but not the four coordinates, which must come in as pixels.
    PixelMode pixels(surface);
    drawLineRow(surface, x1, y1, x2, y2, job.hatchSize);
    drawPolygonRow(surface, x1, y1, x2, y2, job.hatchSize, 1);
}

} // namespace stratik
