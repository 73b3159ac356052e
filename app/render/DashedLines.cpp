/*
 * Walks along each segment in steps that end where the current dash, the current gap or the
 * segment ends, drawing only while the pen is down. DashState carries the unfinished dash or gap
 * from one segment to the next, which keeps the pattern even round corners, so segments of one
 * line must be drawn in order with the same state.
 */
#include "render/DashedLines.h"

#include <draw/DrawingSurface.h>

#include <QString>
#include <algorithm>
#include <cmath>

namespace stratik {

void drawDashedPolyline(draw::DrawingSurface& surface, const std::vector<double>& x, const std::vector<double>& y,
                        double dash, double gap, bool queried)
{
    DashState state{false, dash};
    const size_t n = std::min(x.size(), y.size());
    for (size_t i = 1; i < n; ++i)
        drawDashedSegment(surface, dash, gap, x[i - 1], y[i - 1], x[i], y[i], state, queried);
}

void drawDashedSegment(draw::DrawingSurface& surface, double dash, double gap, double x1, double y1, double x2,
                       double y2, DashState& state, bool queried)
{
    if (queried)
        gap *= 4;
    const double dx = x2 - x1, dy = y2 - y1;
    double left = std::sqrt(dx * dx + dy * dy);
    // Also keeps the division below from meeting a length of zero.
    if (left < 0.00001)
        return;
    const double ux = dx / left, uy = dy / left;
    // Each pass ends a dash or a gap, or the segment; a dash or gap of no length
    // could not end, so it counts as a step of the whole segment.
    for (int guard = 0; guard < 1000000; ++guard) {
        double step = std::min(left, state.toGo);
        if (state.penUp) {
            step = std::min(step, gap);
        } else if (step > 0) {
            step = std::min(step, dash);
            const double ex = x1 + step * ux, ey = y1 + step * uy;
            surface.Line(x1, y1, ex, ey);
            if (queried) {
                const double size = surface.FontSize();
                surface.setFontSize(4);
                const QString mark = QStringLiteral("?");
                surface.setCurrentX(ex + gap / 2 - surface.TextWidth(mark) / 2);
                if (!(surface.CurrentX() > x2 - surface.TextWidth(mark))) {
                    surface.setCurrentY(ey - surface.TextHeight(mark) / 2);
                    surface.Print(mark);
                }
                surface.setFontSize(size);
            }
        }
        x1 += step * ux;
        y1 += step * uy;
        state.toGo -= step;
        left -= step;
        // With dash 0.1 and gap 0.05, a segment of 0.12 draws 0.1, spends 0.02 of the gap and
        // returns here with 0.03 to go. When a dash ends exactly at the segment's end, the next
        // pass has a step of 0 and returns with the whole gap still to come.
        if (state.toGo > 0 || step <= 0)
            return;
        state.penUp = !state.penUp;
        state.toGo = state.penUp ? gap : dash;
    }
}

} // namespace stratik
