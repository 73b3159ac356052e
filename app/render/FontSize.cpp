#include "render/FontSize.h"

#include "core/Strings.h"
#include "render/LogReader.h"

#include <draw/DrawingSurface.h>

#include <algorithm>
#include <cmath>

namespace stratik {

void setFontSize(draw::DrawingSurface& surface, double size, bool exact)
{
    surface.setFontSize(size);
    if (!exact)
        return;
    double current = surface.FontSize();
    // 0.05 point a step; the floor keeps a surface that cannot go small enough from
    // being stepped for ever.
    while (surface.FontSize() - size > 0.1 && current - 0.05 >= 0.05) {
        current -= 0.05;
        surface.setFontSize(current);
    }
}

double largestFittingSize(draw::DrawingSurface& surface, double size, const std::function<bool()>& fits, double guess)
{
    const double kept = surface.FontSize();
    // The sizes the surface renders lie one layout pixel apart.
    const double step = 72.0 / surface.textDpi();
    auto at = [&](long pixels) {
        surface.setFontSize(pixels * step);
        return fits();
    };
    if (!(size > kSmallestTextSize) || !std::isfinite(size))
        return size;
    size = std::min(size, 2000.0);  // as large as a surface renders
    long over = std::lround(size / step), fitting = std::lround(kSmallestTextSize / step);
    double result = size;
    surface.setFontSize(size);
    if (!fits()) {
        result = fitting * step;
        if (at(fitting)) {
            // Each size tried is a font to build and text to measure: from a good guess
            // the answer is bracketed in a few steps either side of it.
            if (std::isfinite(guess) && guess > 0 && over - fitting > 2) {
                long k = std::clamp(std::lround(std::min(guess, size) / step), fitting + 1, over - 1), stride = 1;
                if (at(k)) {
                    fitting = k;
                    for (k = fitting + 1; k < over && at(k); k = std::min(over, fitting + (stride *= 2)))
                        fitting = k;
                    over = std::min(over, k);
                } else {
                    over = k;
                    for (k = over - 1; k > fitting && !at(k); k = std::max(fitting, over - (stride *= 2)))
                        over = k;
                    fitting = std::max(fitting, k);
                }
            }
            while (over - fitting > 1) {
                const long middle = (over + fitting) / 2;
                (at(middle) ? fitting : over) = middle;
            }
            result = fitting * step;
        }
    }
    surface.setFontSize(kept);
    return result;
}

double getTotalDepth(const LogReader& log, int totalDepthColumn)
{
    const double input = leadingNumber(log.inputvalue(totalDepthColumn));
    const double stated = input > 0 ? input : 0;
    const double deepest = deepestLayerOrCasing(log);
    return stated > deepest ? stated : deepest;
}

} // namespace stratik
