#pragma once
// The sheets of a long job's plan after the first few: only counted when the plan is
// made, each laid out when it is drawn, from what went on to it from the sheet before
// and the font size the counting left, so it is placed exactly as in one pass over
// every sheet. Where a sheet starts is noted only now and then (what goes on may be a
// long backlog of texts): a sheet is laid out from the last note before it, the
// sheets between only counted again, or from where the sheet laid out last ended. A
// few sheets stay laid out; a long log's plan never holds every placed text.
#include "render/PagePlan.h"
#include "render/SheetPlanner.h"

#include <draw/MeasuringSurface.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace stratik::plan {

class LaterSheets {
public:
    // The later sheets of a plan of job's log, from sheet firstPage on, measured in
    // fontName; geometry, scale and depthSheets as the plan was counted with.
    LaterSheets(const PrintJobState& job, const LogReader& log, std::function<SheetGeometry(int)> geometry,
                const PlanOptions& options, double scale, int depthSheets, const QString& fontName, int firstPage);

    // The counting is at the start of sheet page: carry goes on to it, and the
    // measuring surface's font size is fontSize. Noted where nothing goes on, and
    // at least every kSheetsBetweenNotes sheets.
    void atStart(int page, const std::vector<Unit>& carry, double fontSize);

    // Log page page (firstPage up to the last sheet counted), laid out when not kept.
    const PagePlan& sheet(int page);

    // The most sheets counted again to lay one out.
    static constexpr int kSheetsBetweenNotes = 16;

private:
    struct Start {
        std::vector<Unit> carry;
        double fontSize = 0;
    };
    const PrintJobState& job_;
    const LogReader& log_;
    const std::function<SheetGeometry(int)> geometry_;
    const PlanOptions options_;
    const double scale_;
    const int depthSheets_;
    const int firstPage_;
    draw::MeasuringSurface surface_;
    std::map<int, Start> noted_;                                           // by page
    std::pair<int, Start> afterLast_{0, {}};                               // where the sheet laid out last ended
    std::deque<std::pair<int, std::unique_ptr<const PagePlan>>> laidOut_;  // most recent last
};

} // namespace stratik::plan
