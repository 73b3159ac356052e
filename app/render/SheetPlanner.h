#pragma once
// The layout of one sheet of a job's plan (render/PagePlan.h): what each column of the
// sheet holds (layers, samples, well labels, groundwater labels, pictures) gathered
// as units, then placed in depth order by the one rule of TextPlacer. Used by
// paginate and by a plan laying out its later sheets only.
#include "render/LogColumns.h"
#include "render/PagePlan.h"
#include "render/TextPlacer.h"

#include <QHash>
#include <QString>

#include <array>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace draw {
class DrawingSurface;
}

namespace stratik {

struct LogReader;
struct PrintJobState;

namespace plan {

// The placers of a sheet: one per column that holds texts, and the lane of the
// groundwater labels at the description column's right edge.
enum Column { kDescription, kSymbol, kConsistency, kSampleNumber, kBlows, kRemarks, kWaterLane, kLab1, kColumns = kLab1 + 7 };

// One text of a unit: what it is, where and how it is printed.
struct Piece {
    TextRole role = TextRole::Description;
    int row = 0;
    int part = 0;
    int column = kDescription;
    QString text;
    // A text cut at a sheet's foot goes on from here (a description is never copied
    // for the sheets it runs over), and its line breaks stand here (none: not looked up).
    qsizetype from = 0;
    std::shared_ptr<const std::vector<qsizetype>> breaks{};
    double x = 0, width = 0;
    bool centre = false;
    double size = 0;           // points, before a fitted sheet's scale
    int maxLines = 0;          // above 0: made smaller until it takes no more lines
    double maxHeight = 0;      // above 0: made smaller until its lines fit this height
    bool wholeWords = false;   // made smaller until each word fits a line: never broken
    bool hyphens = false;      // too wide, with room for two lines: broken after its hyphens
    bool raise = false;        // a wrapped block stands (lines - 1.5) lines above its place
    double offsetLines = 0;    // stands this many lines below the row's place
    bool closingLine = false;
    bool splittable = false;   // a description: cut at the sheet's foot, the rest goes on
    bool runaround = false;    // its lines end short of marks at the column's right edge
    bool contact = false;      // its layer's contact line runs a fifth of a line above it
    double lineReach = 0;      // what is drawn on that line reaches this far above and below it
    bool onFoot = false;       // stands on the column's foot (the boring's bottom at the page bottom)
    bool carried = false;      // placed on a later sheet than its own
    bool begun = false;        // the rest of a text begun on an earlier sheet: marked " (cont.)"
    // Where the text stands away from its own depth, tie is written in front of it
    // (empty: it needs none). A layer's text stands beside its depth when its first
    // line stands beside the layer, from depth down to depthEnd; a remark, when it
    // starts on its sample's row (on sheet, above besideBottom).
    QString tie{};
    bool tiedByDepth = false;  // the tie is depth written out, made only where it is printed
    double depth = 0;          // output unit
    double depthEnd = std::numeric_limits<double>::infinity();
    int sheet = 0;
    double besideBottom = 0;
    bool tied = false;         // the tie is written in front of it
};

// Texts placed together: one, or a sample's row that reads across its columns.
struct Unit {
    double wantedY = 0;
    std::vector<Piece> pieces;
    double depthY = 0;  // where its depth stands: units are placed in this order
    // A sample's row: its symbol's y range and where a leader from it starts.
    double markTop = 0, markBottom = 0, leaderX = 0;
    bool row = false;
    // Texts that follow this row once it is placed (its remark), wanting its place.
    std::vector<Piece> followers{};
};

struct Measured {
    double size = 0;
    double lineHeight = 0;
    QStringList lines;
    // Where each line starts in the piece's text, and after them where the rest starts
    // when only the first lines were measured (more); at or past the text's end in " (cont.)".
    // (Shared, so that a remembered measure copies cheaply.)
    QList<qsizetype> starts;
    bool more = false;
    double offset = 0;
    double height() const { return lines.size() * lineHeight; }
};

// Everything the lines of a piece follow from, where no mark narrows them: a tie
// written in front of the first line by its width (the lines are kept without it).
struct MeasureKey {
    QString text;
    double tieWidth = 0;
    qsizetype from = 0, maxLines = 0;
    double x = 0, width = 0, size = 0, maxHeight = 0, offsetLines = 0;
    int pieceMaxLines = 0;
    bool wholeWords = false, hyphens = false, raise = false, begun = false, runaround = false;
    bool operator==(const MeasureKey&) const = default;
};
size_t qHash(const MeasureKey& key, size_t seed = 0);

class SheetPlanner {
public:
    SheetPlanner(draw::DrawingSurface& s, const PrintJobState& job, const LogReader& log, const PlanOptions& options,
                 double scale, int depthSheets);

