#include "render/PagePlan.h"

#include "core/ProgramState.h"
#include "core/Strings.h"
#include "render/CancelCheck.h"
#include "render/DepthNote.h"
#include "render/FontSize.h"
#include "render/LabelRecord.h"
#include "render/LogReader.h"
#include "render/PageLayers.h"
#include "render/PrintJobState.h"
#include "render/SamplesColumn.h"
#include "render/SheetCount.h"
#include "render/TextPlacer.h"
#include "render/TextRoutines.h"
#include "render/WellColumn.h"
#include "render/WellLabels.h"
#include "render/WordWrap.h"

#include <draw/DrawingSurface.h>
#include <draw/MeasuringSurface.h>
#include <text/numbers.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace stratik {
namespace {

const QString kA = QStringLiteral("A");
// The largest size a text of a log's columns prints at: three times a log's usual,
// as large as its columns hold words in.
constexpr double kLargestTextSize = 24;
const QString kContinued = QStringLiteral(" (cont.)");

// The placers of a sheet: one per column that holds texts, and the lane of the
// groundwater labels at the description column's right edge.
enum Column { kDescription, kSymbol, kConsistency, kSampleNumber, kBlows, kRemarks, kWaterLane, kLab1, kColumns = kLab1 + 7 };

// One text of a unit: what it is, where and how it is printed.
struct Piece {
    TextRole role = TextRole::Description;
    int row = 0;
    int part = 0;
    int column = kDescription;
    QString text;
    // A text cut at a sheet's foot goes on from here (a description is never copied
    // for the sheets it runs over), and its line breaks stand here (none: not looked up).
    qsizetype from = 0;
    std::shared_ptr<const std::vector<qsizetype>> breaks;
    double x = 0, width = 0;
    bool centre = false;
    double size = 0;           // points, before a fitted sheet's scale
    int maxLines = 0;          // above 0: made smaller until it takes no more lines
    double maxHeight = 0;      // above 0: made smaller until its lines fit this height
    bool hyphens = false;      // too wide, with room for two lines: broken after its hyphens
    bool raise = false;        // a wrapped block stands (lines - 1.5) lines above its place
    double offsetLines = 0;    // stands this many lines below the row's place
    bool closingLine = false;
    bool splittable = false;   // a description: cut at the sheet's foot, the rest goes on
    bool runaround = false;    // its lines end short of marks at the column's right edge
    bool contact = false;      // its layer's contact line runs a fifth of a line above it
    double lineReach = 0;      // what is drawn on that line reaches this far above and below it
    bool onFoot = false;       // stands on the column's foot (the boring's bottom at the page bottom)
    bool carried = false;      // placed on a later sheet than its own
    bool begun = false;        // the rest of a text begun on an earlier sheet: marked " (cont.)"
};

// Texts placed together: one, or a sample's row that reads across its columns.
struct Unit {
    double wantedY = 0;
    std::vector<Piece> pieces;
    double depthY = 0;  // where its depth stands: units are placed in this order
};

struct Measured {
    double size = 0;
    double lineHeight = 0;
    QStringList lines;
    // Where each line starts in the piece's text, and after them where the rest starts
    // when only the first lines were measured (more); at or past the text's end in " (cont.)".
    std::vector<qsizetype> starts;
    bool more = false;
    double offset = 0;
    double height() const { return lines.size() * lineHeight; }
};

bool wrapped(const Measured& m) { return m.lines.size() > 1; }

bool isLineBreak(QChar c) { return c == u'\r' || c == u'\n'; }

// Where text's line breaks ("\r\n", "\r" or "\n") start: looked up once for a text that
// may run over many sheets.
std::shared_ptr<const std::vector<qsizetype>> lineBreaks(const QString& text)
{
    auto breaks = std::make_shared<std::vector<qsizetype>>();
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isLineBreak(text[i]))
            continue;
        breaks->push_back(i);
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
    }
    return breaks;
}

// The first line break at or after pos (text.size() when none), from breaks when given.
qsizetype nextLineBreak(const QString& text, qsizetype pos, const std::vector<qsizetype>* breaks)
{
    if (breaks) {
        const auto found = std::lower_bound(breaks->begin(), breaks->end(), pos);
        return found == breaks->end() ? text.size() : *found;
    }
    while (pos < text.size() && !isLineBreak(text[pos]))
        ++pos;
    return pos;
}

// The lines a text of a sheet can hold from y down to bottom, and two more: measuring
// that many tells whether the text fits, and where to cut it when it does not.
qsizetype linesToMeasure(double y, double bottom, double lineHeight)
{
    const double room = std::max(0.0, bottom - y) / lineHeight;
    return !(lineHeight > 0) || !(room < 1e6) ? qsizetype(1e6) : qsizetype(std::floor(room)) + 2;
}

