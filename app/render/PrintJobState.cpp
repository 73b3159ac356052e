#include "render/PrintJobState.h"

#include <cmath>

namespace stratik {

PrintJobState printJob;

double PrintJobState::pageBreak(int n) const
{
    if (n <= 0)
        return -wellOffset;
    return firstPageRange + (n - 1) * remainingPageRange;
}

double PrintJobState::depthY(double depth, int page) const
{
    const double top = pageBreak(page - 1), span = pageBreak(page) - top;
    if (!(span != 0) || !std::isfinite(span))
        return logTop;
    return logTop + (logBottom - logTop) * (depth - top) / span;
}

} // namespace stratik
