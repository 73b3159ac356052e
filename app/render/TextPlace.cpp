#include "render/TextPlace.h"

#include <draw/DrawingSurface.h>

namespace stratik {

std::optional<double> clearTextY(const draw::DrawingSurface& surface, double x, double y, const QString& text,
                                 double reach)
{
    const double width = surface.TextWidth(text), height = surface.TextHeight(text);
    const double step = height / 4;
    if (!(step > 0))
        return y;
    for (int k = 0; k * step <= reach; ++k)
        for (const double candidate : {y + k * step, y - k * step})
            if (!surface.TextPrintedIn(x, candidate, x + width, candidate + height))
                return candidate;
    return std::nullopt;
}

} // namespace stratik
