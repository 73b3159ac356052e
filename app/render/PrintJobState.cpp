#include "render/PrintJobState.h"

namespace stratik {

double PrintJobState::pageBreak(int n) const
{
    if (n <= 0)
        return -wellOffset;
    return firstPageRange + (n - 1) * remainingPageRange;
}

} // namespace stratik
