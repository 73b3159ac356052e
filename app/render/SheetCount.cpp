#include "render/SheetCount.h"

#include "core/ProgramState.h"
#include "core/Strings.h"
#include "render/PrintJobState.h"
#include "render/LogReader.h"

#include <algorithm>
#include <cmath>

namespace stratik {

double logDepth(const LogReader& log, int totalDepthColumn)
{
    const double factor = log.units.depthFactor;
    const double total = log.autoDepth ? 0 : leadingNumber(log.inputvalue(totalDepthColumn)) * factor;
    return std::max(deepestLayerOrCasing(log) * factor, total);
}

QString deepestDepthSource(const LogReader& log, int totalDepthColumn)
{
    QString source = QStringLiteral("the total depth");
    double deepest = log.autoDepth ? -HUGE_VAL : leadingNumber(log.inputvalue(totalDepthColumn));
    // The first layer holding the deepest top names it, where it lies below the total depth.
    if (const LogReader::DeepestRow layer = log.deepestLayerRow(); layer.row >= 0 && layer.top > deepest) {
        deepest = layer.top;
        source = QStringLiteral("the top of layer %1").arg(layer.row);
    }
    for (int pipe = 0; pipe < 2; ++pipe)
        if (const double depth = leadingNumber(log.pipeDepth[pipe]); log.pipeInstalled[pipe] && depth > deepest) {
            deepest = depth;
            source = QStringLiteral("the depth of pipe %1").arg(pipe + 1);
        }
    return source;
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

double sheetsNeeded(double depth, double firstPageDepth, double pageDepthSpan)
{
    if (!(depth > firstPageDepth))
        return 1;
    if (pageDepthSpan <= 0)
        return 2;
    return 1 + std::ceil((depth - firstPageDepth) / pageDepthSpan);
}

int getDepthRange(const LogReader& log, const PrintJobState& job, double depth)
{
    return sheetCount(depth >= 0 ? depth : logDepth(log, job.totalDepthColumn), job.firstPageRange,
                      job.remainingPageRange);
}

} // namespace stratik
