/*
 * Draws the well on one log page: backfill, pipe and page-edge depths are gathered into a list of
 * intervals, those within the page are drawn, and labels with their leaders follow. WellGeometry
 * turns the typed header values into numbers, and both wellIntervals and the drawing build their
 * list from it. WellPage holds the page's state; its pipe position is set while intervals are
 * drawn and read by the labels, so that order must stay. Depths become sheet positions only at
 * drawing time, through y and yIn.
 */
#include "render/WellColumn.h"

#include "core/Strings.h"
#include "render/WellLabels.h"
#include "render/FontSize.h"
#include "render/PageContext.h"
#include "render/PrintJobState.h"
#include "render/DepthNote.h"
#include "render/LabelRecord.h"
#include "render/PagePlan.h"
#include "render/LogMarks.h"
#include "render/LogReader.h"
#include "render/RenderErrors.h"
#include "render/SamplerSymbols.h"
#include "render/WellDiagram.h"
#include "render/WellRecord.h"
#include "render/WordWrap.h"

#include <draw/DrawingSurface.h>
#include <text/numbers.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace stratik {
namespace {

const QString kSource = QStringLiteral("Stratik.general.printusingtemplate_well");

bool numeric(const QString& text) { return text::isNumeric(text.trimmed().toStdString()); }

// Runs one step of the column; a failure is reported and the next step goes on.
template <typename Body>
void step(Body body)
{
    reportingFailures(kSource, body);
}

// What the interval list and the drawing share: the page window, the pipes and the
// surface elevation of the log.
struct WellGeometry {
    // Members are initialised in the order they are declared, not the order written here, so pipes
    // and d1 must stay declared ahead of d2, which reads both. With one pipe d2 copies d1, so code
    // that tests both ends works for either case.
    WellGeometry(const LogReader& log, const PrintJobState& job, int page)
        : log(log), pageTop(job.pageBreak(page - 1)), pageBottom(job.pageBreak(page)),
          pipes(log.pipeInstalled[1] ? 2 : 1), d1(leadingNumber(log.pipeDepth[0])),
          d2(pipes == 1 ? d1 : leadingNumber(log.pipeDepth[1]))
    {
        const QString surface = log.inputvalue(job.elevationColumn).trimmed();
        elevation = surfaceElevation(surface);
        // surfaceElevation gives -1 both for "-1" and for a text without a number; a
        // number appended after the text tells them apart.
        hasElevation = elevation != -1 || surfaceElevation(surface + QStringLiteral(" 0")) != 0;
    }
    double factor() const { return log.units.depthFactor; }
    // The top of casing of pipe (0 or 1) as a depth in the input unit: negative above
    // ground. Without a surface elevation a casing elevation places nothing: the
    // stick-up does.
    double casingTop(int pipe) const
    {
        const QString casing = log.casingElevation[size_t(pipe)].trimmed();
        const QString stick = log.stickup[size_t(pipe)].trimmed();
        // A surface at 100 and a casing at 102.5 give -2.5, that is 2.5 above ground; a stick-up
        // of 2.5 alone gives the same.
        if (hasElevation && numeric(casing))
            return elevation - leadingNumber(casing);
        return numeric(stick) ? -leadingNumber(stick) : 0;
    }
    // The height of pipe's casing above the ground, input unit.
    double stickup(int pipe) const
    {
        const QString casing = log.casingElevation[size_t(pipe)].trimmed();
        const QString stick = log.stickup[size_t(pipe)].trimmed();
        if (!casing.isEmpty() && hasElevation)
            return numeric(casing) ? leadingNumber(casing) - elevation : 0;
        return numeric(stick) ? leadingNumber(stick) : 0;
    }

