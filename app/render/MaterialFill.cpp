/*
 * Draws the symbol of a named material into a box. HatchBox puts the surface in pixels and hands
 * over to fillBox, which tries the name in a fixed order: a pattern name ending in "*", then the
 * built-in table, then the words of a split name, each sent back through HatchBox, or for a single
 * word the pattern file. A matched table row draws through a Fill, which holds the box's parts and
 * the spacings ready for it.
 */
#include "render/MaterialFill.h"
#include "render/RenderErrors.h"

#include "core/ProgramFolder.h"
#include "core/ProgramState.h"
#include "core/modErrorHandler.h"
#include "core/Strings.h"
#include "render/PrintJobState.h"
#include "render/DiagonalBands.h"
#include "render/FillPrimitives.h"
#include "render/FillWindow.h"
#include "render/HatchTiling.h"
#include "render/SamplerSymbols.h"

#include <draw/DrawingSurface.h>

#include <cmath>
#include <initializer_list>
#include <utility>

namespace stratik {
namespace {

// Corners may come in either order; fillBox sorts them before it works out the parts, so in the
// box a Fill gets, x1 <= x2 and y1 <= y2.
struct Box {
    double x1, y1, x2, y2;
};

// What a built-in fill draws with: the surface, the box and its parts, the spacing s,
// the thick band T and the gravel anchor.
struct Fill {
    // Both references are borrowed, so a Fill must not outlive the fillBox call that builds it.
    draw::DrawingSurface& surface;
    const PrintJobState& job;
    // L and R are the left and right halves. Bplus and Lplus start half a spacing further right,
    // and Lquarter is the right half of L.
    Box B, L, R, Bplus, Lplus, Lquarter;
    double s, T, ox, oy;

