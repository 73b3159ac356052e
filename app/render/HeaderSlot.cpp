/*
 * Lays out a label and its value as positioned lines of text, finds the scales at which they fit a
 * box, and prints the result. layOutSlot wraps and places the texts and records whether they stay
 * above the box's bottom; fittingScales calls it again and again with trial scales.
 * printPlacedSlot then draws the stored lines at their stored positions without wrapping again.
 * The measuring helpers leave their own size and weight set on the surface, and layOutSlot puts
 * the font back when it returns.
 */
#include "render/HeaderSlot.h"

#include "render/CancelCheck.h"
#include "render/FontSize.h"
#include "render/PrintJobState.h"
#include "render/WordWrap.h"

#include <draw/DrawingSurface.h>

#include <QStringList>

#include <algorithm>
#include <functional>

namespace stratik {
namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kA = QStringLiteral("A");
const QString kMore = QStringLiteral("...");

// A value narrower than this beside its label goes below the label instead.
constexpr double kNarrowestValue = 0.25;

// The surface's font as it was, put back when the lay-out ends.
class KeptFont {
public:
    explicit KeptFont(draw::DrawingSurface& surface)
        : surface_(surface), name_(surface.FontName()), size_(surface.FontSize()), bold_(surface.FontBold())
    {
    }
    // Each property is written only when it differs, so an unchanged font is not set again. The
    // surface is held by reference and must outlive this object.
    ~KeptFont()
    {
        if (surface_.FontName() != name_)
            surface_.setFontName(name_);
        if (surface_.FontSize() != size_)
            surface_.setFontSize(size_);
        if (surface_.FontBold() != bold_)
            surface_.setFontBold(bold_);
    }
    KeptFont(const KeptFont&) = delete;
    KeptFont& operator=(const KeptFont&) = delete;

private:
    draw::DrawingSurface& surface_;
    QString name_;
    double size_;
    bool bold_;
};

// Lines of one kind of text (the label or the value) as they are laid out.
struct Block {
    double size = 0;
    bool bold = false;
    QStringList lines;
    double lineHeight = 0;
    double height() const { return lines.size() * lineHeight; }
};

// text wrapped paragraph by paragraph into width, in the surface's font.
QStringList wrapped(const draw::DrawingSurface& surface, const QString& text, double width)
{
    QStringList lines;
    // Empty text gives no lines, not one blank line, so its block has height 0 and takes up no
    // room.
    if (text.isEmpty())
        return lines;
    for (const QString& paragraph : text.split(kCrLf))
        lines << paragraphLines(surface, paragraph, [&](int) { return width; });
    return lines;
}

// Sets the font before wrapping and measuring, since both depend on it, and leaves it set. A
// negative width, from a column starting right of the box, is taken as 0.
Block block(draw::DrawingSurface& surface, const QString& text, double size, bool bold, double width)
{
    Block b{size, bold, {}, 0};
    surface.setFontSize(size);
    surface.setFontBold(bold);
    b.lines = wrapped(surface, text, std::max(0.0, width));
    b.lineHeight = surface.TextHeight(kA);
    return b;
}

double widthIn(draw::DrawingSurface& surface, const QString& text, double size, bool bold)
{
    surface.setFontSize(size);
    surface.setFontBold(bold);
    return surface.TextWidth(text);
}

// Adds a block's lines from (x, y), each at x or (centre) centred between left and right.
void addLines(draw::DrawingSurface& surface, PlacedSlot& placed, const Block& b, double x, double y, bool centre,
              double left, double right)
{
    surface.setFontSize(b.size);
    surface.setFontBold(b.bold);
    for (const QString& line : b.lines) {
        const double lx = centre ? std::max(left, (left + right) / 2 - surface.TextWidth(line) / 2) : x;
        placed.lines.push_back({line, lx, y, b.size, b.bold});
        y += b.lineHeight;
    }
}

// Leaves out the lines that end below bottom; the last value line kept (or, without
// one, the last line) ends in "...", shortened by words, then characters, to its width.
void cutAt(draw::DrawingSurface& surface, PlacedSlot& placed, double bottom, const std::vector<double>& rights)
{
    std::vector<SlotLine> kept;
    // rights runs parallel to placed.lines, so the right edges of the kept lines are filtered
    // along with them.
    std::vector<double> keptRights;
    for (size_t k = 0; k < placed.lines.size(); ++k) {
        const SlotLine& line = placed.lines[k];
        surface.setFontSize(line.size);
        if (line.y + surface.TextHeight(kA) <= bottom + 1e-9) {
            kept.push_back(line);
            keptRights.push_back(rights[k]);
        }
    }
    placed.cut = kept.size() < placed.lines.size();
    placed.lines = std::move(kept);
    // When not even the first line fits, cut stays true with no lines left, and there is nowhere
    // to put the dots.
    if (!placed.cut || placed.lines.empty())
        return;
    // layOutSlot places the value after the label, so the last line belongs to the value whenever
    // one of its lines was kept.
    SlotLine& last = placed.lines.back();
    const double right = keptRights.back();
    surface.setFontSize(last.size);
    surface.setFontBold(last.bold);
    QString text = last.text.trimmed();
    // The dots are measured with the text. Each pass drops the last word, or the last character
    // once a single word is left, so the loop ends at empty text at the latest and the line is
    // then "..." alone.
    while (!text.isEmpty() && last.x + surface.TextWidth(text + kMore) > right) {
        const qsizetype space = text.lastIndexOf(u' ');
        text = (space > 0 ? text.left(space) : text.left(text.size() - 1)).trimmed();
    }
    last.text = text + kMore;
}

} // namespace

