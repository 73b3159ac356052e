#include "render/PolygonClip.h"

#include <algorithm>
#include <cmath>

namespace stratik {
namespace {

// One side of the box as a half-plane: coordinate `axis` (0 x, 1 y) compared with
// `limit`; keepBelow keeps values up to the limit.
struct Side {
    int axis;
    double limit;
    bool keepBelow;

    bool keeps(const QPointF& p) const
    {
        const double v = axis == 0 ? p.x() : p.y();
        return keepBelow ? v <= limit : v >= limit;
    }

    QPointF crossing(const QPointF& a, const QPointF& b) const
    {
        if (axis == 0) {
            const double t = (limit - a.x()) / (b.x() - a.x());
            return {limit, a.y() + t * (b.y() - a.y())};
        }
        const double t = (limit - a.y()) / (b.y() - a.y());
        return {a.x() + t * (b.x() - a.x()), limit};
    }
};

// Sutherland-Hodgman against one side: the box is convex, so four passes cut any
// polygon exactly and bring in the corners it wraps around.
std::vector<QPointF> clipToSide(const std::vector<QPointF>& in, const Side& side)
{
    std::vector<QPointF> out;
    out.reserve(in.size() + 4);
    for (size_t i = 0; i < in.size(); ++i) {
        const QPointF& prev = in[(i + in.size() - 1) % in.size()];
        const QPointF& cur = in[i];
        const bool prevIn = side.keeps(prev), curIn = side.keeps(cur);
        if (curIn) {
            if (!prevIn)
                out.push_back(side.crossing(prev, cur));
            out.push_back(cur);
        } else if (prevIn) {
            out.push_back(side.crossing(prev, cur));
        }
    }
    return out;
}

QPoint roundedPoint(const QPointF& p)
{
    // nearbyint rounds half to even in the default rounding mode.
    return {static_cast<int>(std::nearbyint(p.x())), static_cast<int>(std::nearbyint(p.y()))};
}

} // namespace

bool isPointWithin(double px, double py, const PixelBox& box)
{
    return px >= box.x1 && px <= box.x2 && py >= box.y1 && py <= box.y2;
}

std::vector<QPoint> clipPolygon(const std::vector<QPointF>& polygon, const PixelBox& box)
{
    const auto firstInside = std::find_if(polygon.begin(), polygon.end(), [&](const QPointF& p) {
        return isPointWithin(p.x(), p.y(), box);
    });
    if (firstInside == polygon.end())
        return {};

    const bool allInside = std::all_of(polygon.begin(), polygon.end(), [&](const QPointF& p) {
        return isPointWithin(p.x(), p.y(), box);
    });
    std::vector<QPointF> cut = polygon;
    const Side sides[] = {{0, double(box.x1), false}, {0, double(box.x2), true},
                          {1, double(box.y1), false}, {1, double(box.y2), true}};
    if (!allInside)
        for (const Side& side : sides)
            cut = clipToSide(cut, side);

    std::vector<QPoint> points;
    points.reserve(cut.size() + 1);
    for (const QPointF& p : cut) {
        const QPoint q = roundedPoint(p);
        if (points.empty() || points.back() != q)
            points.push_back(q);
    }
    while (points.size() > 1 && points.back() == points.front())
        points.pop_back();
    if (points.empty())
        return {};

    // Start where the caller's polygon first lies in the box, so a shape wholly
    // inside comes back with its own vertices in their own order.
    const auto start = std::find(points.begin(), points.end(), roundedPoint(*firstInside));
    if (start != points.end())
        std::rotate(points.begin(), start, points.end());
    points.push_back(points.front());
    return points;
}

} // namespace stratik
