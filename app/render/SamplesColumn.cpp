#include "render/SamplesColumn.h"

#include "core/ProgramState.h"
#include "render/FontSize.h"
#include "render/PrintJobState.h"
#include "render/PrintValues.h"
#include "render/LogMarks.h"
#include "render/LogReader.h"
#include "render/RenderErrors.h"
#include "render/SamplerSymbols.h"
#include "render/TextPlace.h"
#include "core/Strings.h"
#include "render/TextRoutines.h"
#include "render/WordWrap.h"

#include <draw/DrawingSurface.h>
#include <text/numbers.h>
#include <ui/Dialogs.h>

#include <algorithm>
#include <cmath>

namespace stratik {
namespace {

const QString kSource = QStringLiteral("Stratik.general.printusingtemplate_samples");

int findSampler(const QString& type)
{
    int index = 0;
    for (int i = 1; i <= 9; ++i)
        if (samplerSymbols[size_t(i)] == type)
            index = i;
    return index;
}

class SamplesPage {
public:
    SamplesPage(draw::DrawingSurface& s, PrintJobState& job, const LogReader& log, int page)
        : s_(s), job_(job), log_(log), page_(page), pageTop_(job.pageBreak(page - 1)),
          pageBottom_(job.pageBreak(page))
    {
    }
    void drawRow(int row, bool shrinkBlowCount);
    void drawWater();

private:
    double y(double depth) const { return job_.depthY(depth, page_); }
    void wrap(const QString& text, const WrapOptions& options) { printwrap(s_, text, options); }