SlotBox openSlotBox(const HeaderSlot& slot, double right)
{
    const double r = slot.rightEdge > slot.x ? slot.rightEdge : right;
    // A centred slot is mirrored about its x: with x 4 and right edge 7 the box runs from 1 to 7.
    // The huge bottom leaves the height practically unlimited.
    return {slot.centre ? slot.x - (r - slot.x) : slot.x, r, 1e9};
}

PlacedSlot layOutSlot(draw::DrawingSurface& surface, const HeaderSlot& slot, const SlotBox& box,
                      const SlotScales& scales, bool cut)
{
    // Must be made before the font name is set, so that it holds the caller's font. Trial lay-outs
    // rely on this to leave the surface as they found it.
    const KeptFont kept(surface);
    if (!slot.fontName.isEmpty())
        surface.setFontName(slot.fontName);
    PlacedSlot placed;
    placed.fontName = slot.fontName;
    const double labelSize = slot.labelSize * scales.label, valueSize = slot.valueSize * scales.value;
    const double width = box.right - box.left;
    // The right edge each line may reach, for cutting.
    std::vector<double> rights;
    // Lines and right edges are added together here, because cutAt looks up rights by the index of
    // the line.
    auto place = [&](const Block& b, double x, double y, bool centre, double left, double right) {
        addLines(surface, placed, b, x, y, centre, left, right);
        rights.insert(rights.end(), b.lines.size(), right);
    };

    if (slot.centre && slot.labelWidthSample.isEmpty()) {
        QString value = slot.value;
        // Without a label, three slashes or three backslashes in the value act as line breaks;
        // beside a label they stay as typed.
        if (slot.label.trimmed().isEmpty())
            value.replace(QStringLiteral("///"), kCrLf).replace(QStringLiteral("\\\\\\"), kCrLf);
        const QString head = slot.label + u' ';
        const double headWidth = widthIn(surface, head, labelSize, slot.labelBold);
        const double valueWidth = widthIn(surface, value, valueSize, slot.valueBold);
        // A line break in either text rules out the shared line, as does a combined width above
        // the box's. The space after the label is part of headWidth, so it also separates the two
        // texts.
        if (!slot.label.trimmed().isEmpty() && !value.isEmpty() && !slot.label.contains(kCrLf) &&
            !value.contains(kCrLf) && headWidth + valueWidth <= width) {
            // Label and value on one line, centred as one.
            const double x0 = std::max(box.left, (box.left + box.right) / 2 - (headWidth + valueWidth) / 2);
            place(block(surface, head, labelSize, slot.labelBold, width), x0, slot.y, false, box.left, box.right);
            place(block(surface, value, valueSize, slot.valueBold, width), x0 + headWidth, slot.y, false, box.left,
                  box.right);
        } else {
            // A label of blanks only is replaced by empty text, so its height is 0 and the value
            // starts at slot.y itself.
            const Block label = block(surface, slot.label.trimmed().isEmpty() ? QString() : slot.label, labelSize,
                                      slot.labelBold, width);
            place(label, box.left, slot.y, true, box.left, box.right);
            place(block(surface, value, valueSize, slot.valueBold, width), box.left, slot.y + label.height(), true,
                  box.left, box.right);
        }
    } else {
        // The label in its column, the value in its own right of it.
        double column = 0, valueLeft = 0;
        Block label;
        if (!slot.labelWidthSample.isEmpty()) {
            // The columns are those of the template's sizes, whatever size the texts take.
            column = widthIn(surface, slot.labelWidthSample, slot.labelSize, slot.labelBold) * 1.01;
            // The value starts two spaces beyond the sample, while the label wraps at 1.01 times
            // the sample's width, which leaves a little slack for a label as wide as the sample.
            valueLeft = slot.x + widthIn(surface, slot.labelWidthSample + QStringLiteral("  "), slot.labelSize,
                                         slot.labelBold);
            label = block(surface, slot.label, labelSize, slot.labelBold, std::min(column, box.right - slot.x));
        } else {
            label = block(surface, slot.label, labelSize, slot.labelBold, box.right - slot.x);
            surface.setFontSize(labelSize);
            surface.setFontBold(slot.labelBold);
            // Without a sample the column is as wide as the widest wrapped label line plus a
            // space. An empty label gives 0, so the value starts at slot.x.
            for (const QString& line : label.lines)
                column = std::max(column, surface.TextWidth(line + u' '));
            valueLeft = slot.x + column;
        }
        place(label, slot.x, slot.y, false, slot.x, box.right);
        double valueTop = slot.y;
        // With the box ending at 3 and the value starting at 2.8, only 0.2 is left, so the value
        // moves under the label and gets the full width from slot.x.
        if (box.right - valueLeft < kNarrowestValue) {
            valueLeft = slot.x;
            valueTop = slot.y + label.height();
        }
        place(block(surface, slot.value, valueSize, slot.valueBold, box.right - valueLeft), valueLeft, valueTop, false,
              valueLeft, box.right);
    }

    // Every line is checked, not just the last, because a label in its column can reach lower than
    // the value beside it.
    for (const SlotLine& line : placed.lines) {
        surface.setFontSize(line.size);
        if (line.y + surface.TextHeight(kA) > box.bottom + 1e-9)
            placed.fits = false;
    }
    if (cut && !placed.fits)
        cutAt(surface, placed, box.bottom, rights);
    return placed;
}

