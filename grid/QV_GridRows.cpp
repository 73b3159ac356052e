/*
 * Carries out row inserts and deletes, check cell painting, clearing, hiding and column fitting on
 * the inner grid. An insert or delete commits open editors, shifts the text, then brings check
 * pictures and row numbers back in line before its signal is raised. The text of a check cell is
 * its state, "U" unchecked or "C" checked, and the picture is derived from it. moveRowsUp leaves
 * the row count alone, so its callers drop the emptied last row themselves.
 */
#include <grid/QV_Grid.h>

#include "FlexGrid.h"
#include "GridArithmetic.h"
#include "QV_GridPrivate.h"

#include <QComboBox>
#include <QLineEdit>

namespace {
void checkRowArgument(int row, int first, int last)
{
    if (row < first || row > last) throw GridError(GridError::SubscriptOutOfRange, "Subscript out of range");
}
}  // namespace

// ---- helpers of the control ----

void QV_GridPrivate::numberRows()
{
    FlexGrid* g = MSFlexGrid1;
    if (g->Cols() == 0) return;
    FlexGrid::Batch batch(*g);
    // The number is the row index: with FixedRows 2 the first data row shows 2.
    for (int i = g->FixedRows(); i < g->Rows(); ++i) g->TextMatrix(i, 0, QString::number(i));
}

// Fills only empty check cells, so a "C" keeps its state when this runs again. Picture and colour
// are set through the current cell, whose position is therefore saved and put back.
void QV_GridPrivate::paintCheckCells()
{
    if (!colTypesReady) return;
    FlexGrid* g = MSFlexGrid1;
    const int row = g->Row(), col = g->Col();
    bool moved = false;
    for (int r = 1; r < g->Rows(); ++r)
        for (int c = 0; c < g->Cols(); ++c) {
            if (colType(c) != eCheckbox || !g->TextMatrix(r, c).isEmpty()) continue;
            g->Row(r);
            g->Col(c);
            moved = true;
            g->CellPictureAlignment(4);
            g->CellPicture(imgUnchecked);
            g->Text(QStringLiteral("U"));
            g->CellForeColor(0xFFFFFF);  // the marker text does not show on a white cell
        }
    if (!moved) return;
    g->Row(std::clamp(row, 0, g->Rows() - 1));
    g->Col(std::clamp(col, 0, g->Cols() - 1));
}

// Writes to the cell records directly, so the current cell stays put, unlike in paintCheckCells.
void QV_GridPrivate::syncCheckPictures(int firstRow, int lastRow)
{
    // Row moves copy text only; the check pictures follow their text so that
    // a moved "C" still shows checked.
    FlexGrid* g = MSFlexGrid1;
    for (int c = 0; c < g->Cols(); ++c) {
        // HideCol took the pictures off a hidden column and restores them from the text when it is
        // shown.
        if (colType(c) != eCheckbox || g->ColWidth(c) == 0) continue;
        // Clipped to existing rows below row 0: firstRow 0 starts at 1.
        for (int r = std::max(firstRow, 1); r <= std::min(lastRow, g->Rows() - 1); ++r) {
            FlexCell& cell = g->cellFormat(r, c);
            const QString& text = g->cellAt(r, c).text;
            cell.picture = text == QLatin1String("C")   ? imgChecked
                           : text == QLatin1String("U") ? imgUnchecked
                                                        : QPixmap();
            cell.pictureAlignment = 4;
            if (!cell.picture.isNull()) cell.foreColor = Qt::white;
        }
    }
}

// Fixed columns do not count, so with one fixed column a row holding just its number is blank.
bool QV_GridPrivate::rowHasText(int row) const
{
    FlexGrid* g = MSFlexGrid1;
    for (int c = g->FixedCols(); c < g->Cols(); ++c)
        if (!g->TextMatrix(row, c).isEmpty()) return true;
    return false;
}

