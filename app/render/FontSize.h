#pragma once
// Font sizes as the surface can render them, and the total depth of a log.
namespace draw {
class DrawingSurface;
}

namespace stratik {

struct LogReader;

// Sets the surface's font size to size points. With exact, when the surface renders a
// larger size (sizes snap to whole device pixels), the size set is lowered in 0.05
// point steps from the size it reported until it reports no more than 0.1 point above
// size; the steps end when the size would fall below 0.05 point.
void setFontSize(draw::DrawingSurface& surface, double size, bool exact);

// The total depth of log in its input depth unit: the larger of the leading number of
// header input totalDepthColumn (when above 0) and the deepest layer top or ticked
// pipe depth; 0 for an empty log.
double getTotalDepth(const LogReader& log, int totalDepthColumn);

} // namespace stratik
