#pragma once
// The editor's columns grid: one row per log column (row r is the column whose
// Index is r), its set-up and the width arithmetic over it.
#include <QString>
#include <vector>

class QV_Grid;

namespace stratik {

// Grid columns.
enum ColumnsGridCol { kColEnabled = 1, kColMapsTo, kColLabel, kColTicks, kColRotation, kColDescription, kColWidth };

// The printable width of the log, inches; columns from row 3 on share it.
inline constexpr double kPrintableWidth = 6.55;
// The left edges of rows 1 and 2, which take no width.
inline constexpr double kFirstLeft = 0.35, kSecondLeft = 0.65;

// Empties the grid and gives it 8 columns and 5 rows, the headings and the pick lists.
void setUpColumnsGrid(QV_Grid& grid);

// Sizes the grid's columns to their texts (headings and cells, a drop-down column
// with room for its arrow); the description column also takes what is left of the
// grid's width. Returns the pixels the columns need side by side.
int fitColumnsGrid(QV_Grid& grid);

// The cell's text, "" for a cell outside the grid.
QString cell(const QV_Grid& grid, int row, int col);
// True when the row's "Enabled" cell is exactly "Yes".
bool rowEnabled(const QV_Grid& grid, int row);

// 6.55 less the widths (leading numbers) of the enabled rows from 3 on, rounded to
// 2 decimals, and the caption that shows it.
double widthRemaining(const QV_Grid& grid);
QString widthRemainingText(const QV_Grid& grid);

// Left edge and width of each row (index = row; entry 0 unused): rows 1 and 2 at
// 0.35 and 0.65 with no width; each later row starts where the one before ends and
// is as wide as its width cell when enabled, else 0.
struct ColumnEdges {
    std::vector<double> left, width;
};
ColumnEdges columnEdges(const QV_Grid& grid);

} // namespace stratik
