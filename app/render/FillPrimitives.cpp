#include "render/FillPrimitives.h"

#include "render/FillWindow.h"
#include "render/PrintJobState.h"
#include "render/SamplerSymbols.h"

#include <draw/DrawingSurface.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

namespace stratik {
namespace {

double roundEven(double v) { return std::nearbyint(v); }

// Room made for about as many dots as a fill will hold, before they are counted out:
// the vector does not copy itself while it grows. Never more than a million at first,
// whatever the box: a larger fill grows past it as usual.
void reserveDots(std::vector<QPointF>& centres, double expected)
{
    centres.reserve(size_t(std::clamp(expected, 0.0, double(1 << 20))));
}

// The scattered dots' one generator: a fixed seed, never reseeded by the program.
std::mt19937& scatterGenerator()
{
    static std::mt19937 generator(20261212u);
    return generator;
}

// The number of grid points passed over before the next dot: each point gets a dot
// with probability 1/100, so the gaps are geometric. One draw per dot rather than
// one per point keeps fine grids cheap. q is a multiple of 2^-32, so 1 - q is exact
// and log() gives what log1p(-q) gives at half its cost.
long long pointsBeforeNextDot()
{
    static const double logMiss = std::log(0.99);
    const double q = std::generate_canonical<double, 32>(scatterGenerator());
    return static_cast<long long>(std::floor(std::log(1.0 - q) / logMiss));
}

} // namespace

void drawHorizontalLines(draw::DrawingSurface& surface, double x1, double y1, double x2, double y2, double spacing)
{
    if (!(spacing > 0))
        return;
    spacing = std::max(spacing, kMinFillStep);
    if (!cutBoxToPage(surface, x1, y1, x2, y2, 0, spacing))
        return;
    for (long long k = 0, n = stepCount(y1, y2, spacing); k < n; ++k) {
        const double y = y1 + k * spacing;
        surface.Line(x1, y, x2, y);
    }
}

void drawLineFill(draw::DrawingSurface& surface, double x1, double y1, double x2, double y2, double spacing,
                  double thickness, bool dashed)
{
    if (!(spacing > 0))
        return;
    spacing = std::max(spacing, kMinFillStep);
    double dash = 0, gap = 0;
    if (dashed) {
        dash = surface.ScaleY(0.05, draw::kInches, draw::kPixels);
        gap = surface.ScaleY(0.03, draw::kInches, draw::kPixels);
    }
    // Dashed and solid lines alternate, so the lines keep their place by pairs.
    if (!cutBoxToPage(surface, x1, y1, x2, y2, dashed ? 2 * spacing : spacing, dashed ? dash + gap : 0))
        return;
    if (!dashed)
        dash = y2 - y1;
    // Passes beyond the spacing only paint over pixels already painted.
    const double passes = std::min({thickness, std::ceil(spacing), x2 - x1 + 1});
    const long long columns = stepCount(x1, x2, spacing);
    for (int i = 1; i <= passes; ++i) {
        bool dashedColumn = false;
        for (long long k = 0; k < columns; ++k) {
            const double x = x1 + k * spacing + i;
            if (dashedColumn) {
                for (long long d = 0, n = stepCount(y1, y2, dash + gap); d < n; ++d) {
                    const double y = y1 + d * (dash + gap);
                    surface.Line(x, y, x, y + dash);
                }
            } else {
                surface.Line(x, y1, x, y2);
            }
            if (dashed)
                dashedColumn = !dashedColumn;
        }
    }
}

void drawCircleFill(draw::DrawingSurface& surface, const PrintJobState& job, double x1, double y1, double x2, double y2,
                    double spacingFactor, double sizeFactor, bool scattered)
{
    const int savedFillStyle = surface.FillStyle();
    surface.setFillStyle(draw::kFillSolid);
    surface.setFillColor(0);
    const double u = surface.ScaleX(0.5, draw::kInches, draw::kPixels);
    const double r = u * sizeFactor * (1 + job.widthFactor / 4) / 200;
    if (!std::isfinite(r)) {
        surface.setFillStyle(savedFillStyle);
        return;
    }
    // Collected and drawn in one call: a column holds tens of thousands of dots.
    std::vector<QPointF> centres;
    if (scattered) {
        const double g = u * spacingFactor / 100;
        if (g > 0 && cutBoxToPage(surface, x1, y1, x2, y2, g, g)) {
            const long long columns = stepCount(x1, x2, g), rows = stepCount(y1, y2, g);
            // Point p of the grid is at column p / rows, row p % rows: walked here
            // without a division per dot.
            const long long points = columns * rows;
            reserveDots(centres, double(columns) * double(rows) * 0.011 + 16);  // one point in 100, and some
            long long p = pointsBeforeNextDot();
            if (rows > 0 && p < points) {
                long long column = p / rows, row = p % rows;
                while (p < points) {
                    centres.emplace_back(x1 + column * g, y1 + row * g);
                    const long long gap = 1 + pointsBeforeNextDot();
                    p += gap;
                    row += gap;
                    if (row >= rows) {
                        column += row / rows;
                        row %= rows;
                    }
                }
            }
        }
    } else {
        const double h = u * spacingFactor / 10;
        if (h > 0 && cutBoxToPage(surface, x1, y1, x2, y2, h, 2 * h)) {
            // Two sets of rows 2h apart, the second shifted h/2 right and h down.
            const double shifts[2][2] = {{0, 0}, {h / 2, h}};
            // Each set holds about one dot per h across and per 2h down.
            reserveDots(centres, 2 * ((x2 - x1) / h + 1) * ((y2 - y1) / (2 * h) + 1));
            for (const auto& shift : shifts) {
                const double a0 = x1 + r / 2 + shift[0], b0 = y1 + r / 2 + shift[1];
                const long long columns = stepCount(a0, x2 - r / 2, h), rows = stepCount(b0, y2 - r / 2, 2 * h);
                for (long long i = 0; i < columns; ++i)
                    for (long long j = 0; j < rows; ++j)
                        centres.emplace_back(a0 + i * h, b0 + j * 2 * h);
            }
        }
    }
    surface.Circles(std::move(centres), r);
    surface.setFillStyle(savedFillStyle);
}

void resetScatterSequence() { scatterGenerator().seed(20261212u); }

void drawQuadFill(draw::DrawingSurface& surface, double x1, double y1, double x2, double y2)
{
    if (!cutBoxToPage(surface, x1, y1, x2, y2))
        return;
    drawFilledBox(surface, x1, y1, x2, y2);
}

void drawLineRow(draw::DrawingSurface& surface, double x1, double y1, double x2, double y2, double spacing)
{
    const double d = std::max(spacing * 1.5, kMinFillStep);
    if (!(spacing > 0) || !cutBoxToPage(surface, x1, y1, x2, y2))
        return;
    const long long first = static_cast<long long>(std::floor((y1 - x2) / d + 1));
    const long long last = static_cast<long long>(std::floor((y2 - x1) / d));
    for (long long i = first; i <= last; ++i) {
        double xa = x1, xb = x2, ya = xa + i * d, yb = xb + i * d;
        if (ya < y1) {
            xa = y1 - i * d;
            ya = xa + i * d;
        }
        if (yb > y2) {
            xb = y2 - i * d;
            yb = xb + i * d;
        }
        surface.Line(xa, ya, xb, yb);
    }
}

void drawLinePattern(draw::DrawingSurface& surface, double x1, double y1, double x2, double y2, double spacing)
{
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    const double f = std::max(spacing, kMinFillStep);
    if (!(spacing > 0) || !cutBoxToPage(surface, x1, y1, x2, y2))
        return;
    // Falling lines y = x + i f.
    for (long long i = static_cast<long long>(std::floor((y1 - x2) / f + 1)),
                   last = static_cast<long long>(std::floor((y2 - x1) / f));
         i <= last; ++i) {
        double xa = roundEven(x1), xb = roundEven(x2);
        double ya = roundEven(i * f + xa), yb = roundEven(i * f + xb);
        if (ya < y1) {
            xa = roundEven(y1 - i * f);
            ya = roundEven(i * f + xa);
        }
        if (yb > y2) {
            xb = roundEven(y2 - i * f);
            yb = roundEven(i * f + xb);
        }
        surface.Line(xa, ya, xb, yb);
    }
    // Rising lines y = i f - x.
    for (long long i = static_cast<long long>(std::floor((x1 + y1) / f + 1)),
                   last = static_cast<long long>(std::floor((x2 + y2) / f));
         i <= last; ++i) {
        double xa = roundEven(x1), xb = roundEven(x2);
        double ya = roundEven(i * f - xa), yb = roundEven(i * f - xb);
        if (yb < y1) {
            xb = roundEven(i * f - y1);
            yb = roundEven(i * f - xb);
        }
        if (ya > y2) {
            xa = roundEven(i * f - y2);
            ya = roundEven(i * f - xa);
        }
        surface.Line(xa, ya, xb, yb);
    }
}

} // namespace stratik
