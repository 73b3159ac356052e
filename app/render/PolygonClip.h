#pragma once
// Cutting a polygon to a box, in device pixels (y grows downwards).
#include <QPoint>
#include <QPointF>
#include <vector>

namespace stratik {

// A box in device pixels: x1 left, y1 top, x2 right, y2 bottom.
struct PixelBox {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// True when (px, py) lies in the box, its edges included.
bool isPointWithin(double px, double py, const PixelBox& box);

// The polygon cut to the box: the part of its area inside the box, with the box's
// corners that the polygon covers, each point rounded half to even and the first
// point repeated at the end. Empty when no vertex of polygon lies in the box (edges
// included). A polygon of two vertices is a segment and comes back as one.
std::vector<QPoint> clipPolygon(const std::vector<QPointF>& polygon, const PixelBox& box);

} // namespace stratik
