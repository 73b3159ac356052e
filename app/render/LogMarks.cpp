/*
 * Draws the marks and scales of a log sheet from plain lines, arcs and polygons. Several shapes
 * are traced by a Line and then LineTo calls, which go on from where the last line ended, so the
 * order of the calls is part of the shape. The scale functions change the pen width for their own
 * lines and put it back at the end. drawQuad leaves its fill, draw style and polygon mode set on
 * the surface.
 */
#include "render/LogMarks.h"

#include "render/FontSize.h"
#include "render/PrintJobState.h"
#include "render/LogColumns.h"
#include "render/SamplerSymbols.h"

#include <draw/DrawingSurface.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace stratik {
namespace {

constexpr double kPi = 3.1415926536;  // as the arcs have always been drawn

// A scale's label: the number's shortest form, with its leading zero ("0.8").
QString labelText(double v)
{
    // Fifteen digits hide binary rounding, so 0.1 + 0.2 reads "0.3". A negative zero gets no sign,
    // as it is not below 0.
    const QString s = QString::number(std::fabs(v), 'g', 15);
    return v < 0 ? QLatin1Char('-') + s : s;
}

int scaledWidth(int width, double factor) { return static_cast<int>(std::nearbyint(width * factor)); }

} // namespace

void drawContactTick(draw::DrawingSurface& surface, double x, double y, bool arrow)
{
    surface.Line(x, y, x + 0.15, y);
    if (!arrow)
        return;
    surface.LineTo(x + 0.15, y + 0.075);
    surface.Line(x + 0.15, y + 0.075, x + 0.12, y + 0.025);
    surface.Line(x + 0.15, y + 0.075, x + 0.18, y + 0.025);
}

void drawContactArc(draw::DrawingSurface& surface, double x, double top, double bottom)
{
    const double w = bottom - top;
    // A fifth of the height, but at most 0.05, so that a thin span gets smaller corners: a height
    // of 0.1 gives 0.02, one of 0.5 the full 0.05.
    const double r = std::min(w / 5, 0.05);
    const double xc = x + 0.125, ym = top + w / 2;
    surface.Circle(xc, top + r, r, 0, kPi / 2);
    surface.Line(xc + r, top + r, xc + r, ym - 0.025);
    surface.LineTo(xc + 2 * r, ym);
    surface.LineTo(xc + r, ym + 0.025);
    surface.LineTo(xc + r, bottom - r);
    surface.Circle(xc, bottom - r, r, 1.5 * kPi, 0);
}

void drawQuad(draw::DrawingSurface& surface, double xa, double ya, double xb, double yb, double size)
{
    // The leader's start serves only this test; the head points left whichever way the leader
    // runs.
    if (xa == xb && ya == yb)
        return;
    // Polygon is given whole pixels, so each corner is converted from inches and rounded here,
    // which frees the head from the surface's current scale mode.
    auto pixel = [&](double x, double y) {
        return QPoint(static_cast<int>(std::nearbyint(surface.ScaleX(x, draw::kInches, draw::kPixels))),
                      static_cast<int>(std::nearbyint(surface.ScaleY(y, draw::kInches, draw::kPixels))));
    };
    surface.setFillStyle(draw::kFillSolid);
    surface.setFillColor(0);
    surface.setDrawStyle(0);
    surface.SetPolyFillMode(draw::kPolyWinding);
    surface.Polygon({pixel(xb, yb), pixel(xb + size, yb + size / 3), pixel(xb + size, yb - size / 3), pixel(xb, yb)});
}

void drawWaterSymbol(draw::DrawingSurface& surface, double x, double y, const QString& label, bool mirrored,
                     bool filled, double bottom)
{
    // Every sideways offset of the mark is multiplied by d, so the same calls draw it to the right
    // or to the left.
    const double d = mirrored ? -1 : 1;
    const double xe = x + 0.15 * d;
    surface.Line(x, y, xe, y);
    surface.LineTo(xe + 0.03 * d, y - 0.05);
    surface.LineTo(xe - 0.03 * d, y - 0.05);
    surface.LineTo(xe, y);
    surface.LineTo(xe + 0.03 * d, y);
    if (!label.isEmpty()) {
        // Beside the mark, centred on its line.
        surface.setCurrentX(mirrored ? x - 0.12 - surface.TextWidth(label + QLatin1Char('W')) : x + 0.18);
        surface.setCurrentY(y - surface.TextHeight(label) / 2);
        surface.Print(label);
    }
    for (int i = 1; i <= 2 && y + 0.02 * i <= bottom; ++i) {
        // Half the length of each short line: 0.03 for the first, 0.02 for the second.
        const double half = 0.03 * d * (4 - i) / 3;
        surface.Line(xe - half, y + 0.02 * i, xe + half, y + 0.02 * i);
    }
    if (filled)
        drawTriangle(surface, xe, y, xe + 0.03 * d, y - 0.05, xe - 0.03 * d, y - 0.05);
}