    const LogReader& log;
    const double pageTop, pageBottom;
    const int pipes;
    const double d1, d2;
    double elevation = 0;
    bool hasElevation = false;
};

// Each addinterval call marks a depth, in the output unit, where something changes; the arguments
// after it are the fill, pipe 1 and pipe 2, in that order. complete runs last, once every break is
// in the list.
WellRecord buildIntervals(const WellGeometry& g)
{
    const LogReader& log = g.log;
    const double factor = g.factor();
    WellRecord intervals;
    double maxFill = 0;
    const LogReader::WellRows& rows = log.wellRows();
    for (const LogReader::WellRows::Fill& fill : rows.backfill) {
        if (!fill.material.isEmpty())
            intervals.addinterval(fill.top * factor, fill.material);
        // Rows without a material count here too, so the closing break lies at the deepest bottom
        // of all rows.
        maxFill = std::max(maxFill, fill.bottom);
    }
    intervals.addinterval(maxFill * factor);

    const QString blank = QStringLiteral("Blank");
    for (int i = 0; i < 2; ++i) {
        auto addPipe = [&](double depth, const QString& kind) {
            if (i == 0)
                intervals.addinterval(depth, {}, kind);
            else
                intervals.addinterval(depth, {}, {}, kind);
        };
        const double t = g.casingTop(i);
        addPipe(t * factor, blank);
        // A casing that rises above the ground gets a break at depth 0 as well, so the parts above
        // and below ground are separate intervals.
        if (t < 0)
            addPipe(0, blank);
        for (const auto& [top, bottom] : rows.slotted[size_t(i)]) {
            addPipe(top * factor, QStringLiteral("Slotted"));
            if (bottom * factor <= g.pageBottom)
                addPipe(bottom * factor, blank);
        }
    }
    intervals.addinterval(g.d1 * factor, {}, QStringLiteral("None"));
    intervals.addinterval(g.d2 * factor, {}, {}, QStringLiteral("None"));
    // drawIntervals takes whole intervals only, so one that crosses the page's foot must be cut
    // there. The cut is left out when both pipes and the backfill end above it.
    if (g.d1 * factor >= g.pageBottom || g.d2 * factor >= g.pageBottom || maxFill * factor > g.pageBottom)
        intervals.addinterval(g.pageBottom);
    intervals.addinterval(g.pageTop);
    // The cap starts 0.001 input units above the pipe's end, which gives it a thin interval of its
    // own before the "None" there: for a pipe to 20 it runs from 19.999 to 20. The diagram shows
    // it as a single line across the pipe.
    if (log.endCap[0])
        intervals.addinterval((g.d1 - 0.001) * factor, {}, QStringLiteral("End Cap"));
    if (log.endCap[1] && g.pipes == 2)
        intervals.addinterval((g.d2 - 0.001) * factor, {}, {}, QStringLiteral("End Cap"));
    intervals.complete(log.doubleCasing);
    return intervals;
}

class WellPage {
public:
    WellPage(draw::DrawingSurface& s, const PrintJobState& job, const PageContext& context, const LogReader& log,
             int page)
        : s_(s), job_(job), context_(context), log_(log), page_(page), g_(log, job, page),
          plan_(sheetPlan(job, page)), well_(context.columnLayout.column(QStringLiteral("well"))),
          remarks_(context.columnLayout.column(QStringLiteral("remarks")))
    {
    }
    void draw();

private:
    double y(double depth) const { return context_.depthY(job_, depth, page_); }
    // y of depth kept inside the column's frame: a casing standing higher above the
    // ground than the page shows is cut at the column's top.
    double yIn(double depth) const { return std::clamp(y(depth), context_.logTop, context_.logBottom); }
    double factor() const { return log_.units.depthFactor; }
    // Half the current pen, in inches across and down.
    double halfPenX() const { return s_.ScaleX(s_.DrawWidth(), draw::kPixels, draw::kInches) / 2; }
    double halfPenY() const { return s_.ScaleY(s_.DrawWidth(), draw::kPixels, draw::kInches) / 2; }
    void setPen(double scale) { s_.setDrawWidth(int(std::max(1.0, std::round(job_.lineScale * scale)))); }
    // Three sides of a box standing on the ground: up at x1, across at top, down at x2.
    void openBox(double x1, double x2, double ground, double top)
    {
        s_.Line(x1, ground, x1, top);
        s_.LineTo(x2, top);
        s_.LineTo(x2, ground);
    }
    void drawIntervals();
    void drawLabel(int index, const WellLabel& label);
    void drawWellBox();
    void drawStickups();
    void drawProtector();

