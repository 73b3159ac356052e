#include "render/SheetCount.h"

#include "core/ProgramState.h"
#include "render/PrintJobState.h"
#include "render/LogReader.h"

#include <text/numbers.h>

#include <algorithm>
#include <cmath>

namespace stratik {
namespace {

double number(const QString& text) { return text::val(text.trimmed().toStdString()); }

} // namespace

double logDepth(const LogReader& log, int totalDepthColumn)
{
    const double factor = log.units.depthFactor;
    const double total = log.autoDepth ? 0 : number(log.inputvalue(totalDepthColumn)) * factor;
    double deepest = -100000;
    for (int row = log.layers.FixedRows(); row < log.layers.Rows(); ++row)
        deepest = std::max(deepest, number(log.layers.TextMatrix(row, 1)));
    for (int pipe = 0; pipe < 2; ++pipe)
        if (log.pipeInstalled[pipe])
            deepest = std::max(deepest, number(log.pipeDepth[pipe]));
    return std::max(deepest * factor, total);
}

int sheetCount(double depth, double firstPageDepth, double pageDepthSpan)
{
    if (depth <= firstPageDepth)
        return 1;
    if (pageDepthSpan <= 0)
        return 2;
    // One sheet for the first depth span, then one for each later span begun; counted
    // without a loop so that a huge depth over a tiny span cannot hold the job.
    const double later = std::ceil((depth - firstPageDepth) / pageDepthSpan);
    return later < kMaxSheets ? 1 + static_cast<int>(later) : kMaxSheets;
}

int getDepthRange(const LogReader& log, const PrintJobState& job, double depth)
{
    return sheetCount(depth >= 0 ? depth : logDepth(log, job.totalDepthColumn), job.firstPageRange,
                      job.remainingPageRange);
}

} // namespace stratik
