/*
 * Draws one page's samples from a sheet plan: texts, leaders and water marks stand where the plan
 * placed them, while each sampler symbol is worked out from the log as its row is drawn.
 * drawSamplesColumn sets the font size, then runs the steps of a SamplesPage one by one, each
 * guarded, so that a failing sample does not stop the rest. The free functions read a sample's
 * length, visible part and sampler code from the log and the legend.
 */
#include "render/SamplesColumn.h"

#include "render/FontSize.h"
#include "render/PageContext.h"
#include "render/PrintJobState.h"
#include "render/LogMarks.h"
#include "render/LogReader.h"
#include "render/RenderErrors.h"
#include "render/SamplerSymbols.h"
#include "core/Strings.h"
#include "render/PagePlan.h"

#include <draw/DrawingSurface.h>
#include <text/numbers.h>

#include <optional>

namespace stratik {
namespace {

const QString kSource = QStringLiteral("Stratik.general.printusingtemplate_samples");

// Searches slots 1 to 9; 0 means no match, and of several equal slots the last one wins.
int findSampler(const TemplateState& values, const QString& type)
{
    int index = 0;
    for (int i = 1; i <= 9; ++i)
        if (values.samplerSymbols[size_t(i)] == type)
            index = i;
    return index;
}

class SamplesPage {
public:
    SamplesPage(draw::DrawingSurface& s, const PrintJobState& job, const PageContext& context, const LogReader& log,
                int page)
        : s_(s), job_(job), context_(context), log_(log), page_(page), plan_(sheetPlan(job, page))
    {
    }
    void drawCarried();
    void drawRow(int row);
    void drawLeaders();
    void drawWater();

private:
    void print(TextRole role, int row)
    {
        for (const PlacedText* t : plan_.of(role, row))
            printPlaced(s_, *t);
    }

