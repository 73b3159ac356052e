#include "render/SamplesColumn.h"

#include "core/ProgramState.h"
#include "render/FontSize.h"
#include "render/PrintJobState.h"
#include "render/PrintValues.h"
#include "render/LogMarks.h"
#include "render/LogReader.h"
#include "render/RenderErrors.h"
#include "render/SamplerSymbols.h"
#include "core/Strings.h"
#include "render/PagePlan.h"

#include <draw/DrawingSurface.h>
#include <text/numbers.h>
#include <ui/Dialogs.h>

#include <memory>
#include <optional>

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
          pageBottom_(job.pageBreak(page)), plan_(planOf(s, job, log, page)), texts_(*plan_->page(page))
    {
    }
    void drawCarried();
    void drawRow(int row);
    void warnZeroLength(int row);
    void drawWater();

private:
    double y(double depth) const { return job_.depthY(depth, page_); }
    void print(TextRole role, int row)
    {
        for (const PlacedText* t : texts_.of(role, row))
            printPlaced(s_, *t);
    }

    draw::DrawingSurface& s_;
    PrintJobState& job_;
    const LogReader& log_;
    const int page_;
    const double pageTop_, pageBottom_;
    const std::shared_ptr<const JobPlan> plan_;
    const PagePlan& texts_;
};

void SamplesPage::drawCarried()
{
    // Rows of texts the sheet before could not hold, at the top of this sheet.
    for (const TextRole role : {TextRole::SampleLabel, TextRole::SampleBlows, TextRole::SampleConsistency,
                                TextRole::SampleLab, TextRole::SampleRemark})
        for (const PlacedText* t : texts_.carriedOf(role))
            printPlaced(s_, *t);
}

void SamplesPage::drawRow(int r)
{
    const LogTable& samples = log_.samples;
    const UnitWords& u = log_.units;
    auto cell = [&](int col) { return samples.TextMatrix(r, col).trimmed(); };

    double top = leadingNumber(samples.TextMatrix(r, 1)) * u.depthFactor;
    const QString type = cell(2);
    bool found = false;
    const QString code = samplerCode(type, &found);
    if (!found && !type.isEmpty() && type != QLatin1String("None") && depthOnPage(top, pageTop_, pageBottom_)) {
        job_.undefinedSamplers = true;
        job_.undefinedSamplerText += QStringLiteral("\r\n") + samples.TextMatrix(r, 1) + QLatin1Char(' ') +
                                     u.inputDepthUnitShort + QLatin1Char('/') +
                                     numberText(text::roundHalfEven(top, 1)) + QLatin1Char(' ') +
                                     u.outputDepthUnitShort + QStringLiteral(" - ") + type;
    }
    const QString position = cell(15);

    const std::optional<SampleSpan> span = sampleOnPage(log_, r, pageTop_, pageBottom_);
    if (!span)
        return;
    top = span->top;
    const double length = span->length;

    if (!code.contains(QLatin1String("one")) && job_.columnLayout.column(QStringLiteral("sampletype")).present)
        drawSamplerSymbol(s_, job_, top, length, code, page_, position, job_.wellOffset);

    // The row's texts stand side by side where the plan put them: samples at one depth
    // read across, one row below the other.
    for (const TextRole role : {TextRole::SampleLabel, TextRole::SampleBlows, TextRole::SampleConsistency,
                                TextRole::SampleLab, TextRole::SampleRemark})
        print(role, r);
}

void SamplesPage::warnZeroLength(int r)
{
    const UnitWords& u = log_.units;
    const double top = leadingNumber(log_.samples.TextMatrix(r, 1)) * u.depthFactor;
    const QString code = samplerCode(log_.samples.TextMatrix(r, 2).trimmed());
    if (code.toLower() != QLatin1String("none") && !code.isEmpty())
        ui::messageBox(QStringLiteral("Your sample at ") + numberText(top) + QLatin1Char(' ') + u.outputDepthUnit +
                       QStringLiteral(" has a zero length.\r\nYou must assign a length to this sample."));
}

void SamplesPage::drawWater()
{
    const ColumnPlace desc = job_.columnLayout.column(QStringLiteral("materialdescription"));
    const double x = desc.left + desc.width;
    const std::vector<WaterMark> marks = waterMarks(log_);
    for (size_t i = 0; i < marks.size(); ++i) {
        const WaterMark& m = marks[i];
        // A level at a page break shows at the foot of one page and the head of the next.
        if (!depthOnPage(m.depth, pageTop_, pageBottom_, true))
            continue;
        drawWaterSymbol(s_, x, y(m.depth), QString(), true, m.filled);
        print(TextRole::Water, int(i));
    }
}

} // namespace

double sampleLength(const LogReader& log, int row)
{
    const UnitWords& u = log.units;
    return leadingNumber(log.samples.TextMatrix(row, 4)) * u.lengthFactor / u.outputSmallPerDepth;
}

std::optional<SampleSpan> sampleOnPage(const LogReader& log, int row, double pageTop, double pageBottom)
{
    double top = leadingNumber(log.samples.TextMatrix(row, 1)) * log.units.depthFactor;
    double length = sampleLength(log, row);
    if (depthOnPage(top, pageTop, pageBottom) && top + length > pageBottom) {
        length = pageBottom - top;
    } else if (top < pageTop && top + length > pageTop) {
        length -= pageTop - top;
        top = pageTop;
    }
    if (log.samples.TextMatrix(row, 1).isEmpty() || !depthOnPage(top, pageTop, pageBottom))
        return std::nullopt;
    return SampleSpan{top, length};
}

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
                                int pageNumber, bool printWater)
{
    setFontSize(surface, logTextSize, job.previewMode);
    SamplesPage page(surface, job, log, pageNumber);
    reportingFailures(kSource, [&] { page.drawCarried(); });
    // A sample of no length is named on every page printed, wherever it stands.
    for (int r : log.samplesWithoutLength())
        reportingFailures(kSource, [&] { page.warnZeroLength(r); });
    for (int r : log.sampleIndex().rowsBetween(job.pageBreak(pageNumber - 1), job.pageBreak(pageNumber)))
        reportingFailures(kSource, [&] { page.drawRow(r); });
    if (printWater)
        reportingFailures(kSource, [&] { page.drawWater(); });
}

} // namespace stratik