// Rows + 1, the rows from currentrow on move down, row currentrow is emptied.
void QV_GridPrivate::moveRowsDown(int currentrow)
{
    FlexGrid* g = MSFlexGrid1;
    // Rows itself is allowed and appends: with 5 rows, index 5 becomes the new last row. Checked
    // first, so a refused index changes nothing.
    checkRowArgument(currentrow, 0, g->Rows());
    // An open editor belongs to its cell: written there before the rows move,
    // it cannot later overwrite the row that moved into its place.
    commitEditors();
    // The extra row must exist before the shift, to take the text of the old last row.
    g->Rows(g->Rows() + 1);
    g->shiftTextDown(currentrow);
    g->Row(currentrow);
    {
        FlexGrid::Batch batch(*g);
        for (int c = 0; c < g->Cols(); ++c) g->TextMatrix(currentrow, c, QString());
    }
    syncCheckPictures(currentrow, g->Rows() - 1);
    // Column 0 of the new row was just emptied, and the rows below it have new indexes.
    if (AutoNumberRows) numberRows();
}

// The rows below currentrow move up and the last row is emptied; the count stays.
void QV_GridPrivate::moveRowsUp(int currentrow)
{
    FlexGrid* g = MSFlexGrid1;
    // Here the row must already exist, so the highest index is Rows - 1.
    checkRowArgument(currentrow, 0, g->Rows() - 1);
    commitEditors();
    g->shiftTextUp(currentrow);
    syncCheckPictures(currentrow, g->Rows() - 1);
    if (AutoNumberRows) numberRows();
}

void QV_GridPrivate::selectRowUnderMouse(OLE_COLOR selColor)
{
    FlexGrid* g = MSFlexGrid1;
    if (g->MouseRow() < 0) return;
    g->Row(g->MouseRow());
    // A header row under the mouse becomes the current row, but the selection is not extended over
    // it.
    if (g->Row() < g->FixedRows()) return;
    g->Col(0);
    g->RowSel(g->Row());
    g->ColSel(g->Cols() - 1);
    g->BackColorSel = selColor;
    g->colorsChanged();
}

void QV_GridPrivate::menuDeleteRow()
{
    FlexGrid* g = MSFlexGrid1;
    moveRowsUp(g->Row());
    g->Col(g->FixedCols());
    g->Rows(g->Rows() - 1);
    // The menu keeps one data row to type into.
    if (g->FixedRows() == g->Rows()) {
        // With one fixed and one data row, the delete takes Rows from 2 to 1 and this brings it
        // back to 2.
        g->Rows(g->Rows() + 1);
        if (AutoNumberRows) numberRows();
    }
    g->layOutNow();
    emit q->DeletedRow();
}

// ---- members ----

void QV_Grid::InsertRow(int currentrow)
{
    d->moveRowsDown(currentrow);
    // moveRowsDown made the new row current, so the current cell becomes its first non-fixed one.
    d->MSFlexGrid1->Col(d->MSFlexGrid1->FixedCols());
    d->MSFlexGrid1->layOutNow();
    // Raised last, so a handler sees the shifted and renumbered rows.
    emit InsertedRow();
}

void QV_Grid::DeleteRow(int currentrow)
{
    FlexGrid* g = d->MSFlexGrid1;
    d->moveRowsUp(currentrow);
    g->Col(g->FixedCols());
    // Drops the row moveRowsUp emptied. Unlike menuDeleteRow, this may leave no data row.
    g->Rows(g->Rows() - 1);
    g->layOutNow();
    emit DeletedRow();
}

void QV_Grid::MenuInsertRow_Click()
{
    FlexGrid* g = d->MSFlexGrid1;
    const int r0 = g->Row();
    if (!d->AllowMultipleBlankRows) {
        // Headers count as filled: with FixedRows 1 and current row 1, only row 1 itself is tested
        // for text.
        const bool aboveHasText = r0 <= g->FixedRows() || d->rowHasText(r0 - 1);
        if (!aboveHasText || !d->rowHasText(r0)) return;
    }
    InsertRow(r0);
}

