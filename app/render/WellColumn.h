#pragma once
// The well column of one page of a well log: the well diagram interval by interval,
// the well box, stick-up and protector above the ground on the first page, and the
// well labels with their leaders and groundwater marks in the remarks column.
#include "render/LabelRecord.h"
#include "render/WellRecord.h"

#include <utility>
#include <vector>

namespace draw {
class DrawingSurface;
}

namespace stratik {

struct LogReader;
struct PageContext;
struct PrintJobState;

// Draws log page pageNumber (1 for the first) of log's well on surface (inches),
// between the page's logTop and logBottom; nothing unless the template has a well column
// and pipe 1 is installed. The labels stand where the job's plan (sheetPlan) placed
// them in the remarks column, each leader running from its label to its mark (a label
// gone on to a later sheet is led by its depth instead). Reads the log and writes
// nothing else; a failure is reported and the rest of the column is drawn.
void drawWellColumn(draw::DrawingSurface& surface, const PrintJobState& job, const PageContext& context,
                    const LogReader& log, int pageNumber);

// The completed interval list of log page pageNumber of log's well, depths in the
// output unit: backfill, casing from its top (the casing elevation below the surface
// elevation of header input job.elevationColumn, else the stick-up), slotted
// intervals, pipe ends and end caps, and the page's top and bottom.
WellRecord wellIntervals(const LogReader& log, const PrintJobState& job, int pageNumber);

// The labels of log's well that show on the page from pageTop to pageBottom (output
// unit), with their label-grid rows, in row order (every label at one depth), and on
// the first page also the top-of-casing labels above its top. The top-of-casing
// labels of the first two rows are converted to the output unit.
std::vector<std::pair<int, WellLabel>> wellLabelsOfPage(const LogReader& log, double pageTop, double pageBottom,
                                                        bool firstPage);

// The size a well label prints at: as typed, logSize for "default" or none, 4 for a
// size that is not above 0.
double wellLabelSize(const WellLabel& label, double logSize);

} // namespace stratik
