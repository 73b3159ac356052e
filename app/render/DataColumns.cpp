// Placeholder bodies of the data renderers: the log pages print their frames,
// headings and scales until the description, sample and well columns are written
// (their own sources replace this file).
#include "render/DataColumns.h"

namespace stratik {

void printusingtemplate_descriptions(draw::DrawingSurface&, PrintJobState&, int, double, const QString&,
                                     const QString&, double, bool, bool)
{
}

void printusingtemplate_samples(draw::DrawingSurface&, PrintJobState&, int, int, double, bool, bool) {}

void printusingtemplate_well(draw::DrawingSurface&, PrintJobState&, int, double) {}

} // namespace stratik