class SheetPlanner {
public:
    SheetPlanner(draw::DrawingSurface& s, const PrintJobState& job, const LogReader& log, const PlanOptions& options,
                 double scale)
        : s_(s), job_(job), log_(log), options_(options), scale_(scale)
    {
    }

    // Lays out log page page with geometry; carry holds what went on from the sheet
    // before and, after, what goes on to the next.
    PagePlan layOut(int page, const SheetGeometry& geometry, std::vector<Unit>& carry);

private:
    double y(double depth) const
    {
        const double span = plan_.pageBottom - plan_.pageTop;
        if (!(span != 0) || !std::isfinite(span))
            return plan_.logTop;
        return plan_.logTop + (plan_.logBottom - plan_.logTop) * (depth - plan_.pageTop) / span;
    }
    // The size a text of size points prints at on this sheet: a size typed absurdly
    // large prints as the largest a column's lines hold.
    double scaled(double size) const
    {
        size = std::min(size, kLargestTextSize);
        const double smallest = options_.smallestTextSize;
        return size <= smallest ? size : std::max(smallest, size * scale_);
    }
    // The height of "A" at size points (scaled).
    double a(double size)
    {
        s_.setFontSize(scaled(size));
        return s_.TextHeight(kA);
    }
    // Half the height of the question marks on a queried line (4 points, unscaled).
    double questionMarkReach()
    {
        s_.setFontSize(4);
        return s_.TextHeight(QStringLiteral("?")) / 2;
    }
    double widthOfA(double size)
    {
        s_.setFontSize(scaled(size));
        return s_.TextWidth(kA);
    }
    // The lines of p, at most maxLines of them (the first; the rest is not wrapped).
    Measured measure(const Piece& p, double atY, const TextPlacer* beside,
                     qsizetype maxLines = std::numeric_limits<qsizetype>::max());
    void layersOfPage();
    void samplesOfPage();
    void wellLabelsOfPage();
    void waterOfPage();
    // A text that wants to start at wantedY for its depth at depthY.
    void add(double wantedY, double depthY, Piece piece)
    {
        units_.push_back({wantedY, {std::move(piece)}, depthY});
    }
    void place(Unit unit, bool carried, std::vector<Unit>& carryOut);
    void placeText(Unit unit, bool carried, std::vector<Unit>& carryOut);
    void record(const Piece& p, const Measured& m, double atY, double wantedY, int firstLine = 0, int lines = -1);

    draw::DrawingSurface& s_;
    const PrintJobState& job_;
    const LogReader& log_;
    const PlanOptions& options_;
    const double scale_;
    PagePlan plan_;
    ColumnLayoutTables columns_;
    ColumnPlace desc_;
    std::array<TextPlacer, kColumns> placers_;
    std::vector<Unit> units_;
    std::vector<double> layerTops_;  // y of the contact lines of the layers drawn on the sheet
};

Measured SheetPlanner::measure(const Piece& p, double atY, const TextPlacer* beside, qsizetype maxLines)
{
    Measured m;
    s_.setFontSize(scaled(p.size));
    // The lines of t from its character from on (at most most), with where each starts.
    auto linesOf = [&](const QString& t, qsizetype from, const std::vector<qsizetype>* breaks, double top,
                       qsizetype most) {
        const double lh = s_.TextHeight(kA);
        WrappedParagraph all;
        for (qsizetype pos = from;;) {
            const qsizetype end = nextLineBreak(t, pos, breaks);
            const qsizetype before = all.lines.size();
            WrappedParagraph w = firstParagraphLines(
                s_, QStringView(t).mid(pos, end - pos),
                [&](int k) {
                    if (!beside)
                        return p.width;
                    const double lineTop = top + (before + k) * lh;
                    return std::max(p.width / 3,
                                    std::min(p.width, beside->rightLimit(lineTop, lineTop + lh, p.x + p.width) - p.x));
                },
                most - before);
            for (const qsizetype start : w.starts)
                all.starts.push_back(pos + start);
            all.lines += std::move(w.lines);
            all.more = w.more;
            if (all.more || end >= t.size())
                break;
            pos = end + (t[end] == u'\r' && end + 1 < t.size() && t[end + 1] == u'\n' ? 2 : 1);
            if (all.lines.size() >= most) {
                all.more = true;
                all.starts.push_back(pos);
                break;
            }
        }
        return all;
    };
    m.size = scaled(p.size);
    QString text = p.text;
    if (p.maxLines > 0 || p.maxHeight > 0) {
        m.size = largestFittingSize(s_, m.size, [&] {
            const qsizetype n = linesOf(text, 0, nullptr, atY, maxLines).lines.size();
            // Its lines and the space kept above them within the height.
            return (p.maxLines <= 0 || n <= p.maxLines) &&
                   (p.maxHeight <= 0 || n * s_.TextHeight(kA) + TextPlacer::kGap <= p.maxHeight);
        });
        s_.setFontSize(m.size);
    }
    m.lineHeight = s_.TextHeight(kA);
    if (p.hyphens && p.maxHeight >= 1.9 * m.lineHeight && s_.TextWidth(text) > p.width) {
        const QStringList parts = text.split(u'-');
        if (parts.size() > 1)
            text = parts.join(QStringLiteral("-\r\n")) + u' ';
    }
    WrappedParagraph lines = linesOf(text, p.from, p.breaks.get(), atY, maxLines);
    if (p.begun && !lines.more) {
        // What goes on ends in " (cont.)": wrapped again with it once the rest is short
        // enough to end on the lines measured (before, the mark changes none of them).
        lines = linesOf(text.mid(p.from) + kContinued, 0, nullptr, atY, maxLines);
        for (qsizetype& start : lines.starts)
            start += p.from;
    }
    m.lines = std::move(lines.lines);
    m.starts = std::move(lines.starts);
    m.more = lines.more;
    if (p.raise && wrapped(m))
        m.offset -= m.lineHeight * (m.lines.size() - 1.5);
    m.offset += p.offsetLines * m.lineHeight;
    return m;
}

