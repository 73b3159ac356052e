#pragma once
// Font sizes as the surface can render them, and the total depth of a log.
#include <functional>

namespace draw {
class DrawingSurface;
}

namespace stratik {

// No text of a printed log is made smaller than this: a sheet that could only be
// fitted below it is not fitted without asking.
inline constexpr double kSmallestTextSize = 4.0;
// Text the user asked to have smaller than kSmallestTextSize is not made smaller than
// this: below it no printer draws a legible letter.
inline constexpr double kTiniestTextSize = 1.0;

// The largest size the surface renders from size down to kSmallestTextSize at which
// fits() holds (fits reads the surface's font, which is set to each size tried; the
// smaller the size, the likelier it holds): size itself when it fits or lies below
// kSmallestTextSize, the smallest size when none fits. The surface's font size is put
// back. A guess of where the answer lies (0: none) only saves sizes tried.
double largestFittingSize(draw::DrawingSurface& surface, double size, const std::function<bool()>& fits,
                          double guess = 0);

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
