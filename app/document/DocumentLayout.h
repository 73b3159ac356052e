#pragma once
// Placement of the document window's controls from the window's size, in twips.
// A pure function of the size and the current positions, so it is tested
// without a window; frmDocument applies the result on every resize.
#include <QString>

#include <functional>
#include <map>

namespace stratik {

struct TwipRect {
    double left = 0, top = 0, width = 0, height = 0;
    bool operator==(const TwipRect&) const = default;
};

// Positions by control name ("Frame1", "inputvalue(5)", ...), relative to each
// control's container.
using ControlRects = std::map<QString, TwipRect>;

// The smallest area the controls are laid out in, and the width from which the long
// captions show.
inline constexpr int kMinDocumentWidth = 8600;
inline constexpr int kMinDocumentHeight = 8500;
inline constexpr int kLongCaptionWidth = 10000;

// Every control as built (label widths are those of the default captions as
// labelWidth measures them).
ControlRects builtRects(const std::function<double(const QString& caption)>& labelWidth);

struct LayoutRequest {
    double width = 0, height = 0;   // size of the area the controls are laid out in
    bool frameMinimized = false;    // the main window is minimised
    bool minimized = false;
    // What the controls need with the font on screen (twips), by name: the
    // check boxes "checkSampling" and "checkDepth", "comboInput", "lblFontDefault",
    // "cmbFontDefault", "tabs" (the tab row), "figureValue" (a figure box),
    // "headerInput" (a header input), "pipeGrid" (a slotted-interval grid).
    // Controls that need more than the built layout gives them get it; a missing
    // entry keeps the built size.
    std::map<QString, double> least;
};

struct LayoutOutcome {
    enum class Kind { Nothing, Placed };
    Kind kind = Kind::Nothing;
    double width = 0, height = 0;   // Placed: the size the controls were laid out for
    std::map<QString, QString> captions;  // the figure-block captions for this width
    ControlRects rects;             // Placed: every control's new position
};

// The smallest width at which every caption and value of the request reads whole
// with the short figure captions ("Fig", "X", "In:"), never below kMinDocumentWidth;
// rects hold the current label widths.
double minimumDocumentWidth(const LayoutRequest& request, const ControlRects& rects,
                            const std::function<double(const QString& caption)>& labelWidth);

// The width from which the long figure captions ("Figure No.", "X-Coord", "Input
// Units") show: kLongCaptionWidth, or more when they need more to read whole.
double longCaptionWidth(const LayoutRequest& request, const ControlRects& rects,
                        const std::function<double(const QString& caption)>& labelWidth);

// The layout for the request, starting from current (the positions the last pass
// left). labelWidth gives the width of a label showing a caption. Nothing when a
// window is minimised; otherwise Placed, for the request's size or, where that is
// smaller, for the minimum width of minimumDocumentWidth and kMinDocumentHeight (the
// window then scrolls).
LayoutOutcome layoutDocument(const LayoutRequest& request, const ControlRects& current,
                             const std::function<double(const QString& caption)>& labelWidth);

} // namespace stratik