void SheetPlanner::record(const Piece& p, const Measured& m, double atY, double wantedY, int firstLine, int lines)
{
    if (lines < 0)
        lines = int(m.lines.size()) - firstLine;
    PlacedText t;
    t.role = p.role;
    t.row = p.row;
    t.part = p.part;
    t.lines = m.lines.mid(firstLine, lines);
    t.x = p.x;
    t.y = atY;
    t.wantedY = wantedY;
    t.size = m.size;
    t.centre = p.centre;
    t.closingLine = p.closingLine && wrapped(m);
    t.carried = p.carried;
    if (!t.lines.isEmpty())
        plan_.texts.push_back(std::move(t));
}

void SheetPlanner::placeText(Unit unit, bool carried, std::vector<Unit>& carryOut)
{
    Piece& p = unit.pieces.front();
    TextPlacer& column = placers_[size_t(p.column)];
    const bool fresh = column.empty();
    const bool jogs = p.contact && !p.onFoot;  // a note on the column's foot stands above its line
    const double lineHeight = a(p.size);  // the height of an "A" at the text's size
    const double jog = jogs ? std::max(lineHeight / 5, p.lineReach) : 0;
    double wanted = unit.wantedY;
    if (p.onFoot)
        wanted = plan_.logBottom - measure(p, wanted, nullptr, linesToMeasure(column.top(), column.bottom(), lineHeight)).height();
    double at = column.start(wanted, 0);
    if (jogs) {
        // The contact line runs at its depth, or lower: between the text above and this
        // one, clear of both and of the marks at the column's edge.
        const double clear = column.empty() ? column.top() : column.end() + TextPlacer::kGap + p.lineReach;
        at = column.clearOfMarks(std::max(unit.depthY, clear)) + jog;
    }
    // Its contact line runs across the column above it (not above its own depth: a
    // note standing on the column's foot is under its line).
    if (p.contact && !carried)
        plan_.contactY.insert(p.row, jogs ? std::min(at - jog, plan_.logBottom) : unit.depthY);
    if (p.from >= p.text.size()) {
        // No text: only its contact line, which the texts below stay under.
        if (p.contact)
            column.take(at - jog, 0);
        return;
    }
    // Where not even its first line would fit (a text never shrunk has a line at
    // least as high as an "A"), it goes on to the next sheet unwrapped: texts that
    // run sheets behind their depths would otherwise all be wrapped again on each.
    if (!fresh && p.maxLines <= 0 && p.maxHeight <= 0 && !column.fits(at, lineHeight) &&
        (!p.splittable || std::floor((column.bottom() - at) / lineHeight + 1e-9) < 1)) {
        carryOut.push_back(std::move(unit));
        return;
    }
    const Measured m = measure(p, at, p.runaround ? &column : nullptr,
                               p.splittable ? linesToMeasure(at, column.bottom(), lineHeight)
                                            : std::numeric_limits<qsizetype>::max());
    if (column.fits(at, m.height())) {
        column.take(at, m.height());
        record(p, m, at + m.offset, wanted + m.offset);
        return;
    }
    // Cut after its last line that the sheet holds; the rest goes on on the next.
    int fitting = int(std::floor((column.bottom() - at) / m.lineHeight + 1e-9));
    if (fresh && fitting < 1)
        fitting = 1;  // a column not one line high still shows each line
    if (!p.splittable || fitting < 1) {
        if (fresh && !p.splittable) {
            column.take(at, m.height());
            record(p, m, at + m.offset, wanted + m.offset);
            return;
        }
        carryOut.push_back(std::move(unit));
        return;
    }
    fitting = std::min<int>(fitting, int(m.lines.size()));
    column.take(at, fitting * m.lineHeight);
    record(p, m, at + m.offset, wanted + m.offset, 0, fitting);
    if (fitting >= m.lines.size() && !m.more)
        return;
    // The rest goes on from the start of the first line left, less the spaces and line
    // breaks before it.
    qsizetype rest = m.starts[size_t(fitting)];
    while (rest < p.text.size() && p.text[rest].isSpace())
        ++rest;
    p.from = rest;
    p.begun = true;
    p.onFoot = false;
    if (p.from < p.text.size())
        carryOut.push_back(std::move(unit));
}