    draw::DrawingSurface& s_;
    const PrintJobState& job_;
    const PageContext& context_;
    const LogReader& log_;
    const int page_;
    const WellGeometry g_;
    const PagePlan& plan_;
    const ColumnPlace well_, remarks_;
    const int pipes_ = g_.pipes;
    const double pageTop_ = g_.pageTop, pageBottom_ = g_.pageBottom;
    const double d1_ = g_.d1, d2_ = g_.d2;
    const bool doubleCased_ = log_.doubleCasing;
    // What drawWellConstruction returned for the last interval drawn, 0 before any is; drawLabel
    // aims its pipe leaders by it.
    double pipeX_ = 0;
    WellRecord intervals_;
};

void WellPage::drawIntervals()
{
    for (int k = 0; k <= intervals_.numrecords(); ++k) {
        const WellInterval r = *intervals_.getrecord(k);
        // Below the deeper pipe's end no pipe is left, so the fill takes the whole width.
        const int pipes = r.bottom > d1_ * factor() && r.bottom > d2_ * factor() ? 0 : pipes_;
        // The second test lets casing above ground through on a page that starts at 0, where its
        // top is negative; yIn then cuts it at the column's frame.
        if ((r.top >= pageTop_ || (pageTop_ == 0 && r.top < 0)) && r.bottom <= pageBottom_)
            pipeX_ = drawWellConstruction(s_, job_, well_.left, yIn(r.top), well_.left + well_.width, yIn(r.bottom),
                                          r.fill, pipes, r.pipe1, r.pipe2, 0.1, doubleCased_);
    }
}

void WellPage::drawLabel(int index, const WellLabel& label)
{
    // A top-of-casing label above the page's top (a stick-up the log is not shifted
    // for) stands at the column's top, where the casing is cut.
    const bool aboveTop = label.depth < pageTop_;
    const QString& text = label.label;
    const bool water = text.startsWith(QLatin1String("[water0]")) || text.startsWith(QLatin1String("[water1]"));
    const std::vector<const PlacedText*> placed = plan_.of(TextRole::WellLabel, index);
    // The label stands where the plan put it: beside its mark, or as near below it as
    // the texts above leave room; its leader runs from it to the mark.
    double yL = y(label.depth), yStart = yL;
    if (!placed.empty()) {
        // The leader's start moves by as much as the plan moved the text: wanted at 3.0 and placed
        // at 3.2, it starts 0.2 lower, while yL stays at the mark.
        yStart += placed.front()->y - placed.front()->wantedY;
        if (aboveTop) {
            // TextHeight measures in the font now set, so the label's own size is set for the
            // measurement and the old one put back. Both leader ends take the text's middle
            // height, which keeps the leader level.
            const double keptSize = s_.FontSize();
            s_.setFontSize(placed.front()->size);
            yL = yStart = placed.front()->y + s_.TextHeight(text) / 2;
            s_.setFontSize(keptSize);
        }
    }
    if (water) {
        const bool leftOfWell = remarks_.left < well_.left;
        const double x = leftOfWell ? remarks_.left + remarks_.width - 0.05 : remarks_.left + 0.05;
        drawWaterSymbol(s_, x, yL, QString(), leftOfWell, text.startsWith(QLatin1String("[water1]")));
    }
    for (const PlacedText* t : placed)
        printPlaced(s_, *t);
    if (placed.empty() && !water)
        return;  // the label went on to the next sheet: no leader from here

    const QString& to = label.pointsTo;
    const double start = remarks_.left + 0.025;
    // start doubles as the sign for no leader: a pointsTo that matches no name below leaves target
    // equal to it.
    double target = start;
    // For pipes side by side drawWellConstruction returns m - 0.075, the middle of pipe 1; the
    // middle of pipe 2 is m + 0.075, hence the 0.15. In a double casing pipe 1 is the inner pipe
    // at the column's centre, and the right wall of pipe 2 stands 0.05 inside the column's edge.
    if (to == QLatin1String("Left Pipe") || to == QLatin1String("Pipe 1"))
        target = doubleCased_ ? well_.left + well_.width / 2 : pipeX_;
    else if (to == QLatin1String("Right Pipe") || to == QLatin1String("Pipe 2"))
        target = doubleCased_ ? well_.left + well_.width - 0.05 : pipeX_ + 0.15;
    else if (to == QLatin1String("Left Fill"))
        target = well_.left + well_.width / 6;
    else if (to == QLatin1String("Center"))
        target = well_.left + well_.width / 2;
    else if (to == QLatin1String("Right Fill"))
        target = well_.left + 5 * well_.width / 6;
    else if (to == QLatin1String("Right Edge"))
        target = well_.left + well_.width;
    if (target == start)
        return;  // no leader
    const int pen = s_.DrawWidth();
    setPen(3);
    s_.Line(start, yStart, target, yL);
    s_.setDrawWidth(pen);
    drawQuad(s_, start, yStart, target, yL, 0.05);
}

// The box hangs from the ground: its top is at depth 0 and its legs reach down to 1.5. halfPenX
// and halfPenY measure the pen now set, so setPen comes first; the shift inwards makes the outer
// edge of the stroke meet the column's edge.
void WellPage::drawWellBox()
{
    const int pen = s_.DrawWidth();
    setPen(15);
    const double hx = halfPenX(), hy = halfPenY();
    openBox(well_.left + hx, well_.left + well_.width - hx, yIn(1.5), yIn(0) + hy);
    s_.setDrawWidth(pen);
}

void WellPage::drawStickups()
{
    const double centre = well_.left + well_.width / 2;
    for (int i = 0; i < pipes_; ++i) {
        const double h = g_.stickup(i) * factor();
        const double yTop = yIn(-h) + halfPenY(), yGround = yIn(0);
        double xa = centre - 0.05, xb = centre + 0.05;
        if (pipes_ == 2) {
            // The walls match those drawWellConstruction gives two pipes side by side: with centre
            // 2.0, pipe 1 spans 1.875 to 1.975 and pipe 2 spans 2.025 to 2.125.
            xa = i == 0 ? centre - 0.125 : centre + 0.025;
            xb = i == 0 ? centre - 0.025 : centre + 0.125;
        }
        if (!log_.pipeInstalled[size_t(i)])
            continue;
        // A casing that ends at or below ground has no sides to show, just a line across its top.
        if (h > 0)
            openBox(xa, xb, yGround, yTop);
        else
            s_.Line(xa, yTop, xb, yTop);
    }
}

void WellPage::drawProtector()
{
    const QString typed = log_.protectorHeight.trimmed();
    const double height = numeric(typed) ? leadingNumber(typed) : 0;
    const int pen = s_.DrawWidth();
    setPen(6);
    const double yTop = yIn(-height) + halfPenY(), yGround = yIn(0);
    const double penInches = s_.ScaleX(s_.DrawWidth(), draw::kPixels, draw::kInches);
    const double xL = well_.left + 1.25 * penInches, xR = well_.left + well_.width - 1.25 * penInches;
    const double tab = well_.width / 10;
    openBox(xL, xL + tab, yGround, yTop);
    openBox(xR - tab, xR, yGround, yTop);
    s_.setDrawWidth(pen);

    const int mode = s_.ScaleMode();
    auto px = [&](double inches) { return s_.ScaleX(inches, mode, draw::kPixels); };
    auto py = [&](double inches) { return s_.ScaleY(inches, mode, draw::kPixels); };
    // drawPolygonRow is given pixels, so the corners are converted before the surface changes to
    // pixel mode; the saved mode goes back once the hatching is done.
    const double tl[] = {px(xL), px(xR - tab)}, tr[] = {px(xL + tab), px(xR)};
    const double top = py(yTop), ground = py(yGround);
    s_.setScaleMode(draw::kPixels);
    for (int k = 0; k < 2; ++k)
        drawPolygonRow(s_, tl[k], top, tr[k], ground, job_.hatchSize);
    s_.setScaleMode(mode);
}

// Carried labels come ahead of the continuation test because a sheet past the log's end may still
// hold them. The steps after it need their order: the list is built, then drawn, which sets
// pipeX_, and then the labels use it.
void WellPage::draw()
{
    if (!well_.present || !log_.pipeInstalled[0])
        return;
    s_.setDrawStyle(0);
    // Labels the sheet before could not hold, at the top of this sheet, led by their depths.
    for (const PlacedText* t : plan_.carriedOf(TextRole::WellLabel))
        printPlaced(s_, *t);
    if (plan_.continuation)
        return;  // past the log's end: no well
    step([&] { intervals_ = buildIntervals(g_); });
    step([&] { drawIntervals(); });
    for (const auto& [row, label] : wellLabelsOfPage(log_, pageTop_, pageBottom_, page_ == 1))
        step([&] { drawLabel(row, label); });
    if (page_ != 1)
        return;
    if (log_.wellBox)
        step([&] { drawWellBox(); });
    step([&] { drawStickups(); });
    step([&] { drawProtector(); });
}

} // namespace

