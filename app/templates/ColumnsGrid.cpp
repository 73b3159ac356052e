/*
 * Sets up the grid in which log columns are edited, sizes it to its texts and computes the layout
 * from its cells. The grid itself is the only state: widthRemaining and columnEdges read it afresh
 * through cell() and rowEnabled() on each call. Both count widths from row 3 on, and only those of
 * enabled rows.
 */
#include "templates/ColumnsGrid.h"

#include "core/Strings.h"
#include "templates/TemplateTables.h"

#include "core/FormUtils.h"

#include <grid/QV_Grid.h>

#include <QFontMetrics>
#include <QStyle>

#include <algorithm>
#include <text/numbers.h>

namespace stratik {

void setUpColumnsGrid(QV_Grid& grid)
{
    grid.Clear();
    grid.LoadRecord(true);
    grid.AutoNumberRows(true);
    grid.EditEnable(true);
    grid.EditTextLength(512);
    grid.Cols(8);
    grid.Rows(5);
    grid.ForeColor(0);
    const QString pad(10, QLatin1Char(' '));
    // The order must match ColumnsGridCol: index 0 heads the row numbers, kColEnabled is 1 and
    // kColWidth is 7.
    const QStringList headings = {"Column",     "Enabled",        "Maps to:" + pad, "Label" + pad,
                                  "Ticks*",     "Label Rotation", "Description",    "Width (in)"};
    for (int c = 0; c < headings.size(); ++c)
        grid.TextMatrix(0, c, headings[c]);
    const std::pair<int, QStringList> lists[] = {
        {kColTicks, {"none", "left", "right", "both"}},
        {kColRotation, {"0", "90"}},
        {kColEnabled, {"Yes", "No"}},
        {kColMapsTo, mapsToNames()},
    };
    for (const auto& [col, items] : lists) {
        grid.ColType(col, eCombobox);
        for (const QString& item : items)
            grid.ComboBoxAddItem(col, item);
    }
    // Comes after the headings are in place, because it measures the cells' texts.
    fitColumnsGrid(grid);
    grid.LoadRecord(false);
}

int fitColumnsGrid(QV_Grid& grid)
{
    const QFontMetrics metrics(grid.font());
    const int padding = 12;
    const int arrow = grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4;
    std::vector<int> widths(size_t(std::max(grid.Cols(), 0)));
    int others = 0;
    for (int c = 0; c < grid.Cols(); ++c) {
        int widest = 0;
        for (int r = 0; r < grid.Rows(); ++r)
            widest = std::max(widest, metrics.horizontalAdvance(cell(grid, r, c).trimmed()));
        const bool dropDown = c == kColEnabled || c == kColMapsTo || c == kColTicks || c == kColRotation;
        // With a scroll bar extent of 17, arrow is 21, so a 40 pixel text needs 40 + 12 + 21 = 73
        // in a drop-down column and 52 in a plain one.
        widths[size_t(c)] = widest + padding + (dropDown ? arrow : 0);
        if (c != kColDescription)
            others += widths[size_t(c)];
    }
    // Summed before the description is stretched, so the result tells what the texts need, not
    // what the grid now fills.
    const int total = others + (kColDescription < grid.Cols() ? widths[size_t(kColDescription)] : 0);
    // The description takes the rest of the grid's width, beside its scroll bar.
    if (kColDescription < grid.Cols()) {
        const int rest = grid.width() - others - arrow - 4;
        // In a narrow grid rest can be small or negative; the description then keeps the width of
        // its own text.
        widths[size_t(kColDescription)] = std::max(widths[size_t(kColDescription)], rest);
    }
    for (int c = 0; c < grid.Cols(); ++c)
        grid.ColWidth(c, pixelsToTwips(widths[size_t(c)]));
    return total + arrow + 4;
}

QString cell(const QV_Grid& grid, int row, int col)
{
    if (row < 0 || col < 0 || row >= grid.Rows() || col >= grid.Cols())
        return {};
    return grid.TextMatrix(row, col);
}

bool rowEnabled(const QV_Grid& grid, int row) { return cell(grid, row, kColEnabled) == QLatin1String("Yes"); }

double widthRemaining(const QV_Grid& grid)
{
    double used = 0;
    for (int r = 3; r < grid.Rows(); ++r)
        if (rowEnabled(grid, r))
            used += leadingNumber(cell(grid, r, kColWidth));
    // Widths of 2 and 3.25 leave 1.3. The result goes negative when the columns take more than the
    // printable width. Rounding drops the tiny remainders of binary fractions.
    return text::roundHalfEven(kPrintableWidth - used, 2);
}

QString widthRemainingText(const QV_Grid& grid)
{
    return QStringLiteral("Total width remaining (in): ") + numberText(widthRemaining(grid));
}

ColumnEdges columnEdges(const QV_Grid& grid)
{
    // At least three entries, so that rows 1 and 2 can be set below even when the grid is shorter.
    const int rows = std::max(grid.Rows(), 3);
    ColumnEdges edges{std::vector<double>(size_t(rows), 0.0), std::vector<double>(size_t(rows), 0.0)};
    edges.left[1] = kFirstLeft;
    edges.left[2] = kSecondLeft;
    for (int r = 3; r < rows; ++r) {
        // Row 3 starts at 0.65 because row 2 has no width. If row 3 is enabled and 1.5 wide, row 4
        // starts at 2.15; if it is disabled, row 4 starts at 0.65 too.
        edges.left[size_t(r)] = edges.left[size_t(r - 1)] + edges.width[size_t(r - 1)];
        edges.width[size_t(r)] = rowEnabled(grid, r) ? leadingNumber(cell(grid, r, kColWidth)) : 0;
    }
    return edges;
}

} // namespace stratik
