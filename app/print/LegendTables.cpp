#include "print/LegendTables.h"

#include "core/Strings.h"
#include "core/Units.h"
#include "core/XmlNode.h"
#include "render/FontSize.h"
#include "render/PrintJobState.h"
#include "print/TemplateValues.h"
#include "render/DashedLines.h"
#include "render/LogMarks.h"
#include "render/MaterialFill.h"
#include "render/Primitives.h"
#include "render/SamplerSymbols.h"

#include <draw/DrawingSurface.h>
#include <draw/MeasuringSurface.h>
#include <text/numbers.h>

#include <algorithm>
#include <cmath>

namespace stratik {
namespace {

const QString kItem = QStringLiteral("Item");

// Sets FontBold / FontUnderline from a stored truth value; anything else fails.
void setBold(draw::DrawingSurface& surface, const QString& raw, const TableStyle& style)
{
    if (const std::optional<bool> on = text::toBoolean(raw.toStdString()))
        surface.setFontBold(*on);
    else
        style.fail(QStringLiteral("Type mismatch: \"%1\" is not True or False.").arg(raw));
}

void setUnderline(draw::DrawingSurface& surface, const QString& raw, const TableStyle& style)
{
    if (const std::optional<bool> on = text::toBoolean(raw.toStdString()))
        surface.setFontUnderline(*on);
    else
        style.fail(QStringLiteral("Type mismatch: \"%1\" is not True or False.").arg(raw));
}

// A size of the table as it prints: times the key's scale where the key flows.
double scaled(const TableStyle& style, double size) { return style.flow ? size * style.flow->scale : size; }

void setFont(draw::DrawingSurface& surface, const PrintJobState& job, const TableFont& font, const TableStyle& style)
{
    setBold(surface, font.bold, style);
    setUnderline(surface, font.underlined, style);
    setFontSize(surface, scaled(style, font.size), job.previewMode);
}

// A surface to measure a piece of a table on before it is drawn, in surface's font.
class MeasuringCopy : public draw::MeasuringSurface {
public:
    explicit MeasuringCopy(const draw::DrawingSurface& surface)
    {
        setFontName(surface.FontName());
        setFontSize(surface.FontSize());
        setFontBold(surface.FontBold());
        setFontUnderline(surface.FontUnderline());
    }
};

// The surface's font, put back where a measured piece is not drawn after all.
struct FontState {
    explicit FontState(const draw::DrawingSurface& surface)
        : size(surface.FontSize()), bold(surface.FontBold()), underline(surface.FontUnderline())
    {
    }
    void restore(draw::DrawingSurface& surface) const
    {
        surface.setFontSize(size);
        surface.setFontBold(bold);
        surface.setFontUnderline(underline);
    }
    double size;
    bool bold, underline;
};

// The style a piece is measured with: the same, drawing no symbols, and failing
// silently (the drawing that follows fails where the measuring did).
TableStyle measuring(const TableStyle& style)
{
    TableStyle s = style;
    s.measuring = true;
    s.fail = [](const QString&) {};
    return s;
}

// True where a piece ending at bottom may be drawn on this sheet.
bool withinLimit(const TableFlow& flow, double bottom) { return bottom <= flow.limit + 1e-9; }

// Reads one font child; each value of a missing child fails and keeps what it held.
void readFont(const XmlNode& block, const QString& tag, TableFont& font, bool emptyIsFalse,
              const TableStyle& style, double* lineSpacing = nullptr)
{
    const XmlNode child = block.childWithTag(tag);
    const QString missing = QStringLiteral("The legend \"%1\" has no %2 element.").arg(block.attr("Title"), tag);
    auto text = [&](const char* name, QString& value) {
        if (!child)
            return style.fail(missing);
        value = child.attr(QLatin1String(name));
        if (emptyIsFalse && value.isEmpty())
            value = QStringLiteral("False");
    };
    auto number = [&](const char* name, double& value) {
        if (!child)
            return style.fail(missing);
        value = templateNumber(child, QLatin1String(name));
    };
    number("Size", font.size);
    text("Bold", font.bold);
    text("Underlined", font.underlined);
    if (lineSpacing)
        number("LineSpacing", *lineSpacing);
}

// a / b, failing for b = 0; the result is then nullopt.
std::optional<double> divide(double a, double b, const TableStyle& style)
{
    if (b == 0) {
        style.fail(QStringLiteral("Division by zero: the legend has no columns (\"NumCols\" is 0)."));
        return std::nullopt;
    }
    return a / b;
}

// The title line of a table at its top; returns the top of its columns.
double printTitle(draw::DrawingSurface& surface, const PrintJobState& job, const TableFrame& frame)
{
    const double y = printTextAt(surface, frame.x + job.pageOffsetX, frame.top + job.pageOffsetY, frame.title,
                                 frame.totalWidth, false, 0);
    return y + surface.TextHeight(QStringLiteral("A")) / 2;
}

// One item of a text table at (x, y) in column width w; returns the y below it.
double drawTextItem(draw::DrawingSurface& surface, const PrintJobState& job, const XmlNode& item, double number,
                    double x, double y, double w, const TextTableFonts& fonts, const TableStyle& style)
{
    const QString itemNumber = numberText(number);
    double bw = 0, bh = 0;
    const QString boxed = item.attr(QStringLiteral("BoxedText"));
    if (!boxed.isEmpty()) {
        const QString sizeText = item.attr(QStringLiteral("BoxSizeText"));
        if (!sizeText.isEmpty()) {
            bw = surface.TextWidth(sizeText) * 1.1;
            bh = surface.TextHeight(sizeText);
            printCenteredText(surface, itemNumber, x, y, x + bw, y + bh);
        } else {
            surface.setCurrentX(x);
            surface.setCurrentY(y);
            surface.Print(boxed);
            bw = surface.TextWidth(boxed);
        }
    }
    QString label = replaceUnitPlaceholders(item.attr(QStringLiteral("Label")), job.log.units);
    const QString description = replaceUnitPlaceholders(item.attr(QStringLiteral("Description")), job.log.units);
    // The label line is centred on the box.
    if (bh > 0)
        y = y - bh / 2 + surface.TextHeight(itemNumber) / 2;
    surface.setCurrentX(x + 1.5 * bw);
    surface.setCurrentY(y);
    setFont(surface, job, fonts.label, style);
    if (!label.isEmpty())
        label += u':';
    surface.Print(label, true);
    setUnderline(surface, fonts.description.underlined, style);
    if (!label.isEmpty())
        surface.Print(QStringLiteral(" "), true);
    const double dx = surface.CurrentX();
    setBold(surface, fonts.description.bold, style);
    setFontSize(surface, scaled(style, fonts.description.size), job.previewMode);
    // Measured in the description font, as wide as the printed label would be there.
    const double dw = w - 1.5 * surface.TextWidth(label);
    y = printTextAt(surface, dx, y, description, dw, false, 0, -1, x + 1.5 * bw);
    return y + surface.TextHeight(QStringLiteral("A")) * (fonts.lineSpacing - 1);
}

// The sampler symbol of the item at position in its box (inches, and the same in pixels).
void drawSamplerMark(draw::DrawingSurface& surface, const PrintJobState& job, int position, bool pageLegend, double x1,
                     double y1, double x2, double y2, double px1, double py1, double px2, double py2)
{
    if (pageLegend && position > 7)
        return;
    // The SPT and bulk figures are drawn on the pixel corners.
    if (position == 0 || position == 5) {
        surface.setScaleMode(draw::kPixels);
        drawSamplerFigure(surface, job, position, px1, py1, px2, py2);
        surface.setScaleMode(draw::kInches);
    } else {
        drawSamplerFigure(surface, job, position, x1, y1, x2, y2);
    }
}

// The mark of an "Other" item in the 0.3 inch left of tx, centred on mid.
void drawOtherMark(draw::DrawingSurface& surface, const QString& symbol, double tx, double mid)
{
    const double mx = tx - 0.3;
    if (symbol == QLatin1String("Water"))
        drawWaterSymbol(surface, mx, mid, QString(), false, false);
    else if (symbol == QLatin1String("Water2"))
        drawWaterSymbol(surface, mx, mid, QString(), false, true);
    else if (symbol == QLatin1String("Arrow"))
        drawContactTick(surface, mx, mid, true);
    else if (symbol == QLatin1String("Inferred") || symbol == QLatin1String("Queried"))
        drawDashedPolyline(surface, {mx, tx - 0.025}, {mid, mid}, 0.075, 0.0325, symbol == QLatin1String("Queried"));
}

// A block flowing over key sheets is drawn on a measuring copy first: nothing is drawn
// of a block none of which fits where it would start (true; the flow then goes on past
// it), and a block that is drawn keeps the columns the trial chose.
template <class Draw>
bool nothingFitsWhereItStarts(draw::DrawingSurface& surface, const TableStyle& style, Draw draw)
{
    TableFlow* flow = style.flow;
    if (!flow || style.measuring)
        return false;
    MeasuringCopy m(surface);
    TableFlow trial = *flow;
    TableStyle s = measuring(style);
    s.flow = &trial;
    draw(m, s);
    if (!trial.drew) {
        *flow = trial;
        return true;
    }
    flow->columns = trial.columns;
    return false;
}

} // namespace

TableFrame readTableFrame(const XmlNode& block)
{
    TableFrame frame;
    frame.x = templateNumber(block, QStringLiteral("XCoord"));
    frame.top = templateNumber(block, QStringLiteral("YCoord"));
    frame.totalWidth = templateNumber(block, QStringLiteral("TotalWidth"));
    frame.numCols = templateNumber(block, QStringLiteral("NumCols"));
    frame.itemsPerCol = templateNumber(block, QStringLiteral("ItemsPerCol"));
    frame.title = block.attr(QStringLiteral("Title"));
    return frame;
}

void readTextTableFonts(const XmlNode& block, TextTableFonts& fonts, const TableStyle& style)
{
    readFont(block, QStringLiteral("TitleFont"), fonts.title, false, style);
    readFont(block, QStringLiteral("BoxFont"), fonts.box, true, style);
    readFont(block, QStringLiteral("LabelFont"), fonts.label, true, style);
    readFont(block, QStringLiteral("DescriptionFont"), fonts.description, true, style, &fonts.lineSpacing);
    if (fonts.lineSpacing == 0)
        fonts.lineSpacing = 4;
}

double drawTextTable(draw::DrawingSurface& surface, const PrintJobState& job, const XmlNode& block,
                     const TableFrame& frame, const TextTableFonts& fonts, const TableStyle& style, double result)
{
    if (nothingFitsWhereItStarts(surface, style, [&](draw::DrawingSurface& m, const TableStyle& s) {
            drawTextTable(m, job, block, frame, fonts, s, result);
        }))
        return result;
    TableFlow* flow = style.flow;
    // Each item is fetched once, in one pass over the block's children.
    const QList<XmlNode> items = block.childrenWithTag(kItem);
    const int itemCount = int(items.size());
    const double perCol = frame.itemsPerCol < 1 ? itemCount : frame.itemsPerCol;

    setBold(surface, fonts.title.bold, style);
    setUnderline(surface, fonts.title.underlined, style);
    setFontSize(surface, scaled(style, fonts.title.size), job.previewMode);
    TableFrame titled = frame;
    if (flow && flow->continued)
        titled.title += QStringLiteral(" (continued)");
    const double columnTop = printTitle(surface, job, titled);
    const int from = flow ? std::clamp(flow->from, 0, itemCount) : 0;
    if (flow) {
        flow->forced = false;
        flow->next = from;
        flow->drew = flow->mustStart || withinLimit(*flow, columnTop);
        flow->done = from >= itemCount;
        if (!flow->drew)
            return result;
    }
    // Set once: only the first item's box is measured in the box font.
    setFont(surface, job, fonts.box, style);

    const std::optional<double> share = divide(frame.totalWidth, frame.numCols, style);
    const double w = share.value_or(0) - 0.15;
    const double x0 = frame.x + job.pageOffsetX;
    double c = 1;
    if (!flow) {
        // Columns past the items draw nothing: they are not walked (a damaged NumCols
        // would take for ever), only their end at the column top is kept.
        for (; share && c <= frame.numCols && perCol * (c - 1) + 1 <= itemCount; ++c) {
            const double first = perCol * (c - 1) + 1;
            double last = std::min(first + perCol - 1, double(itemCount));
            if (c + 1 > frame.numCols)
                last = itemCount;
            const double x = x0 + (c - 1) * (w + 0.15);
            double y = columnTop;
            for (double k = first; k <= last; ++k) {
                const XmlNode& item = items[qsizetype(text::roundHalfEven(k - 1))];
                y = drawTextItem(surface, job, item, k, x, y, w, fonts, style);
            }
            surface.setFontUnderline(false);
            result = std::max(result, y);
        }
    } else {
        // Column by column from the first item left, each ending above the limit; what
        // no column holds goes on on the next sheet.
        // Measured, each item is drawn and kept where it ends above the limit; drawn,
        // each column takes the items it took when measured.
        const std::vector<int> planned = style.measuring ? std::vector<int>() : flow->columns;
        flow->columns.clear();
        int cursor = from;
        for (; share && c <= frame.numCols && cursor < itemCount; ++c) {
            const bool lastColumn = c + 1 > frame.numCols;
            const double x = x0 + (c - 1) * (w + 0.15);
            double y = columnTop;
            int count = 0;
            const int take = style.measuring ? itemCount : planned.size() >= size_t(c) ? planned[size_t(c - 1)] : 0;
            for (; cursor < itemCount && count < take && (lastColumn || count < perCol); ++cursor, ++count) {
                const XmlNode& item = items[cursor];
                const FontState kept(surface);
                const double end = drawTextItem(surface, job, item, cursor + 1, x, y, w, fonts, style);
                if (style.measuring && !withinLimit(*flow, end)) {
                    if (cursor > from || !flow->mustStart) {
                        kept.restore(surface);
                        break;
                    }
                    flow->forced = true;
                }
                y = end;
            }
            flow->columns.push_back(count);
            surface.setFontUnderline(false);
            result = std::max(result, y);
            if (count == 0)
                break;  // no later column starts higher
        }
        flow->next = cursor;
        flow->done = cursor >= itemCount;
        flow->drew = cursor > from || itemCount == from;
    }
    if (share && c <= frame.numCols && (!flow || flow->done)) {
        surface.setFontUnderline(false);
        result = std::max(result, columnTop);
    }
    return result;
}

double drawSymbolTable(draw::DrawingSurface& surface, const PrintJobState& job, const XmlNode& block,
                       const TableFrame& frame, const TableStyle& style, double result)
{
    if (nothingFitsWhereItStarts(surface, style, [&](draw::DrawingSurface& m, const TableStyle& s) {
            drawSymbolTable(m, job, block, frame, s, result);
        }))
        return result;
    TableFlow* flow = style.flow;
    const QString titleBold = block.attr(QStringLiteral("TitleBold"));
    const double boxHeight = scaled(style, templateNumber(block, QStringLiteral("BoxHeight")));
    const double boxWidth = scaled(style, templateNumber(block, QStringLiteral("BoxWidth")));
    const double offsetFromBox = templateNumber(block, QStringLiteral("OffsetFromBox"));
    const double itemFontSize = templateNumber(block, QStringLiteral("ItemFontSize"));
    // Each item is fetched once, in one pass over the block's children.
    const QList<XmlNode> items = block.childrenWithTag(kItem);
    const int itemCount = int(items.size());
    const int from = flow ? std::clamp(flow->from, 0, itemCount) : 0;
    auto used = [&](int k) { return items[k].attr(QStringLiteral("SymbolType")) != QLatin1String("Unused"); };
    int usedCount = 0;
    for (int k = from; k < itemCount; ++k)
        usedCount += used(k);

    setBold(surface, titleBold, style);
    TableFrame titled = frame;
    if (flow && flow->continued)
        titled.title += QStringLiteral(" (continued)");
    const double columnTop = printTitle(surface, job, titled);
    if (flow) {
        flow->forced = false;
        flow->next = from;
        flow->drew = flow->mustStart || withinLimit(*flow, columnTop);
        flow->done = usedCount == 0;
        if (!flow->drew)
            return result;
    }
    surface.setFontBold(false);
    const double savedSize = surface.FontSize();
    setFontSize(surface, scaled(style, itemFontSize), job.previewMode);

    const double w = style.pageLegend ? divide(frame.totalWidth, frame.numCols, style).value_or(0)
                                      : frame.totalWidth / (frame.numCols + 0.05);
    const double dw = w - boxWidth - offsetFromBox;
    const std::optional<double> share = divide(usedCount, frame.numCols, style);
    const double perCol = share ? std::ceil(*share) : 0;

    // Draws the item at position k (0-based) at the top y of column x on on; returns
    // the y below it, or none for a gap.
    auto drawItem = [&](draw::DrawingSurface& on, const TableStyle& st, int k, double x,
                        double y) -> std::optional<double> {
        const XmlNode& item = items[k];
        const QString type = item.attr(QStringLiteral("SymbolType"));
        const QString symbol = item.attr(QStringLiteral("Symbol"));
        const QString description = item.attr(QStringLiteral("Description"));
        const bool soil = type == QLatin1String("Soil"), sampler = type == QLatin1String("Sampler");
        if (soil || sampler) {
            const double x1 = x + job.pageOffsetX, y1 = y, x2 = x1 + boxWidth, y2 = y + boxHeight;
            const double px1 = on.ScaleX(x1, draw::kInches, draw::kPixels);
            const double py1 = on.ScaleY(y1, draw::kInches, draw::kPixels);
            const double px2 = on.ScaleX(x2, draw::kInches, draw::kPixels);
            const double py2 = on.ScaleY(y2, draw::kInches, draw::kPixels);
            if (!st.measuring) {
                if (soil) {
                    HatchBox(on, job, px1, py1, px2, py2, symbol, false, !st.pageLegend);
                } else {
                    drawSamplerMark(on, job, k, st.pageLegend, x1, y1, x2, y2, px1, py1, px2, py2);
                    on.setScaleMode(draw::kInches);
                }
                drawRectangle(on, x1, y1, x2, y2);
            }
            // Centred on its box; a description of several lines rises by 0.6 of a
            // line, no higher than the box's top, and the next item starts below it.
            const double h = on.TextHeight(description);
            double descriptionY = y + boxHeight / 2 - h / 2;
            if (on.TextWidth(description) >= dw && dw != 0)
                descriptionY = std::max(y, descriptionY - 0.6 * h);
            const double end = printTextAt(on, x2 + 0.05, descriptionY, description, dw, false, 0);
            const double gap = soil ? 0.1 * boxHeight : 0.075;
            return std::max(soil ? y + 1.1 * boxHeight : y2 + 0.075, end + gap);
        }
        if (type == QLatin1String("Other")) {
            const double tx = x + job.pageOffsetX + 0.3;
            if (!st.measuring)
                drawOtherMark(on, symbol, tx, y + on.TextHeight(QStringLiteral("A")) / 2);
            return printTextAt(on, tx, y, description, w - 0.25, false, 0) + on.TextHeight(QStringLiteral("A")) / 4;
        }
        return std::nullopt;  // a gap: not drawn, the cursor stays
    };

    // Measured, each item is drawn and kept where it ends above the limit; drawn, each
    // column takes the items it took when measured.
    const std::vector<int> planned = flow && !style.measuring ? flow->columns : std::vector<int>();
    if (flow)
        flow->columns.clear();
    int cursor = from;
    double c = 1;
    // Columns after the last drawn item draw nothing: the walk stops at the first
    // such column (a damaged NumCols would take for ever), keeping its end.
    for (; share && c <= frame.numCols && perCol > 0; ++c) {
        int drawn = 0, k = cursor;
        const double x = frame.x + w * (c - 1);
        double y = columnTop;
        const double take = !flow || style.measuring ? perCol
                            : planned.size() >= size_t(c) ? planned[size_t(c - 1)] : 0;
        while (drawn < take && k < itemCount) {
            const std::optional<double> end = drawItem(surface, style, k, x, y);
            if (end && flow && style.measuring && !withinLimit(*flow, *end)) {
                if (cursor > from || drawn > 0 || !flow->mustStart)
                    break;
                flow->forced = true;
            }
            ++k;
            if (!end)
                continue;
            y = *end;
            cursor = k;
            ++drawn;
        }
        if (flow)
            flow->columns.push_back(drawn);
        result = std::max(result, y);
        if (drawn == 0)
            break;
    }
    if (share && c <= frame.numCols)
        result = std::max(result, columnTop);
    if (flow) {
        int left = 0;
        for (int k = cursor; k < itemCount; ++k)
            left += used(k);
        flow->done = left == 0;
        flow->next = flow->done ? itemCount : cursor;
        flow->drew = cursor > from || usedCount == 0;
    }
    surface.setFontSize(savedSize);
    return result;
}

} // namespace stratik
