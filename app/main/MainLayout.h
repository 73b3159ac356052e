#pragma once
// The main window's geometry in twips (15 twips a pixel): its minimum size, the side
// pane with its two trees and splitters, and the tiling of document windows.
#include "core/FormUtils.h"

#include <QList>
#include <QRect>
#include <QSize>

namespace stratik {

inline constexpr int kMinFrameWidth = 10500;
inline constexpr int kMinFrameHeight = 5500;
inline constexpr int kMinPaneFrameHeight = 7000;  // the side pane needs this much height
inline constexpr int kPaneMinWidth = 2400;
inline constexpr int kFrameRoomBesidePane = 8000;

struct PaneRect {
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const PaneRect&) const = default;
};
QRect toPixels(const PaneRect& r);
PaneRect toTwips(const QRect& r);

// The controls of the side pane, positions relative to the pane.
struct PaneTwips {
    PaneRect label1, tvLogs, imgsplitter, lblTemplate, lbltemplate2, tvTemplates, imgSplitterV;
};
// The pane as designed.
struct PaneDesign : PaneTwips {
    PaneDesign();
};

// sizeforsplitter: stacks the logs tree, the splitter, the template labels and the
// template tree below the logs title, the template tree taking the rest of
// paneHeight. The splitter stays where it was dragged, but both trees keep at least
// some height.
void layoutPane(PaneTwips& pane, int paneHeight);

// The widths of the pane's controls for a pane of paneWidth, and the vertical
// splitter along its right edge over the full paneHeight.
void widenPane(PaneTwips& pane, int paneWidth, int paneHeight);

// The pane width while the vertical splitter is dragged to left: never below 2400,
// and leaving at least 8000 twips of the frame's width (this limit wins).
int verticalSplitterPaneWidth(int left, int splitterWidth, int frameWidth);

// The frame size a resize ends at: at least 10500 x 5500 unless minimised.
QSize constrainedFrameSize(QSize twips, bool minimised);

// count equal tiles of area: stacked top to bottom (horizontal) or side by side.
QList<QRect> tileRects(QSize area, int count, bool horizontal);

} // namespace stratik