    void lines(const Box& b) const { drawHorizontalLines(surface, b.x1, b.y1, b.x2, b.y2, s); }
    void verticals(const Box& b, double spacing, double thickness = 1, bool dashed = false) const
    {
        drawLineFill(surface, b.x1, b.y1, b.x2, b.y2, spacing, thickness, dashed);
    }
    void fineDots(const Box& b) const { drawCircleFill(surface, job, b.x1, b.y1, b.x2, b.y2, 0.45, 0.5, true); }
    void coarseDots(const Box& b) const { drawCircleFill(surface, job, b.x1, b.y1, b.x2, b.y2, 1.0, 1.0, true); }
    void gridDots(const Box& b) const { drawCircleFill(surface, job, b.x1, b.y1, b.x2, b.y2, 1.0, 2.0, false); }
    void bands(const Box& b, double thickness = 1) const
    {
        drawPolygonRow(surface, b.x1, b.y1, b.x2, b.y2, s, thickness);
    }
    void brokenBands(const Box& b) const { drawDiagonalBands(surface, b.x1, b.y1, b.x2, b.y2, s, T, true); }
    // The origin is passed on to drawHatch; most callers give 0, 0, while "Concrete" shifts it
    // right by one spacing.
    void pattern(const Box& b, const char* name, double originX, double originY) const
    {
        const PixelBox pixels{devicePixel(b.x1), devicePixel(b.y1), devicePixel(b.x2), devicePixel(b.y2)};
        drawHatch(surface, pixels, QLatin1String(name), originX, originY);
    }
    // Gravel alone uses the anchor ox, oy, so anchorAtBox has no effect on the other built-in
    // fills.
    void gravel(const Box& b, const char* name) const { pattern(b, name, ox, oy); }
};

// One row of the fill table: the legend positions and the literal names it answers to.
struct FillRow {
    // Positions count from 0 in the job's legendSymbols, so a fill belongs to the place in the
    // legend and follows whatever word the template puts there.
    std::initializer_list<int> entries;
    // Literals must match the whole name, upper and lower case included.
    std::initializer_list<const char*> literals;
    // A plain function pointer takes only lambdas without captures, so whatever a row needs has to
    // arrive through Fill.
    void (*draw)(const Fill&);
};

// The built-in fills, in the order they are matched; the first match wins.
const FillRow kFillTable[] = {
    {{}, {"Bentonite (chips)", "Bentonite"}, [](const Fill& f) { f.bands(f.B, f.T); }},
    {{}, {"Bentonite (powder)"}, [](const Fill& f) {
         f.bands(f.B, f.T);
         // The powder is the chips' thick bands with this row of lines added.
         drawLineRow(f.surface, f.B.x1, f.B.y1, f.B.x2, f.B.y2, f.s);
     }},
    {{3}, {"User1", "User 1"}, [](const Fill& f) { f.lines(f.B); f.coarseDots(f.R); }},
    {{4}, {"User2", "User 2"}, [](const Fill& f) { f.lines(f.B); f.verticals(f.R, f.s); }},
    {{5}, {"User3", "User 3"}, [](const Fill& f) { f.lines(f.B); f.bands(f.R); }},
    {{47}, {}, [](const Fill& f) { f.pattern(f.B, "user4", 0, 0); }},
    {{48}, {"Unused"}, [](const Fill& f) { f.pattern(f.B, "user5", 0, 0); }},
    {{}, {"Other", "Cuttings"}, [](const Fill& f) { f.lines(f.B); }},
    {{0}, {"AC", "Asphalt", "Bentonite plug"},
     [](const Fill& f) { drawQuadFill(f.surface, f.B.x1, f.B.y1, f.B.x2, f.B.y2); }},
    {{}, {"Grout"}, [](const Fill& f) {
         // The spacing is rounded to a whole number; under the default rounding mode halves go to
         // the even one, so 4.5 gives 4.
         drawLinePattern(f.surface, f.B.x1, f.B.y1, f.B.x2, f.B.y2, std::nearbyint(f.s));
     }},
    {{}, {"Concrete"}, [](const Fill& f) { f.pattern(f.B, "gw", f.s, 0); f.coarseDots(f.B); }},
    {{15}, {}, [](const Fill& f) { f.fineDots(f.B); }},
    {{14}, {"Sand"}, [](const Fill& f) { f.gridDots(f.B); }},
    {{18}, {}, [](const Fill& f) { f.fineDots(f.B); f.verticals(f.R, f.s); }},
    {{16}, {}, [](const Fill& f) { f.gridDots(f.B); f.verticals(f.R, f.s); }},
    {{17}, {}, [](const Fill& f) { f.gridDots(f.B); f.bands(f.R); }},
    {{19}, {}, [](const Fill& f) { f.fineDots(f.B); f.bands(f.R); }},
    {{20}, {}, [](const Fill& f) { f.fineDots(f.B); f.verticals(f.Bplus, f.s); }},
    {{21}, {}, [](const Fill& f) { f.fineDots(f.B); f.bands(f.B); }},
    {{45}, {}, [](const Fill& f) { f.fineDots(f.B); f.bands(f.B); f.verticals(f.Bplus, f.s); }},
    {{39}, {}, [](const Fill& f) { f.fineDots(f.L); f.verticals(f.Bplus, f.s); }},
    {{40}, {}, [](const Fill& f) { f.fineDots(f.L); f.verticals(f.L, f.s); f.verticals(f.R, f.s / 1.5, f.T); }},
    {{41}, {}, [](const Fill& f) { f.fineDots(f.L); f.bands(f.L); f.bands(f.R); }},
    {{42}, {}, [](const Fill& f) { f.fineDots(f.L); f.bands(f.L); f.bands(f.R, f.T); }},
    {{22}, {}, [](const Fill& f) { f.verticals(f.Bplus, f.s); }},
    {{24}, {}, [](const Fill& f) { f.verticals(f.B, 1.2 * f.s / 1.5, f.T); }},
    {{28}, {}, [](const Fill& f) { f.verticals(f.Lplus, f.s); f.verticals(f.R, 1.2 * f.s / 1.5, f.T); }},
    {{26}, {}, [](const Fill& f) { f.verticals(f.Bplus, f.s / 1.5, 1, true); }},
    {{27}, {}, [](const Fill& f) { f.brokenBands(f.B); }},
    {{30}, {}, [](const Fill& f) { f.verticals(f.Lplus, f.s / 1.5, 1, true); f.brokenBands(f.R); }},
    {{23}, {}, [](const Fill& f) { f.bands(f.B); }},
    {{25}, {}, [](const Fill& f) { f.bands(f.B, f.T); }},
    {{43}, {}, [](const Fill& f) { f.bands(f.L); f.verticals(f.R, f.s); }},
    {{31}, {}, [](const Fill& f) { f.bands(f.L); f.verticals(f.R, f.s); }},
    {{33}, {}, [](const Fill& f) { f.bands(f.L, f.T); f.verticals(f.R, f.s / 1.5, f.T); }},
    {{29}, {}, [](const Fill& f) { f.bands(f.L); f.bands(f.R, f.T); }},
    {{32}, {}, [](const Fill& f) { f.bands(f.L); f.verticals(f.R, f.s, 1, true); }},
    {{34}, {}, [](const Fill& f) { f.bands(f.L, f.T); f.brokenBands(f.R); }},
    {{7}, {"Gravel"}, [](const Fill& f) { f.gravel(f.B, "gp"); }},
    {{6}, {}, [](const Fill& f) { f.gravel(f.B, "gw"); }},
    {{12}, {}, [](const Fill& f) { f.gravel(f.B, "gp"); f.verticals(f.Bplus, f.s); }},
    {{13}, {}, [](const Fill& f) { f.gravel(f.B, "gp"); f.bands(f.B); }},
    {{44}, {}, [](const Fill& f) { f.gravel(f.B, "gp"); f.bands(f.R); f.verticals(f.L, f.s); }},
    {{10}, {}, [](const Fill& f) { f.gravel(f.B, "gp"); f.verticals(f.R, f.s); }},
    {{8}, {}, [](const Fill& f) { f.gravel(f.B, "gw"); f.verticals(f.R, f.s); }},
    {{11}, {}, [](const Fill& f) { f.gravel(f.B, "gp"); f.bands(f.R); }},
    {{9}, {}, [](const Fill& f) { f.gravel(f.B, "gw"); f.bands(f.R); }},
    {{35}, {}, [](const Fill& f) {
         f.gravel(f.L, "gw");
         f.verticals(f.Lquarter, f.s / 1.5);
         f.verticals(f.R, f.s / 1.5);
     }},
    {{36}, {}, [](const Fill& f) {
         f.gravel(f.L, "gp");
         f.verticals(f.Lquarter, f.s / 1.5);
         f.verticals(f.R, f.s / 1.5, f.T);
     }},
    {{37}, {}, [](const Fill& f) { f.gravel(f.L, "gp"); f.bands(f.Lquarter); f.bands(f.R); }},
    {{38}, {}, [](const Fill& f) { f.gravel(f.L, "gp"); f.bands(f.Lquarter); f.bands(f.R, f.T); }},
};

// Rows are tried in table order, legend positions before literals within a row. A legend with
// "Sand" at position 3 therefore gives "Sand" the fill of that row, which stands before the row
// with the literal "Sand".
const FillRow* findFillRow(const QStringList& legendSymbols, const QString& name)
{
    for (const FillRow& row : kFillTable) {
        // value() reads a position past the end of a short legend as an empty string, not as an
        // index error.
        for (int entry : row.entries)
            if (legendSymbols.value(entry) == name)
                return &row;
        for (const char* literal : row.literals)
            if (name == QLatin1String(literal))
                return &row;
    }
    // Null sends fillBox on to splitting the name or to the pattern file.
    return nullptr;
}

// Expects the surface in pixels already. ox and oy come from the corners as passed, so sorting the
// box here does not move the gravel anchor.
void fillBox(draw::DrawingSurface& surface, const PrintJobState& job, Box box, const QString& name, bool part,
             double ox, double oy)
{
    const double s = surface.ScaleX(job.hatchSize, draw::kPixels, surface.ScaleMode());
    if (box.x1 > box.x2)
        std::swap(box.x1, box.x2);
    if (box.y1 > box.y2)
        std::swap(box.y1, box.y2);
    const PixelBox pixels{devicePixel(box.x1), devicePixel(box.y1), devicePixel(box.x2), devicePixel(box.y2)};

    // Tested before the table, so "Sand*" asks the pattern file for "Sand" instead of drawing the
    // built-in dots.
    if (name.endsWith(u'*')) {
        drawHatch(surface, pixels, name.chopped(1), 0, 0);
        return;
    }
    // The whole name is looked up before any splitting, so a built-in name with a space, such as
    // "Bentonite (chips)", is not taken apart.
    if (const FillRow* row = findFillRow(job.templateState.legendSymbols, name)) {
        // With hatchSize 10 and a box from x 100 to 200, m is 150, Bplus starts at 105, Lquarter
        // runs from 125 to 150, s is 10 and T is 4.
        const double m = (box.x1 + box.x2) / 2;
        const Fill fill{surface,
                        job,
                        box,
                        {box.x1, box.y1, m, box.y2},
                        {m, box.y1, box.x2, box.y2},
                        {box.x1 + s / 2, box.y1, box.x2, box.y2},
                        {box.x1 + s / 2, box.y1, m, box.y2},
                        {box.x1 + (box.x2 - box.x1) / 4, box.y1, m, box.y2},
                        s,
                        2 + job.hatchSize / 5,
                        ox,
                        oy};
        // Bands take the surface's brush: make every built-in fill solid black, whatever
        // was drawn before.
        surface.setFillStyle(draw::kFillSolid);
        surface.setFillColor(0);
        surface.setDrawStyle(0);
        row->draw(fill);
        return;
    }
    // A word of a split name that is not in the table draws nothing, and stopping here keeps the
    // recursion one level deep.
    if (part)
        return;
    const QStringList words = SplitAny(name, QStringLiteral(" -/\\"));
    if (words.size() < 2) {
        drawHatch(surface, pixels, name, 0, 0);
        return;
    }
    // The words are drawn over one another in the order of the name. "Silty Sand" gets the dots of
    // "Sand", plus a fill for "Silty" only if the legend has that word at a table position.
    // anchorAtBox is off, so gravel in a split name starts at the page's origin.
    for (const QString& word : words)
        HatchBox(surface, job, box.x1, box.y1, box.x2, box.y2, word, true, false);
}

} // namespace

void HatchBox(draw::DrawingSurface& surface, const PrintJobState& job, double x1, double y1, double x2, double y2,
              const QString& name, bool part, bool anchorAtBox)
{
    writeLogLine(QStringLiteral("Entered HatchBox"));
    const double ox = anchorAtBox ? x1 : 0, oy = anchorAtBox ? y1 : 0;
    // The mode must be pixels before fillBox runs, because the box is in pixels and the spacing is
    // converted to the current mode. Nested calls for single words find pixels already set and
    // leave the mode alone.
    const int savedMode = surface.ScaleMode();
    if (savedMode != draw::kPixels)
        surface.setScaleMode(draw::kPixels);
    reportingFailures(QStringLiteral("Stratik.hatching.HatchBox"), [&] {
        fillBox(surface, job, {x1, y1, x2, y2}, name, part, ox, oy);
    });
    if (savedMode != draw::kPixels)
        surface.setScaleMode(savedMode);
    writeLogLine(QStringLiteral("Exited HatchBox"), false, true);
}

} // namespace stratik