void SheetPlanner::place(Unit unit, bool carried, std::vector<Unit>& carryOut)
{
    if (carried) {
        // At the top of the sheet, before its own texts; its contact line stayed behind.
        unit.wantedY = unit.depthY = plan_.logTop;
        for (Piece& p : unit.pieces) {
            p.carried = true;
            p.contact = p.onFoot = false;
        }
    }
    if (unit.pieces.size() == 1) {
        placeText(std::move(unit), carried, carryOut);
        return;
    }
    // A row that reads across: every text at the row's one place.
    std::vector<Measured> measured;
    std::vector<RowText> row;
    bool fresh = true;
    for (const Piece& p : unit.pieces) {
        measured.push_back(measure(p, unit.wantedY, nullptr));
        TextPlacer* column = &placers_[size_t(p.column)];
        fresh = fresh && column->empty();
        row.push_back({column, measured.back().offset, measured.back().height()});
    }
    const double at = rowStart(row, unit.wantedY);
    bool fits = true;
    for (const RowText& t : row)
        fits = fits && t.column->fits(at + t.offset, t.height);
    if (!fits && !fresh) {
        carryOut.push_back(std::move(unit));
        return;
    }
    for (size_t k = 0; k < unit.pieces.size(); ++k) {
        row[k].column->take(at + row[k].offset, row[k].height);
        record(unit.pieces[k], measured[k], at + row[k].offset, unit.wantedY + row[k].offset);
    }
}

void SheetPlanner::layersOfPage()
{
    const PageLayers layers(log_, plan_.pageTop, plan_.pageBottom, plan_.page == 1);
    const LogTable& grid = log_.layers;
    const ColumnPlace consistency = columns_.column(QStringLiteral("consistency"));
    const ColumnPlace uscs = columns_.column(QStringLiteral("uscs"));
    for (int r : layers.drawnRows()) {
        const bool carried = r == layers.carriedRow();
        QString type = grid.TextMatrix(r, 2).trimmed();
        const bool bottom = ContainsText(type, QStringLiteral("Bottom"));
        if (bottom || r == 1 || carried)
            type = QStringLiteral("Known");
        const double top = carried ? plan_.pageTop : layers.depthOf(r);
        const double bracketBottom = leadingNumber(grid.TextMatrix(r, 3)) * log_.units.depthFactor;
        const QString soil = grid.TextMatrix(r, 4).trimmed();
        const QString consistencyText = grid.TextMatrix(r, 5).trimmed();
        QString description = grid.TextMatrix(r, 6).trimmed();
        double size = logTextSize;
        if (const auto points = text::parseNumber(grid.TextMatrix(r, 7).trimmed().toStdString()); points && *points > 0)
            size = *points;

        const double layerTopY = y(top);
        layerTops_.push_back(layerTopY);
        // Down to the next layer; the last layer of a log without a foot to the sheet's.
        const std::optional<double> end = layers.roomEnd(r);
        const double nextY = end ? y(*end) : plan_.logBottom;
        double available = nextY > plan_.logBottom ? std::abs(plan_.logBottom - layerTopY) : nextY - layerTopY;
        if (available <= 0.08)
            available = 0.08;
        const double clear = layerTopY + TextPlacer::kGap;

        if (consistency.present && !consistencyText.isEmpty()) {
            Piece p{.role = TextRole::LayerConsistency, .row = r, .column = kConsistency, .text = consistencyText,
                    .x = consistency.left + consistency.width / 2, .width = consistency.width - 0.04, .centre = true,
                    .size = size};
            if (options_.shrinkConsistency)
                p.maxHeight = available;
            else
                p.closingLine = true;
            add(clear, layerTopY, std::move(p));
        }
        const bool keyword =
            PageLayers::holds(type, {"Tick", "None", "Known", "Inferred", "Queried", "Minor", "Arrow", "Thin", "Bracket"});
        if (keyword) {
            const QString symbol = PageLayers::symbolText(soil);
            if (uscs.present && symbol != QLatin1String("None") && isNotParenthesized(symbol) && !symbol.isEmpty()) {
                Piece p{.role = TextRole::Symbol, .row = r, .column = kSymbol, .text = symbol,
                        .x = uscs.left + uscs.width / 2, .width = uscs.width - 0.025, .centre = true, .size = size,
                        .hyphens = true};
                if (options_.shrinkUscs) {
                    p.maxLines = 2;
                    p.maxHeight = available;
                }
                add(clear, layerTopY, std::move(p));
            }
        }
        if (carried) {
            // Its description was printed where the layer starts; only what did not fit
            // there goes on here.
            plan_.contactY.insert(r, layerTopY);
            continue;
        }
        if (!desc_.present)
            continue;
        const bool minor = !PageLayers::holds(type, {"Known", "Inferred", "Queried"}) &&
                           PageLayers::holds(type, {"Tick", "Minor", "Arrow", "Thin", "Bracket"});
        const double letter = widthOfA(size), line = a(size);
        // The question marks of a queried contact stand on its line, half their height
        // above and below it.
        const double reach = ContainsText(type, QStringLiteral("Queried")) && !ContainsText(type, QStringLiteral("Inferred"))
                                 ? questionMarkReach()
                                 : 0;
        if (minor) {
            if (description.isEmpty())
                continue;
            const double markY = y(top);
            const double bracketY = y(bracketBottom > top ? bracketBottom : top);
            double wanted = markY;
            if (PageLayers::holds(type, {"Thin", "Bracket"}))
                wanted = (markY + bracketY) / 2 - line / 2;
            else if (ContainsText(type, QStringLiteral("Tick")))
                wanted = markY - line / 2;
            add(wanted, markY, Piece{.role = TextRole::Description, .row = r, .column = kDescription, .text = description,
                              .breaks = lineBreaks(description), .x = desc_.left + 0.25, .width = desc_.width - 4 * letter - 0.25, .size = size,
                              .splittable = true, .runaround = true});
            continue;
        }
        // The note as engineers type it: "Bottom of boring at 61.5 feet." is one too.
        const bool note = description.startsWith(QLatin1String("Bottom of Boring"), Qt::CaseInsensitive);
        if (note)
            description = convertDepthNote(description, log_.units.inputDepthUnit, log_.units.outputDepthUnit,
                                           log_.units.depthFactor);
        add(layerTopY + std::max(line / 5, reach), layerTopY,
            Piece{.role = TextRole::Description, .row = r, .column = kDescription, .text = description,
                  .breaks = lineBreaks(description), .x = desc_.left + 2 * letter, .width = desc_.width - 4 * letter, .size = size, .splittable = true,
                  .runaround = true, .contact = true, .lineReach = reach, .onFoot = note && plan_.pageBottom == top});
    }
}

