#include "templates/ColumnsGrid.h"

#include "core/Strings.h"
#include "templates/TemplateTables.h"

#include <grid/QV_Grid.h>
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
    grid.AutoColWidth();
    grid.ColWidthAuto(kColDescription);
    grid.LoadRecord(false);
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
    return text::roundHalfEven(kPrintableWidth - used, 2);
}

QString widthRemainingText(const QV_Grid& grid)
{
    return QStringLiteral("Total width remaining (in): ") + numberText(widthRemaining(grid));
}

ColumnEdges columnEdges(const QV_Grid& grid)
{
    const int rows = std::max(grid.Rows(), 3);
    ColumnEdges edges{std::vector<double>(size_t(rows), 0.0), std::vector<double>(size_t(rows), 0.0)};
    edges.left[1] = kFirstLeft;
    edges.left[2] = kSecondLeft;
    for (int r = 3; r < rows; ++r) {
        edges.left[size_t(r)] = edges.left[size_t(r - 1)] + edges.width[size_t(r - 1)];
        edges.width[size_t(r)] = rowEnabled(grid, r) ? leadingNumber(cell(grid, r, kColWidth)) : 0;
    }
    return edges;
}

} // namespace stratik