    // Lays out log page page with geometry; carry holds what went on from the sheet
    // before and, after, what goes on to the next. keepTexts false only counts: the
    // sheet is placed as it is whole, but its placed texts are not kept.
    PagePlan layOut(int page, const SheetGeometry& geometry, std::vector<Unit>& carry, bool keepTexts = true);

private:
    double y(double depth) const { return plan_.y(depth); }
    // The size a text of size points prints at on this sheet.
    double scaled(double size) const;
    // The height of "A" at size points (scaled).
    double a(double size);
    double widthOfA(double size);
    // Half the height of the question marks on a queried line (4 points, unscaled).
    double questionMarkReach();
    // The depth written in front of a text that stands away from it.
    QString depthTie(double depth) const;
    // True where p is tied to a depth or sample when it stands away from it, and what
    // is then written in front of it.
    static bool hasTie(const Piece& p) { return p.tiedByDepth || !p.tie.isEmpty(); }
    QString tieOf(const Piece& p) const { return p.tiedByDepth ? depthTie(p.depth) : p.tie; }
    // The lines of p, at most maxLines of them (the first; the rest is not wrapped),
    // with tie written in front of the first when given.
    Measured measure(const Piece& p, double atY, const TextPlacer* beside,
                     qsizetype maxLines = std::numeric_limits<qsizetype>::max(), const QString& tie = {});
    // As measure, never remembered; without a tie, the first line leaves tieWidth free for one.
    Measured measureAnew(const Piece& p, double atY, const TextPlacer* beside, qsizetype maxLines, const QString& tie,
                         double tieWidth = 0);

    // The words of a layer's type that say how it is drawn, as bits (kTickWord...):
    // a log repeats a few types over its layers.
    enum TypeWord : unsigned {
        kTickWord = 1,
        kNoneWord = 2,
        kKnownWord = 4,
        kInferredWord = 8,
        kQueriedWord = 16,
        kMinorWord = 32,
        kArrowWord = 64,
        kThinWord = 128,
        kBracketWord = 256,
        kBottomWord = 512,
    };
    unsigned typeWords(const QString& type);

    // True when a layer, sample, picture or well label of the log starts on the sheet.
    bool startsOnSheet() const;
    // What each column holds (SheetTexts.cpp).
    void picturesOfPage();
    void layersOfPage();
    void samplesOfPage();
    void wellLabelsOfPage();
    void waterOfPage();
    void continuationNote();

    // A text that wants to start at wantedY for its depth at depthY.
    void add(double wantedY, double depthY, Piece piece)
    {
        Unit unit{wantedY, {}, depthY};
        unit.pieces.push_back(std::move(piece));
        units_.push_back(std::move(unit));
    }
    void place(Unit unit, bool carried, std::vector<Unit>& carryOut);
    void placeText(Unit unit, bool carried, std::vector<Unit>& carryOut);
    void placeRow(Unit unit, std::vector<Unit>& carryOut);
    void record(const Piece& p, const Measured& m, double atY, double wantedY, int firstLine = 0, int lines = -1);
    // True where a text of p starting at atY, lines lineHeight high, with its contact
    // line jog above it, stands away from its depth.
    bool needsTie(const Piece& p, double atY, double lineHeight, double jog) const;
    void noteFar(const Piece& p, double atY);

    draw::DrawingSurface& s_;
    const PrintJobState& job_;
    const LogReader& log_;
    const PlanOptions& options_;
    const double scale_;
    const int depthSheets_;
    bool keepTexts_ = true;
    PagePlan plan_;
    ColumnLayoutTables columns_;
    ColumnPlace desc_;
    std::array<TextPlacer, kColumns> placers_;
    std::vector<Unit> units_;
    std::vector<double> layerTops_;  // y of the contact lines of the layers drawn on the sheet
    // Texts measured where nothing beside them narrows their lines: a log repeats its
    // blow counts, laboratory values, symbols and often its words, sheet after sheet.
    QHash<MeasureKey, Measured> measured_;
    double lastJog_ = 0;             // where the last contact line jogging down to its text ends
    QHash<QString, unsigned> typeWords_;
    // The log's groundwater levels, read from its header once for every sheet.
    std::optional<std::vector<WaterMark>> waterMarks_;
public:
    // Texts printed more than a sheet below their depths, as they were met.
    std::vector<FarText> farTexts;
    // The texts tied to depths placed so far.
    TextCrowding crowding;
};

} // namespace plan
} // namespace stratik