    // References, not copies: the job, the log and the plan found for this page must outlive the
    // object.
    draw::DrawingSurface& s_;
    const PrintJobState& job_;
    const PageContext& context_;
    const LogReader& log_;
    const int page_;
    const PagePlan& plan_;
};

void SamplesPage::drawCarried()
{
    // Rows of texts the sheet before could not hold, at the top of this sheet.
    for (const TextRole role : {TextRole::SampleLabel, TextRole::SampleBlows, TextRole::SampleConsistency,
                                TextRole::SampleLab, TextRole::SampleRemark})
        for (const PlacedText* t : plan_.carriedOf(role))
            printPlaced(s_, *t);
}

void SamplesPage::drawRow(int r)
{
    const QString code = samplerCode(job_.templateState, log_.samples.TextMatrix(r, 2).trimmed());
    const double area = plan_.logBottom - plan_.logTop;
    // The symbol's fixed height in inches turned into depth: where 8 inches show a depth of 20, it
    // is 0.1 * 20 / 8 = 0.25.
    const double zeroLength = area > 0 ? kZeroLengthHeight * (plan_.pageBottom - plan_.pageTop) / area : 0;
    const std::optional<SampleSpan> span = sampleOnPage(log_, r, plan_.pageTop, plan_.pageBottom, zeroLength);
    if (!span)
        return;
    // A row without a symbol, or on a page without the sample-type column, still prints its texts.
    if (!code.contains(QLatin1String("one")) && context_.columnLayout.column(QStringLiteral("sampletype")).present)
        drawSamplerSymbol(s_, job_, context_, span->top, span->length, code, page_,
                          log_.samples.TextMatrix(r, 15).trimmed(), job_.wellOffset);

    // The row's texts stand side by side where the plan put them: samples at one depth
    // read across, one row below the other, each remark on its row.
    for (const TextRole role : {TextRole::SampleLabel, TextRole::SampleBlows, TextRole::SampleConsistency,
                                TextRole::SampleLab, TextRole::SampleRemark})
        print(role, r);
}

void SamplesPage::drawLeaders()
{
    for (const Leader& l : plan_.leaders)
        s_.Line(l.x1, l.y1, l.x2, l.y2);
}

void SamplesPage::drawWater()
{
    for (const WaterPlace& w : plan_.water) {
        drawWaterSymbol(s_, w.x, w.y, QString(), true, w.filled, w.bottom);
        print(TextRole::Water, w.index);
    }
}

} // namespace

double sampleLength(const LogReader& log, int row)
{
    // A length of 18 with a lengthFactor of 1 and 12 small units to the depth unit gives 1.5.
    const UnitWords& u = log.units;
    return leadingNumber(log.samples.TextMatrix(row, 4)) * u.lengthFactor / u.outputSmallPerDepth;
}

std::optional<SampleSpan> sampleOnPage(const LogReader& log, int row, double pageTop, double pageBottom,
                                       double zeroLength)
{
    double top = leadingNumber(log.samples.TextMatrix(row, 1)) * log.units.depthFactor;
    double length = sampleLength(log, row);
    if (length == 0)
        length = zeroLength;
    // Taken before top can move to the page's start, which would make a sample from above seem
    // begun here.
    const bool begun = depthOnPage(top, pageTop, pageBottom);
    // On a page from 20 to 40, a sample at 38 of length 5 keeps length 2; one at 18 of length 5
    // becomes 20 with length 3.
    if (depthOnPage(top, pageTop, pageBottom) && top + length > pageBottom) {
        length = pageBottom - top;
    } else if (top < pageTop && top + length > pageTop) {
        length -= pageTop - top;
        top = pageTop;
    }
    // A row with an empty depth cell is left out, whatever number that cell was read as.
    if (log.samples.TextMatrix(row, 1).isEmpty() || !depthOnPage(top, pageTop, pageBottom))
        return std::nullopt;
    return SampleSpan{top, length, begun};
}

std::vector<int> samplersWithoutLength(const TemplateState& values, const LogReader& log)
{
    std::vector<int> rows;
    for (int r : log.samplesWithoutLength()) {
        const QString code = samplerCode(values, log.samples.TextMatrix(r, 2).trimmed());
        if (code.toLower() != QLatin1String("none") && !code.isEmpty())
            rows.push_back(r);
    }
    return rows;
}

QString samplerCode(const TemplateState& values, const QString& type, bool* found)
{
    // Indexed by legend slot, with 0 for no match, so the order must follow samplerSymbols.
    static const char* const kCodes[] = {"None", "SPT", "Mod", "Cal", "Gra", "Tub", "Bul", "Pit", "Oth", "Ot2"};
    int index = findSampler(values, type);
    // The other name is tried only when the first is not in the legend. With "ModCal" in slot 3,
    // "Modified California" finds it there and gives "Cal".
    if (index == 0 && type == QLatin1String("ModCal"))
        index = findSampler(values, QStringLiteral("Modified California"));
    else if (index == 0 && type == QLatin1String("Modified California"))
        index = findSampler(values, QStringLiteral("ModCal"));
    if (found)
        *found = index > 0;
    return QLatin1String(kCodes[index]);
}

void drawSamplesColumn(draw::DrawingSurface& surface, const PrintJobState& job, const PageContext& context,
                       const LogReader& log, int pageNumber, bool printWater)
{
    setFontSize(surface, job.logTextSize, job.previewMode);
    SamplesPage page(surface, job, context, log, pageNumber);
    reportingFailures(kSource, [&] { page.drawCarried(); });
    // Tested only after the carried texts are drawn, since a continuation sheet can still hold
    // those.
    if (sheetPlan(job, pageNumber).continuation)
        return;  // past the log's end: no samples
    // The index offers candidate rows between the page's breaks; drawRow tests each again with
    // sampleOnPage.
    for (int r : log.sampleIndex().rowsBetween(job.pageBreak(pageNumber - 1), job.pageBreak(pageNumber)))
        reportingFailures(kSource, [&] { page.drawRow(r); });
    reportingFailures(kSource, [&] { page.drawLeaders(); });
    if (printWater)
        reportingFailures(kSource, [&] { page.drawWater(); });
}

} // namespace stratik
