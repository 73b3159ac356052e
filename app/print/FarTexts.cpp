#include "print/FarTexts.h"

#include "core/Strings.h"
#include "render/LogReader.h"
#include "render/PagePlan.h"
#include "render/PrintJobState.h"
#include "render/SheetCount.h"

#include <ui/Dialogs.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace stratik {
namespace {

// The texts a question names; the rest are counted.
constexpr int kNamed = 6;
// No closer scale is offered that needs more sheets than this for the log's depth.
constexpr int kMostSheets = 100;

QString depthText(double depth, const QString& unit)
{
    return numberText(std::round(depth * 100) / 100) + QLatin1Char(' ') + unit;
}

QString whatText(const FarText& far, const LogReader& log)
{
    const QString unit = log.units.outputDepthUnitShort;
    if (far.role == TextRole::SampleRemark) {
        const QString label = log.samples.TextMatrix(far.row, 3).trimmed();
        return (label.isEmpty() ? QStringLiteral("the remark of the sample at ")
                                : QStringLiteral("the remark of sample ") + label + QStringLiteral(" at ")) +
               depthText(far.depth, unit);
    }
    if (far.role == TextRole::WellLabel)
        return QStringLiteral("the well label at ") + depthText(far.depth, unit);
    return QStringLiteral("the description of the layer at ") + depthText(far.depth, unit);
}

struct Scale {
    double first = 0, remaining = 0;
    int pageCount = 0;
};

Scale scaleOf(const PrintJobState& job)
{
    return {job.firstPageRange, job.remainingPageRange, job.pageCount};
}

void setScale(PrintJobState& job, const Scale& scale)
{
    job.firstPageRange = scale.first;
    job.remainingPageRange = scale.remaining;
    job.pageCount = scale.pageCount;
}

// How many times the depth a sheet shows its texts need: in the column holding the
// most, the height of its texts that belong to depths over the room a sheet gives
// those depths.
double crowding(const JobPlan& plan)
{
    const TextCrowding& c = plan.crowding;
    const double most = std::max(c.descriptionHeight, c.otherHeight);
    const double depths = std::max(c.lastDepth - c.firstDepth, c.span / 4);
    return c.room > 0 && depths > 0 ? most * c.span / (c.room * depths) : 0;
}

} // namespace

QString farTextsQuestion(const PrintJobState& job, const JobPlan& plan, double closer, int closerSheets)
{
    const QString unit = job.log.units.outputDepthUnitShort;
    QString text = QStringLiteral("These texts would print more than a sheet below their depths:");
    const int count = int(plan.farTexts.size());
    for (int k = 0; k < std::min(count, kNamed); ++k) {
        const FarText& far = plan.farTexts[size_t(k)];
        text += QStringLiteral("\n- ") + whatText(far, job.log) + QStringLiteral(" (\"") + far.words +
                QStringLiteral("...\") beside ") + depthText(far.beside, unit) + QStringLiteral(" on sheet ") +
                QString::number(far.sheet) + QStringLiteral(", ") + depthText(far.beside - far.depth, unit) +
                QStringLiteral(" below it");
    }
    if (count > kNamed)
        text += QStringLiteral("\n- and %1 more").arg(count - kNamed);
    const QString laidOut = QStringLiteral("print at %1 a sheet, on %2 sheets, each of these texts led by its depth")
                                .arg(depthText(job.remainingPageRange, unit))
                                .arg(plan.sheets());
    if (closer > 0)
        return text + QStringLiteral("\n\nYes: print at %1 a sheet, on %2 sheets, where each text stands within a "
                                     "sheet of its depth.\nNo: %3.\nCancel: print nothing.")
                          .arg(depthText(closer, unit))
                          .arg(closerSheets)
                          .arg(laidOut);
    return text + QStringLiteral("\n\nNo scale of up to %1 sheets keeps each within a sheet of its depth.\n\n"
                                 "Yes: %2.\nNo: print nothing.")
                      .arg(kMostSheets)
                      .arg(laidOut);
}

bool settleFarTexts(PrintJobState& job, const std::function<bool()>& layOut)
{
    if (!job.plan || job.plan->farTexts.empty())
        return true;
    const std::shared_ptr<const JobPlan> laidOut = job.plan;
    const Scale kept = scaleOf(job);
    // A scale of whole depth units a sheet at which every text stands within a sheet of
    // its depth, while the log's depth takes at most kMostSheets sheets: tried from the
    // one that gives the column holding the most text room for it over the depths it
    // belongs to, then closer.
    std::shared_ptr<const JobPlan> closerPlan;
    Scale closer;
    const double offset = job.wellOffset;
    for (double divisor = std::max(2.0, std::ceil(crowding(*laidOut)));; divisor = std::ceil(divisor * 1.5)) {
        Scale tried;
        tried.remaining = std::floor(kept.remaining / divisor);
        tried.first = std::max(1.0, std::floor((kept.first + offset) / divisor)) - offset;
        if (tried.remaining < 1 || !(tried.first > -offset))
            break;
        setScale(job, {tried.first, tried.remaining, 0});
        tried.pageCount = getDepthRange(job.log, job, -1);
        if (tried.pageCount > kMostSheets)
            break;
        job.pageCount = tried.pageCount;
        if (!layOut()) {
            setScale(job, kept);
            job.plan = laidOut;
            return false;
        }
        if (job.plan->farTexts.empty()) {
            closerPlan = job.plan;
            closer = tried;
            closer.pageCount = job.pageCount;
            break;
        }
    }
    setScale(job, kept);
    job.plan = laidOut;
    const QString question =
        farTextsQuestion(job, *laidOut, closerPlan ? closer.remaining : 0, closerPlan ? closerPlan->sheets() : 0);
    if (!closerPlan)
        return ui::messageBox({question, {}, ui::Buttons::YesNo, ui::Icon::Question, 1}) == ui::Answer::Yes;
    switch (ui::messageBox({question, {}, ui::Buttons::YesNoCancel, ui::Icon::Question, 1})) {
    case ui::Answer::Yes:
        setScale(job, closer);
        job.plan = closerPlan;
        return true;
    case ui::Answer::No:
        return true;
    default:
        return false;
    }
}

} // namespace stratik
