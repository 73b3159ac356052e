/*
 * Draws one depth interval of the well in section: pipe walls with their slots or cap, then
 * hatched fill in the spaces between. drawWellConstruction lists the wall positions from left to
 * right in b, has drawCasing draw each pipe between two of them, then moves positions together
 * where a pipe has ended so that the fill closes over its place. The x it returns lets the caller
 * find the first pipe.
 */
#include "render/WellDiagram.h"

#include "render/MaterialFill.h"

#include <draw/DrawingSurface.h>

#include <cmath>
#include <vector>

namespace stratik {
namespace {

bool isAbsent(const QString& casing) { return casing.isEmpty() || casing == QLatin1String("None"); }
bool endsHere(const QString& casing) { return isAbsent(casing) || casing == QLatin1String("End Cap"); }

// Draws one pipe's casing between the walls xL and xR. innermost: the first pipe or
// the inner pipe, which owns the well box and slotCount even a short interval.
void drawCasing(draw::DrawingSurface& surface, const QString& casing, double xL, double xR, double x1, double y1,
                double x2, double y2, double boxHeight, bool innermost)
{
    if (casing == QLatin1String("Blank") || casing == QLatin1String("Slotted")) {
        surface.Line(xL, y1, xL, y2);
        surface.Line(xR, y1, xR, y2);
        if (casing == QLatin1String("Blank") || !(y2 > y1))
            return;
        // Slots stand about 0.05 apart, stretched to fill the interval exactly: a height of 0.98
        // gives 19.6, rounded to 20, so 21 lines at a step of 0.049. A height of 0.02 rounds to 0;
        // the innermost pipe then still gets a line at each end, another pipe just its walls.
        double slotCount = std::nearbyint((y2 - y1) / 0.05);
        if (slotCount <= 0) {
            if (!innermost)
                return;
            slotCount = 1;
        }
        const double step = (y2 - y1) / slotCount;
        for (int k = 0; k <= slotCount; ++k)
            surface.Line(xL, y1 + k * step, xR, y1 + k * step);
    } else if (casing == QLatin1String("End Cap")) {
        surface.Line(xL, y1, xR, y1);
    } else if (casing == QLatin1String("Well Box") && innermost) {
        drawWellBox(surface, x1, y1, x2, y1 + boxHeight);
    }
}

} // namespace

double drawWellConstruction(draw::DrawingSurface& surface, const PrintJobState& job, double x1, double y1, double x2,
                            double y2, const QString& fill, int pipes, const QString& casing1, const QString& casing2,
                            double boxHeight, bool doubleCased)
{
    if (pipes < 1)
        pipes = 0;
    if (pipes > 2)
        return 0.05;
    const double m = (x1 + x2) / 2;
    const bool doubled = pipes == 2 && doubleCased;
    std::vector<double> b;
    int fills = pipes + 1;
    double centre = 0.05;
    if (pipes == 0) {
        b = {x1, x2};
    } else if (pipes == 1) {
        b = {x1, m - 0.05, m + 0.05, x2};
        centre = m;
        drawCasing(surface, casing1, b[1], b[2], x1, y1, x2, y2, boxHeight, true);
        // With no pipe the right box starts where the left one ends, so the two cover the full
        // width; an "End Cap" keeps the gap.
        if (isAbsent(casing1))
            b[2] = b[1];
    } else if (!doubled) {
        b = {x1, m - 0.125, m - 0.025, m + 0.025, m + 0.125, x2};
        centre = m - 0.075;
        drawCasing(surface, casing1, b[1], b[2], x1, y1, x2, y2, boxHeight, true);
        drawCasing(surface, casing2, b[3], b[4], x1, y1, x2, y2, boxHeight, false);
        // Fill box k spans b[2k] to b[2k + 1]. Once pipe 1 has ended, the left box reaches pipe
        // 2's wall at m + 0.025 and the middle box has no width.
        if (endsHere(casing1))
            b[1] = b[2] = b[3];
        // Once pipe 2 has ended, the middle box reaches x2 and the last is dropped; with pipe 1
        // absent too, one box covers x1 to x2.
        if (endsHere(casing2)) {
            b[3] = b[4] = b[5];
            --fills;
            if (isAbsent(casing1)) {
                b[1] = x2;
                --fills;
            }
        }
    } else {
        b = {x1, x1 + 0.05, m - 0.05, m + 0.05, x2 - 0.05, x2};
        centre = m;
        drawCasing(surface, casing1, b[2], b[3], x1, y1, x2, y2, boxHeight, true);
        drawCasing(surface, casing2, b[1], b[4], x1, y1, x2, y2, boxHeight, false);
        // An ended inner pipe leaves a single grout box between the outer walls b[1] and b[4].
        if (endsHere(casing1))
            b[2] = b[3] = b[4];
        if (endsHere(casing2)) {
            b[1] = b[2];
            b[4] = b[5];
        }
    }

    if (y2 > y1) {
        QString material = fill;
        if (material == QLatin1String("Sand"))
            material = QStringLiteral("SP");
        else if (material == QLatin1String("Bentonite"))
            material = QStringLiteral("CL");
        auto fillBox = [&](double left, double right, const QString& name) {
            HatchBox(surface, job, surface.ScaleX(left, surface.ScaleMode(), draw::kPixels),
                     surface.ScaleY(y1, surface.ScaleMode(), draw::kPixels),
                     surface.ScaleX(right, surface.ScaleMode(), draw::kPixels),
                     surface.ScaleY(y2, surface.ScaleMode(), draw::kPixels), name, false, false);
        };
        if (!doubled) {
            for (int k = 0; k < fills; ++k)
                fillBox(b[2 * k], b[2 * k + 1], material);
        } else {
            fillBox(b[0], b[1], material);
            fillBox(b[1], b[2], b[2] == x2 ? material : QStringLiteral("Grout"));
            // An ended outer pipe has made b[4] a copy of b[5], which is x2, so the exact
            // comparison holds and the box gets the surrounding material instead of grout.
            fillBox(b[3], b[4], b[4] == x2 ? material : QStringLiteral("Grout"));
            fillBox(b[4], b[5], material);
        }
    }
    return centre;
}

void drawWellBox(draw::DrawingSurface& surface, double x1, double y1, double x2, double y2)
{
    constexpr double e = 0.01;
    const int saved = surface.DrawWidth();
    // The pen is 0.02 wide and the outer and inner outlines run 0.01 apart, so their strokes
    // overlap without a gap.
    surface.setDrawWidth(static_cast<int>(std::nearbyint(surface.ScaleX(2 * e, surface.ScaleMode(), draw::kPixels))));
    surface.Line(x1, y1, x2, y1);
    surface.LineTo(x2, y2);
    surface.LineTo(x2 - e, y2);
    surface.LineTo(x2 - e, y1 + e);
    surface.LineTo(x1 + e, y1 + e);
    surface.LineTo(x1 + e, y2);
    surface.LineTo(x1, y2);
    surface.LineTo(x1, y1);
    surface.setDrawWidth(saved);
}

} // namespace stratik