void SheetPlanner::samplesOfPage()
{
    const LogTable& samples = log_.samples;
    const UnitWords& u = log_.units;
    const double pageTop = plan_.pageTop, pageBottom = plan_.pageBottom;
    const ColumnPlace number = columns_.column(QStringLiteral("samplenumber"));
    const ColumnPlace blowColumn = columns_.column(QStringLiteral("blowcounts"));
    const ColumnPlace consistency = columns_.column(QStringLiteral("consistency"));
    const ColumnPlace remarks = columns_.column(QStringLiteral("remarks"));
    const double size = logTextSize;
    const double line = a(size);
    for (int r : log_.sampleIndex().rowsBetween(pageTop, pageBottom)) {
        auto cell = [&](int col) { return samples.TextMatrix(r, col).trimmed(); };
        const std::optional<SampleSpan> span = sampleOnPage(log_, r, pageTop, pageBottom);
        if (!span)
            continue;
        const double top = span->top, length = span->length;
        const QString code = samplerCode(cell(2));
        const double topY = y(top), bottomY = y(top + length);
        const double offsetY =
            (plan_.logBottom - plan_.logTop) * leadingNumber(samples.TextMatrix(r, 16)) * u.depthFactor /
            (pageBottom - pageTop);
        const double textY = (topY + bottomY) / 2 - line / 2 + (std::isfinite(offsetY) ? offsetY : 0);

        Unit row{textY, {}, textY};
        if (const QString label = cell(3); number.present && !label.isEmpty())
            row.pieces.push_back({.role = TextRole::SampleLabel, .row = r, .column = kSampleNumber, .text = label,
                                  .x = number.left + number.width / 2, .width = number.width - 0.05, .centre = true,
                                  .size = size});
        if (const QString blows = cell(5); blowColumn.present && !blows.isEmpty()) {
            Piece p{.role = TextRole::SampleBlows, .row = r, .column = kBlows, .text = blows,
                    .x = blowColumn.left + blowColumn.width / 2, .width = blowColumn.width - 0.05, .centre = true,
                    .size = size};
            if (options_.shrinkBlowCount) {
                p.maxLines = 2;
                p.maxHeight = std::abs(bottomY - topY);
                p.raise = true;
            } else {
                p.closingLine = true;
            }
            row.pieces.push_back(std::move(p));
        }
        if (const QString text = cell(6); consistency.present && !text.isEmpty())
            row.pieces.push_back({.role = TextRole::SampleConsistency, .row = r, .column = kConsistency, .text = text,
                                  .x = consistency.left + consistency.width / 2, .width = consistency.width - 0.04,
                                  .centre = true, .size = size, .maxLines = 2,
                                  .raise = !code.contains(QLatin1String("one"))});
        for (int slot = 1; slot <= 7; ++slot) {
            const ColumnPlace lab = columns_.lab[size_t(slot)];
            const QString value = cell(6 + slot);
            if (!lab.present || value.isEmpty())
                continue;
            const int column = kLab1 + slot - 1;
            const QStringList parts = value.split(QLatin1Char(':'));
            if (parts.size() == 2) {
                const QString head = parts[0] + QLatin1Char(':');
                s_.setFontSize(scaled(size));
                const double headWidth = s_.TextWidth(head);
                row.pieces.push_back({.role = TextRole::SampleLab, .row = r, .part = slot * 10, .column = column,
                                      .text = head, .x = lab.left + 0.025, .width = lab.width - 0.05, .size = size,
                                      .maxLines = 2, .raise = true, .offsetLines = -0.5});
                if (!parts[1].isEmpty())
                    row.pieces.push_back({.role = TextRole::SampleLab, .row = r, .part = slot * 10 + 1,
                                          .column = column, .text = parts[1], .x = lab.left + 0.025 + headWidth,
                                          .width = std::max(0.0, lab.width - 0.05 - headWidth), .size = size,
                                          .maxLines = 2, .offsetLines = -0.5});
            } else {
                row.pieces.push_back({.role = TextRole::SampleLab, .row = r, .part = slot * 10, .column = column,
                                      .text = value, .x = lab.left + lab.width / 2, .width = lab.width - 0.05,
                                      .centre = true, .size = size, .maxLines = 2, .raise = true});
            }
        }
        if (!row.pieces.empty())
            units_.push_back(std::move(row));

        if (const QString text = cell(14); remarks.present && !text.isEmpty()) {
            // "Default" in any case, or a size that is not above 0, keeps the log text size.
            const double points = leadingNumber(samples.TextMatrix(r, 17));
            add(topY, topY, Piece{.role = TextRole::SampleRemark, .row = r, .column = kRemarks, .text = text,
                                  .x = remarks.left + 0.05, .width = remarks.width - 0.1,
                                  .size = points > 0 ? points : size, .splittable = true});
        }
    }
}

