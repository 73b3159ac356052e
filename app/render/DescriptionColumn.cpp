#include "render/DescriptionColumn.h"

#include "core/ProgramState.h"
#include "core/Strings.h"
#include "render/FontSize.h"
#include "render/PrintJobState.h"
#include "render/PrintValues.h"
#include "render/DashedLines.h"
#include "render/DepthNote.h"
#include "render/ImagesColumn.h"
#include "render/LogMarks.h"
#include "render/LogReader.h"
#include "render/MaterialFill.h"
#include "render/RenderErrors.h"
#include "render/TextPlace.h"
#include "render/TextRoutines.h"
#include "render/WordWrap.h"

#include <draw/DrawingSurface.h>

#include <text/numbers.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>
#include <initializer_list>

namespace stratik {
namespace {

const QString kSource = QStringLiteral("Stratik.general.printusingtemplate_descriptions");
constexpr double kDash = 0.075, kGap = 0.0325;


bool holds(const QString& type, std::initializer_list<const char*> words)
{
    for (const char* word : words)
        if (ContainsText(type, QLatin1String(word)))
            return true;
    return false;
}

// The group-symbol text of a soil type: the user rocks by their legend names, a
// final "*" (a pattern-file fill) dropped.
QString symbolText(const QString& soil)
{
    QString symbol = soil;
    if (soil == QLatin1String("Claystone") || soil == QLatin1String("User 3") || soil == QLatin1String("User3"))
        symbol = legendSymbols.value(5);
    else if (soil == QLatin1String("Siltstone") || soil == QLatin1String("User 2") || soil == QLatin1String("User2"))
        symbol = legendSymbols.value(4);
    else if (soil == QLatin1String("Sandstone") || soil == QLatin1String("User 1") || soil == QLatin1String("User1"))
        symbol = legendSymbols.value(3);
    if (symbol.endsWith(QLatin1Char('*')))
        symbol.chop(1);
    return symbol;
}

class DescriptionPage {
public:
    DescriptionPage(draw::DrawingSurface& s, PrintJobState& job, const LogReader& log, int page)
        : s_(s), job_(job), log_(log), layers_(log.layers), page_(page)
    {
    }

    void draw(const BoundaryStyle& boundary, double widthFactor, bool shrinkConsistency, bool shrinkUscs);

private:
    double depthOf(int row) const { return leadingNumber(layers_.TextMatrix(row, 1)) * log_.units.depthFactor; }
    QString typeOf(int row) const { return row == 1 ? QStringLiteral("Known") : layers_.TextMatrix(row, 2).trimmed(); }
    double y(double depth) const { return job_.depthY(depth, page_); }
    double px(double inches) const { return s_.ScaleX(inches, draw::kInches, draw::kPixels); }
    double a() const { return s_.TextHeight(QStringLiteral("A")); }
    int carriedRow() const;
    bool onPage(int row) const;
    // The lowest the description of row may reach: the frame's foot less what the
    // descriptions of the layers below it on the page need, wrapped into width.
    double textFoot(int row, double width) const;
    double availableHeight(int row, bool carried, const QString& soil, double layerTopY) const;
    void line(double x1, double y1, double x2, double y2) { s_.Line(x1, y1, x2, y2); }
    void dashed(double x1, double y1, double x2, double y2, bool queried)
    {
        drawDashedPolyline(s_, {x1, x2}, {y1, y2}, kDash, kGap, queried);
    }
    void fill(double y1, double y2, const QString& material)
    {
        const ColumnPlace g = job_.columnLayout.column(QStringLiteral("graphiclog"));
        HatchBox(s_, job_, px(g.left), px(y1), px(g.left + g.width), px(y2), material);
    }
    void graphicLine(double atY)
    {
        const ColumnPlace g = job_.columnLayout.column(QStringLiteral("graphiclog"));
        line(g.left, atY, g.left + g.width, atY);
    }
    void drawRow(int row, bool carried, const BoundaryStyle& boundary, double widthFactor, bool shrinkConsistency,
                 bool shrinkUscs);
    void printContinued(int carried);
    void printDescription(const QString& description, int row, double textY, bool note);

