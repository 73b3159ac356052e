// What each column of a sheet holds, gathered for the sheet's placing: pictures,
// layers, samples, well labels, groundwater labels, and the note of a sheet added for
// texts that go on.
#include "render/SheetPlanner.h"

#include "core/Strings.h"
#include "render/DepthNote.h"
#include "render/LogMarks.h"
#include "render/FontSize.h"
#include "render/LogReader.h"
#include "render/PageLayers.h"
#include "render/PrintJobState.h"
#include "render/SamplesColumn.h"
#include "render/TextRoutines.h"
#include "render/WellColumn.h"

#include <draw/DrawingSurface.h>
#include <text/numbers.h>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace stratik::plan {
namespace {

// A text as a column prints it: a tab (pasted from a spreadsheet) is a space between
// words, so the text is measured as it is drawn.
QString columnText(QString text)
{
    // One character for one, so offsets into the text stay the same; line breaks are kept, since
    // lineBreaks looks for them later.
    return text.replace(u'\t', u' ');
}

// Where text's line breaks ("\r\n", "\r" or "\n") start: looked up once for a text that
// may run over many sheets.
std::shared_ptr<const std::vector<qsizetype>> lineBreaks(const QString& text)
{
    // Held by a shared pointer, so that copies of a piece share one list instead of each scanning
    // the text again. The offsets rise from first to last.
    auto breaks = std::make_shared<std::vector<qsizetype>>();
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n')
            continue;
        breaks->push_back(i);
        // "\r\n" is one break, recorded at its "\r": in "a\r\nb\nc" the breaks stand at 1 and 4.
        // Without the skip it would count as two, with an empty line between.
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
    }
    return breaks;
}

// Where a picture goes: the column's place, the margin kept free on both sides of it, and the
// placer that must know of the picture.
struct PictureTarget {
    ColumnPlace place;
    double margin = 0;
    int column = -1;  // the placer of the column; -1: no such column
};

// Finds the column by its exact name, case included; the caller trims the name first.
PictureTarget pictureTarget(const ColumnLayoutTables& layout, const ColumnPlace& description, const QString& name)
{
    if (name == QLatin1String("Material Description"))
        return {description, 0.1, kDescription};
    if (name == QLatin1String("Remarks"))
        return {layout.column(QStringLiteral("remarks")), 0.1, kRemarks};
    // Only the first four laboratory columns can hold pictures, and only when the layout has them:
    // "Laboratory 3" goes to placer kLab1 + 2.
    for (int slot = 1; slot <= 4; ++slot)
        if (name == QStringLiteral("Laboratory %1").arg(slot) && layout.lab[size_t(slot)].present)
            return {layout.lab[size_t(slot)], 0.025, kLab1 + slot - 1};
    return {};  // no column of that name: nowhere to place the picture
}

} // namespace

// Sizes each picture from its length in depth, narrows it to its column, and registers the room it
// takes with the column's placer. Pictures go straight into the plan at their own depth; unlike
// texts, they are not added as units and so are never moved.
void SheetPlanner::picturesOfPage()
{
    const LogTable& images = log_.images;
    const double factor = log_.units.depthFactor;
    const DepthIndex& index = log_.imageIndex();
    // The index only narrows the rows down; depthOnPage decides for each whether it belongs to
    // this sheet.
    for (int row : index.rowsBetween(plan_.pageTop, plan_.pageBottom)) {
        if (!depthOnPage(index.depthOf(row), plan_.pageTop, plan_.pageBottom))
            continue;
        const double top = leadingNumber(images.TextMatrix(row, 1)) * factor;
        const double y1 = y(top);
        // The length is turned into a height by taking y at both ends, so the sheet's own depth
        // scale applies.
        double height = std::abs(y(top + leadingNumber(images.TextMatrix(row, 4)) * factor) - y1);
        const PictureTarget target = pictureTarget(columns_, desc_, images.TextMatrix(row, 2).trimmed());
        const QString file = images.TextMatrix(row, 5).trimmed();
        if (file.isEmpty() || target.column < 0)
            continue;
        // The aspect is height over width. With 0.5, a picture 2 high would be 4 wide; in a column
        // with 3 available it becomes 3 wide and 1.5 high.
        const std::optional<double> aspect = job_.pictures.aspect(file);
        if (!aspect || !(*aspect > 0))
            continue;  // a missing file is skipped silently
        const double available = target.place.width - 2 * target.margin;
        // As tall as its length, no wider than its column, and ending above the log's
        // foot, its proportions kept.
        height = std::min(height, std::max(0.0, plan_.logBottom - y1));
        double width = height / *aspect;
        if (width > available) {
            width = std::max(0.0, available);
            height = *aspect * width;
        }
        // Nothing is left to draw, for example with a length of 0 or a column no wider than its
        // margins. Leaving here also keeps an empty block out of the placer.
        if (!(height > 0) || !(width > 0))
            continue;
        const QString justify = images.TextMatrix(row, 3).trimmed();
        const double left = target.place.left, margin = target.margin;
        // Any other word, or none, puts the picture at the column's very edge, without the margin
        // that "Left" adds.
        double x = left;
        if (justify == QLatin1String("Left"))
            x = left + margin;
        else if (justify == QLatin1String("Center"))
            x = left + margin + available / 2 - width / 2;
        else if (justify == QLatin1String("Right"))
            x = left + margin + available - width;
        plan_.pictures.push_back({row, file, x, y1, width, height});
        // The water lane runs along the description column's right edge, so a picture in that
        // column has to be registered with both placers.
        placers_[size_t(target.column)].addBlock(y1, y1 + height);
        if (target.column == kDescription)
            placers_[kWaterLane].addBlock(y1, y1 + height);
    }
}

