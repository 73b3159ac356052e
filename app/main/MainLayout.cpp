/*
 * Works out window and pane geometry by arithmetic alone, without touching a widget. The pane
 * functions share a PaneTwips that the caller keeps: layoutPane() sets the stacked controls' tops
 * and heights, widenPane() sets widths and places the vertical splitter. Neither reads what the
 * other writes, so their order is free.
 */
#include "main/MainLayout.h"

#include <algorithm>

namespace stratik {
namespace {

// In twips, so 300 is 20 pixels.
constexpr int kMinTreeHeight = 300;

} // namespace

QRect toPixels(const PaneRect& r)
{
    return QRect(twipsToPixels(r.left), twipsToPixels(r.top), twipsToPixels(r.width), twipsToPixels(r.height));
}

PaneRect toTwips(const QRect& r)
{
    return {pixelsToTwips(r.left()), pixelsToTwips(r.top()), pixelsToTwips(r.width()), pixelsToTwips(r.height())};
}

PaneDesign::PaneDesign()
{
    label1 = {30, 30, 2145, 255};
    tvLogs = {30, 390, 2175, 1785};
    imgsplitter = {30, 2550, 2295, 75};
    lblTemplate = {30, 3120, 2145, 255};
    lbltemplate2 = {75, 3330, 2055, 615};
    tvTemplates = {30, 4350, 2205, 3045};
    imgSplitterV = {2190, 780, 105, 2295};
}

void layoutPane(PaneTwips& pane, int paneHeight)
{
    pane.tvLogs.top = pane.label1.top + pane.label1.height + 10;
    // The splitter has no limits of its own; keep both trees visible.
    const int below = pane.imgsplitter.height + 25 + pane.lblTemplate.height + 10 + pane.lbltemplate2.height + 10;
    // below spans from the splitter's top to the template tree's top, 990 with the designed
    // heights. A paneHeight of 7000 allows the splitter down to 7000 - 990 - 300 - 5 = 5705. The
    // max() keeps this limit from dropping under clamp()'s lower bound in a short pane, where the
    // template tree then gives up height.
    const int lowest = std::max(pane.tvLogs.top + kMinTreeHeight, paneHeight - below - kMinTreeHeight - 5);
    const int splitterTop = std::clamp(pane.imgsplitter.top, pane.tvLogs.top + kMinTreeHeight, lowest);
    pane.tvLogs.height = splitterTop - pane.tvLogs.top;
    pane.imgsplitter.top = pane.tvLogs.top + pane.tvLogs.height;
    pane.lblTemplate.top = pane.imgsplitter.top + pane.imgsplitter.height + 25;
    pane.lbltemplate2.top = pane.lblTemplate.top + pane.lblTemplate.height + 10;
    pane.tvTemplates.top = pane.lbltemplate2.top + pane.lbltemplate2.height + 10;
    pane.tvTemplates.height = std::max(0, paneHeight - pane.tvTemplates.top - 5);
}

void widenPane(PaneTwips& pane, int paneWidth, int paneHeight)
{
    const int w = pane.imgSplitterV.width;
    pane.imgSplitterV.top = 0;
    pane.imgSplitterV.height = paneHeight;
    for (PaneRect* r : {&pane.label1, &pane.imgsplitter, &pane.lblTemplate, &pane.lbltemplate2})
        r->width = paneWidth - 2 * w;
    // Trees keep their left margin on the right as well: left 30, splitter 105 and pane 2400 give
    // 2235, ending 30 before the splitter.
    for (PaneRect* r : {&pane.tvLogs, &pane.tvTemplates})
        r->width = paneWidth - w - 2 * r->left;
    pane.imgSplitterV.left = paneWidth - w;
}

int verticalSplitterPaneWidth(int left, int splitterWidth, int frameWidth)
{
    int position = left;
    if (position <= kPaneMinWidth - splitterWidth)
        position = kPaneMinWidth - splitterWidth;
    // Tested last so that it overrides the minimum. With a splitter of 105 and a frame of 10500,
    // left 3000 would leave 7500, so position becomes 2500 and the pane 2605.
    if (frameWidth - position < kFrameRoomBesidePane)
        position = frameWidth - kFrameRoomBesidePane;
    return position + splitterWidth;
}

QSize constrainedFrameSize(QSize twips, bool minimised)
{
    if (minimised)
        return twips;
    return QSize(std::max(twips.width(), kMinFrameWidth), std::max(twips.height(), kMinFrameHeight));
}

QList<QRect> tileRects(QSize area, int count, bool horizontal)
{
    QList<QRect> tiles;
    // A count of 0 skips the loop and its division. Sizes round down: a height of 100 in 3 tiles
    // gives 33 each, leaving 1 uncovered at the end.
    for (int i = 0; i < count; ++i) {
        if (horizontal) {
            const int h = area.height() / count;
            tiles << QRect(0, i * h, area.width(), h);
        } else {
            const int w = area.width() / count;
            tiles << QRect(i * w, 0, w, area.height());
        }
    }
    return tiles;
}

} // namespace stratik
