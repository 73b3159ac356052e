/*
 * Works out how a log is divided into pages and draws the frame of each page with its header
 * fields. splitPages and applyPageGeometry store ranges, offsets and line scales in the shared
 * PrintJobState, and printPageBoxes reads the offsets and line scale from there, so they come
 * first. Header values take a separate path: headerFieldValue picks the typed or automatic text,
 * and convertHeaderValue rewrites its numbers and unit words for the output units. Shapes are
 * drawn before the header slots, which come from the job's plan or from one made for the single
 * page.
 */
#include "print/PageFrame.h"

#include "core/Strings.h"
#include "core/Units.h"
#include "core/XmlNode.h"
#include "render/DepthNote.h"
#include "render/FontSize.h"
#include "print/HeaderPlan.h"
#include "print/PageDecorations.h"
#include "render/PageContext.h"
#include "render/PrintJobState.h"
#include "print/TemplateValues.h"
#include "render/Primitives.h"
#include "render/SheetCount.h"

#include <draw/DrawingSurface.h>
#include <text/numbers.h>

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <optional>

namespace stratik {
namespace {

// The most depth units one page may span. splitPages tests both template ranges against it, and
// the fitted depth together with the well offset.
constexpr double kMaxPageRange = kDeepestDepth;

// word is unit, alone or with a trailing ",".
bool isUnitWord(const QString& word, const QString& unit)
{
    // The empty test matters because splitting at blanks yields empty words where two blanks meet;
    // with an empty unit these would count as unit words.
    return !unit.isEmpty() && (word == unit || word == unit + u',');
}

// word with its unit replaced when it is from (alone or with a trailing ",").
QString swapUnit(const QString& word, const QString& from, const QString& to)
{
    if (word == from)
        return to;
    // The comma is carried over, so "lb," becomes "kg," and isUnitWord still recognises it
    // afterwards.
    if (!from.isEmpty() && word == from + u',')
        return to + u',';
    return word;
}

// Scales every number that is followed by a word for which unitWord holds.
template <typename Pred>
void scaleNumbers(QStringList& words, double factor, int decimals, Pred unitWord)
{
    // The last word has no follower and is left alone. The predicate sees the words as they stand
    // now, so callers swap the unit words first and test for the output unit.
    for (qsizetype i = 0; i + 1 < words.size(); ++i)
        if (isNumber(words[i]) && unitWord(words[i + 1]))
            words[i] = convertedNumber(words[i], factor, decimals);
}

// Only the ends are trimmed and blank runs collapsed at neither step: empty words from the split
// give the inner blanks back.
QString joinWords(const QStringList& words) { return words.join(u' ').trimmed(); }

// Line width for a box or line: lineScale x width, at least 1 pixel.
int frameWidth(const PrintJobState& job, double width)
{
    const double w = job.lineScale * width;
    // Written as a negation so that a value that is not a number also ends at 1. A scale of 3 and
    // a width of 0.2 give 0.6, hence 1 pixel; the upper end is capped at 1000 before the cast to
    // int.
    if (!(w >= 1))
        return 1;
    return static_cast<int>(std::min(text::roundHalfEven(w), 1000.0));
}

} // namespace

// The result is in the input depth unit and keeps that unit's word, so that convertHeaderValue can
// find the number and convert it with the other typed depths.
QString autoTotalDepth(const LogReader& log)
{
    std::optional<double> deepest;
    auto consider = [&](const QString& text) {
        if (text.trimmed().isEmpty())
            return;
        // An empty pipe depth was skipped above, so it cannot count as depth 0 and make a log
        // without layers look measured.
        const double value = leadingNumber(text);
        if (!deepest || value > *deepest)
            deepest = value;
    };
    deepest = log.deepestLayerTop();
    for (int pipe = 0; pipe < 2; ++pipe)
        if (log.pipeInstalled[pipe])
            consider(log.pipeDepth[pipe]);
    if (!deepest)
        return QString();
    return numberText(*deepest) + u' ' + log.units.inputDepthUnit + QStringLiteral(" bgs");
}

QString autoSamplingMethods(const TemplateState& values, const LogReader& log)
{
    // Walks the legend rather than the samples, which gives legend order. Slot 0 is not looked at,
    // blank codes are skipped, and a code without a description stands for itself.
    QStringList used;
    for (int k = 1; k <= 9; ++k) {
        const QString code = values.samplerSymbols[static_cast<size_t>(k)];
        if (code.trimmed().isEmpty())
            continue;
        if (!log.sampleTypes().contains(code.trimmed()))
            continue;
        const QString name = values.samplerDescriptions[static_cast<size_t>(k)].trimmed();
        used << (name.isEmpty() ? code.trimmed() : name);
    }
    // Two codes may carry the same description, and it should be listed once.
    used.removeDuplicates();
    return used.isEmpty() ? QStringLiteral("None") : used.join(QStringLiteral(", "));
}

// The index selects how the text is read, because each field mixes numbers and units differently.
// Numbers that no unit word follows stay as typed, except the bare elevation in case 17.
QString convertHeaderValue(int index, const QString& value, const UnitWords& u)
{
    switch (index) {
    case 8:
        // Each level written with a depth unit, the word or its abbreviation, converts
        // together with it; nothing else changes.
        return convertDepthNote(convertDepthNote(value, u.inputDepthUnit, u.outputDepthUnit, u.depthFactor),
                                u.inputDepthUnitShort, u.outputDepthUnitShort, u.depthFactor);
    case 11: {
        // The unit is replaced before the numbers are scaled. With "inch" to "cm" and a factor of
        // 2.54, "8 inch auger" becomes "8 cm auger" and then 20.3 for the 8, at one decimal. The
        // test is contains, so a unit with punctuation attached still marks its number.
        QStringList words = replaceWholeWord(value, u.inputSmallUnit, u.outputSmallUnit).split(u' ');
        scaleNumbers(words, u.lengthFactor, 1, [&](const QString& w) { return w.contains(u.outputSmallUnit); });
        return joinWords(words);
    }
    case 16: {
        QStringList words = value.split(u' ');
        // Both the short and the long form are swapped, then numbers before either output form are
        // scaled. "41.5 feet bgs" with "feet" to "metres" and 0.3048 gives 12.65 for the number.
        for (QString& w : words)
            w = swapUnit(swapUnit(w, u.inputDepthUnitShort, u.outputDepthUnitShort), u.inputDepthUnit,
                         u.outputDepthUnit);
        scaleNumbers(words, u.depthFactor, 2, [&](const QString& w) {
            return isUnitWord(w, u.outputDepthUnitShort) || isUnitWord(w, u.outputDepthUnit);
        });
        return joinWords(words);
    }
    case 17: {
        if (value.isEmpty())
            return value;
        // A number written with a depth unit, the word or its abbreviation, converts
        // together with it; the elevation written bare, as the first word, is in the
        // log's depth unit all the same. No other word changes.
        const QString converted =
            convertDepthNote(convertDepthNote(value, u.inputDepthUnit, u.outputDepthUnit, u.depthFactor),
                             u.inputDepthUnitShort, u.outputDepthUnitShort, u.depthFactor);
        QStringList words = converted.split(u' ');
        // The comparison with the typed first word prevents a second conversion. At 0.3048 a bare
        // "100" is still "100" here and becomes 30.48, whereas "100 feet" has already been changed
        // by convertDepthNote and is left as it is.
        if (isNumber(words.first()) && words.first() == value.trimmed().section(u' ', 0, 0))
            words.first() = convertedNumber(words.first(), u.depthFactor, 2);
        return joinWords(words);
    }
    case 18: {
        if (value.isEmpty())
            return value;
        QStringList words = value.split(u' ');
        // Length and weight units are both swapped before any number is touched, so the loop below
        // can choose the factor from the output unit that follows.
        for (QString& w : words)
            w = swapUnit(swapUnit(w, u.inputSmallUnitShort, u.outputSmallUnitShort), u.inputWeightUnitShort,
                         u.outputWeightUnitShort);
        // Each number takes the factor of its own unit. With "lb" to "kg" at 0.4536 and "in" to
        // "cm" at 2.54, "140 lb, 30 in" gets 63.5 for the weight and 76.2 for the length.
        for (qsizetype i = 0; i + 1 < words.size(); ++i) {
            if (!isNumber(words[i]))
                continue;
            if (isUnitWord(words[i + 1], u.outputSmallUnitShort))
                words[i] = convertedNumber(words[i], u.lengthFactor, 2);
            else if (isUnitWord(words[i + 1], u.outputWeightUnitShort))
                words[i] = convertedNumber(words[i], u.weightFactor, 2);
        }
        return joinWords(words);
    }
    default:
        return value;
    }
}

// Automatic texts go through the same clean-up and conversion as typed ones. For index 13 the
// conversion changes nothing, while the total depth of index 16 depends on it.
QString headerFieldValue(const PrintJobState& job, int index)
{
    const LogReader& log = job.log;
    QString value;
    if (index == 16 && log.autoDepth && !job.blankLog)
        value = autoTotalDepth(log);
    else if (index == 13 && log.autoSampling && !job.blankLog)
        value = autoSamplingMethods(job.templateState, log);
    else
        value = log.inputvalue(index);
    // A slot holds one value flowing over its lines: a line break typed in it would
    // print its rest over the field below.
    static const QRegularExpression lineBreaks(QStringLiteral("\\s*(\r\n|\r|\n)\\s*"));
    // This comes before the conversion, which splits at blanks: a number and its unit on two lines
    // would otherwise form one word and stay unconverted.
    value.replace(lineBreaks, QStringLiteral(" "));
    return convertHeaderValue(index, value, log.units);
}

// Validates the template first and changes the job only afterwards. The fit check comes later,
// when the page fields are already set, so a false result does not mean an untouched job.
bool splitPages(PrintJobState& job, const XmlNode& root, bool fit, QString* error)
{
    const XmlNode page = templateChild(root, QStringLiteral("Global"), QStringLiteral("Page"));
    PageRange range = getPageRange(root);
    // The negated comparison also turns down a range that is not a number.
    if (!page || !(range.first > 0)) {
        if (error)
            *error = page ? QStringLiteral("Its first page covers no depth (Range1 is not above 0).")
                          : QStringLiteral("It has no Global/Page element.");
        return false;
    }
    // A template without a usable second range repeats the first one on later pages.
    if (!(range.remaining > 0))
        range.remaining = range.first;
    // A scale draws a tick per depth unit: a page of more units than any log has
    // would hold the job for ever.
    if (range.first > kMaxPageRange || range.remaining > kMaxPageRange) {
        if (error)
            *error = QStringLiteral("A page of it covers more than %1 depth units.").arg(kMaxPageRange);
        return false;
    }

    // The well offset counts only for an enabled "well" column.
    job.wellOffset = 0;
    const XmlNode print = root.childWithTag(QStringLiteral("Print"));
    const int columns = print.countWithTag(QStringLiteral("Column"));
    for (int i = 0; i < columns; ++i) {
        const XmlNode column = print.nthChildWithTag(QStringLiteral("Column"), i);
        // The first enabled well column decides; the loop stops there and disabled ones are passed
        // over.
        if (column.attr("Type").toLower() == QLatin1String("well") && isEnabled(column.attr("Enabled"))) {
            job.wellOffset = leadingNumber(job.log.offsetDepth);
            break;
        }
    }

    // The offset takes up the top of the first page: a range of 30 with an offset of 3 leaves 27
    // for depths below zero.
    job.firstPageRange = range.first - job.wellOffset;
    job.remainingPageRange = range.remaining;
    // The job is handed over with its new ranges, so the assignments above must stay before this
    // call. A blank log passes its maximum depth in place of the -1 used for a real one.
    job.pageCount = getDepthRange(job.log, job, job.blankLog ? job.maxDepth : -1);
    if (fit) {
        // One page from -offset down to the multiple of 5 below the log's foot.
        const double total = getTotalDepth(job.log, job.totalDepthColumn) * job.log.units.depthFactor;
        // A total of 41.5 gives floor(8.3) + 1 = 9, so 45. A total of 40 also gives 45, which
        // keeps some room below the foot. The total was first converted to output units; a blank
        // log's maximum is taken unrounded.
        const double fitted = job.blankLog ? job.maxDepth : (std::floor(total / 5) + 1) * 5;
        if (!(fitted + job.wellOffset <= kMaxPageRange)) {
            if (error)
                *error = QStringLiteral("The log is too deep to fit on one sheet.");
            return false;
        }
        job.pageCount = 1;
        job.firstPageRange = fitted;
        job.remainingPageRange = range.remaining - job.wellOffset;
    }
    return true;
}

// The line scale is multiplied into the value the job already holds, so calling this twice for one
// job would scale it twice.
void applyPageGeometry(PrintJobState& job, const XmlNode& root, double pageWidth, double pageHeight)
{
    const XmlNode page = templateChild(root, QStringLiteral("Global"), QStringLiteral("Page"));
    // On an 8.5 by 11 page the offsets are limited to 1.1 and 1.35. Only the upper end is limited,
    // so smaller template values pass unchanged.
    job.pageOffsetX = std::min(templateNumber(page, "X-Offset"), pageWidth - 7.2 - 0.2);
    job.pageOffsetY = std::min(templateNumber(page, "Y-Offset"), pageHeight - 9.45 - 0.2);
    const XmlNode scaling = templateChild(root, QStringLiteral("Print"), QStringLiteral("WidthScaling"));
    if (scaling) {
        // A Factor of 1.2 gives a width factor of 3, at which the line scale stays as it was.
        job.widthFactor = templateNumber(scaling, "Factor") * 2.5;
        job.lineScale = job.lineScale * job.widthFactor / 3;
    } else {
        job.widthFactor = 1;
    }
    // Reset only after the line scale has used the factor, so a preview keeps the template's line
    // widths.
    if (job.previewMode)
        job.widthFactor = 1;
}

XmlNode pageElement(const XmlNode& root, int page)
{
    return root.childWithTag(page == 0   ? QStringLiteral("Key")
                             : page == 1 ? QStringLiteral("FirstPage")
                                         : QStringLiteral("RemainingPages"));
}

void printPageBoxes(draw::DrawingSurface& surface, const PrintJobState& job, const PageContext& context,
                    const XmlNode& root, int page)
{
    // Without an element for this page nothing is drawn, header slots included.
    const XmlNode node = pageElement(root, page);
    if (!node)
        return;
    const double ox = job.pageOffsetX, oy = job.pageOffsetY;
    const double bottomAdjust =
        templateNumber(templateChild(root, QStringLiteral("Global"), QStringLiteral("Page")), "BottomAdjust");

    auto eachChild = [&](const char* tag, auto draw) {
        const int n = node.countWithTag(QLatin1String(tag));
        for (int i = 0; i < n; ++i)
            draw(node.nthChildWithTag(QLatin1String(tag), i));
    };
    // Wraps a shape between setting its line width and putting the old one back, so that a width
    // does not carry over to the next element.
    auto withWidth = [&](const XmlNode& element, auto shape) {
        const int saved = surface.DrawWidth();
        surface.setDrawWidth(frameWidth(job, templateNumber(element, "Width")));
        surface.Print();
        shape();
        surface.setDrawWidth(saved);
        surface.Print();
    };
    // y2 is left without the page offset, unlike the other three values, so that the round box
    // test works on the template's own coordinate. Callers add oy when drawing.
    auto corners = [&](const XmlNode& e, double& x1, double& y1, double& x2, double& y2) {
        x1 = templateNumber(e, "X1") + ox;
        y1 = templateNumber(e, "Y1") + oy;
        x2 = templateNumber(e, "X2") + ox;
        y2 = templateNumber(e, "Y2");
    };

    eachChild("RoundBox", [&](const XmlNode& e) {
        double x1, y1, x2, y2;
        corners(e, x1, y1, x2, y2);
        // Only round boxes reaching below 9 follow BottomAdjust: with 0.5, a lower edge of 9.4
        // moves to 9.9 while one at 5 stays.
        if (y2 > 9)
            y2 += bottomAdjust;
        withWidth(e, [&] { drawRoundBox(surface, context, x1, y1, x2, y2 + oy); });
    });
    eachChild("SquareBox", [&](const XmlNode& e) {
        double x1, y1, x2, y2;
        corners(e, x1, y1, x2, y2);
        withWidth(e, [&] { drawRectangle(surface, x1, y1, x2, y2 + oy); });
    });
    eachChild("Line", [&](const XmlNode& e) {
        double x1, y1, x2, y2;
        corners(e, x1, y1, x2, y2);
        const int saved = surface.DrawWidth();
        surface.setDrawWidth(frameWidth(job, templateNumber(e, "Width")));
        surface.setCurrentY(0);
        surface.Print();
        // Lines honour Enabled, whereas the two box kinds are drawn without asking for it.
        if (isEnabled(e.attr("Enabled")))
            drawLine(surface, x1, y1, x2, y2 + oy);
        surface.setDrawWidth(saved);
        surface.Print();
    });

    // The header slots as the job's plan places them, or, for a page drawn on its own,
    // as the same rule places this page's alone.
    const int kind = std::clamp(page, 0, 2);
    // Kept as a named object because the loop below refers into it; a temporary inside the range
    // expression could be gone before the first pass.
    const HeaderPlan own = job.headerPlan ? HeaderPlan() : planHeaders(job, root, {page}, OverflowChoice::Cut);
    for (const PlacedSlot& slot : (job.headerPlan ? *job.headerPlan : own).pages[kind])
        printPlacedSlot(surface, job, slot);
}

} // namespace stratik