// Looks for each word anywhere in the type, case included, and remembers the result by the type's
// text: "Inferred, Queried" gives 8 + 16 = 24. A type with none of the words gives 0.
unsigned SheetPlanner::typeWords(const QString& type)
{
    if (const auto known = typeWords_.constFind(type); known != typeWords_.constEnd())
        return *known;
    static const char* const kWords[] = {"Tick",  "None",  "Known", "Inferred", "Queried",
                                         "Minor", "Arrow", "Thin",  "Bracket",  "Bottom"};
    // A word's bit is 1 << its place here: the list and the enum stay in step.
    static_assert(kBottomWord == 1u << (std::size(kWords) - 1));
    unsigned words = 0;
    for (size_t k = 0; k < std::size(kWords); ++k)
        if (type.contains(QLatin1String(kWords[k])))
            words |= 1u << k;
    // Keeps the memory bounded. Emptying it whole loses nothing, as the bits follow from the text
    // alone.
    if (typeWords_.size() >= 256)
        typeWords_.clear();
    typeWords_.insert(type, words);
    return words;
}

// Gathers up to three texts for each layer drawn on the sheet: consistency, symbol and
// description. It only adds units, to be placed later, but it also fills layerTops_, which
// waterOfPage reads, so it has to run before that.
void SheetPlanner::layersOfPage()
{
    const PageLayers layers(log_, plan_.pageTop, plan_.pageBottom, plan_.page == 1);
    const LogTable& grid = log_.layers;
    const ColumnPlace consistency = columns_.column(QStringLiteral("consistency"));
    const ColumnPlace uscs = columns_.column(QStringLiteral("uscs"));
    for (int r : layers.drawnRows()) {
        const bool carried = r == layers.carriedRow();
        unsigned type = typeWords(grid.TextMatrix(r, 2).trimmed());
        const bool bottom = type & kBottomWord;
        // The boring's bottom, the first layer and the layer carried in from above count as plain
        // known contacts, whatever their type says. This overwrites the bottom bit, which is why
        // it is saved in bottom first.
        if (bottom || r == 1 || carried)
            type = kKnownWord;
        // A carried layer starts above this sheet, so here it is taken to start at the sheet's
        // top.
        const double top = carried ? plan_.pageTop : layers.depthOf(r);
        const double bracketBottom = leadingNumber(grid.TextMatrix(r, 3)) * log_.units.depthFactor;
        const QString soil = grid.TextMatrix(r, 4).trimmed();
        const QString consistencyText = columnText(grid.TextMatrix(r, 5).trimmed());
        QString description = columnText(grid.TextMatrix(r, 6).trimmed());
        // The layer's own size holds only when it is a number above 0; an empty, unreadable or
        // zero entry keeps the log's size.
        double size = job_.logTextSize;
        if (const auto points = text::parseNumber(grid.TextMatrix(r, 7).trimmed().toStdString()); points && *points > 0)
            size = *points;

        const double layerTopY = y(top);
        // Noted before any of the skips below, so a layer without texts still has its contact line
        // respected by the groundwater labels.
        layerTops_.push_back(layerTopY);
        // Down to the next layer; the last layer of a log without a foot to the sheet's.
        const std::optional<double> end = layers.roomEnd(r);
        const double nextY = end ? y(*end) : plan_.logBottom;
        // The room ends at the log's foot when the next layer lies below it: from 9.5, with the
        // next layer at 11 and the foot at 10, it is 0.5.
        double available = nextY > plan_.logBottom ? std::abs(plan_.logBottom - layerTopY) : nextY - layerTopY;
        // The room must stay above 0, because a maxHeight of 0 means no limit: a layer without
        // thickness would otherwise print at full size.
        if (available <= 0.08)
            available = 0.08;
        const double clear = layerTopY + TextPlacer::kGap;

        if (consistency.present && !consistencyText.isEmpty()) {
            // With centre set, x is the middle of the column, not its left edge. The text is
            // either shrunk to the layer's room or keeps its size and gets a closing line.
            Piece p{.role = TextRole::LayerConsistency, .row = r, .column = kConsistency, .text = consistencyText,
                    .x = consistency.left + consistency.width / 2, .width = consistency.width - 0.04, .centre = true,
                    .size = size};
            if (options_.shrinkConsistency)
                p.maxHeight = available;
            else
                p.closingLine = true;
            add(clear, layerTopY, std::move(p));
        }
        // Any of the known words lets the symbol print, "None" included. Bottom, first and carried
        // layers pass too, since their type was set to kKnownWord above.
        const bool keyword = type & ~kBottomWord;
        if (keyword) {
            const QString symbol = PageLayers::symbolText(job_.templateState, soil);
            // An empty symbol, "None" or one in parentheses is not printed.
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
        // The consistency and symbol were added above, so a carried layer shows them again at the
        // top of this sheet.
        if (carried) {
            // Its description was printed where the layer starts; only what did not fit
            // there goes on here.
            plan_.contactY.insert(r, layerTopY);
            continue;
        }
        if (!desc_.present)
            continue;
        // A minor layer has a mark but no contact line. Any contact word wins over the mark's:
        // "Known Tick" is a contact, "Tick" alone is minor. A type with none of these words is
        // handled as a contact below.
        const bool minor = !(type & (kKnownWord | kInferredWord | kQueriedWord)) &&
                           (type & (kTickWord | kMinorWord | kArrowWord | kThinWord | kBracketWord));
        const double letter = widthOfA(size), line = a(size);
        // The question marks of a queried contact stand on its line, half their height
        // above and below it.
        const double reach = (type & kQueriedWord) && !(type & kInferredWord)
                                 ? questionMarkReach()
                                 : 0;
        // Without a next layer the text counts as beside its layer however deep its first line
        // stands.
        const double depthEnd = end ? *end : std::numeric_limits<double>::infinity();
        if (minor) {
            if (description.isEmpty())
                continue;
            const double markY = y(top);
            const bool bracket = type & (kThinWord | kBracketWord);
            const double bracketY = y(bracketBottom > top ? bracketBottom : top);
            double wanted = markY;
            if (bracket)
                wanted = (markY + bracketY) / 2 - line / 2;
            else if (type & kTickWord)
                wanted = markY - line / 2;
            // wanted and markY are passed apart: the first is where the text would like to start,
            // the second settles its turn among the units, which go by depth.
            add(wanted, markY,
                Piece{.role = TextRole::Description, .row = r, .column = kDescription, .text = description,
                      .breaks = lineBreaks(description), .x = desc_.left + 0.25,
                      .width = desc_.width - 4 * letter - 0.25, .size = size, .splittable = true, .runaround = true,
                      .tiedByDepth = true, .depth = top,
                      .depthEnd = bracket && bracketBottom > top ? bracketBottom : depthEnd});
            continue;
        }
        // The note as engineers type it: "Bottom of boring at 61.5 feet." is one too.
        const bool note = description.startsWith(QLatin1String("Bottom of Boring"), Qt::CaseInsensitive);
        // Has to come before lineBreaks is called below: the conversion can change the text's
        // length, and the breaks are offsets into the text as printed.
        if (note)
            description = convertDepthNote(description, log_.units.inputDepthUnit, log_.units.outputDepthUnit,
                                           log_.units.depthFactor);
        // The text starts a fifth of a line below the contact, or further down if question marks
        // reach more: a line of 0.1 gives 0.02, a reach of 0.03 gives 0.03. An empty description
        // is added too, unlike a minor one, because this unit also stands for the contact line.
        // The bottom note has no thickness, so depthEnd equals its own depth.
        add(layerTopY + std::max(line / 5, reach), layerTopY,
            Piece{.role = TextRole::Description, .row = r, .column = kDescription, .text = description,
                  .breaks = lineBreaks(description), .x = desc_.left + 2 * letter, .width = desc_.width - 4 * letter,
                  .size = size, .splittable = true, .runaround = true, .contact = true, .lineReach = reach,
                  .onFoot = note && plan_.pageBottom == top, .tiedByDepth = true, .depth = top,
                  .depthEnd = bottom ? top : depthEnd});
    }
}

// Builds one unit for each sample that begins on the sheet. Its label, blows, consistency and
// laboratory values are pieces of one row, so they are placed together and read across; its remark
// follows once the row has its place.
void SheetPlanner::samplesOfPage()
{
    const LogTable& samples = log_.samples;
    const UnitWords& u = log_.units;
    const double pageTop = plan_.pageTop, pageBottom = plan_.pageBottom;
    const ColumnPlace number = columns_.column(QStringLiteral("samplenumber"));
    const ColumnPlace blowColumn = columns_.column(QStringLiteral("blowcounts"));
    const ColumnPlace consistency = columns_.column(QStringLiteral("consistency"));
    const ColumnPlace remarks = columns_.column(QStringLiteral("remarks"));
    const ColumnPlace sampleType = columns_.column(QStringLiteral("sampletype"));
    const double size = job_.logTextSize;
    const double line = a(size);
    const double span = pageBottom - pageTop, area = plan_.logBottom - plan_.logTop;
    // The depth that kZeroLengthHeight covers on this sheet. With 20 units of depth over a height
    // of 8, each unit of height stands for 2.5 of depth. No area or an endless span gives 0.
    const double zeroLength = area > 0 && std::isfinite(span) ? kZeroLengthHeight * span / area : 0;
    for (int r : log_.sampleIndex().rowsBetween(pageTop, pageBottom)) {
        auto cell = [&](int col) { return columnText(samples.TextMatrix(r, col).trimmed()); };
        // The sample's depth as logged, kept apart from on->top, which is what this sheet shows of
        // it. The remark below is tied to this one.
        const double ownTop = leadingNumber(samples.TextMatrix(r, 1)) * u.depthFactor;
        const QString type = cell(2);
        bool found = false;
        const QString code = samplerCode(job_.templateState, type, &found);
        // A type the template's sampler legend lacks is named once for each sheet it falls on.
        if (!found && !type.isEmpty() && type != QLatin1String("None") && depthOnPage(ownTop, pageTop, pageBottom))
            plan_.undefinedSamplers << samples.TextMatrix(r, 1) + QLatin1Char(' ') + u.inputDepthUnitShort +
                                           QLatin1Char('/') + numberText(text::roundHalfEven(ownTop, 1)) +
                                           QLatin1Char(' ') + u.outputDepthUnitShort + QStringLiteral(" - ") + type;
        const std::optional<SampleSpan> on =
            sampleOnPage(log_, r, pageTop, pageBottom, code.contains(QLatin1String("one")) ? 0 : zeroLength);
        // A sample's texts print where it begins, not again on a sheet it goes on over.
        if (!on || !on->begun)
            continue;
        const double top = on->top, length = on->length;
        const double topY = y(top), bottomY = y(top + length);
        // Turns an offset in depth into one on paper: 2 units, with a height of 8 for 20 units of
        // depth, move the row 0.8 down. A span of 0 gives no finite number, and the offset is then
        // dropped on the next line.
        const double offsetY = area * leadingNumber(samples.TextMatrix(r, 16)) * u.depthFactor / span;
        // Centres one line of text on the sample: from y 2 to 3 with a line of 0.1, the row starts
        // at 2.45 before any offset.
        const double textY = (topY + bottomY) / 2 - line / 2 + (std::isfinite(offsetY) ? offsetY : 0);

        // Both places are textY, so a row takes its turn by where its text wants to stand, offset
        // included, and not by the sample's top.
        Unit row{textY, {}, textY};
        row.pieces.reserve(4 + 2 * 7);  // label, blows, consistency and two for each laboratory value
        row.row = true;
        row.markTop = topY;
        // At least one line high, so that a very short sample still has a mark range its text can
        // stand beside.
        row.markBottom = std::max(bottomY, topY + line);
        // Leaders start at the number column's left edge or, without that column, at the right
        // edge of the sample type column, which is worked out the same way whatever the row holds.
        row.leaderX = number.present ? number.left : sampleType.left + sampleType.width;
        const QString label = cell(3);
        if (number.present && !label.isEmpty())
            row.pieces.push_back({.role = TextRole::SampleLabel, .row = r, .column = kSampleNumber, .text = label,
                                  .x = number.left + number.width / 2, .width = number.width - 0.05, .centre = true,
                                  .size = size});
        if (const QString blows = cell(5); blowColumn.present && !blows.isEmpty()) {
            // A blow count is made smaller rather than broken inside a word.
            Piece p{.role = TextRole::SampleBlows, .row = r, .column = kBlows, .text = blows,
                    .x = blowColumn.left + blowColumn.width / 2, .width = blowColumn.width - 0.05, .centre = true,
                    .size = size, .wholeWords = true};
            if (options_.shrinkBlowCount) {
                // Within its sample's length; a sample without one has none to shrink to.
                p.maxLines = 2;
                p.maxHeight = sampleLength(log_, r) == 0 ? 0 : std::abs(bottomY - topY);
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
        // Slots count from 1: slot 1 reads cell 7 and slot 7 cell 13, just before the remark in
        // cell 14. The placers count from 0, hence the - 1 below.
        for (int slot = 1; slot <= 7; ++slot) {
            const ColumnPlace lab = columns_.lab[size_t(slot)];
            const QString value = cell(6 + slot);
            if (!lab.present || value.isEmpty())
                continue;
            const int column = kLab1 + slot - 1;
            // A value with one colon prints as a head and what follows it.
            const qsizetype colon = value.indexOf(u':');
            // Exactly one colon: "LL: 40" is split into "LL:" and " 40", while "1:2:3" stays
            // whole. The parts are numbered by slot, so slot 3 gives 30 for the head and 31 for
            // the tail.
            if (colon >= 0 && value.indexOf(u':', colon + 1) < 0) {
                const QString head = value.left(colon + 1), tail = value.mid(colon + 1);
                // The tail starts where the head ends, so the width has to be taken at the size
                // this sheet prints; the font must be set first.
                s_.setFontSize(scaled(size));
                const double headWidth = s_.TextWidth(head);
                row.pieces.push_back({.role = TextRole::SampleLab, .row = r, .part = slot * 10, .column = column,
                                      .text = head, .x = lab.left + 0.025, .width = lab.width - 0.05, .size = size,
                                      .maxLines = 2, .raise = true, .offsetLines = -0.5});
                // A head that fills the column leaves the tail a width of 0, never a negative one.
                if (!tail.isEmpty())
                    row.pieces.push_back({.role = TextRole::SampleLab, .row = r, .part = slot * 10 + 1,
                                          .column = column, .text = tail, .x = lab.left + 0.025 + headWidth,
                                          .width = std::max(0.0, lab.width - 0.05 - headWidth), .size = size,
                                          .maxLines = 2, .offsetLines = -0.5});
            } else {
                row.pieces.push_back({.role = TextRole::SampleLab, .row = r, .part = slot * 10, .column = column,
                                      .text = value, .x = lab.left + lab.width / 2, .width = lab.width - 0.05,
                                      .centre = true, .size = size, .maxLines = 2, .raise = true});
            }
        }
        if (const QString text = cell(14); remarks.present && !text.isEmpty()) {
            // "Default" in any case, or a size that is not above 0, keeps the log text size.
            const double points = leadingNumber(samples.TextMatrix(r, 17));
            // A follower and not a piece of the row: it may be long and go on to the next sheet,
            // and it wants the place the row finally got. Away from its sample it is led by the
            // label, such as "S-3:", or by the depth when there is no label.
            row.followers.push_back(Piece{.role = TextRole::SampleRemark, .row = r, .column = kRemarks, .text = text,
                                          .x = remarks.left + 0.05, .width = remarks.width - 0.1,
                                          .size = points > 0 ? points : size, .splittable = true,
                                          .tie = label.isEmpty() ? QString() : label + QLatin1Char(':'),
                                          .tiedByDepth = label.isEmpty(),
                                          .depth = ownTop});
        }
        // A sample with only a remark still needs its row, since the remark takes its place from
        // it.
        if (!row.pieces.empty() || !row.followers.empty())
            units_.push_back(std::move(row));
    }
}

// Gathers the labels of the well's parts. They print in the remarks column, so there they share
// one placer with the sample remarks.
void SheetPlanner::wellLabelsOfPage()
{
    const ColumnPlace well = columns_.column(QStringLiteral("well"));
    const ColumnPlace remarks = columns_.column(QStringLiteral("remarks"));
    if (!well.present || !log_.pipeInstalled[0])
        return;
    // The qualifier is needed: inside this member the bare name would find the member itself, not
    // the free function.
    for (const auto& [row, label] : stratik::wellLabelsOfPage(log_, plan_.pageTop, plan_.pageBottom, plan_.page == 1)) {
        const bool aboveTop = label.depth < plan_.pageTop;
        const double size = wellLabelSize(label, job_.logTextSize);
        // 1 centres the text on its depth; 0, for a label exactly at the sheet's top, starts it
        // there, so that half of it does not stand above the log.
        const double c = label.depth == plan_.pageTop ? 0 : 1;
        const QString text = columnText(label.label);
        if (text.isEmpty())
            continue;
        s_.setFontSize(scaled(size));
        // A label from above the sheet is set just below the log's top. Half its height is added
        // here because the centring below takes it off again, leaving the text to start at logTop
        // + kGap.
        const double yL = aboveTop ? plan_.logTop + TextPlacer::kGap + s_.TextHeight(text) / 2 : y(label.depth);
        // Both prefixes are 8 characters long and are cut off before printing.
        if (text.startsWith(QLatin1String("[water0]")) || text.startsWith(QLatin1String("[water1]"))) {
            const QString shown = text.mid(8);
            if (shown.isEmpty())
                continue;
            // The label keeps to the side of the remarks column nearest the well: to the right end
            // when the column lies left of the well, else to the left end. The space left between
            // is 0.12 and a "W", or 0.18.
            const bool leftOfWell = remarks.left < well.left;
            const double x = leftOfWell ? remarks.left + remarks.width - 0.05 : remarks.left + 0.05;
            s_.setFontSize(scaled(size));
            const double labelX = leftOfWell ? x - 0.12 - s_.TextWidth(shown + QLatin1Char('W')) : x + 0.18;
            // No tie is set, so hasTie is false and no depth is written in front of this label if
            // it is moved.
            add(yL - s_.TextHeight(shown) / 2, yL,
                Piece{.role = TextRole::WellLabel, .row = row, .column = kRemarks, .text = shown, .x = labelX,
                      .width = remarks.left + remarks.width - labelX - 0.02, .size = size});
            continue;
        }
        s_.setFontSize(scaled(size));
        add(yL - s_.TextHeight(text) * c / 2, yL,
            Piece{.role = TextRole::WellLabel, .row = row, .column = kRemarks, .text = text, .x = remarks.left + 0.05,
                  .width = remarks.width - 0.1, .size = size, .splittable = true, .tiedByDepth = true,
                  .depth = label.depth});
    }
}

// Places the groundwater marks and labels itself instead of adding units. It needs layerTops_
// filled by layersOfPage, and leaves marks in the description column for the texts there to run
// around.
void SheetPlanner::waterOfPage()
{
    if (!options_.printWater)
        return;
    std::vector<std::pair<WaterMark, int>> marks;
    // An empty optional means not read yet; an empty list means a log without levels, which is
    // then not read again for each sheet.
    if (!waterMarks_)
        waterMarks_ = waterMarks(log_);
    const std::vector<WaterMark>& all = *waterMarks_;
    // A level at a sheet break shows once, at the foot of the sheet above.
    for (size_t i = 0; i < all.size(); ++i)
        if (depthOnPage(all[i].depth, plan_.pageTop, plan_.pageBottom, true) &&
            (all[i].depth > plan_.pageTop || plan_.page == 1))
            marks.emplace_back(all[i], int(i));
    // Down the sheet, as the labels are stacked below; levels at one depth keep their order in the
    // header. The index beside each mark lets that order be restored afterwards.
    std::stable_sort(marks.begin(), marks.end(),
                     [](const auto& m1, const auto& m2) { return m1.first.depth < m2.first.depth; });
    const ColumnPlace desc = desc_;
    const double x = desc.left + desc.width;
    TextPlacer& lane = placers_[kWaterLane];
    for (const double line : layerTops_)
        lane.addLine(line);
    TextPlacer& column = placers_[kDescription];
    s_.setFontSize(scaled(job_.logTextSize));
    struct Label {
        int index;
        double markY, height, labelX, at;
        QString text;
    };
    std::vector<Label> labels;
    for (const auto& [mark, index] : marks) {
        // The mark's triangle stands above its line inside the log area (a level at the
        // ground stands just below the column's top); at the foot its short lines below
        // the line are left out.
        const double markY = std::max(y(mark.depth), plan_.logTop + kWaterMarkHeight + TextPlacer::kGap / 2);
        plan_.water.push_back({index, x, markY, mark.filled, plan_.logBottom});
        const double h = s_.TextHeight(mark.label);
        labels.push_back({index, markY, h, x - 0.12 - s_.TextWidth(mark.label + QLatin1Char('W')), 0, mark.label});
    }
    // Drawn in the order the text gives them.
    std::sort(plan_.water.begin(), plan_.water.end(),
              [](const WaterPlace& w1, const WaterPlace& w2) { return w1.index < w2.index; });
    // Beside its mark, below the label of the mark above, clear of contact lines
    // unless they lie too close together to leave it room beside its mark; labels with
    // no room left at the column's foot move up together, each still below the one
    // above.
    for (Label& l : labels) {
        // Each label's room is taken before the next one asks, so a lower label finds the upper
        // ones already in the lane.
        l.at = lane.start(l.markY - l.height / 2, l.height, l.height);
        lane.take(l.at, l.height);
    }
    double foot = lane.bottom();
    for (auto l = labels.rbegin(); l != labels.rend(); ++l) {
        // Goes from the lowest label up. With the foot at 10, a label 0.1 high at 9.95 moves to
        // 9.9, and the one above must then end kGap over that. A label that already fits stays,
        // and none rises above the lane's top.
        l->at = std::max(lane.top(), std::min(l->at, foot - l->height));
        foot = l->at - TextPlacer::kGap;
    }
    std::sort(labels.begin(), labels.end(), [](const Label& l1, const Label& l2) { return l1.index < l2.index; });
    for (const Label& l : labels) {
        Piece p{.role = TextRole::Water, .row = l.index, .column = kWaterLane, .text = l.text, .x = l.labelX,
                .width = x - l.labelX, .size = job_.logTextSize};
        // Both the final and the wanted place are recorded. No placer is given, so the label's
        // lines are not narrowed by the marks added next.
        record(p, measure(p, l.at, nullptr), l.at, l.markY - l.height / 2);
        // Two marks for each level, the label's box and the symbol at the column's edge, since the
        // label may have been moved away from its symbol.
        column.addMark(l.labelX, l.at, l.at + l.height);
        column.addMark(x - 0.18, l.markY - 0.05, l.markY + 0.05);
    }
}

// Adds the note that opens a sheet holding only texts carried over. It stands in the description
// column, or in the remarks column when that is the only one of the two present.
void SheetPlanner::continuationNote()
{
    const ColumnPlace remarks = columns_.column(QStringLiteral("remarks"));
    const bool inDescription = desc_.present || !remarks.present;
    const ColumnPlace place = inDescription ? desc_ : remarks;
    const double letter = widthOfA(job_.logTextSize);
    // The note leaves 4 letters free in width, so a column no wider than that has no room for
    // text.
    if (place.width <= 4 * letter)
        return;  // no column to say it in
    const QString text = QStringLiteral("Continued from sheet %1: texts that did not fit beside their depths, each "
                                        "led by its depth or sample. The log ends on sheet %2.")
                             .arg(plan_.page - 1)
                             .arg(depthSheets_);
    // Wanted place and depth are both the log's top, which puts the note among the first units to
    // be placed.
    add(plan_.logTop, plan_.logTop,
        Piece{.role = TextRole::Note, .column = inDescription ? kDescription : kRemarks, .text = text,
              .x = place.left + 2 * letter, .width = place.width - 4 * letter, .size = job_.logTextSize});
}

} // namespace stratik::plan
