/*
 * Cuts fill areas down to the printable page in double arithmetic, before positions become
 * integers. cutBoxToPage takes the page rectangle from pageWindow and trims each axis through
 * cutSpan, writing the box back only when both axes meet the page. stepCount bounds the number of
 * steps along a span, and devicePixel does the rounding to int.
 */
#include "render/FillWindow.h"

#include <draw/DrawingSurface.h>

#include <algorithm>
#include <cmath>

namespace stratik {

PageWindow pageWindow(const draw::DrawingSurface& surface)
{
    const double margin = 2.0 + 2.0 * surface.DrawWidth();
    const double width = surface.Width() / 1440.0 * surface.dpi();
    const double height = surface.Height() / 1440.0 * surface.dpi();
    return {-margin, -margin, width + margin, height + margin};
}

bool cutSpan(double& low, double& high, double wLow, double wHigh, double period)
{
    if (!std::isfinite(low) || !std::isfinite(high) || high < wLow || low > wHigh)
        return false;
    if (low < wLow) {
        if (period > 0 && std::isfinite(period)) {
            // With low -25, wLow 0 and period 10, two whole periods fit, so low becomes -5: still
            // before the window and in phase with the old anchor.
            const double periods = std::floor((wLow - low) / period);
            // Far beyond a double's precision the phase is lost anyway.
            low = periods < 0x1p52 ? low + periods * period : wLow;
            // Rounding in the product could carry low past wLow and leave a gap at the window's
            // edge.
            low = std::min(low, wLow);
        } else {
            low = wLow;
        }
    }
    high = std::min(high, wHigh);
    return low <= high;
}

bool cutBoxToPage(const draw::DrawingSurface& surface, double& x1, double& y1, double& x2, double& y2,
                  double periodX, double periodY)
{
    const PageWindow page = pageWindow(surface);
    double a = x1, b = x2, c = y1, d = y2;
    if (!cutSpan(a, b, page.x1, page.x2, periodX) || !cutSpan(c, d, page.y1, page.y2, periodY))
        return false;
    x1 = a;
    x2 = b;
    y1 = c;
    y2 = d;
    return true;
}

long long stepCount(double a, double b, double step)
{
    if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(step) || !(step > 0) || a > b)
        return 0;
    // From 0 to 10 by 5 gives 3, as both ends count.
    const double n = std::floor((b - a) / step + 1e-9) + 1;
    return n < 0x1p40 ? static_cast<long long>(n) : (1LL << 40);
}

int devicePixel(double v)
{
    if (std::isnan(v))
        return 0;
    return static_cast<int>(std::nearbyint(std::clamp(v, -0x1p30, 0x1p30)));
}

} // namespace stratik
