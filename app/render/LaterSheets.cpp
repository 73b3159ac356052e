/*
 * Lays out a later sheet on demand by replaying the count from a noted start. atStart has to be
 * called for firstPage before a sheet is asked for, since sheet looks backwards through those
 * notes. The carry and the surface's font size pass from one layOut call to the next, so sheets
 * are run in ascending order.
 */
#include "render/LaterSheets.h"

#include <algorithm>
#include <iterator>

namespace stratik::plan {

LaterSheets::LaterSheets(const PrintJobState& job, const LogReader& log, std::function<SheetGeometry(int)> geometry,
                         const PlanOptions& options, double scale, int depthSheets, const QString& fontName,
                         int firstPage)
    : job_(job), log_(log), geometry_(std::move(geometry)), options_(options), scale_(scale),
      depthSheets_(depthSheets), firstPage_(firstPage)
{
    surface_.setFontName(fontName);
}

void LaterSheets::atStart(int page, const std::vector<Unit>& carry, double fontSize)
{
    const int lastNoted = noted_.empty() ? firstPage_ - kSheetsBetweenNotes : noted_.rbegin()->first;
    if (page == firstPage_ || carry.empty() || page - lastNoted >= kSheetsBetweenNotes)
        noted_.emplace(page, Start{carry, fontSize});
}

const PagePlan& LaterSheets::sheet(int page)
{
    const auto kept = std::find_if(laidOut_.begin(), laidOut_.end(), [&](const auto& s) { return s.first == page; });
    if (kept != laidOut_.end())
        return *kept->second;
    // From where the sheet before ended, or from the last note before the sheet.
    Start start;
    int from = page;
    if (afterLast_.first == page) {
        start = afterLast_.second;
    } else {
        // upper_bound finds the first note after page, so the one before it is at page or earlier:
        // with notes at 5 and 21, sheet 20 is counted from 5 and sheet 21 from itself.
        const auto note = std::prev(noted_.upper_bound(page));
        from = note->first;
        start = note->second;
    }
    surface_.setFontSize(start.fontSize);
    SheetPlanner planner(surface_, job_, log_, options_, scale_, depthSheets_);
    for (int counted = from; counted < page; ++counted)
        planner.layOut(counted, geometry_(counted), start.carry, false);
    auto laidOut = std::make_unique<const PagePlan>(planner.layOut(page, geometry_(page), start.carry));
    afterLast_ = {page + 1, {std::move(start.carry), surface_.FontSize()}};
    // The sheet laid out longest ago goes first, and a reference returned for it earlier ends with
    // it.
    if (laidOut_.size() >= size_t(kLaterSheetsKept))
        laidOut_.pop_front();
    laidOut_.emplace_back(page, std::move(laidOut));
    return *laidOut_.back().second;
}

} // namespace stratik::plan
