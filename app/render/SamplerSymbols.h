#pragma once
// The sample-type column's symbols and the small figures they are built from.
// Figures that fill polygons convert their coordinates from the surface's scale mode
// to device pixels and fill black with the surface's pen.
#include <QString>

namespace draw {
class DrawingSurface;
}

namespace stratik {

struct PageContext;
struct PrintJobState;

// Draws the symbol of sampler code ("SPT", "Mod", "Cal", "Gra", "Tub", "Bul", "Pit",
// "Oth", "Ot2"; "None" draws nothing; any other code a black box) for a sample at
// topDepth of length (page depth units) on 1-based page, in the "sampletype" column of
// the page's column layout between its logTop and logBottom, on the page ranges of job.
// option "Left 1/2" / "Right 1/2" uses half the column. The first page starts at
// -topOffset. A page showing no depth range draws nothing. Leaves FillStyle, FillColor
// and DrawStyle as the symbol set them.
void drawSamplerSymbol(draw::DrawingSurface& surface, const PrintJobState& job, const PageContext& context,
                       double topDepth, double length, const QString& code, int page, const QString& option,
                       double topOffset);

// Draws the figure of sampler kind in the box: 0 "SPT", 1 "Mod", 2 "Cal", 3 "Gra",
// 4 "Tub", 5 "Bul", 6 "Pit", 7 "Oth", 8 "Ot2" (the order of the sampler legend).
// False, nothing drawn, for any other kind.
bool drawSamplerFigure(draw::DrawingSurface& surface, const PrintJobState& job, int kind, double x1, double y1,
                       double x2, double y2);

// Black bands falling to the right, a band of s every 3 s where s is a tenth of the
// box's height in pixels, kept between 1 and 25.
void drawSptSymbol(draw::DrawingSurface& surface, double x1, double y1, double x2, double y2);

// Bands rising to the right (x + y constant) spacing apart and thickness pixels thick,
// cut to the box, with the surface's own brush and pen. Pixels; corners in any order.
void drawPolygonRow(draw::DrawingSurface& surface, double x1, double y1, double x2, double y2, double spacing,
                    double thickness = 1);

// A black triangle.
void drawTriangle(draw::DrawingSurface& surface, double xa, double ya, double xb, double yb, double xc, double yc);

// A vertical line through the middle of the box.
void drawCenterLine(draw::DrawingSurface& surface, double x1, double y1, double x2, double y2);

// The box's two diagonals.
void drawCrossLines(draw::DrawingSurface& surface, double x1, double y1, double x2, double y2);

// The box filled black.
void drawFilledBox(draw::DrawingSurface& surface, double x1, double y1, double x2, double y2);

// The black triangle (x1, y1), (x2, y2), (x1, y2).
void drawFilledTriangle(draw::DrawingSurface& surface, double x1, double y1, double x2, double y2);

// Diagonal lines falling right and bands rising right, job.hatchSize apart.
void drawBulkSymbol(draw::DrawingSurface& surface, const PrintJobState& job, double x1, double y1, double x2,
                    double y2);

} // namespace stratik
