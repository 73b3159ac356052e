/*
 * Draws the layers of one log page: contact lines and marks, the placed texts, and the fills of
 * the graphic log. The text positions come from the sheet plan; this code prints them and fits the
 * lines around them. After the pictures, notes and texts carried from the sheet before, the page's
 * rows are drawn in order. A layer's fill can only be painted once its lower end is known, so each
 * row paints the fill of the layer above it and leaves its own pending for the next row. That
 * pending state ties the rows together, and they cannot be drawn singly or out of order.
 */
#include "render/DescriptionColumn.h"

#include "core/Strings.h"
#include "render/FontSize.h"
#include "render/PageContext.h"
#include "render/PrintJobState.h"
#include "render/DashedLines.h"
#include "render/DepthNote.h"
#include "render/ImagesColumn.h"
#include "render/LogMarks.h"
#include "render/LogReader.h"
#include "render/MaterialFill.h"
#include "render/RenderErrors.h"
#include "render/PageLayers.h"
#include "render/PagePlan.h"

#include <draw/DrawingSurface.h>

#include <text/numbers.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>

namespace stratik {
namespace {

const QString kSource = QStringLiteral("Stratik.general.printusingtemplate_descriptions");
// Dash and gap in inches, the unit the contact lines are drawn in.
constexpr double kDash = 0.075, kGap = 0.0325;

bool holds(const QString& type, std::initializer_list<const char*> words)
{
    return PageLayers::holds(type, words);
}

// Serves one page and one call of draw(). It keeps references to the surface, job, context and
// log, so these must outlive it.
class DescriptionPage {
public:
    DescriptionPage(draw::DrawingSurface& s, const PrintJobState& job, const PageContext& context,
                    const LogReader& log, int page)
        : s_(s), job_(job), context_(context), log_(log), layers_(log.layers), page_(page),
          rows_(log, job.pageBreak(page - 1), job.pageBreak(page), page == 1)
    {
    }

    void draw(const BoundaryStyle& boundary, double widthFactor);

private:
    double depthOf(int row) const { return rows_.depthOf(row); }
    double y(double depth) const { return context_.depthY(job_, depth, page_); }
    // HatchBox is given pixels, while lines and text positions in this class stay in inches.
    double px(double inches) const { return s_.ScaleX(inches, draw::kInches, draw::kPixels); }
    void line(double x1, double y1, double x2, double y2) { s_.Line(x1, y1, x2, y2); }
    void dashed(double x1, double y1, double x2, double y2, bool queried)
    {
        drawDashedPolyline(s_, {x1, x2}, {y1, y2}, kDash, kGap, queried);
    }
    // Takes page heights in inches, not depths. The callers check first that the graphic log
    // column is present, as this does not.
    void fill(double y1, double y2, const QString& material)
    {
        const ColumnPlace g = context_.columnLayout.column(QStringLiteral("graphiclog"));
        HatchBox(s_, job_, px(g.left), px(y1), px(g.left + g.width), px(y2), material);
    }
    void graphicLine(double atY)
    {
        const ColumnPlace g = context_.columnLayout.column(QStringLiteral("graphiclog"));
        line(g.left, atY, g.left + g.width, atY);
    }
    // A contact line across other columns from x1 to x2 at atY, broken where a text
    // of the sheet stands on it: it never runs through a sample's row or a group symbol.
    void across(double x1, double x2, double atY, bool dashedLine, bool queried);
    // Prints the texts of role placed for row on this sheet.
    void printTexts(TextRole role, int row)
    {
        for (const PlacedText* t : plan_->of(role, row))
            printPlaced(s_, *t);
    }
    void drawRow(int row, bool carried, const BoundaryStyle& boundary, double widthFactor);

    draw::DrawingSurface& s_;
    const PrintJobState& job_;
    const PageContext& context_;
    const LogReader& log_;
    const LogTable& layers_;
    const int page_;
    const PageLayers rows_;
    // Null until draw() sets it; across() and printTexts() use it without a check, so nothing may
    // be drawn before that.
    const PagePlan* plan_ = nullptr;
    double pageTop_ = 0, pageBottom_ = 0;
    ColumnPlace desc_, depth_;