    draw::DrawingSurface& s_;
    PrintJobState& job_;
    const LogReader& log_;
    const LogTable& layers_;
    const int page_;
    double pageTop_ = 0, pageBottom_ = 0;
    ColumnPlace desc_, depth_;

    // Carried from row to row.
    QString pendingFill_;
    double pendingFillTop_ = 0;
    double previousTextBottom_ = 0;
    double symbolBottom_ = 0;   // below the last group symbol printed on the page
    bool bottom_ = false;
    QString fill_;
    // The rest of the carried layer's description cut at the foot of the page before:
    // printed in place of its whole description.
    QString carriedRest_;
    // Where the layer grid's current cell would stand: the rows after the one drawn
    // are read through it, without moving the window's grid.
    int cursorRow_ = 0, cursorCol_ = 0;
    // The wrapped heights textFoot has measured on this page (by row, font size and
    // width): each row is measured once for the rows above it, not once per row.
    mutable std::map<std::tuple<int, double, double>, double> wrappedHeights_;
    // The rows on this page whose descriptions print below their contact lines, with
    // those descriptions: what textFoot reserves room for.
    mutable std::optional<std::vector<std::pair<int, QString>>> pageTexts_;
};

int DescriptionPage::carriedRow() const
{
    bool startsAtTop = false;
    int carried = -1;
    for (int r = 1; r < layers_.Rows(); ++r) {
        if (layers_.TextMatrix(r, 1).isEmpty())
            continue;
        const double d = depthOf(r);
        if (d == pageTop_)
            startsAtTop = true;
        if (d < pageTop_ && !holds(typeOf(r), {"Thin", "Minor", "None"}))
            carried = r;
    }
    return startsAtTop ? -1 : carried;
}

bool DescriptionPage::onPage(int row) const
{
    const double top = depthOf(row);
    return !layers_.TextMatrix(row, 1).isEmpty() && pageTop_ <= top &&
           (top < pageBottom_ ||
            (top == pageBottom_ && ContainsText(layers_.TextMatrix(row, 2).trimmed(), QStringLiteral("Bottom"))));
}

double DescriptionPage::textFoot(int row, double width) const
{
    // The descriptions of the layers below it on the page each need their lines and the
    // gaps above them; minor contacts print theirs at their marks.
    if (!pageTexts_) {
        pageTexts_.emplace();
        for (int k = 1; k < layers_.Rows(); ++k) {
            const QString type = typeOf(k);
            const bool contact = holds(type, {"Known", "Inferred", "Queried", "Bottom"}) ||
                                 !holds(type, {"Tick", "Minor", "Arrow", "Thin", "Bracket"});
            QString text = layers_.TextMatrix(k, 6).trimmed();
            if (onPage(k) && contact && !text.isEmpty())
                pageTexts_->emplace_back(k, std::move(text));
        }
    }
    double need = 0;
    for (const auto& [k, text] : *pageTexts_) {
        if (k <= row)
            continue;
        const auto key = std::make_tuple(k, s_.FontSize(), width);
        auto measured = wrappedHeights_.find(key);
        if (measured == wrappedHeights_.end())
            measured = wrappedHeights_.emplace(key, wrappedHeight(s_, text, width)).first;
        need += measured->second + a() / 4 + a() / 5;
    }
    return job_.logBottom - need;
}

double DescriptionPage::availableHeight(int row, bool carried, const QString& soil, double layerTopY) const
{
    double height = 0;
    auto towards = [&](int next) {
        const double nextY = y(depthOf(next));
        height = nextY > job_.logBottom ? std::abs(job_.logBottom - layerTopY) : nextY - layerTopY;
    };
    if (carried) {
        for (int k = row; k < layers_.Rows(); ++k) {
            const QString type = layers_.TextMatrix(k, 2).trimmed();
            const QString other = layers_.TextMatrix(k, 4).trimmed();
            if (type.toLower().contains(QLatin1String("bottom")) ||
                (!ContainsText(type, QStringLiteral("racket")) && !other.isEmpty() && other != soil)) {
                towards(k);
                break;
            }
        }
    } else if (row < layers_.Rows() - 1) {
        towards(row + 1);
    }
    return height <= 0.08 ? 0.08 : height;
}

void DescriptionPage::draw(const BoundaryStyle& boundary, double widthFactor, bool shrinkConsistency,
                           bool shrinkUscs)
{
    QHash<QString, ColumnPlace>& columns = job_.columnLayout.columns;
    desc_ = columns.value(QStringLiteral("materialdescription"));
    depth_ = columns.value(QStringLiteral("depth"));
    if (!desc_.present) {
        if (depth_.present) {
            desc_.left = depth_.left;
            desc_.top = depth_.top;
        } else {
            const ColumnPlace elevation = columns.value(QStringLiteral("elevation"));
            desc_.left = elevation.left;
            desc_.top = elevation.top;
            depth_.left = elevation.left;
            columns[QStringLiteral("depth")] = depth_;
        }
        columns[QStringLiteral("materialdescription")] = desc_;
    }
    job_.logTop = desc_.top;
    job_.logBottom = job_.logTop + job_.columnLength;
    setFontSize(s_, logTextSize, job_.previewMode);
    s_.setDrawStyle(0);
    pageTop_ = job_.pageBreak(page_ - 1);
    pageBottom_ = job_.pageBreak(page_);
    pendingFillTop_ = y(0);

    if (page_ > 0)
        printusingtemplate_images(s_, job_, log_, page_);

    cursorRow_ = layers_.Row();
    cursorCol_ = layers_.Col();
    const int carried = carriedRow();
    printContinued(carried);
    for (int r = 1; r < layers_.Rows(); ++r) {
        const double savedSize = s_.FontSize();
        reportingFailures(kSource,
                          [&] { drawRow(r, r == carried, boundary, widthFactor, shrinkConsistency, shrinkUscs); });
        s_.setFontSize(savedSize);
    }
}

void DescriptionPage::printContinued(int carried)
{
    // What the page before could not hold goes on at the top of this page's column,
    // marked as a carried layer's description is.
    const QList<PrintJobState::ContinuedText> continued = std::exchange(job_.continuedDescriptions, {});
    if (!desc_.present)
        return;
    for (const PrintJobState::ContinuedText& c : continued) {
        if (c.row == carried) {
            carriedRest_ = c.text;
            continue;
        }
        const double savedSize = s_.FontSize();
        s_.setFontSize(c.fontSize);
        const double textY = previousTextBottom_ > job_.logTop ? previousTextBottom_ + a() / 4 : job_.logTop;
        s_.setCurrentX(desc_.left + 2 * s_.TextWidth(QStringLiteral("A")));
        s_.setCurrentY(textY + a() / 5);
        printDescription(c.text + QStringLiteral(" (cont.)"), c.row, textY, false);
        previousTextBottom_ = s_.CurrentY();
        s_.setFontSize(savedSize);
    }
}

void DescriptionPage::printDescription(const QString& description, int row, double textY, bool note)
{
    const WrapOptions w{.width = desc_.width - 4 * s_.TextWidth(QStringLiteral("A")), .p5 = 0, .p6 = 0,
                        .maxLines = 0};
    // Measured as it prints: wrapped into the column, above the frame's foot and the
    // lines the layers below it on the page need.
    auto height = [&] { return wrappedHeight(s_, description, *w.width); };
    const double reserved = textFoot(row, *w.width);
    const double foot = reserved - s_.CurrentY() >= a() ? reserved : job_.logBottom;
    auto fits = [&] { return s_.CurrentY() + height() < foot; };
    if (fits()) {
        printwrap(s_, description, w);
        return;
    }
    const double kept = s_.FontSize();
    const double room = std::abs(foot - textY) - a() / 5;
    if (s_.CurrentY() < foot && room > 0.2) {
        // Made smaller in steps of 0.1 pt (at most 80, not below 3 pt) until it fits
        // the rest of the page, never below the frame. A smaller size never needs more
        // room, so the largest size that fits is found by halving the steps: a long
        // text is measured a few times, not once a step.
        std::vector<double> sizes{kept};
        for (int step = 0; step < 80 && s_.FontSize() > 3; ++step) {
            s_.setFontSize(s_.FontSize() - 0.1);
            sizes.push_back(s_.FontSize());
        }
        size_t over = 0, fitting = sizes.size() - 1;  // sizes[0] does not fit
        s_.setFontSize(sizes[fitting]);
        if (fits()) {
            while (fitting - over > 1) {
                const size_t middle = (over + fitting) / 2;
                s_.setFontSize(sizes[middle]);
                (fits() ? fitting : over) = middle;
            }
            s_.setFontSize(sizes[fitting]);
        }
        const bool fitted = fits();
        if (fitted)
            printwrap(s_, description, w);
        s_.setFontSize(kept);
        if (fitted)
            return;
    }
    if (note) {
        // The foot of the boring is always said, standing on the frame's bottom line.
        s_.setCurrentY(std::min(s_.CurrentY(), job_.logBottom - height()));
        printwrap(s_, description, w);
        return;
    }
    if (page_ < job_.pageCount) {
        // Cut after the last line the page holds; the rest goes on at the top of the next.
        const auto [head, rest] = splitAtHeight(s_, description, *w.width, foot - s_.CurrentY() - 1e-9);
        if (!head.isEmpty())
            printwrap(s_, head, w);
        if (!rest.isEmpty())
            job_.continuedDescriptions.push_back({row, rest, kept});
        return;
    }
    // No sheet follows: whole inside the frame, above the texts of the layers below it.
    // With no line of room left where it stands it is lifted to end there; then it is
    // made as small as its room needs.
    const double bottom = std::max(reserved, job_.logTop + a());
    if (bottom - s_.CurrentY() < a())
        s_.setCurrentY(std::max(job_.logTop, bottom - height()));
    for (int step = 0; step < 20 && s_.CurrentY() + height() > bottom; ++step) {
        const double before = s_.FontSize();
        s_.setFontSize(before * 0.95 * std::sqrt((bottom - s_.CurrentY()) / height()));
        if (!(s_.FontSize() < before))
            break;
    }
    printwrap(s_, description, w);
    s_.setFontSize(kept);
}

void DescriptionPage::drawRow(int r, bool carried, const BoundaryStyle& boundary, double widthFactor,
                              bool shrinkConsistency, bool shrinkUscs)
{
    double top = depthOf(r);
    QString type = layers_.TextMatrix(r, 2).trimmed();
    if (!carried && !onPage(r))
        return;
    if (ContainsText(type, QStringLiteral("Bottom"))) {
        type = QStringLiteral("Known");
        bottom_ = true;
    }
    const double bracketBottom = leadingNumber(layers_.TextMatrix(r, 3)) * log_.units.depthFactor;
    const QString soil = layers_.TextMatrix(r, 4).trimmed();
    const QString consistency = layers_.TextMatrix(r, 5).trimmed();
    QString description = layers_.TextMatrix(r, 6).trimmed();
    const QString size = layers_.TextMatrix(r, 7);
    if (r == 1)
        type = QStringLiteral("Known");

    // A size of 0 or below would make the text vanish: such a size keeps the log's.
    if (const auto points = text::parseNumber(size.trimmed().toStdString()); points && *points > 0)
        setFontSize(s_, *points, job_.previewMode);

    if (carried) {
        top = pageTop_;
        type = QStringLiteral("Known");
        if (!carriedRest_.isEmpty())
            description = carriedRest_;
        if (!description.isEmpty())
            description += QStringLiteral(" (cont.)");
    }
    const double layerTopY = y(top);
    // A bracket without a bottom below its top has no height: it neither lifts its text
    // towards the page top nor fills the log above it.
    const double bracketEnd = bracketBottom > top ? bracketBottom : top;
    const double available = availableHeight(r, carried, soil, layerTopY);

    double textY = layerTopY;
    if (textY <= previousTextBottom_)
        textY = previousTextBottom_ + a() / 4;
    if (textY > job_.logBottom)
        textY = job_.logBottom;

    const ColumnPlace consistencyColumn = job_.columnLayout.column(QStringLiteral("consistency"));
    if (consistencyColumn.present) {
        const double cx = s_.CurrentX(), cy = s_.CurrentY();
        s_.setCurrentX(consistencyColumn.left + consistencyColumn.width / 2);
        s_.setCurrentY(layerTopY);
        if (!consistency.isEmpty()) {
            WrapOptions w{.width = consistencyColumn.width - 0.04, .centre = true, .p5 = 0, .p6 = 0,
                          .maxLines = shrinkConsistency ? 15 : -1, .height = available};
            printwrap(s_, consistency, w);
        }
        s_.setCurrentX(cx);
        s_.setCurrentY(cy);
    }

    if (holds(type, {"Tick", "None", "Known", "Inferred", "Queried", "Minor", "Arrow", "Thin", "Bracket"})) {
        fill_ = soil;
        const QString symbol = symbolText(soil);
        const ColumnPlace uscs = job_.columnLayout.column(QStringLiteral("uscs"));
        if (uscs.present && symbol != QLatin1String("None") && isNotParenthesized(symbol)) {
            const double cx = s_.CurrentX(), cy = s_.CurrentY();
            s_.setCurrentX(uscs.left + uscs.width / 2);
            // Thin layers: a symbol starts below the one before rather than over it.
            s_.setCurrentY(std::max(layerTopY, symbolBottom_));
            WrapOptions w{.width = uscs.width - 0.025, .centre = true, .p5 = 0, .p6 = 0, .maxLines = 2,
                          .height = available, .splitAtHyphens = true};
            if (!shrinkUscs) {
                w.width = 2 * uscs.width - 0.025;
                w.height = -1;
            }
            printwrap(s_, symbol, w);
            symbolBottom_ = s_.CurrentY();
            s_.setCurrentX(cx);
            s_.setCurrentY(cy);
        }
        if (holds(type, {"Minor", "None", "Tick"}) && fill_.isEmpty())
            fill_ = pendingFill_;
    }

    const bool bracket = ContainsText(type, QStringLiteral("Bracket"));
    const bool solidOrDashed = holds(type, {"Known", "Inferred", "Queried"});
    if (!solidOrDashed && holds(type, {"Tick", "Minor", "Arrow", "Thin", "Bracket"})) {
        const double markY = y(top);
        const double bracketY = y(bracketEnd);
        const double midY = (markY + bracketY) / 2;
        s_.setCurrentX(desc_.left + 0.25);
        s_.setCurrentY(holds(type, {"Thin", "Bracket"}) ? midY - a() / 2 : markY);
        WrapOptions w{.width = desc_.width - 4 * s_.TextWidth(QStringLiteral("A")) - 0.25, .p5 = 0, .p6 = 0,
                      .maxLines = 0};
        if (desc_.present) {
            if (ContainsText(type, QStringLiteral("Tick")))
                s_.setCurrentY(markY - a() / 2);
            printwrap(s_, description, w);
            if (holds(type, {"Minor", "Arrow"}))
                drawContactTick(s_, desc_.left, markY, true);
            else if (ContainsText(type, QStringLiteral("Tick")))
                drawContactTick(s_, desc_.left, markY, false);
            else
                drawContactArc(s_, desc_.left, markY, std::max(markY, bracketY));
        } else {
            w.measureOnly = true;
            printwrap(s_, description, w);
        }
    } else {
        if (solidOrDashed)
            s_.setDrawStyle(0);
        const int pen = s_.DrawWidth();
        s_.setDrawWidth(int(std::lround(pen * widthFactor)));
        if (holds(type, {"Known", "Bottom", "Inferred", "Queried"})) {
            QString doubled = QStringLiteral("False");
            QString mode;
            if (bottom_) {
                mode = QStringLiteral("Full");
                doubled = boundary.doubleBottom;
            } else {
                mode = r == 1 ? QStringLiteral("Full") : boundary.width;
            }
            const bool twice = doubled == QLatin1String("True");
            double leftStart = desc_.left, leftEnd = desc_.left;
            double rightStart = desc_.left + desc_.width, rightEnd = rightStart;
            if (mode != QLatin1String("Normal")) {
                leftStart = depth_.left;
                for (const ColumnPlace& lab : job_.columnLayout.lab)
                    if (lab.present)
                        rightEnd = std::max(rightEnd, lab.left + lab.width);
            }
            const bool inferred = ContainsText(type, QStringLiteral("Inferred"));
            const bool queried = !inferred && ContainsText(type, QStringLiteral("Queried"));
            if (inferred || queried) {
                dashed(leftStart, layerTopY, leftEnd, layerTopY, queried);
                dashed(rightStart, layerTopY, rightEnd, layerTopY, queried);
            } else {
                if (twice) {
                    line(leftStart, layerTopY - 0.02, leftEnd, layerTopY - 0.02);
                    line(rightStart, layerTopY - 0.02, rightEnd, layerTopY - 0.02);
                }
                line(leftStart, layerTopY, leftEnd, layerTopY);
                line(rightStart, layerTopY, rightEnd, layerTopY);
            }
            if (job_.columnLayout.column(QStringLiteral("graphiclog")).present)
                graphicLine(layerTopY);
            if (desc_.present) {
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
        s_.setCurrentY(textY + a() / 5);
        s_.setCurrentX(desc_.left + 2 * s_.TextWidth(QStringLiteral("A")));
        s_.setDrawStyle(0);

        if (desc_.present) {
            // The note as engineers type it: "Bottom of boring at 61.5 feet." is one too.
            const bool note = description.startsWith(QLatin1String("Bottom of Boring"), Qt::CaseInsensitive);
            if (note) {
                description = convertDepthNote(description, log_.units.inputDepthUnit, log_.units.outputDepthUnit,
                                               log_.units.depthFactor);
                if (pageBottom_ == top)
                    s_.setCurrentY(job_.logBottom - a());
            }
            printDescription(description, r, textY, note);
        }
        previousTextBottom_ = s_.CurrentY();
    }

    // The graphic log: the fill of the layer above, down to this layer's top.
    const ColumnPlace graphic = job_.columnLayout.column(QStringLiteral("graphiclog"));
    const bool lined = holds(type, {"Known", "Inferred"});
    double bracketY = 0;
    if (graphic.present && !pendingFill_.isEmpty())
        fill(pendingFillTop_, layerTopY, pendingFill_);
    if (graphic.present && lined)
        graphicLine(layerTopY);
    if (!bracket) {
        double nextDepth = bracketBottom;
        if (r < layers_.Rows() - 1) {
            cursorRow_ = r + 1;
            cursorCol_ = 1;
            nextDepth = leadingNumber(layers_.TextMatrix(cursorRow_, cursorCol_)) * log_.units.depthFactor;
        }
        if (graphic.present && !layers_.TextMatrix(cursorRow_, cursorCol_).isEmpty() && nextDepth >= pageBottom_) {
            fill(layerTopY, job_.logBottom, fill_);
            if (lined)
                graphicLine(job_.logBottom);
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
            if (!next.isEmpty() && leadingNumber(next) * log_.units.depthFactor >= pageBottom_) {
                if (graphic.present) {
                    fill(bracketY, job_.logBottom, pendingFill_);
                    if (lined)
                        graphicLine(job_.logBottom);
                }
                bracketY = job_.logBottom;
            }
        }
    }
    if (!bracket) {
        pendingFill_ = fill_;
        pendingFillTop_ = layerTopY;
    } else {
        pendingFillTop_ = bracketY;
    }
}

} // namespace

void printusingtemplate_descriptions(draw::DrawingSurface& surface, PrintJobState& job, const LogReader& log,
                                     int pageNumber, const BoundaryStyle& boundary, double widthFactor,
                                     bool shrinkConsistency, bool shrinkUscs)
{
    DescriptionPage page(surface, job, log, pageNumber);
    reportingFailures(kSource, [&] { page.draw(boundary, widthFactor, shrinkConsistency, shrinkUscs); });
}

} // namespace stratik
