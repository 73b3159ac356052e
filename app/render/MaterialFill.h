#pragma once
// The symbol of a named material filled into a box.
#include <QString>

namespace draw {
class DrawingSurface;
}

namespace stratik {

struct PrintJobState;

// Fills the box (device pixels, corners in any order) with the symbol of name:
// a name ending in "*" is a pattern of the pattern file; a name of the built-in
// table (a literal, or the entry of the job's legend, job.templateState, at a fixed
// position) gets its built-in fill; other names are split at " ", "-", "/" and "\"
// and each word is drawn over the box, and a single word is looked up in the pattern
// file. part is set only for the words of a split name. anchorAtBox anchors the
// gravel patterns at the first corner as passed instead of the page's origin.
// Built-in fills are solid black, spaced by job.hatchSize, dots sized by
// job.widthFactor. Leaves the scale mode as it was.
void HatchBox(draw::DrawingSurface& surface, const PrintJobState& job, double x1, double y1, double x2, double y2,
              const QString& name, bool part = false, bool anchorAtBox = false);

} // namespace stratik
