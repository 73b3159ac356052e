#include "render/PagePlan.h"

#include "core/ProgramState.h"
#include "core/Strings.h"
#include "render/CancelCheck.h"
#include "render/LaterSheets.h"
#include "render/LogReader.h"
#include "render/PrintJobState.h"
#include "render/SamplesColumn.h"
#include "render/SheetCount.h"
#include "render/SheetPlanner.h"
#include "render/TextRoutines.h"

#include <draw/DrawingSurface.h>
#include <draw/MeasuringSurface.h>
#include <text/numbers.h>

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace stratik {
namespace {

const QString kA = QStringLiteral("A");

// Every sheet of the job at one text scale; true in .second when texts were left
// over for want of sheets. The first options.sheetsKept sheets are kept whole, the
// later ones only counted, where each starts noted for laying it out when drawn.
std::pair<JobPlan, bool> layOutSheets(draw::DrawingSurface& surface, const PrintJobState& job, const LogReader& log,
                                      const std::function<SheetGeometry(int)>& geometry, const PlanOptions& options,
                                      double scale)
{
    JobPlan plan;
    plan.textScale = scale;
    const int pages = options.fitted ? 1 : std::max(1, options.pages);
    plan.depthSheets = pages;
    plan::SheetPlanner planner(surface, job, log, options, scale, pages);
    std::vector<plan::Unit> carry;
    for (int page = 1; page <= kMaxSheets; ++page) {
        if (page > pages && (carry.empty() || options.fixedPages || options.fitted))
            break;
        keepGoing();
        const bool keep = page <= options.sheetsKept;
        if (!keep) {
            if (!plan.later)
                plan.later = std::make_shared<plan::LaterSheets>(job, log, geometry, options, scale, pages,
                                                                 surface.FontName(), page);
            plan.later->atStart(page, carry, surface.FontSize());
        }
        PagePlan sheet = planner.layOut(page, geometry(page), carry, keep);
        plan.undefinedSamplers += sheet.undefinedSamplers;
        plan.crowding.room = std::max(plan.crowding.room, sheet.logBottom - sheet.logTop);
        plan.crowding.span = std::max(plan.crowding.span, sheet.pageBottom - sheet.pageTop);
        if (keep)
            plan.kept.push_back(std::move(sheet));
        ++plan.sheetCount;
    }
    plan.farTexts = std::move(planner.farTexts);
    plan.crowding.descriptionHeight = planner.crowding.descriptionHeight;
    plan.crowding.otherHeight = planner.crowding.otherHeight;
    plan.crowding.firstDepth = planner.crowding.firstDepth;
    plan.crowding.lastDepth = planner.crowding.lastDepth;
    return {std::move(plan), !carry.empty()};
}

// The words after a groundwater level's depth and its unit, as its label shows them:
// "(ATD)" for none or "ATD", the note as typed where it holds parentheses, else the
// note in parentheses ("74 ft (estimated) while drilling").
QString levelNote(const QString& text, const UnitWords& u)
{
    static const QRegularExpression level(QStringLiteral("^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)\\s+(\\S+)\\s*([^,;]*)"));
    const QRegularExpressionMatch m = level.match(text);
    QString note;
    if (m.hasMatch() && (m.captured(2) == u.inputDepthUnit || m.captured(2) == u.inputDepthUnitShort))
        note = m.captured(3).trimmed();
    if (note.isEmpty() || note.compare(QLatin1String("ATD"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("(ATD)");
    return note.contains(u'(') ? note : QLatin1Char('(') + note + QLatin1Char(')');
}

// A note as typed before the next level: the comma or semicolon that ends it is not part of it.
QString noteText(QString note)
{
    note = note.trimmed();
    while (note.endsWith(u',') || note.endsWith(u';'))
        note.chop(1);
    return note.trimmed();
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

double PagePlan::y(double depth) const
{
    const double span = pageBottom - pageTop;
    if (!(span != 0) || !std::isfinite(span))
        return logTop;
    return logTop + (logBottom - logTop) * (depth - pageTop) / span;
}

double PagePlan::depthAt(double atY) const
{
    const double height = logBottom - logTop;
    if (!(height != 0))
        return pageTop;
    return pageTop + (pageBottom - pageTop) * (atY - logTop) / height;
}

const PagePlan* JobPlan::page(int n) const
{
    if (n < 1 || n > sheets())
        return nullptr;
    if (n <= int(kept.size()))
        return &kept[size_t(n - 1)];
    return later ? &later->sheet(n) : nullptr;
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
    plan.samplesWithoutLength = samplersWithoutLength(job.templateState, log);
    surface.setFontSize(kept);
    return std::move(plan);
}

std::shared_ptr<const JobPlan> planWithColumnLayout(const PrintJobState& job, const SheetGeometry& geometry,
                                                    const LogReader& log, int pages, const QString& fontName,
                                                    bool printWater)
{
    draw::MeasuringSurface measure;
    measure.setFontName(fontName);
    PlanOptions options;
    options.pages = pages;
    options.printWater = printWater;
    options.shrinkConsistency = job.shrinkConsistency;
    options.shrinkUscs = job.shrinkUscs;
    options.shrinkBlowCount = job.shrinkBlowCount;
    return std::make_shared<const JobPlan>(paginate(measure, job, log, [geometry](int) { return geometry; }, options));
}

const PagePlan& sheetPlan(const PrintJobState& job, int page)
{
    static const PagePlan kNone;
    const PagePlan* plan = job.plan ? job.plan->page(page) : nullptr;
    return plan ? *plan : kNone;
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
    const QString after = QStringLiteral("(after ") + noteText(parts[3].toString()) + QLatin1Char(')');
    switch (parts[0].toInt()) {
    case 1:
        mark(parts[1], levelNote(text, u), false);
        break;
    case 2:
        // The first slot holds a placeholder: the one depth is the level after drilling.
        mark(parts[2], after, true);
        break;
    case 3:
        mark(parts[1], levelNote(text, u), false);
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
