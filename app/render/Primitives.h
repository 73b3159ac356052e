#pragma once
// Text and shape primitives on the drawing surface: boxed and centred captions,
// wrapped text at a position, rotated text, lines, rectangles, header slots, rounded
// boxes, page and document ends. Coordinates are in the surface's current scale
// (inches while a job draws). Failures pass to the caller.
#include <QString>

#include <optional>

namespace draw {
class DrawingSurface;
}

namespace stratik {

struct PageContext;
struct PrintJobState;

// The box's outline as one path (x1, y1) -> (x2, y1) -> (x2, y2) -> (x1, y2) -> (x1, y1),
// then text centred in it (one line).
void printCenteredText(draw::DrawingSurface& surface, const QString& text, double x1, double y1, double x2,
                       double y2);

// Prints text at (x, y) wrapped at spaces into width (none: one line); lines after the
// first start at nextLineX (default x) and keep the right edge x + width. A text wider
// than width (not 0) starts raiseFactor x 0.6 text heights above y when raiseSign < 0.
// centre centres each line within its width. Returns the y below the last line.
double printTextAt(draw::DrawingSurface& surface, double x, double y, const QString& text,
                   std::optional<double> width = {}, bool centre = false, double raiseFactor = 1,
                   double raiseSign = -1, std::optional<double> nextLineX = {});

// Prints up to five lines of text (wrapped at spaces into width, default the width of
// text and a space) turned angle degrees counter-clockwise, at fontSize points (10 when
// not above 0), through the device: at angle 0 centred vertically on y, each further
// line 0.85 line heights lower; at other angles each further line 0.85 line heights
// right. Throws std::out_of_range for more than five lines, before drawing.
void printRotatedText(draw::DrawingSurface& surface, const PrintJobState& job, double x, double y,
                      const QString& text, double angle = 0, double fontSize = 10,
                      std::optional<double> width = {});

// One line from (x1, y1) to (x2, y2).
void drawLine(draw::DrawingSurface& surface, double x1, double y1, double x2, double y2);

// Four separate lines: top, right, bottom (right to left), left (bottom to top).
void drawRectangle(draw::DrawingSurface& surface, double x1, double y1, double x2, double y2);

// One header slot at (x, y): label then value, each in its own font (labelFontSize
// with the page's headerFontBold, valueFontSize with its headerValueFontBold), placed by the rule of
// render/HeaderSlot.h in the box its right side (or the surface's width) gives it,
// with no foot. Without a value column (labelWidthSample empty) the value follows the
// label (a blank centred label centres the value on x with "///" or "\\\" as line
// breaks); with one, the label is wrapped into the sample's width, measured in the
// label's font, and the value printed in its column right of it. The font comes back.
void printMarkedText(draw::DrawingSurface& surface, const PrintJobState& job, const PageContext& context, double x,
                     double y,
                     const QString& label, const QString& labelWidthSample, const QString& value,
                     double labelFontSize = 7, std::optional<double> valueFontSize = {}, bool centre = false,
                     double rightEdge = -1);

// The box (x1, y1) top left to (x2, y2) bottom right with rounded corners of radius
// r. Where the page's logo (logoWidth above 0) lies on the top side (else on the
// bottom side) and overlaps it horizontally, that side is open 1.2 logo widths
// around the logo's centre, limited to the side.
void drawRoundBox(draw::DrawingSurface& surface, const PageContext& context, double x1, double y1, double x2,
                  double y2, double r = 0.05);

// Ends the page / the document on the surface.
void newPage(draw::DrawingSurface& surface);
void endDoc(draw::DrawingSurface& surface);

} // namespace stratik
