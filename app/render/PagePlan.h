#pragma once
// A job's log pages laid out once, before the first is drawn: for every sheet, where
// each text of its log columns stands (descriptions, group symbols, consistency,
// samples, remarks, well labels, groundwater labels), so that any sheet can be drawn
// alone and the sheet count is known up front. Each column places its texts by the
// one rule of TextPlacer; a text the sheet cannot hold goes on at the top of the next
// (a description cut after its last line that fits, marked " (cont.)" where it goes
// on), and sheets are added while texts go on. A sheet fitted to one page has one
// text scale for its columns, the largest at which everything fits.
#include "render/FontSize.h"
#include "render/LogColumns.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace draw {
class DrawingSurface;
}

namespace stratik {

struct LogReader;
struct PrintJobState;

// What a placed text is of.
enum class TextRole {
    Description,        // a layer's description, or a minor contact's text; row: layer row
    LayerConsistency,   // row: layer row
    Symbol,             // the group symbol; row: layer row
    SampleLabel,        // row: sample row
    SampleBlows,
    SampleConsistency,
    SampleLab,          // part: slot 1 to 7, times 10 plus 1 for the value after a colon
    SampleRemark,
    WellLabel,          // row: the label's row in the well's label grid
    Water,              // a groundwater level's label; row: the level's index in waterMarks
};

// One text as it is printed: its lines one below the other, each with Print.
struct PlacedText {
    TextRole role = TextRole::Description;
    int row = 0;
    int part = 0;
    QStringList lines;
    double x = 0;        // left edge of the lines, or the x they are centred on
    double y = 0;        // top of the first line
    double wantedY = 0;  // where it wanted to stand: y less how far it was moved down
    double size = 0;     // points
    bool centre = false;
    bool closingLine = false;  // an empty line ends the block, as printwrap ends some
    bool carried = false;      // went on from an earlier sheet
};

struct PagePlan {
    int page = 0;
    double pageTop = 0, pageBottom = 0;  // depths
    double logTop = 0, logBottom = 0;    // y of the log area
    std::vector<PlacedText> texts;
    // The y at which each layer's contact line runs across the description column to
    // its text (below the texts above it), by layer row.
    QHash<int, double> contactY;

    // The texts of role and row placed on this sheet, in the order placed; carried
    // selects those that went on from an earlier sheet.
    std::vector<const PlacedText*> of(TextRole role, int row, bool carried = false) const;
    // Every text carried onto this sheet with role.
    std::vector<const PlacedText*> carriedOf(TextRole role) const;
};

struct JobPlan {
    std::vector<PagePlan> pages;  // log page n at pages[n - 1]
    // The text scale of a fitted sheet (1 when not fitted).
    double textScale = 1;
    // A fitted sheet whose texts do not fit even at the smallest text size.
    bool tooSmall = false;

    int sheets() const { return static_cast<int>(pages.size()); }
    // Log page n, or none.
    const PagePlan* page(int n) const;
};

// Where a sheet's columns stand: the column tables as the column pass lays them out,
// and the height of the column area.
struct SheetGeometry {
    ColumnLayoutTables columns;
    double columnLength = 0;
};

// What of a log the columns print, as the template says.
struct PlanOptions {
    bool printWater = true;
    bool shrinkConsistency = true, shrinkUscs = true, shrinkBlowCount = true;
    // Log pages to lay out at least (job.pageCount); more are added while texts go on.
    int pages = 1;
    // One sheet whose texts shrink together until they fit (the job's fit to one sheet).
    bool fitted = false;
    // No sheets are added beyond pages (a sheet laid out to be drawn on its own).
    bool fixedPages = false;
    // No text is scaled below this size (the user may ask for a fitted sheet below
    // the smallest legible size).
    double smallestTextSize = kSmallestTextSize;
};

// Lays out log's pages as job splits them, measuring on surface (its font size is put
// back), with each sheet's geometry. The depths and the log area of each page come
// from job's page window and the sheet's description column (the depth, else the
// elevation column, where the template has none).
JobPlan paginate(draw::DrawingSurface& surface, const PrintJobState& job, const LogReader& log,
                 const std::function<SheetGeometry(int page)>& geometry, const PlanOptions& options);

// The plan of log page of the job: job.plan's, or (a renderer called on its own) one
// laid out on surface up to that page with the job's one column layout.
std::shared_ptr<const JobPlan> planOf(draw::DrawingSurface& surface, const PrintJobState& job, const LogReader& log,
                                      int page);

// The groundwater levels of log's header input 8 that get a mark: depth (input unit),
// label and whether the mark is filled, in the order of the text.
struct WaterMark {
    double depth = 0;
    QString label;
    bool filled = false;
};
std::vector<WaterMark> waterMarks(const LogReader& log);

// Prints text's lines on surface at its place and size (the size stays set).
void printPlaced(draw::DrawingSurface& surface, const PlacedText& text);

} // namespace stratik