SlotScales smallestScales(const HeaderSlot& slot, double smallest)
{
    // With smallest 4, a size of 10 may shrink to 0.4, while a size of 3 is already below the
    // limit and keeps scale 1.
    auto scale = [&](double size) { return size > smallest ? smallest / size : 1.0; };
    return {scale(slot.labelSize), scale(slot.valueSize)};
}

SlotScales fittingScales(draw::DrawingSurface& surface, const HeaderSlot& slot, const SlotBox& box, double smallest)
{
    const SlotScales lowest = smallestScales(slot, smallest);
    // The largest scale from 1 down to low at which fits holds; 0 when none does.
    auto largest = [](double low, double size, const std::function<bool(double)>& fits) {
        if (fits(1))
            return 1.0;
        // A low of 1 means the text may not shrink, and scale 1 has just failed.
        if (!(low < 1) || !fits(low))
            return 0.0;
        // Halving between a scale that fits and one that does not, to a hundredth of a point.
        double high = 1;
        // low always fits and high never does, so the result is a scale that was tried and held.
        // For size 10 and low 0.4 the gap is 6 points and ten halvings bring it to about 0.006;
        // the cap of 12 bounds the lay-outs for larger sizes.
        for (int step = 0; step < 12 && (high - low) * size > 0.01; ++step) {
            const double middle = (low + high) / 2;
            (fits(middle) ? low : high) = middle;
        }
        return low;
    };
    // The label is fitted alone first, so a long value cannot make it smaller; the value then has
    // to fit together with the label at the scale found.
    HeaderSlot label = slot;
    label.value.clear();
    SlotScales scales;
    scales.label = largest(lowest.label, slot.labelSize,
                           [&](double s) { return layOutSlot(surface, label, box, {s, 1}).fits; });
    // When the label fits at no scale, the value is still tried against its smallest size, but
    // scales.label stays 0 to report the failure.
    const double labelScale = scales.label > 0 ? scales.label : lowest.label;
    scales.value = slot.value.isEmpty() ? 1
                                        : largest(lowest.value, slot.valueSize, [&](double s) {
                                              return layOutSlot(surface, slot, box, {labelScale, s}).fits;
                                          });
    return scales;
}

void printPlacedSlot(draw::DrawingSurface& surface, const PrintJobState& job, const PlacedSlot& slot)
{
    const QString name = surface.FontName();
    const double size = surface.FontSize();
    if (!slot.fontName.isEmpty())
        surface.setFontName(slot.fontName);
    for (const SlotLine& line : slot.lines) {
        keepGoing();
        // In preview mode the size is set exactly: if the surface snaps to a larger one, it is
        // stepped down, so the lines stay close to the sizes they were laid out in.
        setFontSize(surface, line.size, job.previewMode);
        surface.setFontBold(line.bold);
        surface.setCurrentX(line.x);
        surface.setCurrentY(line.y);
        surface.Print(line.text);
    }
    // Bold is left off whatever it was before; only the font name and size are put back.
    surface.setFontBold(false);
    if (!slot.fontName.isEmpty())
        surface.setFontName(name);
    setFontSize(surface, size, job.previewMode);
}

} // namespace stratik