void drawScaleLine(draw::DrawingSurface& surface, double left, double top, double width, double height,
                   double widthFactor)
{
    const double right = left + width, bottom = top + height;
    const int saved = surface.DrawWidth();
    surface.setDrawWidth(scaledWidth(saved, widthFactor));
    surface.Line(left, top, left, bottom);
    surface.Line(right, top, right, bottom);
    surface.Line(left, top, right, top);
    surface.Line(left, bottom, right, bottom);
    surface.setDrawWidth(saved);
}

void drawScaleTicks(draw::DrawingSurface& surface, const PrintJobState& job, double x, double top, double height,
                    double startValue, double endValue, bool reversed, bool ticksRight, bool labels, double widthFactor,
                    double maxLabelWidth)
{
    // Equal values would divide by zero in the scale below, and an infinite end would keep the
    // tick loops from finishing.
    if (startValue == endValue || !std::isfinite(startValue) || !std::isfinite(endValue))
        return;
    const double entrySize = surface.FontSize();
    const int savedWidth = surface.DrawWidth();
    surface.setDrawWidth(scaledWidth(savedWidth, widthFactor));

    // tickAt subtracts the length from x, so a negative one runs to the right.
    const double major = ticksRight ? -0.1 : 0.1, minor = ticksRight ? -0.05 : 0.05;
    const double bottom = top + height;
    surface.Line(x, top, x, bottom);

    // Values run from startValue at the top to endValue at the foot; a reversed scale
    // counts down.
    const double direction = reversed ? -1 : 1;
    // The units to cover in the scale's own direction: 100 down to 80 on a reversed scale gives
    // 20. Values running the other way give a negative n, and neither loop below runs.
    const double n = (endValue - startValue) * direction;
    const double scale = height / std::fabs(endValue - startValue);
    auto tickAt = [&](double i, double length) {
        const double y = top + scale * i;
        surface.Line(x, y, x - length, y);
        return y;
    };
    // Ticks are counted from startValue, not from whole numbers: a scale from 2.5 to 12.5 has its
    // major ticks at 2.5, 7.5 and 12.5, and a height of 5 sets its units 0.5 apart.
    for (double i = 0; i <= n; ++i)
        tickAt(i, minor);

    setFontSize(surface, 8, job.previewMode);
    surface.setFontBold(true);
    const bool leftLabels = !ticksRight && labels;
    const bool rightLabels = reversed && ticksRight && labels;
    for (double i = 0; i <= n; i += 5) {
        const double y = tickAt(i, major);
        const double tickEnd = x - major;
        const double value = startValue + direction * i;
        const QString text = labelText(value);
        if (!leftLabels && !rightLabels)
            continue;
        // Every label starts from 8 pt and is made smaller, not below the smallest text,
        // until it and the space before its tick fit the room.
        setFontSize(surface, 8, job.previewMode);
        if (maxLabelWidth > 0) {
            // Text widths grow about in step with the size: the guess for the search.
            const QString spaced = text + QLatin1Char(' ');
            // If the text measures 0.6 at 8 pt and the room is 0.3, the guess is 4 pt; a zero
            // width passes 0 instead of dividing by it.
            const double width = surface.TextWidth(spaced);
            setFontSize(surface, largestFittingSize(surface, 8, [&] {
                            return surface.TextWidth(spaced) <= maxLabelWidth;
                        }, width > 0 ? surface.FontSize() * maxLabelWidth / width : 0), job.previewMode);
        }
        const double labelX = leftLabels ? tickEnd - surface.TextWidth(text) - surface.TextWidth(QStringLiteral(" "))
                                         : tickEnd + surface.TextWidth(QStringLiteral(" "));
        surface.setCurrentX(labelX);
        // Centred on its tick, but the first and last labels stay clear of the frame
        // lines at the scale's top and foot.
        const double h = surface.TextHeight(text);
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // does not allow, when the scale is shorter than a line of text.
        surface.setCurrentY(std::clamp(y - h / 2, top + 0.01, std::max(top + 0.01, bottom - h - 0.01)));
        // Printed as measured: a space from its tick, no more.
        surface.Print(text);
    }
    surface.setDrawWidth(savedWidth);
    setFontSize(surface, entrySize, job.previewMode);
    // Bold is switched off, not put back, so a caller that prints in bold has to set it again.
    surface.setFontBold(false);
}

} // namespace stratik
