#pragma once
// The pictures of a log's images table placed on one log page.
namespace draw {
class DrawingSurface;
}

namespace stratik {

struct LogReader;
struct PrintJobState;

// Paints every picture of log whose top depth falls on log page pageNumber into its
// target column ("Material Description", "Laboratory 1" to "Laboratory 4",
// "Remarks"), as tall as its scaled length, shrunk in proportion to the column's
// width and justified "Left", "Center" or "Right". Depths are converted to the
// output unit and use the page window of the layers. Missing files and columns
// are skipped; a failure is reported and the next picture goes on.
void printusingtemplate_images(draw::DrawingSurface& surface, const PrintJobState& job, const LogReader& log,
                               int pageNumber);

} // namespace stratik