std::vector<std::pair<int, WellLabel>> wellLabelsOfPage(const LogReader& log, double pageTop, double pageBottom,
                                                        bool firstPage)
{
    const LogTable& grid = log.wellLabels;
    const UnitWords& u = log.units;
    // The first page looks upwards without limit, since a top-of-casing label can lie above
    // pageTop; the test in the loop drops other labels up there.
    const double from = firstPage ? -std::numeric_limits<double>::infinity() : pageTop;
    std::vector<std::pair<int, WellLabel>> labels;
    // Labels at one depth all show: the placer stands them one below the other.
    for (int r : log.wellLabelIndex().rowsBetween(from, pageBottom)) {
        const double depth = log.wellLabelIndex().depthOf(r);
        QString text = grid.TextMatrix(r, 3);
        if (r <= grid.FixedRows() + 1 && text.contains(QLatin1String("TOC")))
            text = convertDepthNote(text, u.inputDepthUnitShort, u.outputDepthUnitShort, u.depthFactor);
        const bool aboveTop = depth < pageTop && isTocLabel(text);
        if (depthOnPage(depth, pageTop, pageBottom) || aboveTop)
            labels.emplace_back(r, WellLabel{depth, grid.TextMatrix(r, 2), text, grid.TextMatrix(r, 4)});
    }
    return labels;
}

double wellLabelSize(const WellLabel& label, double logSize)
{
    const QString typed = label.fontSize.trimmed();
    double size = logSize;
    if (label.fontSize.toLower() != QLatin1String("default") && !typed.isEmpty())
        size = leadingNumber(typed);
    // Catches a log size at or below 0 as well as a typed one.
    return size > 0 ? size : 4;
}

WellRecord wellIntervals(const LogReader& log, const PrintJobState& job, int pageNumber)
{
    return buildIntervals(WellGeometry(log, job, pageNumber));
}

void drawWellColumn(draw::DrawingSurface& surface, const PrintJobState& job, const PageContext& context,
                    const LogReader& log, int pageNumber)
{
    WellPage page(surface, job, context, log, pageNumber);
    // This outer step covers what draw runs outside its own steps, such as the carried labels and
    // the search for the page's labels.
    step([&] { page.draw(); });
}

} // namespace stratik