void SheetPlanner::wellLabelsOfPage()
{
    const ColumnPlace well = columns_.column(QStringLiteral("well"));
    const ColumnPlace remarks = columns_.column(QStringLiteral("remarks"));
    if (!well.present || !log_.pipeInstalled[0])
        return;
    for (const auto& [row, label] : stratik::wellLabelsOfPage(log_, plan_.pageTop, plan_.pageBottom, plan_.page == 1)) {
        const bool aboveTop = label.depth < plan_.pageTop;
        const double size = wellLabelSize(label, logTextSize);
        const double c = label.depth == plan_.pageTop ? 0 : 1;
        const QString& text = label.label;
        if (text.isEmpty())
            continue;
        s_.setFontSize(scaled(size));
        const double yL = aboveTop ? plan_.logTop + TextPlacer::kGap + s_.TextHeight(text) / 2 : y(label.depth);
        if (text.startsWith(QLatin1String("[water0]")) || text.startsWith(QLatin1String("[water1]"))) {
            const QString shown = text.mid(8);
            if (shown.isEmpty())
                continue;
            const bool leftOfWell = remarks.left < well.left;
            const double x = leftOfWell ? remarks.left + remarks.width - 0.05 : remarks.left + 0.05;
            s_.setFontSize(scaled(size));
            const double labelX = leftOfWell ? x - 0.12 - s_.TextWidth(shown + QLatin1Char('W')) : x + 0.18;
            add(yL - s_.TextHeight(shown) / 2, yL,
                Piece{.role = TextRole::WellLabel, .row = row, .column = kRemarks, .text = shown, .x = labelX,
                      .width = remarks.left + remarks.width - labelX - 0.02, .size = size});
            continue;
        }
        s_.setFontSize(scaled(size));
        add(yL - s_.TextHeight(text) * c / 2, yL,
            Piece{.role = TextRole::WellLabel, .row = row, .column = kRemarks, .text = text, .x = remarks.left + 0.05,
                  .width = remarks.width - 0.1, .size = size, .splittable = true});
    }
}

