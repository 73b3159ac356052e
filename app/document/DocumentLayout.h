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

// Smallest outer size of the window, and the width from which long captions show.
inline constexpr int kMinDocumentWidth = 8600;
inline constexpr int kMinDocumentHeight = 8500;
inline constexpr int kLongCaptionWidth = 10000;

// Every control as built (label widths are those of the default captions as
// labelWidth measures them).
ControlRects builtRects(const std::function<double(const QString& caption)>& labelWidth);

struct LayoutRequest {
    double width = 0, height = 0;   // outer size of the window
    bool frameMinimized = false;    // the main window is minimised
    bool minimized = false;
    bool maximized = false;
    // What the controls need with the font on screen (twips), by name: the
    // check boxes "checkSampling" and "checkDepth", "comboInput", "lblFontDefault",
    // "cmbFontDefault", "tabs" (the tab row), "figureValue" (a figure box),
    // "headerInput" (a header input), "pipeGrid" (a slotted-interval grid).
    // Controls that need more than the built layout gives them get it; a missing
    // entry keeps the built size.
    std::map<QString, double> least;
};

struct LayoutOutcome {
    enum class Kind { Nothing, Resize, Placed };
    Kind kind = Kind::Nothing;
    double width = 0, height = 0;   // Resize: the size to give the window
    bool restoreNormal = false;     // Resize: leave the maximised state first
    std::map<QString, QString> captions;  // the figure-block captions for this width
    ControlRects rects;             // Placed: every control's new position
};

// The smallest outer width at which every caption and value of the request
// reads whole, never below kMinDocumentWidth; rects hold the current label widths.
double minimumDocumentWidth(const LayoutRequest& request, const ControlRects& rects,
                            const std::function<double(const QString& caption)>& labelWidth);

// The layout for the request, starting from current (the positions the last pass
// left). labelWidth gives the width of a label showing a caption. Nothing when a
// window is minimised; Resize when the window is below its minimum size (the
// minimum width of minimumDocumentWidth; the layout happens in the pass that the
// resize raises); Placed otherwise.
LayoutOutcome layoutDocument(const LayoutRequest& request, const ControlRects& current,
                             const std::function<double(const QString& caption)>& labelWidth);

} // namespace stratik
