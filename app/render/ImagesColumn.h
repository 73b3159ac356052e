#pragma once
// The pictures of a log's images table on one log page.
namespace draw {
class DrawingSurface;
}

namespace stratik {

struct LogReader;
struct PrintJobState;

// Paints every picture of log page pageNumber where the job's plan (sheetPlan) placed
// it: in its target column ("Material Description", "Laboratory 1" to "Laboratory 4",
// "Remarks") at its top depth, as tall as its scaled length, shrunk in proportion to
// the column's width and to end above the log's foot, justified "Left", "Center" or
// "Right"; no text of the sheet stands over it. A picture that cannot be read is
// named at the end of the job; a failure is reported and the next picture goes on.
void drawImagesColumn(draw::DrawingSurface& surface, const PrintJobState& job, const LogReader& log,
                      int pageNumber);

} // namespace stratik
