#pragma once
// The data renderers of a log page, called by the column pass on the log pages of an
// ordinary log, in this order, after every column's heading and scale: descriptions
// and graphic log (which sets job.logTop and job.logBottom and draws the images),
// samples, and the well when the template has a well column.
#include <QString>

namespace draw {
class DrawingSurface;
}

namespace stratik {

struct PrintJobState;

// Layer descriptions, consistency and group symbols, contacts and the graphic log's fills.
void printusingtemplate_descriptions(draw::DrawingSurface& surface, PrintJobState& job, int page, double wellOffset,
                                     const QString& boundaryWidth, const QString& doubleBottom, double widthFactor,
                                     bool shrinkConsistency, bool shrinkUscs);

// Sampler symbols, labels, blow counts, laboratory values, remarks and water levels;
// labColumns is the number of enabled laboratory columns of the page. Unknown sampler
// codes set job.undefinedSamplers and are appended to job.undefinedSamplerText.
void printusingtemplate_samples(draw::DrawingSurface& surface, PrintJobState& job, int labColumns, int page,
                                double wellOffset, bool waterOnLog, bool shrinkBlowCount);

// Casing, screens, end caps, backfill, well box, protector and labels.
void printusingtemplate_well(draw::DrawingSurface& surface, PrintJobState& job, int page, double wellOffset);

} // namespace stratik
