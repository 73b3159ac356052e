#include "render/FontSize.h"

#include "render/LogReader.h"

#include <draw/DrawingSurface.h>
#include <text/numbers.h>

#include <algorithm>

namespace stratik {
namespace {

double number(const QString& text) { return text::val(text.trimmed().toStdString()); }

} // namespace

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
    double stated = 0;
    const double input = number(log.inputvalue(totalDepthColumn));
    if (input > 0)
        stated = input;
    double deepest = -100000;
    for (int row = log.layers.FixedRows(); row < log.layers.Rows(); ++row)
        deepest = std::max(deepest, number(log.layers.TextMatrix(row, 1)));
    for (int pipe = 0; pipe < 2; ++pipe)
        if (log.pipeInstalled[pipe])
            deepest = std::max(deepest, number(log.pipeDepth[pipe]));
    return stated > deepest ? stated : deepest;
}

} // namespace stratik
