/*
 * Turns page numbers into boundary depths and builds a bare job that carries only template values.
 */
#include "render/PrintJobState.h"

namespace stratik {

double PrintJobState::pageBreak(int n) const
{
    if (n <= 0)
        return -wellOffset;
    return firstPageRange + (n - 1) * remainingPageRange;
}

PrintJobState fillsJob(const TemplateState& values)
{
    PrintJobState job;
    job.templateState = values;
    return job;
}

} // namespace stratik