void QV_Grid::Clear()
{
    d->MSFlexGrid1->Clear();
    d->Text1->clear();
    d->hideEditor(d->Text1);
    for (QComboBox* box : d->Combo1) {
        if (!box) continue;
        d->hideEditor(box);
        // Resets the choice only; the list entries stay.
        box->setCurrentIndex(-1);
        box->setEditText(QString());
    }
    // Clearing also emptied the check cells, so they get their "U" and picture again.
    d->paintCheckCells();
}

void QV_Grid::RemoveItem(int index)
{
    d->MSFlexGrid1->RemoveItem(index);
    d->closeEditors();
}

void QV_Grid::AutoColWidth(const QVariant& startcol, const QVariant& endcol)
{
    FlexGrid* g = d->MSFlexGrid1;
    // No arguments mean every column, startcol 2 alone means just column 2, and endcol 4 alone
    // means columns 0 to 4.
    const int first = startcol.isValid() ? startcol.toInt() : 0;
    const int last = endcol.isValid() ? endcol.toInt() : (startcol.isValid() ? first : g->Cols() - 1);
    // Measured with the control's own font, which the headings were sized for.
    const QFontMetrics metrics(font());
    for (int c = first; c <= last; ++c)
        g->ColWidth(c, headingFitTwips(pixelsToTwips(metrics.horizontalAdvance(g->TextMatrix(0, c)))));
}

void QV_Grid::ColWidthAuto(int col)
{
    FlexGrid* g = d->MSFlexGrid1;
    int64_t others = 0;  // many wide columns pass the range of int
    for (int c = 0; c < g->Cols(); ++c)
        if (c != col) others += g->ColWidth(c);
    // Without a result the column keeps its present width.
    if (const auto width = leftoverWidthTwips(Width(), others)) g->ColWidth(col, *width);
}

bool QV_Grid::HideCol(int col) const { return d->MSFlexGrid1->ColWidth(col) == 0; }

void QV_Grid::HideCol(int col, bool hide)
{
    FlexGrid* g = d->MSFlexGrid1;
    // Hiding takes off the pictures but leaves the "U" or "C" text, which tells what to put back
    // on showing.
    if (d->colType(col) == eCheckbox) {
        g->Col(col);
        for (int r = 1; r < g->Rows(); ++r) {
            g->Row(r);
            if (hide)
                g->CellPicture(QPixmap());
            else if (g->Text() == QLatin1String("U"))
                g->CellPicture(d->imgUnchecked);
            else if (g->Text() == QLatin1String("C"))
                g->CellPicture(d->imgChecked);
        }
    }
    if (hide)
        g->ColWidth(col, 0);
    else
        g->ColWidth(col, col > 0 ? g->ColWidth(col - 1) : -1);  // column 0: the default width
}

bool QV_Grid::HideRow(int row) const { return d->MSFlexGrid1->RowHeight(row) == 0; }

void QV_Grid::HideRow(int row, bool hide)
{
    FlexGrid* g = d->MSFlexGrid1;
    // Text and CellPicture work on the current cell, so the row is made current before its columns
    // are visited.
    g->Row(row);
    for (int c = 1; c < g->Cols(); ++c) {
        if (d->colType(c) != eCheckbox) continue;
        g->Col(c);
        if (hide)
            g->CellPicture(QPixmap());
        else if (g->Text() == QLatin1String("U"))
            g->CellPicture(d->imgUnchecked);
        else if (g->Text() == QLatin1String("C"))
            g->CellPicture(d->imgChecked);
    }
    if (hide)
        g->RowHeight(row, 0);
    else
        g->RowHeight(row, row > 0 ? g->RowHeight(row - 1) : -1);  // row 0: the default height
}
