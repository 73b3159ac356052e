#include "render/SheetPlanner.h"

#include "core/ProgramState.h"
#include "core/Strings.h"
#include "render/FontSize.h"
#include "render/LogReader.h"
#include "render/PrintJobState.h"
#include "render/WordWrap.h"

#include <draw/DrawingSurface.h>
#include <text/numbers.h>

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace stratik::plan {
namespace {

const QString kA = QStringLiteral("A");
// The largest size a text of a log's columns prints at: three times a log's usual,
// as large as its columns hold words in.
constexpr double kLargestTextSize = 24;
const QString kContinued = QStringLiteral(" (cont.)");
// Measured texts a planner keeps at most.
constexpr qsizetype kMeasuredKept = 4096;

bool wrapped(const Measured& m) { return m.lines.size() > 1; }

bool isLineBreak(QChar c) { return c == u'\r' || c == u'\n'; }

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

// Writes tie in front of the first of lines.
void writeTie(QStringList& lines, const QString& tie)
{
    if (!lines.isEmpty())
        lines[0] = lines[0].isEmpty() ? tie : tie + QLatin1Char(' ') + lines[0];
}

// Lines a height holds, less what measuring in inches leaves behind.
int linesIn(double height, double lineHeight) { return int(std::floor(height / lineHeight + 1e-9)); }

} // namespace

SheetPlanner::SheetPlanner(draw::DrawingSurface& s, const PrintJobState& job, const LogReader& log,
                           const PlanOptions& options, double scale, int depthSheets)
    : s_(s), job_(job), log_(log), options_(options), scale_(scale), depthSheets_(depthSheets)
{
}

double SheetPlanner::scaled(double size) const
{
    // A size typed absurdly large prints as the largest a column's lines hold.
    size = std::min(size, kLargestTextSize);
    const double smallest = options_.smallestTextSize;
    return size <= smallest ? size : std::max(smallest, size * scale_);
}

double SheetPlanner::a(double size)
{
    s_.setFontSize(scaled(size));
    return s_.TextHeight(kA);
}

double SheetPlanner::widthOfA(double size)
{
    s_.setFontSize(scaled(size));
    return s_.TextWidth(kA);
}

double SheetPlanner::questionMarkReach()
{
    s_.setFontSize(4);
    return s_.TextHeight(QStringLiteral("?")) / 2;
}

QString SheetPlanner::depthTie(double depth) const
{
    return numberText(text::roundHalfEven(depth, 2)) + QLatin1Char(' ') + log_.units.outputDepthUnitShort +
           QLatin1Char(':');
}

size_t qHash(const MeasureKey& key, size_t seed)
{
    return qHashMulti(seed, key.text, key.from, key.width, key.size, key.maxLines, key.pieceMaxLines);
}

Measured SheetPlanner::measure(const Piece& p, double atY, const TextPlacer* beside, qsizetype maxLines,
                               const QString& tie)
{
    // Lines ending short of marks depend on where the text stands, and a text made
    // smaller leaves room for its tie at each size it tries: those are measured each time.
    const bool shrinks = p.maxLines > 0 || p.maxHeight > 0 || p.wholeWords;
    if ((beside && beside->hasMarks()) || (shrinks && !tie.isEmpty()))
        return measureAnew(p, atY, beside, maxLines, tie);
    // A depth written in front of a text narrows its first line by the tie's width
    // alone: the lines are remembered by that width, and the tie is written in front of
    // the first as they are taken.
    double tieWidth = 0;
    if (!tie.isEmpty()) {
        s_.setFontSize(scaled(p.size));
        tieWidth = s_.TextWidth(tie + QLatin1Char(' '));
    }
    const MeasureKey key{p.text,        tieWidth,    p.from,        maxLines,     p.x,          p.width,
                         p.size,        p.maxHeight, p.offsetLines, p.maxLines,   p.wholeWords, p.hyphens,
                         p.raise,       p.begun,     beside != nullptr};
    const auto known = measured_.constFind(key);
    Measured m;
    if (known != measured_.constEnd()) {
        // The surface is left in the font measuring leaves it in.
        s_.setFontSize(known->size);
        m = *known;
    } else {
        m = measureAnew(p, atY, beside, maxLines, {}, tieWidth);
        if (measured_.size() >= kMeasuredKept)
            measured_.clear();
        measured_.insert(key, m);
    }
    if (!tie.isEmpty())
        writeTie(m.lines, tie);
    return m;
}

Measured SheetPlanner::measureAnew(const Piece& p, double atY, const TextPlacer* beside, qsizetype maxLines,
                                   const QString& tie, double tieWidth)
{
    Measured m;
    s_.setFontSize(scaled(p.size));
    // The lines of t from its character from on (at most most), with where each starts;
    // the first line leaves room for the tie written in front of it.
    auto linesOf = [&](const QString& t, qsizetype from, const std::vector<qsizetype>* breaks, double top,
                       qsizetype most) {
        const double lh = s_.TextHeight(kA);
        const double roomForTie = tie.isEmpty() ? tieWidth : s_.TextWidth(tie + QLatin1Char(' '));
        WrappedParagraph all;
        for (qsizetype pos = from;;) {
            const qsizetype end = nextLineBreak(t, pos, breaks);
            const qsizetype before = all.lines.size();
            WrappedParagraph w = firstParagraphLines(
                s_, QStringView(t).mid(pos, end - pos),
                [&](int k) {
                    double width = p.width;
                    if (beside) {
                        const double lineTop = top + (before + k) * lh;
                        width = std::max(p.width / 3, std::min(p.width, beside->rightLimit(lineTop, lineTop + lh,
                                                                                          p.x + p.width) - p.x));
                    }
                    return before + k == 0 ? std::max(width / 3, width - roomForTie) : width;
                },
                most - before);
            for (const qsizetype start : w.starts)
                all.starts.push_back(pos + start);
            if (before == 0 && w.lines.isEmpty())
                w.lines << QString();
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
        if (!tie.isEmpty())
            writeTie(all.lines, tie);
        return all;
    };
    m.size = scaled(p.size);
    QString text = p.text;
    if (p.maxLines > 0 || p.maxHeight > 0 || p.wholeWords) {
        static const QRegularExpression space(QStringLiteral("\\s+"));
        const QStringList words = p.wholeWords ? text.split(space, Qt::SkipEmptyParts) : QStringList();
        m.size = largestFittingSize(s_, m.size, [&] {
            for (const QString& word : words)
                if (s_.TextWidth(word) > p.width)
                    return false;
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
    m.starts = QList<qsizetype>(lines.starts.begin(), lines.starts.end());
    m.more = lines.more;
    if (p.raise && wrapped(m))
        m.offset -= m.lineHeight * (m.lines.size() - 1.5);
    m.offset += p.offsetLines * m.lineHeight;
    return m;
}

void SheetPlanner::record(const Piece& p, const Measured& m, double atY, double wantedY, int firstLine, int lines)
{
    const qsizetype total = m.lines.size();
    const qsizetype shown = firstLine >= total ? 0 : lines < 0 ? total - firstLine : std::min<qsizetype>(lines, total - firstLine);
    if (shown <= 0)
        return;
    if (hasTie(p) && std::isfinite(p.depth)) {
        // As a placed text's bottom less its top.
        const double height = (atY + double(shown) * m.lineHeight) - atY;
        (p.role == TextRole::Description ? crowding.descriptionHeight : crowding.otherHeight) += height;
        crowding.firstDepth = std::min(crowding.firstDepth, p.depth);
        crowding.lastDepth = std::max(crowding.lastDepth, p.depth);
    }
    s_.setFontSize(m.size);
    if (!keepTexts_)
        return;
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
    t.lineHeight = m.lineHeight;
    t.centre = p.centre;
    t.closingLine = p.closingLine && wrapped(m);
    t.carried = p.carried;
    t.tie = p.tied && firstLine == 0 ? tieOf(p) : QString();
    if (hasTie(p))
        t.depth = p.depth;
    // The box its lines cover, as printPlaced prints them.
    t.left = 1e9;
    t.right = -1e9;
    for (const QString& line : t.lines) {
        const bool whole = t.lines.size() == 1;
        const double w = s_.TextWidth(whole ? line : line.trimmed());
        const double left = t.centre ? t.x - w / 2 : t.x;
        t.left = std::min(t.left, left);
        t.right = std::max(t.right, left + w);
    }
    plan_.texts.push_back(std::move(t));
}

bool SheetPlanner::needsTie(const Piece& p, double atY, double lh, double jog) const
{
    // The rest of a text cut at a sheet's foot or a picture goes on from its beginning.
    if (!hasTie(p) || p.from > 0)
        return false;
    const double middle = atY + lh / 2;
    switch (p.role) {
    case TextRole::SampleRemark:
        // On its sample's row.
        return !(plan_.page == p.sheet && middle <= p.besideBottom);
    case TextRole::WellLabel:
        // Its leader runs to its mark on its own sheet.
        return p.carried;
    default:
        break;
    }
    // A layer's text beside the layer, from its top down to the next layer's, or
    // within two lines of its top.
    const double top = y(p.depth);
    const double end = std::max(std::isfinite(p.depthEnd) ? y(p.depthEnd) : 1e300, top + 2 * lh);
    if (!p.contact)
        return !(middle >= top - 1.5 * lh && middle <= end);
    // One under a contact line: the line jogs from the depth down to it, beside no
    // other layer's jog.
    return atY - jog > end || lastJog_ > top + 1e-9;
}

void SheetPlanner::noteFar(const Piece& p, double atY)
{
    if (!p.tied || options_.fitted)
        return;
    const double beside = plan_.depthAt(atY);
    if (beside - p.depth <= plan_.pageBottom - plan_.pageTop)
        return;
    FarText far;
    far.role = p.role;
    far.row = p.row;
    far.depth = p.depth;
    far.beside = beside;
    far.sheet = plan_.page;
    far.words = p.text.mid(p.from, 60).simplified();
    farTexts.push_back(std::move(far));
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
        wanted = plan_.logBottom -
                 measure(p, wanted, nullptr, linesToMeasure(column.top(), column.bottom(), lineHeight)).height();
    double at = column.start(wanted, lineHeight);
    if (jogs) {
        // The contact line runs at its depth, or lower: between the text above and this
        // one, clear of both and of the marks at the column's edge.
        const double clear = column.empty() ? column.top() : column.end() + TextPlacer::kGap + p.lineReach;
        at = column.start(column.clearOfMarks(std::max(unit.depthY, clear)) + jog, lineHeight);
    }
    p.tied = needsTie(p, at, lineHeight, jog);
    // Its contact line runs across the column above it (not above its own depth: a
    // note standing on the column's foot is under its line); one whose text stands
    // away from its depth runs only in the column's margins, at its depth.
    if (p.contact && !carried) {
        plan_.contactY.insert(p.row, jogs ? std::min(at - jog, plan_.logBottom) : unit.depthY);
        if (p.tied)
            plan_.tiedContacts.insert(p.row);
        else if (jogs)
            lastJog_ = at - jog;
    }
    if (p.from >= p.text.size()) {
        // No text: only its contact line, which the texts below stay under.
        if (p.contact)
            column.take(at - jog, 0);
        return;
    }
    const double foot = column.footBelow(at);
    // Where not even its first line would fit (a text never shrunk has a line at
    // least as high as an "A"), it goes on to the next sheet unwrapped: texts that
    // run sheets behind their depths would otherwise all be wrapped again on each.
    if (!fresh && p.maxLines <= 0 && p.maxHeight <= 0 && !p.wholeWords && at + lineHeight > foot &&
        (!p.splittable || linesIn(foot - at, lineHeight) < 1)) {
        carryOut.push_back(std::move(unit));
        return;
    }
    const QString tie = p.tied ? tieOf(p) : QString();
    const Measured m = measure(p, at, p.runaround ? &column : nullptr,
                               p.splittable ? linesToMeasure(at, foot, lineHeight) : std::numeric_limits<qsizetype>::max(),
                               tie);
    if (at + m.height() <= foot + 1e-9) {
        column.take(at, m.height());
        record(p, m, at + m.offset, wanted + m.offset);
        noteFar(p, at);
        return;
    }
    // Cut after its last line that the room holds; the rest goes on below the picture
    // that ends the room, or on the next sheet.
    int fitting = linesIn(foot - at, m.lineHeight);
    const bool atFoot = foot >= column.bottom() - 1e-9;
    if (fresh && atFoot && fitting < 1)
        fitting = 1;  // a column not one line high still shows each line
    if (!p.splittable || fitting < 1) {
        if (fresh && atFoot && !p.splittable) {
            column.take(at, m.height());
            record(p, m, at + m.offset, wanted + m.offset);
            noteFar(p, at);
            return;
        }
        if (!atFoot) {
            // Below the picture, on this sheet; its contact line stays at its depth.
            if (p.contact && !carried)
                plan_.tiedContacts.insert(p.row);
            p.contact = false;
            column.take(foot, 0);
            unit.wantedY = foot;
            place(std::move(unit), carried, carryOut);
            return;
        }
        carryOut.push_back(std::move(unit));
        return;
    }
    fitting = std::min<int>(fitting, int(m.lines.size()));
    column.take(at, fitting * m.lineHeight);
    record(p, m, at + m.offset, wanted + m.offset, 0, fitting);
    noteFar(p, at);
    if (fitting >= m.lines.size() && !m.more)
        return;
    // The rest goes on from the start of the first line left, less the spaces and line
    // breaks before it.
    qsizetype rest = m.starts[size_t(fitting)];
    while (rest < p.text.size() && p.text[rest].isSpace())
        ++rest;
    p.from = rest;
    p.onFoot = false;
    p.contact = false;
    if (p.from >= p.text.size())
        return;
    if (!atFoot) {
        // Below the picture that stops it, on this sheet.
        column.take(foot, 0);
        unit.wantedY = unit.depthY = foot;
        place(std::move(unit), carried, carryOut);
        return;
    }
    p.begun = true;
    carryOut.push_back(std::move(unit));
}

void SheetPlanner::placeRow(Unit unit, std::vector<Unit>& carryOut)
{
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
    double lineHeight = 0;
    for (size_t k = 0; k < unit.pieces.size(); ++k) {
        row[k].column->take(at + row[k].offset, row[k].height);
        record(unit.pieces[k], measured[k], at + row[k].offset, unit.wantedY + row[k].offset);
        lineHeight = std::max(lineHeight, measured[k].lineHeight);
    }
    // A row standing below its sample's symbol is tied to it by a leader to its label.
    const double middle = at + lineHeight / 2;
    if (unit.row && !unit.pieces.empty() && (middle > unit.markBottom + 1e-9 || middle < unit.markTop - 1e-9)) {
        for (size_t k = 0; k < unit.pieces.size(); ++k) {
            if (unit.pieces[k].role != TextRole::SampleLabel || plan_.texts.empty())
                continue;
            const auto label = std::find_if(plan_.texts.rbegin(), plan_.texts.rend(), [&](const PlacedText& t) {
                return t.role == TextRole::SampleLabel && t.row == unit.pieces[k].row;
            });
            if (label == plan_.texts.rend())
                continue;
            const double end = label->left - TextPlacer::kGap;
            if (end - unit.leaderX >= 1.5 * TextPlacer::kGap)
                plan_.leaders.push_back({unit.leaderX, (unit.markTop + unit.markBottom) / 2, end, middle});
        }
    }
    // Its remark starts on its row.
    for (Piece& follower : unit.followers) {
        follower.sheet = plan_.page;
        follower.besideBottom = at + lineHeight;
        Unit next{at, {}, at};
        next.pieces.push_back(std::move(follower));
        placeText(std::move(next), false, carryOut);
    }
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
        for (Piece& p : unit.followers)
            p.carried = true;
    }
    if (unit.pieces.size() == 1 && !unit.row) {
        placeText(std::move(unit), carried, carryOut);
        return;
    }
    if (unit.pieces.empty()) {
        // A row with nothing to read across: its remark alone.
        for (Piece& follower : unit.followers) {
            follower.sheet = plan_.page;
            follower.besideBottom = unit.wantedY + a(follower.size);
            Unit next{unit.wantedY, {}, unit.depthY};
            next.pieces.push_back(std::move(follower));
            placeText(std::move(next), carried, carryOut);
        }
        return;
    }
    placeRow(std::move(unit), carryOut);
}

bool SheetPlanner::startsOnSheet() const
{
    for (const DepthIndex* index : {&log_.layerIndex(), &log_.sampleIndex(), &log_.imageIndex(), &log_.wellLabelIndex()})
        for (int row : index->rowsBetween(plan_.pageTop, plan_.pageBottom))
            if (depthOnPage(index->depthOf(row), plan_.pageTop, plan_.pageBottom))
                return true;
    return false;
}

PagePlan SheetPlanner::layOut(int page, const SheetGeometry& geometry, std::vector<Unit>& carry, bool keepTexts)
{
    keepTexts_ = keepTexts;
    plan_ = PagePlan();
    units_.clear();
    layerTops_.clear();
    plan_.page = page;
    plan_.pageTop = job_.pageBreak(page - 1);
    plan_.pageBottom = job_.pageBreak(page);
    plan_.continuation = depthSheets_ > 0 && page > depthSheets_ && !startsOnSheet();
    lastJog_ = -1e300;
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

    std::vector<Unit> goingOn;
    if (plan_.continuation) {
        continuationNote();
        for (Unit& unit : units_)
            place(std::move(unit), false, goingOn);
        units_.clear();
    } else {
        picturesOfPage();
        layersOfPage();
        samplesOfPage();
        wellLabelsOfPage();
        waterOfPage();
    }
    for (Unit& unit : carry)
        place(std::move(unit), true, goingOn);
    // Placed by their depths, those at one depth in the order met (their indexes
    // sorted: a unit is too large to move about).
    std::vector<std::pair<double, size_t>> order;
    order.reserve(units_.size());
    for (size_t k = 0; k < units_.size(); ++k)
        order.emplace_back(units_[k].depthY, k);
    std::stable_sort(order.begin(), order.end(), [](const auto& o1, const auto& o2) { return o1.first < o2.first; });
    for (const auto& [depthY, k] : order)
        place(std::move(units_[k]), false, goingOn);
    carry = std::move(goingOn);
    return std::move(plan_);
}

} // namespace stratik::plan