    // Carried from row to row.
    QString pendingFill_;
    // A height on the page in inches, already converted from depth. It has a meaning only while
    // pendingFill_ is not empty.
    double pendingFillTop_ = 0;
    // Once a "Bottom" row has been met this stays true for the rest of the page. It selects the
    // full-width, possibly double contact and stops the last layer from being filled to the foot.
    bool bottom_ = false;
    // Keeps its value between rows: a row whose type is none of those listed in drawRow() goes on
    // with the fill of the row before.
    QString fill_;
    // Where the layer grid's current cell would stand: the rows after the one drawn
    // are read through it, without moving the window's grid.
    int cursorRow_ = 0, cursorCol_ = 0;
};

void DescriptionPage::across(double x1, double x2, double atY, bool dashedLine, bool queried)
{
    // The stretches of the line that no text covers.
    std::vector<std::pair<double, double>> gaps;
    // Clearance in inches kept around a text on all four sides.
    constexpr double kClear = 0.01;
    if (x2 > x1)
        for (const PlacedText& t : plan_->texts)
            if (atY > t.y - kClear && atY < t.bottom() + kClear && t.right + kClear > x1 && t.left - kClear < x2)
                gaps.emplace_back(t.left - kClear, t.right + kClear);
    // The walk below goes from left to right and needs the gaps ordered by their left edge.
    std::sort(gaps.begin(), gaps.end());
    double from = x1;
    auto piece = [&](double a, double b) {
        if (dashedLine)
            dashed(a, atY, b, atY, queried);
        else
            line(a, atY, b, atY);
    };
    // Texts may overlap, so from only moves forward. For a line from 1.0 to 5.0 and texts at 2.0
    // to 3.0 and 2.5 to 3.5, the gaps are 1.99 to 3.01 and 2.49 to 3.51. The first piece runs from
    // 1.0 to 1.99, the second gap adds none because 2.49 lies before 3.01, and the last piece runs
    // from 3.51 to 5.0.
    for (const auto& [gapLeft, gapRight] : gaps) {
        if (gapLeft > from)
            piece(from, gapLeft);
        from = std::max(from, gapRight);
    }
    // Equal ends still give one line of no length; ends in reverse order, as when the depth column
    // stands right of the descriptions, give nothing.
    if (from < x2 || x1 == x2)
        piece(from, x2);
}

void DescriptionPage::draw(const BoundaryStyle& boundary, double widthFactor)
{
    // Where the template has no description column, it stands at the depth (else the
    // elevation) column, as the plan placed its texts.
    const QHash<QString, ColumnPlace>& columns = context_.columnLayout.columns;
    desc_ = columns.value(QStringLiteral("materialdescription"));
    depth_ = columns.value(QStringLiteral("depth"));
    // Only the position is borrowed: desc_.present stays false, so drawRow() still leaves out
    // descriptions, ticks, arcs and the line within the column.
    if (!desc_.present) {
        if (depth_.present) {
            desc_.left = depth_.left;
            desc_.top = depth_.top;
        } else {
            const ColumnPlace elevation = columns.value(QStringLiteral("elevation"));
            desc_.left = elevation.left;
            desc_.top = elevation.top;
            // Contact lines of full width start at depth_.left, so it needs a value here too.
            depth_.left = elevation.left;
        }
    }
    plan_ = &sheetPlan(job_, page_);
    setFontSize(s_, job_.logTextSize, job_.previewMode);
    s_.setDrawStyle(0);
    pageTop_ = job_.pageBreak(page_ - 1);
    pageBottom_ = job_.pageBreak(page_);
    // No fill is pending yet, so the first row drawn paints nothing above itself.
    pendingFillTop_ = y(0);

    // Comes before all texts and lines, so that these end up on top of the pictures.
    if (page_ > 0)
        drawImagesColumn(s_, job_, log_, page_);

    cursorRow_ = layers_.Row();
    cursorCol_ = layers_.Col();
    const double savedSize = s_.FontSize();
    // What the sheet before could not hold goes on at the top of this sheet's column,
    // below the note of a sheet added for it.
    for (const PlacedText& t : plan_->texts)
        if (t.role == TextRole::Note)
            printPlaced(s_, t);
    for (const PlacedText* t : plan_->carriedOf(TextRole::Description))
        printPlaced(s_, *t);
    s_.setFontSize(savedSize);
    if (plan_->continuation)
        return;  // past the log's end: no layers
    for (int r : rows_.drawnRows()) {
        // Each row is guarded by itself. A row that fails before its end leaves the pending fill
        // as it was, and the next row then carries the fill of the layer above on through it. The
        // font size is reset outside the guard, so it is restored after a failed row too.
        reportingFailures(kSource, [&] { drawRow(r, r == rows_.carriedRow(), boundary, widthFactor); });
        s_.setFontSize(savedSize);
    }
}

// Works in a fixed order: settle the type and top, print the texts, draw the contact or mark,
// paint the graphic log, and last hand the fill on to the next row.
void DescriptionPage::drawRow(int r, bool carried, const BoundaryStyle& boundary, double widthFactor)
{
    double top = depthOf(r);
    QString type = layers_.TextMatrix(r, 2).trimmed();
    if (!carried && !rows_.onPage(r))
        return;
    // From here on the bottom row is drawn as an ordinary solid contact; bottom_ alone remembers
    // what it was.
    if (ContainsText(type, QStringLiteral("Bottom"))) {
        type = QStringLiteral("Known");
        bottom_ = true;
    }
    // Column 3 holds the lower depth of a bracket and column 1 the top of a layer; both are
    // multiplied by depthFactor before they are compared with the page breaks.
    const double bracketBottom = leadingNumber(layers_.TextMatrix(r, 3)) * log_.units.depthFactor;
    const QString soil = layers_.TextMatrix(r, 4).trimmed();
    if (r == 1)
        type = QStringLiteral("Known");
    // A layer begun on an earlier sheet starts at this page's top with a solid contact, whatever
    // its own type. A carried bracket is thus treated as a plain layer here.
    if (carried) {
        top = pageTop_;
        type = QStringLiteral("Known");
    }
    const double layerTopY = y(top);
    // A bracket without a bottom below its top has no height: it neither lifts its text
    // towards the page top nor fills the log above it.
    const double bracketEnd = bracketBottom > top ? bracketBottom : top;

    printTexts(TextRole::LayerConsistency, r);
    if (holds(type, {"Tick", "None", "Known", "Inferred", "Queried", "Minor", "Arrow", "Thin", "Bracket"})) {
        fill_ = soil;
        printTexts(TextRole::Symbol, r);
        // A mark within a layer that names no material of its own goes on with the fill of the
        // layer above. Other types with an empty material leave the log unfilled.
        if (holds(type, {"Minor", "None", "Tick"}) && fill_.isEmpty())
            fill_ = pendingFill_;
    }

    const bool bracket = ContainsText(type, QStringLiteral("Bracket"));
    const bool solidOrDashed = holds(type, {"Known", "Inferred", "Queried"});
    // Known, Inferred and Queried take precedence: a type that also holds one of the mark words
    // still gets a contact line.
    if (!solidOrDashed && holds(type, {"Tick", "Minor", "Arrow", "Thin", "Bracket"})) {
        if (desc_.present) {
            const double markY = y(top);
            const double bracketY = y(bracketEnd);
            printTexts(TextRole::Description, r);
            // Minor and Arrow share one form of tick and Tick has the other; what remains, Thin
            // and Bracket, gets an arc down to the bracket's end, of no height when there is none.
            if (holds(type, {"Minor", "Arrow"}))
                drawContactTick(s_, desc_.left, markY, true);
            else if (ContainsText(type, QStringLiteral("Tick")))
                drawContactTick(s_, desc_.left, markY, false);
            else
                drawContactArc(s_, desc_.left, markY, std::max(markY, bracketY));
        }
    } else {
        // The contact line runs across the description column below the texts above it.
        const double textY = std::min(plan_->contactY.value(r, layerTopY), context_.logBottom);
        if (solidOrDashed)
            s_.setDrawStyle(0);
        // The factor applies to the contact lines, including the one across the graphic log just
        // below; the pen is put back before the descriptions and fills. A pen of 2 and a factor of
        // 1.5 give 3.
        const int pen = s_.DrawWidth();
        s_.setDrawWidth(int(std::lround(pen * widthFactor)));
        // "None" reaches this branch but fails this test, so it prints its description without a
        // line.
        if (holds(type, {"Known", "Bottom", "Inferred", "Queried"})) {
            QString doubled = QStringLiteral("False");
            QString mode;
            if (bottom_) {
                mode = QStringLiteral("Full");
                doubled = boundary.doubleBottom;
            } else {
                // The first layer's top runs the full width whatever the boundary style says.
                mode = r == 1 ? QStringLiteral("Full") : boundary.width;
            }
            const bool twice = doubled == QLatin1String("True");
            // These two stretches lie left and right of the description column, whose own part is
            // drawn further down. In "Normal" mode both keep equal ends and so have no length.
            double leftStart = desc_.left, leftEnd = desc_.left;
            double rightStart = desc_.left + desc_.width, rightEnd = rightStart;
            if (mode != QLatin1String("Normal")) {
                leftStart = depth_.left;
                for (const ColumnPlace& lab : context_.columnLayout.lab)
                    if (lab.present)
                        rightEnd = std::max(rightEnd, lab.left + lab.width);
            }
            const bool inferred = ContainsText(type, QStringLiteral("Inferred"));
            const bool queried = !inferred && ContainsText(type, QStringLiteral("Queried"));
            // Dashed contacts are not doubled outside the column; for solid ones the second line
            // lies 0.02 inch above the first.
            if (inferred || queried) {
                across(leftStart, leftEnd, layerTopY, true, queried);
                across(rightStart, rightEnd, layerTopY, true, queried);
            } else {
                if (twice) {
                    across(leftStart, leftEnd, layerTopY - 0.02, false, false);
                    across(rightStart, rightEnd, layerTopY - 0.02, false, false);
                }
                across(leftStart, leftEnd, layerTopY, false, false);
                across(rightStart, rightEnd, layerTopY, false, false);
            }
            if (context_.columnLayout.column(QStringLiteral("graphiclog")).present)
                graphicLine(layerTopY);
            if (desc_.present && plan_->tiedContacts.contains(r)) {
                // Its description stands away from its depth, led by it: the line marks
                // the depth in the column's margins, clear of the texts there.
                const double stub = 1.2 * s_.TextWidth(QStringLiteral("A"));
                // The raised line comes first and is skipped unless the contact is double.
                for (double shift : {-0.02, 0.0}) {
                    if (shift != 0 && !twice)
                        continue;
                    if (inferred || queried) {
                        dashed(desc_.left, layerTopY + shift, desc_.left + stub, layerTopY + shift, queried);
                        dashed(desc_.left + desc_.width - stub, layerTopY + shift, desc_.left + desc_.width,
                               layerTopY + shift, queried);
                    } else {
                        line(desc_.left, layerTopY + shift, desc_.left + stub, layerTopY + shift);
                        line(desc_.left + desc_.width - stub, layerTopY + shift, desc_.left + desc_.width,
                             layerTopY + shift);
                    }
                }
            } else if (desc_.present) {
                // The line leaves the layer's true depth at both edges and bends within 0.1 inch
                // to the height below the texts above. With the column from 2.0 to 5.0, layerTopY
                // 4.0 and textY 4.3, it runs through (2.0, 4.0), (2.1, 4.3), (4.9, 4.3) and (5.0,
                // 4.0). When textY equals layerTopY it is straight.
                const double x[] = {desc_.left, desc_.left + 0.1, desc_.left + desc_.width - 0.1,
                                    desc_.left + desc_.width};
                const double yy[] = {layerTopY, textY, textY, layerTopY};
                if (inferred || queried) {
                    for (int k = 0; k < 3; ++k)
                        dashed(x[k], yy[k], x[k + 1], yy[k + 1], queried);
                } else {
                    for (double shift : {-0.02, 0.0}) {
                        if (shift != 0 && !twice)
                            continue;
                        for (int k = 0; k < 3; ++k)
                            line(x[k], yy[k] + shift, x[k + 1], yy[k + 1] + shift);
                    }
                }
            }
        }
        s_.setDrawWidth(pen);
        s_.setDrawStyle(0);
        if (desc_.present)
            printTexts(TextRole::Description, r);
    }

    // The graphic log: the fill of the layer above, down to this layer's top.
    const ColumnPlace graphic = context_.columnLayout.column(QStringLiteral("graphiclog"));
    const bool lined = holds(type, {"Known", "Inferred"});
    double bracketY = 0;
    if (graphic.present && !pendingFill_.isEmpty())
        fill(pendingFillTop_, layerTopY, pendingFill_);
    // Drawn again, now with the normal pen, because the fill just painted ends at this height and
    // came after the first line.
    if (graphic.present && lined)
        graphicLine(layerTopY);
    if (!bracket) {
        double nextDepth = bracketBottom;
        const bool last = r == layers_.Rows() - 1;
        if (!last) {
            // The next layer's top decides whether this layer reaches the foot of the sheet.
            cursorRow_ = r + 1;
            cursorCol_ = 1;
            nextDepth = leadingNumber(layers_.TextMatrix(cursorRow_, cursorCol_)) * log_.units.depthFactor;
        }
        // The last layer of a log without a foot goes on to the foot of the sheet.
        const bool open = last && !bottom_;
        // If the page ends at 50, a layer at 42 followed by one at 55 is filled down to logBottom
        // here, since no later row on this page would do it. Followed by one at 48 it is left
        // pending, and that row fills it. A next layer at exactly 50 counts as beyond the page.
        if (graphic.present &&
            (open || (!layers_.TextMatrix(cursorRow_, cursorCol_).isEmpty() && nextDepth >= pageBottom_))) {
            fill(layerTopY, context_.logBottom, fill_);
            if (lined)
                graphicLine(context_.logBottom);
        }
    } else {
        bracketY = y(bracketEnd);
        if (graphic.present) {
            fill(layerTopY, bracketY, fill_);
            if (lined)
                graphicLine(bracketY);
        }
        if (cursorRow_ < layers_.Rows() - 1) {
            cursorRow_ = r + 1;
            cursorCol_ = 1;
            const QString next = layers_.TextMatrix(cursorRow_, cursorCol_);
            // The next layer lies beyond the page, so the layer around the bracket is resumed
            // below it down to the foot.
            if (!next.isEmpty() && leadingNumber(next) * log_.units.depthFactor >= pageBottom_) {
                if (graphic.present) {
                    fill(bracketY, context_.logBottom, pendingFill_);
                    if (lined)
                        graphicLine(context_.logBottom);
                }
                bracketY = context_.logBottom;
            }
        }
    }
    // A bracket is an inset: it moves only the pending top and keeps the surrounding layer's fill.
    // With clay from 10, a sand bracket from 14 to 16 and the next layer at 20, the bracket's row
    // fills clay from 10 to 14 and sand from 14 to 16, and the row at 20 fills clay from 16 to 20.
    if (!bracket) {
        pendingFill_ = fill_;
        pendingFillTop_ = layerTopY;
    } else {
        pendingFillTop_ = bracketY;
    }
}

} // namespace

void drawDescriptionColumn(draw::DrawingSurface& surface, const PrintJobState& job, const PageContext& context,
                           const LogReader& log, int pageNumber, const BoundaryStyle& boundary, double widthFactor)
{
    DescriptionPage page(surface, job, context, log, pageNumber);
    // The outer guard covers what happens outside the rows, such as the pictures and carried
    // texts; a failure there ends this page's column.
    reportingFailures(kSource, [&] { page.draw(boundary, widthFactor); });
}

} // namespace stratik