    draw::DrawingSurface& s_;
    PrintJobState& job_;
    const LogReader& log_;
    const int page_;
    const double pageTop_, pageBottom_;
};

void SamplesPage::drawRow(int r, bool shrinkBlowCount)
{
    const LogTable& samples = log_.samples;
    const UnitWords& u = log_.units;
    auto cell = [&](int col) { return samples.TextMatrix(r, col).trimmed(); };

    double top = leadingNumber(samples.TextMatrix(r, 1)) * u.depthFactor;
    const QString type = cell(2);
    bool found = false;
    const QString code = samplerCode(type, &found);
    if (!found && !type.isEmpty() && type != QLatin1String("None") && top >= pageTop_ && top < pageBottom_) {
        job_.undefinedSamplers = true;
        job_.undefinedSamplerText += QStringLiteral("\r\n") + samples.TextMatrix(r, 1) + QLatin1Char(' ') +
                                     u.inputDepthUnitShort + QLatin1Char('/') +
                                     numberText(text::roundHalfEven(top, 1)) + QLatin1Char(' ') +
                                     u.outputDepthUnitShort + QStringLiteral(" - ") + type;
    }
    const QString label = cell(3);
    double length = leadingNumber(samples.TextMatrix(r, 4)) * u.lengthFactor / u.outputSmallPerDepth;
    if (code.toLower() != QLatin1String("none") && !code.isEmpty() && length == 0)
        ui::messageBox(QStringLiteral("Your sample at ") + numberText(top) + QLatin1Char(' ') + u.outputDepthUnit +
                       QStringLiteral(" has a zero length.\r\nYou must assign a length to this sample."));
    const QString blows = cell(5);
    const QString consistency = cell(6);
    const QString remarks = cell(14);
    const QString position = cell(15);
    const double offset = leadingNumber(samples.TextMatrix(r, 16)) * u.depthFactor;

    if (top >= pageTop_ && top < pageBottom_ && top + length > pageBottom_) {
        length = pageBottom_ - top;
    } else if (top < pageTop_ && top + length > pageTop_) {
        length -= pageTop_ - top;
        top = pageTop_;
    }
    if (samples.TextMatrix(r, 1).isEmpty() || !(pageTop_ <= top && top < pageBottom_))
        return;

    const ColumnLayoutTables& layout = job_.columnLayout;
    if (!code.contains(QLatin1String("one")) && layout.column(QStringLiteral("sampletype")).present)
        drawSamplerSymbol(s_, job_, top, length, code, page_, position, job_.wellOffset);

    const double topY = y(top), bottomY = y(top + length);
    const double offsetY = (job_.logBottom - job_.logTop) * offset / (pageBottom_ - pageTop_);
    const double midY = (topY + bottomY) / 2;
    const double textY = midY - s_.TextHeight(QStringLiteral("A")) / 2 + offsetY;

    if (const ColumnPlace c = layout.column(QStringLiteral("samplenumber")); c.present) {
        // Samples at overlapping depths: the label moves off the one printed before.
        const double x = c.left + c.width / 2 - s_.TextWidth(label) / 2;
        s_.setCurrentX(x);
        s_.setCurrentY(clearTextY(s_, x, textY, label, 4 * s_.TextHeight(label)).value_or(textY));
        s_.Print(label);
    }

    const ColumnPlace b = layout.column(QStringLiteral("blowcounts"));
    s_.setCurrentX(b.left + b.width / 2 - s_.TextWidth(blows) / 2);
    s_.setCurrentY(textY);
    if (b.present) {
        s_.setCurrentX(b.left + b.width / 2);
        WrapOptions w{.width = b.width - 0.05, .centre = true, .maxLines = 2, .height = std::abs(bottomY - topY)};
        if (!shrinkBlowCount)
            w = WrapOptions{.width = b.width - 0.05, .centre = true, .p5 = 0, .p6 = 0, .maxLines = -1};
        wrap(blows, w);
    }

    if (const ColumnPlace c = layout.column(QStringLiteral("consistency")); c.present) {
        s_.setCurrentX(c.left + c.width / 2);
        s_.setCurrentY(textY);
        WrapOptions w{.width = c.width - 0.04, .centre = true, .maxLines = 2};
        if (code.contains(QLatin1String("one")))
            w.p5 = 1234;
        wrap(consistency, w);
    }

    for (int slot = 1; slot <= 7; ++slot) {
        const ColumnPlace lab = layout.lab[size_t(slot)];
        if (!lab.present)
            continue;
        const QString value = cell(6 + slot);
        const QStringList parts = value.split(QLatin1Char(':'));
        if (parts.size() == 2) {
            const QString head = parts[0] + QLatin1Char(':');
            const double partY = textY - s_.TextHeight(parts[0]) / 2;
            s_.setCurrentX(lab.left + 0.025);
            s_.setCurrentY(partY);
            wrap(head, {.width = lab.width - 0.05, .p5 = 1, .maxLines = 2});
            s_.setCurrentX(lab.left + 0.025 + s_.TextWidth(head));
            s_.setCurrentY(partY);
            wrap(parts[1], {.width = lab.width - 0.05 - s_.TextWidth(head), .p5 = 1234, .maxLines = 2});
        } else {
            s_.setCurrentX(lab.left + lab.width / 2);
            s_.setCurrentY(textY);
            wrap(value, {.width = lab.width - 0.05, .centre = true, .maxLines = 2});
        }
    }

    if (const ColumnPlace c = layout.column(QStringLiteral("remarks")); c.present) {
        const double kept = s_.FontSize();
        // "Default" in any case, or a size that is not above 0, keeps the log text size.
        if (const double points = leadingNumber(samples.TextMatrix(r, 17)); points > 0)
            setFontSize(s_, points, job_.previewMode);
        // A remark starts at its sample, or as near it as it prints over no other remark.
        const double width = c.width - 0.1;
        const double height = remarks.isEmpty() ? 0 : wrappedHeight(s_, remarks, width);
        s_.setCurrentX(c.left + 0.05);
        s_.setCurrentY(clearBlockY(s_, c.left + 0.05, topY, width, height, 0.5).value_or(topY));
        wrap(remarks, {.width = width, .p5 = 1234, .maxLines = 0});
        s_.setFontSize(kept);
    }
}

void SamplesPage::drawWater()
{
    const UnitWords& u = log_.units;
    const ColumnPlace desc = job_.columnLayout.column(QStringLiteral("materialdescription"));
    const double x = desc.left + desc.width;
    auto mark = [&](const QVariant& depthValue, const QString& label, bool filled) {
        // Only numbers are depths: a date or a note never places a mark.
        bool numeric = depthValue.typeId() == QMetaType::Double || depthValue.typeId() == QMetaType::Int;
        double depth = depthValue.toDouble();
        if (!numeric) {
            const auto parsed = text::parseNumber(depthValue.toString().toStdString());
            if (!parsed)
                return;
            depth = *parsed;
        }
        depth *= u.depthFactor;
        if (pageTop_ <= depth && depth <= pageBottom_)
            drawWaterSymbol(s_, x, y(depth), label, true, filled);
    };
    QString text = log_.inputvalue(8);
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
}

} // namespace

QString samplerCode(const QString& type, bool* found)
{
    static const char* const kCodes[] = {"None", "SPT", "Mod", "Cal", "Gra", "Tub", "Bul", "Pit", "Oth", "Ot2"};
    int index = findSampler(type);
    if (index == 0 && type == QLatin1String("ModCal"))
        index = findSampler(QStringLiteral("Modified California"));
    else if (index == 0 && type == QLatin1String("Modified California"))
        index = findSampler(QStringLiteral("ModCal"));
    if (found)
        *found = index > 0;
    return QLatin1String(kCodes[index]);
}

void printusingtemplate_samples(draw::DrawingSurface& surface, PrintJobState& job, const LogReader& log,
                                int pageNumber, bool printWater, bool shrinkBlowCount)
{
    setFontSize(surface, logTextSize, job.previewMode);
    SamplesPage page(surface, job, log, pageNumber);
    for (int r = 1; r < log.samples.Rows(); ++r)
        reportingFailures(kSource, [&] { page.drawRow(r, shrinkBlowCount); });
    if (printWater)
        reportingFailures(kSource, [&] { page.drawWater(); });
}

} // namespace stratik
