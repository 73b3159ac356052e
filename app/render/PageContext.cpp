/*
 * Places a depth on a log page by linear interpolation between page breaks.
 */
#include "render/PageContext.h"

#include "render/PrintJobState.h"

#include <cmath>

namespace stratik {

double PageContext::depthY(const PrintJobState& job, double depth, int page) const
{
    const double top = job.pageBreak(page - 1), span = job.pageBreak(page) - top;
    if (!(span != 0) || !std::isfinite(span))
        return logTop;
    // Breaks 10 and 20, log area 1 to 9: depth 15 gives 5.
    return logTop + (logBottom - logTop) * (depth - top) / span;
}

} // namespace stratik
