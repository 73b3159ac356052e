#include "render/FontSize.h"

#include "core/Strings.h"
#include "render/LogReader.h"

#include <draw/DrawingSurface.h>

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

double getTotalDepth(const LogReader& log, int totalDepthColumn)
{
    const double input = leadingNumber(log.inputvalue(totalDepthColumn));
    const double stated = input > 0 ? input : 0;
    const double deepest = deepestLayerOrCasing(log);
    return stated > deepest ? stated : deepest;
}

} // namespace stratik
