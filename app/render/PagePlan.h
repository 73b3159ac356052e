#pragma once
// A job's log pages planned before the first is drawn: for every sheet, where each
// text of its log columns stands (descriptions, group symbols, consistency, samples,
// remarks, well labels, groundwater labels) and where each picture stands, so that
// any sheet is drawn from its plan alone and the sheet count is known up front (a
// long log's later sheets are placed again from where each starts when drawn). Each column places its texts by the one rule of TextPlacer, around the
// pictures standing in it; a text the sheet cannot hold goes on at the top of the next
// (a description cut after its last line that fits, marked " (cont.)" where it goes
// on), and sheets are added while texts go on. A text that cannot stand beside its
// own depth starts with that depth written in front of it (or, for a sample's row, a
// leader runs to it from its sample), so a reader can always match a text to its
// depth. A sheet fitted to one page has one text scale for its columns, the largest
// at which everything fits.
#include "render/FontSize.h"
#include "render/LogColumns.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <limits>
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
    Note,               // what a sheet added for texts that go on carries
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
    double lineHeight = 0;
    double left = 0, right = 0;  // the box its lines cover across (inches)
    bool centre = false;
    bool closingLine = false;  // an empty line ends the block, as printWrapped ends some
    bool carried = false;      // went on from an earlier sheet
    // Written in front of its first line (and part of it) where the text stands away
    // from its depth: the depth, or a remark's sample; empty where it stands beside it.
    QString tie;
    // The depth a description, remark or well label belongs to (output unit); NaN for
    // the other texts.
    double depth = std::numeric_limits<double>::quiet_NaN();

    double bottom() const { return y + lines.size() * lineHeight; }
};

// A picture of the log's images table as the sheet shows it.
struct PlacedPicture {
    int row = 0;
    QString file;
    double x = 0, y = 0, width = 0, height = 0;
};

// A line from a sample's symbol to its row's texts, where the row stands below it.
struct Leader {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// A groundwater level's mark: the figure's line at y, its triangle inside the log
// area, nothing of it drawn below bottom (the log area's foot).
struct WaterPlace {
    int index = 0;  // in waterMarks
    double x = 0, y = 0;
    bool filled = false;
    double bottom = 0;
};

struct PagePlan {
    int page = 0;
    double pageTop = 0, pageBottom = 0;  // depths
    double logTop = 0, logBottom = 0;    // y of the log area
    // A sheet added only for texts that go on past the log's last sheet: it shows no
    // depths, layers, samples or well, only those texts.
    bool continuation = false;
    std::vector<PlacedText> texts;
    std::vector<PlacedPicture> pictures;
    std::vector<Leader> leaders;
    std::vector<WaterPlace> water;
    // The y at which each layer's contact line runs across the description column to
    // its text (below the texts above it), by layer row.
    QHash<int, double> contactY;
    // Layers whose description stands away from their depth: their contact line runs
    // at their depth only in the description column's margins.
    QSet<int> tiedContacts;
    // The samples of the sheet whose sampler type the template does not define, each
    // "<depth as typed> <unit>/<depth> <unit> - <type>".
    QStringList undefinedSamplers;

    // The texts of role and row placed on this sheet, in the order placed; carried
    // selects those that went on from an earlier sheet.
    std::vector<const PlacedText*> of(TextRole role, int row, bool carried = false) const;
    // Every text carried onto this sheet with role.
    std::vector<const PlacedText*> carriedOf(TextRole role) const;
    // y of depth on this sheet.
    double y(double depth) const;
    // The depth a y of this sheet stands beside.
    double depthAt(double atY) const;
};

// A text that would print more than a sheet away from its depth.
struct FarText {
    TextRole role = TextRole::Description;
    int row = 0;
    double depth = 0;    // its own (output unit)
    double beside = 0;   // the depth it prints beside
    int sheet = 0;
    QString words;       // its first words
};

// How crowded the texts tied to depths are, over every sheet: the height of those
// texts in the description column and in the other columns (inches), the depths
// they belong to, and the largest log area and depth span of a sheet.
struct TextCrowding {
    double descriptionHeight = 0, otherHeight = 0;
    double firstDepth = 1e300, lastDepth = -1e300;
    double room = 0, span = 0;
};

namespace plan {
class LaterSheets;
}

// A job's log pages: how many, what the user must be asked about them, and each
// sheet's layout. The first sheets are laid out whole when the plan is made; the
// later ones are laid out from where the sheet before left off when they are asked
// for (each exactly as laid out in one pass), so a long log's plan holds the few
// sheets being drawn, not every placed text of every sheet.
struct JobPlan {
    // The sheets the log's depth covers; later sheets carry texts that go on.
    int depthSheets = 0;
    // The text scale of a fitted sheet (1 when not fitted).
    double textScale = 1;
    // A fitted sheet whose texts do not fit even at the smallest text size.
    bool tooSmall = false;
    // Texts printed more than a sheet's depth span below their depths, by depth.
    std::vector<FarText> farTexts;
    // The sample rows that name a sampler but have no length.
    std::vector<int> samplesWithoutLength;
    // Every sheet's undefined samplers, sheet after sheet.
    QStringList undefinedSamplers;
    TextCrowding crowding;
    // The first sheets, laid out whole; log page n at kept[n - 1].
    std::vector<PagePlan> kept;
    // Lays out the sheets after them when asked for; none where every sheet is kept.
    std::shared_ptr<plan::LaterSheets> later;
    int sheetCount = 0;

    int sheets() const { return sheetCount; }
    // Log page n, or none. A later sheet stays valid while fewer than
    // kLaterSheetsKept other later sheets are asked for.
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
    // No sheets are added beyond pages.
    bool fixedPages = false;
    // No text is scaled below this size (the user may ask for a fitted sheet below
    // the smallest legible size).
    double smallestTextSize = kSmallestTextSize;
    // Sheets laid out whole when the plan is made; the later ones are only counted
    // then, and laid out when they are drawn.
    int sheetsKept = 8;
};

// Later sheets laid out when asked for that a plan keeps at once.
inline constexpr int kLaterSheetsKept = 8;

// Lays out log's pages as job splits them, measuring on surface (its font size is put
// back), with each sheet's geometry. The depths and the log area of each page come
// from job's page window and the sheet's description column (the depth, else the
// elevation column, where the template has none). Pictures are read for their
// proportions through job's picture cache. The plan lays its later sheets out when
// they are asked for: it keeps job, log and geometry, which must outlive it and
// stay as they are, and measures them on a surface of its own in surface's font.
JobPlan paginate(draw::DrawingSurface& surface, const PrintJobState& job, const LogReader& log,
                 const std::function<SheetGeometry(int page)>& geometry, const PlanOptions& options);

// The job's pages laid out with one sheet geometry for every page and the job's shrink
// switches, at least pages of them, measured in fontName: for drawing a sheet without
// a template (the renderers' tests).
std::shared_ptr<const JobPlan> planWithColumnLayout(const PrintJobState& job, const SheetGeometry& geometry,
                                                    const LogReader& log, int pages,
                                                    const QString& fontName = QStringLiteral("Arial"),
                                                    bool printWater = true);

// The plan of log page page of the job: job.plan's; an empty plan (nothing placed)
// when the job has none for the page.
const PagePlan& sheetPlan(const PrintJobState& job, int page);

// The groundwater levels of log's header input 8 that get a mark: depth (output unit),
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