void SheetPlanner::waterOfPage()
{
    if (!options_.printWater)
        return;
    std::vector<std::pair<WaterMark, int>> marks;
    const std::vector<WaterMark> all = waterMarks(log_);
    for (size_t i = 0; i < all.size(); ++i)
        if (depthOnPage(all[i].depth, plan_.pageTop, plan_.pageBottom, true))
            marks.emplace_back(all[i], int(i));
    std::stable_sort(marks.begin(), marks.end(),
                     [](const auto& m1, const auto& m2) { return m1.first.depth < m2.first.depth; });
    const ColumnPlace desc = columns_.column(QStringLiteral("materialdescription"));
    const double x = desc.left + desc.width;
    TextPlacer& lane = placers_[kWaterLane];
    for (const double line : layerTops_)
        lane.addLine(line);
    TextPlacer& column = placers_[kDescription];
    for (const auto& [mark, index] : marks) {
        const double markY = y(mark.depth);
        s_.setFontSize(scaled(logTextSize));
        const double h = s_.TextHeight(mark.label);
        const double labelX = x - 0.12 - s_.TextWidth(mark.label + QLatin1Char('W'));
        // Beside its mark, below the label of the mark above, clear of contact lines
        // unless they lie too close together to leave it room beside its mark; a label
        // with no room left stands on the column's foot.
        double at = lane.start(markY - h / 2, h, h);
        if (!lane.fits(at, h))
            at = std::max(lane.top(), lane.bottom() - h);
        lane.take(at, h);
        Piece p{.role = TextRole::Water, .row = index, .column = kWaterLane, .text = mark.label, .x = labelX,
                .width = x - labelX, .size = logTextSize};
        record(p, measure(p, at, nullptr), at, markY - h / 2);
        column.addMark(labelX, at, at + h);
        column.addMark(x - 0.18, markY - 0.05, markY + 0.05);
    }
}

PagePlan SheetPlanner::layOut(int page, const SheetGeometry& geometry, std::vector<Unit>& carry)
{
    plan_ = PagePlan();
    units_.clear();
    layerTops_.clear();
    plan_.page = page;
    plan_.pageTop = job_.pageBreak(page - 1);
    plan_.pageBottom = job_.pageBreak(page);
    columns_ = geometry.columns;
    desc_ = columns_.column(QStringLiteral("materialdescription"));
    if (!desc_.present) {
        const ColumnPlace stand = columns_.column(QStringLiteral("depth")).present
                                      ? columns_.column(QStringLiteral("depth"))
                                      : columns_.column(QStringLiteral("elevation"));
        desc_.left = stand.left;
        desc_.top = stand.top;
    }
    plan_.logTop = desc_.top;
    plan_.logBottom = plan_.logTop + geometry.columnLength;
    for (TextPlacer& p : placers_)
        p = TextPlacer(plan_.logTop, plan_.logBottom);

    layersOfPage();
    samplesOfPage();
    wellLabelsOfPage();
    waterOfPage();

    std::vector<Unit> goingOn;
    for (Unit& unit : carry)
        place(std::move(unit), true, goingOn);
    std::stable_sort(units_.begin(), units_.end(), [](const Unit& u1, const Unit& u2) { return u1.depthY < u2.depthY; });
    for (Unit& unit : units_)
        place(std::move(unit), false, goingOn);
    carry = std::move(goingOn);
    return std::move(plan_);
}

// Every sheet of the job at one text scale; true in .second when texts were left
// over for want of sheets.
std::pair<JobPlan, bool> layOutSheets(draw::DrawingSurface& surface, const PrintJobState& job, const LogReader& log,
                                      const std::function<SheetGeometry(int)>& geometry, const PlanOptions& options,
                                      double scale)
{
    JobPlan plan;
    plan.textScale = scale;
    SheetPlanner planner(surface, job, log, options, scale);
    std::vector<Unit> carry;
    const int pages = options.fitted ? 1 : std::max(1, options.pages);
    for (int page = 1; page <= kMaxSheets; ++page) {
        if (page > pages && (carry.empty() || options.fixedPages || options.fitted))
            break;
        keepGoing();
        plan.pages.push_back(planner.layOut(page, geometry(page), carry));
    }
    return {std::move(plan), !carry.empty()};
}

} // namespace

std::vector<const PlacedText*> PagePlan::of(TextRole role, int row, bool carried) const
{
    std::vector<const PlacedText*> found;
    for (const PlacedText& t : texts)
        if (t.role == role && t.row == row && t.carried == carried)
            found.push_back(&t);
    return found;
}

std::vector<const PlacedText*> PagePlan::carriedOf(TextRole role) const
{
    std::vector<const PlacedText*> found;
    for (const PlacedText& t : texts)
        if (t.role == role && t.carried)
            found.push_back(&t);
    return found;
}

const PagePlan* JobPlan::page(int n) const
{
    return n >= 1 && n <= sheets() ? &pages[size_t(n - 1)] : nullptr;
}

