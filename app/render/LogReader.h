#pragma once
// A read-only copy of one log as printing reads it: the header inputs, the "Auto."
// boxes, the figure fields, the log font size, every table cell and the well inputs,
// with the unit words and factors of the log. Taken from the document window when a
// job starts (document/WindowLog.h), or read from a document file (tests, tools), so
// nothing that prints can change the window.
#include "core/ProgramState.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace stratik {

// The cells of one grid, rows counted as the grid counts them (row 0 the headings,
// data from FixedRows() on), columns from 0.
class LogTable {
public:
    int Rows() const { return static_cast<int>(rows_.size()); }
    int FixedRows() const { return fixedRows_; }
    // The cell's text as typed; "" outside the table.
    QString TextMatrix(int row, int col) const;
    // Every cell read goes to it, as table and row (tests watch which rows a page reads).
    static void setReadObserver(std::function<void(const LogTable&, int row)> observer);
    // Sets a cell, growing the table (at least one heading row) as needed.
    void setCell(int row, int col, const QString& text);
    // Sets a whole row's cells at once (column 0 first), growing the table as needed.
    void setRow(int row, QStringList cells);
    void setRows(int rows);
    void setFixedRows(int rows);
    // Names what the table holds, so that what is derived from it knows when it is
    // stale: every change takes a stamp no table of the program had before, and a
    // copy keeps the stamp of what it copied. Equal stamps mean equal tables.
    quint64 stamp() const { return stamp_; }
    // The grid's current cell when the copy was taken.
    int Row() const { return row_; }
    int Col() const { return col_; }
    void setCurrentCell(int row, int col)
    {
        row_ = row;
        col_ = col;
    }

private:
    std::vector<QStringList> rows_{QStringList()};
    int fixedRows_ = 1;
    int row_ = 0, col_ = 0;
    quint64 stamp_ = 0;  // the empty table's
    void changed();
};

// The data rows of a table by depth (column 1 times a depth factor), so that a page
// reads only the rows it shows. Rows without a depth are left out.
class DepthIndex {
public:
    DepthIndex() = default;
    // extent gives how far a row reaches below its depth (a sample's length); rows
    // above a page that reach onto it are then found too.
    DepthIndex(const LogTable& table, double depthFactor, const std::function<double(int row)>& extent = {});

    // The rows that may show from top to bottom (both included): those whose depth lies
    // there, and those above that may reach onto it; in row order.
    std::vector<int> rowsBetween(double top, double bottom) const;
    // The last row (in row order) whose depth lies above top and that keep accepts: the
    // row carried onto a page that starts at top. -1 when none.
    int lastAbove(double top, const std::function<bool(int row)>& keep) const;
    // The row's depth; NaN for a row without one.
    double depthOf(int row) const;

private:
    std::vector<std::pair<double, int>> byDepth_;  // depth, row; by depth
    std::vector<int> lastRowUpTo_;                 // the largest row among byDepth_[0..i]
    std::vector<double> depthOfRow_;
    double reach_ = 0;
};

// The one rule for a depth shown on a page from top to bottom: from its top to above its
// bottom, or at its bottom too where footIncluded (a mark drawn at the foot of the page).
inline bool depthOnPage(double depth, double top, double bottom, bool footIncluded = false)
{
    return top <= depth && (depth < bottom || (footIncluded && depth == bottom));
}

struct LogReader {
    // The document window's caption: the file's path or "Document n".
    QString caption;
    // Header inputs 1 to 18 (index 0 unused).
    std::array<QString, 19> header;
    // The "Auto." boxes of the total depth (16) and the sampling methods (13).
    bool autoDepth = false;
    bool autoSampling = false;
    QString figureNumber;
    QString figureDate;
    // The log font size box: points, "Default" or "".
    QString logFontSize;

    // Layers: 1 Top, 2 Type of Boundary, 3 Bottom, 4 Soil Type, 5 Consistency,
    // 6 Material Description, 7 Font Size.
    LogTable layers;
    // Samples: 1 top, 2 type, 3 label, 4 length, 5 blows, 6 consistency, 7-13 lab 1-7,
    // 14 remarks, 15 position, 16 offset, 17 font size.
    LogTable samples;
    // Images: 1 top, 2 target column, 3 justification, 4 scaled length, 5 file.
    LogTable images;

    // Well: per pipe the "Installed" box, casing depth, top-of-casing elevation,
    // stick-up, end cap and slotted intervals (1 top, 2 bottom).
    std::array<bool, 2> pipeInstalled{};
    std::array<QString, 2> pipeDepth;
    std::array<QString, 2> casingElevation;
    std::array<QString, 2> stickup;
    std::array<bool, 2> endCap{};
    std::array<LogTable, 2> slotted;
    bool doubleCasing = false;
    bool wellBox = false;
    QString protectorHeight;
    QString offsetDepth;
    // Backfill: 1 top, 2 bottom, 3 material. Labels: 1 depth, 2 points to, 3 text, 4 font size.
    LogTable backfill;
    LogTable wellLabels;

    // Unit words and factors (input to output).
    UnitWords units;

    // Header input index's text; "" outside 1 to 18.
    QString inputvalue(int index) const;

    // The depth indexes of the layers, samples (reaching down their lengths), images
    // and well labels, built on first use and again after their table or the units change.
    const DepthIndex& layerIndex() const;
    const DepthIndex& sampleIndex() const;
    const DepthIndex& imageIndex() const;
    const DepthIndex& wellLabelIndex() const;
    // The backfill and slotted intervals of the well (input unit), read once so that no
    // page reads their tables again.
    struct WellRows {
        struct Fill {
            double top = 0, bottom = 0;
            QString material;
        };
        std::vector<Fill> backfill;                                   // every data row
        std::array<std::vector<std::pair<double, double>>, 2> slotted;  // top, bottom; rows with a top
    };
    const WellRows& wellRows() const;
    // The sample rows of no length, in row order.
    const std::vector<int>& samplesWithoutLength() const;
    // The greatest layer top typed (input unit); none when no layer has one.
    std::optional<double> deepestLayerTop() const;
    // The greatest leading number of the layers' top cells, an empty cell reading as its
    // number (0), and the first row holding it; -1 as the row when no layer row has a
    // number (then -HUGE_VAL).
    struct DeepestRow {
        double top = -HUGE_VAL;
        int row = -1;
    };
    DeepestRow deepestLayerRow() const;
    // The sampler types the samples name, trimmed.
    const QSet<QString>& sampleTypes() const;

private:
    struct Indexes;
    mutable std::shared_ptr<Indexes> indexes_;
    const Indexes& indexes() const;
};

// The deepest layer top or installed casing depth of log, in its input depth unit;
// -100000 when it has neither.
double deepestLayerOrCasing(const LogReader& log);

// Gives log an end where its layers have none: when no row is a "Bottom" row and
// header input totalDepthColumn states a total depth not above the last layer's top,
// a "Bottom" row is added there, so the last layer ends at it. False when the log
// still has no end (no such total depth); true when it has one, or no layers.
bool endsAtTotalDepth(LogReader& log, int totalDepthColumn);

// Dataset index (0-based) of a document file; false with the reason in *error when
// the file cannot be read as XML or has no such dataset. The caption is the file's path.
bool readLogFile(const QString& file, int index, LogReader& log, QString* error = nullptr);

} // namespace stratik