JobPlan paginate(draw::DrawingSurface& surface, const PrintJobState& job, const LogReader& log,
                 const std::function<SheetGeometry(int)>& geometry, const PlanOptions& options)
{
    const double kept = surface.FontSize();
    auto [plan, leftOver] = layOutSheets(surface, job, log, geometry, options, 1);
    if (options.fitted && leftOver) {
        // The largest scale at which the one sheet holds every text: halving between
        // one that does and one that does not.
        double fitting = 0.01, over = 1;
        auto [smallest, tooMuch] = layOutSheets(surface, job, log, geometry, options, fitting);
        if (tooMuch) {
            smallest.tooSmall = true;
            plan = std::move(smallest);
        } else {
            plan = std::move(smallest);
            for (int step = 0; step < 12; ++step) {
                const double middle = (fitting + over) / 2;
                auto [tried, left] = layOutSheets(surface, job, log, geometry, options, middle);
                if (left) {
                    over = middle;
                } else {
                    fitting = middle;
                    plan = std::move(tried);
                }
            }
        }
    }
    surface.setFontSize(kept);
    return std::move(plan);
}

std::shared_ptr<const JobPlan> planOf(draw::DrawingSurface& surface, const PrintJobState& job, const LogReader& log,
                                      int page)
{
    if (job.plan && job.plan->page(page))
        return job.plan;
    // Measured in the surface's font, as it will print.
    draw::MeasuringSurface measure;
    measure.setFontName(surface.FontName());
    measure.setFontBold(surface.FontBold());
    SheetGeometry geometry{job.columnLayout, job.columnLength};
    PlanOptions options;
    options.pages = page;
    options.fixedPages = true;
    options.shrinkConsistency = job.shrinkConsistency;
    options.shrinkUscs = job.shrinkUscs;
    options.shrinkBlowCount = job.shrinkBlowCount;
    return std::make_shared<const JobPlan>(paginate(measure, job, log, [&](int) { return geometry; }, options));
}

std::vector<WaterMark> waterMarks(const LogReader& log)
{
    const UnitWords& u = log.units;
    std::vector<WaterMark> marks;
    auto mark = [&](const QVariant& depthValue, const QString& label, bool filled) {
        // Only numbers are depths: a date or a note never places a mark.
        const bool numeric = depthValue.typeId() == QMetaType::Double || depthValue.typeId() == QMetaType::Int;
        double depth = depthValue.toDouble();
        if (!numeric) {
            const auto parsed = text::parseNumber(depthValue.toString().toStdString());
            if (!parsed)
                return;
            depth = *parsed;
        }
        marks.push_back({depth * u.depthFactor, label, filled});
    };
    QString text = log.inputvalue(8);
    // "13.1 ft measured on 3/27/2024": the level just before "measured on" is drawn with
    // the date; what was written before that level ("15.2 ft ATD,") gives its own levels.
    if (const qsizetype at = text.indexOf(QLatin1String("measured on")); at >= 0) {
        QStringList before = text.left(at).split(u' ', Qt::SkipEmptyParts);
        if (!before.isEmpty() && (before.last() == u.inputDepthUnit || before.last() == u.inputDepthUnitShort))
            before.removeLast();
        const auto parts = waterLevelText(text, u.inputDepthUnit, u.inputDepthUnitShort);
        if (!before.isEmpty())
            mark(before.takeLast(), parts[3].toString(), true);
        text = before.join(u' ');
    }
    const auto parts = waterLevelText(text, u.inputDepthUnit, u.inputDepthUnitShort);
    const QString after = QStringLiteral("(after ") + parts[3].toString() + QLatin1Char(')');
    switch (parts[0].toInt()) {
    case 1:
        mark(parts[1], QStringLiteral("(ATD)"), false);
        break;
    case 2:
        // The first slot holds a placeholder: the one depth is the level after drilling.
        mark(parts[2], after, true);
        break;
    case 3:
        mark(parts[1], QStringLiteral("(ATD)"), false);
        mark(parts[2], after, true);
        break;
    default:
        break;
    }
    return marks;
}

void printPlaced(draw::DrawingSurface& surface, const PlacedText& text)
{
    // Set only where it differs from the size in force by a pixel of text or more.
    const double kept = surface.FontSize();
    const bool resized = std::abs(kept - text.size) >= 72.0 / surface.textDpi() / 2;
    if (resized)
        surface.setFontSize(text.size);
    if (surface.FontBold())
        surface.setFontBold(false);
    const double line = surface.TextHeight(kA);
    for (qsizetype k = 0; k < text.lines.size(); ++k) {
        keepGoing();
        const QString& shown = text.lines[k];
        const bool whole = text.lines.size() == 1;
        surface.setCurrentX(text.centre ? text.x - surface.TextWidth(whole ? shown : shown.trimmed()) / 2 : text.x);
        surface.setCurrentY(text.y + k * line);
        if (!shown.trimmed().isEmpty() || whole)
            surface.Print(shown);
    }
    if (text.closingLine)
        surface.Print();
    if (resized)
        surface.setFontSize(kept);
}

} // namespace stratik
