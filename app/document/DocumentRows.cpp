// The document window's side of the record dialogs: which row a click opens, the
// copying of a grid row into the open dialog and back, and the small handlers of
// the layer and backfill grids.
#include "document/DocumentRows.h"

#include "dialogs/RecordConversions.h"
#include "dialogs/frmImages.h"
#include "dialogs/frmLayers.h"
#include "dialogs/frmSamples.h"
#include "document/frmDocument.h"

#include <grid/QV_Grid.h>
#include <QKeyEvent>
#include <QPointer>
#include <ui/Dialogs.h>

#include <algorithm>

namespace stratik {
namespace {

constexpr int kElements[] = {7, 19, 5};  // elements of a layer, sample and image row

// Grid column of row element i (a sample's elements 16 and 17 have none: 0).
int columnOf(RecordKind kind, int i)
{
    if (kind != RecordKind::Samples)
        return i + 1;
    return i <= 15 ? i + 1 : i == 18 ? 17 : 0;
}

QStringList columnOne(const QV_Grid* grid)
{
    QStringList cells;
    for (int r = 0; r < grid->Rows(); ++r)
        cells << grid->TextMatrix(r, 1);
    return cells;
}

// Every data cell of a grid, row by row.
QStringList dataCells(const QV_Grid* grid)
{
    QStringList cells;
    for (int r = grid->FixedRows(); r < grid->Rows(); ++r)
        for (int c = grid->FixedCols(); c < grid->Cols(); ++c)
            cells << grid->TextMatrix(r, c);
    return cells;
}

} // namespace

DocumentRows::DocumentRows(frmDocument& document) : QObject(&document), document_(document) {}

void DocumentRows::connectGrids()
{
    frmDocument& d = document_;
    // The handlers named after the grids, which tests call too.
    connect(d.QV_Grid1(), &QV_Grid::MouseUp, this, [&d](int button) { d.QV_Grid1_MouseUp(button); });
    connect(d.QV_Grid2(), &QV_Grid::MouseUp, this, [&d](int button) { d.QV_Grid2_MouseUp(button); });
    connect(d.QV_Grid3(), &QV_Grid::MouseUp, this, [&d](int button) { d.QV_Grid3_MouseUp(button); });
    connect(d.QV_GridBackfill(), &QV_Grid::LeaveCell, this, [&d] { d.QV_GridBackfill_LeaveCell(); });
    connect(d.QV_GridBackfill(), &QV_Grid::ComboTextRefused, this,
            [](int, const QString& typed) { backfillTextRefused(typed); });
    // A label typed gets the font size its cell then shows and the file then holds.
    QV_Grid* const labels = d.QV_GridLabels();
    connect(labels, &QV_Grid::CellEdited, this, [labels](int row, int col) {
        if (col == 3 && !labels->TextMatrix(row, 3).isEmpty() && labels->TextMatrix(row, 4).isEmpty())
            labels->TextMatrix(row, 4, QStringLiteral("Default"));
    });
    const std::pair<QV_Grid*, QString> wellGrids[] = {{d.qv_gridPipe(0), QStringLiteral("Slotted Intervals")},
                                                     {d.qv_gridPipe(1), QStringLiteral("Slotted Intervals")},
                                                     {d.QV_GridBackfill(), QStringLiteral("Backfill")},
                                                     {labels, QStringLiteral("Labels")}};
    for (const auto& [grid, caption] : wellGrids)
        connect(grid, &QV_Grid::LeaveCell, this, [this, grid, caption] { checkWellDepth(grid, caption); });
}

QV_Grid* DocumentRows::recordGrid(RecordKind kind) const
{
    switch (kind) {
    case RecordKind::Layers: return document_.QV_Grid1();
    case RecordKind::Samples: return document_.QV_Grid2();
    case RecordKind::Images: return document_.QV_Grid3();
    }
    return document_.QV_Grid1();
}

void DocumentRows::editRecord(RecordKind kind, int row)
{
    QV_Grid* grid = recordGrid(kind);
    const int fixed = grid->FixedRows();
    if (grid->Rows() <= fixed)
        grid->Rows(fixed + 1);
    if (kind != RecordKind::Samples && row > fixed && row - 1 < grid->Rows() &&
        grid->TextMatrix(row - 1, 1).isEmpty())
        --row;
    // Neither the titles nor a row past the end are ever loaded.
    row = std::clamp(row, fixed, grid->Rows() - 1);

    RecordRow cells;
    for (int i = 0; i < kElements[int(kind)]; ++i) {
        const int col = columnOf(kind, i);
        cells << (col == 0 ? QString() : grid->TextMatrix(row, col));
    }
    if (!recordDialog_)
        return;
    // The layer dialog's first-row rule reads recordnumber while the row is filled in.
    if (kind == RecordKind::Layers) {
        recordDialog_->recordnumber = row;
        recordDialog_->showRow(cells);
    } else {
        recordDialog_->showRow(cells);
        recordDialog_->recordnumber = row;
    }
}

void DocumentRows::putRecord(RecordKind kind, int row)
{
    QV_Grid* grid = recordGrid(kind);
    if (!recordDialog_ || row < grid->FixedRows() || row >= grid->Rows())
        return;
    const RecordRow cells = recordDialog_->rowToStore();
    for (int i = 0; i < cells.size(); ++i)
        if (const int col = columnOf(kind, i); col > 0 && col < grid->Cols())
            grid->TextMatrix(row, col, cells[i]);
}

void DocumentRows::deleteRecordRow(RecordKind kind, int row)
{
    QV_Grid* grid = recordGrid(kind);
    if (row < grid->FixedRows() || row >= grid->Rows())
        return;
    grid->DeleteRow(row);
    // As the grid's own Delete Row: one blank data row stays to type into.
    if (grid->Rows() <= grid->FixedRows())
        grid->Rows(grid->FixedRows() + 1);
}

void DocumentRows::openRecordDialog(RecordKind kind, int row)
{
    if (recordDialog_)
        return;
    frmDocument* const document = &document_;
    // A record dialog inserts, deletes and rewrites rows the spell check is walking.
    if (document->spellChecking()) {
        ui::messageBox(QStringLiteral("Please finish the spell check before editing the rows."),
                       ui::Buttons::Ok, ui::Icon::Information);
        return;
    }
    QPointer<frmDocument> self(document);
    RecordDialog* dialog = nullptr;
    switch (kind) {
    case RecordKind::Layers: dialog = new frmLayers(this, document, document->units(), &currentTemplate()); break;
    case RecordKind::Samples: dialog = new frmSamples(this, document, document->units(), currentTemplate()); break;
    case RecordKind::Images: dialog = new frmImages(this, document); break;
    }
    QPointer<RecordDialog> guard(dialog);
    recordDialog_ = dialog;
    const QStringList before = dataCells(recordGrid(kind));
    editRecord(kind, row);
    ui::execDialog(*dialog);
    // The window (and the dialog with it) may have gone while the dialog was open.
    if (!self)
        return;
    delete guard.data();
    // A dialog left without a change leaves the log as it was.
    if (dataCells(recordGrid(kind)) != before)
        document->modified(true);
}

void DocumentRows::gridMouseUp(RecordKind kind, int button)
{
    QV_Grid* grid = recordGrid(kind);
    const int row = grid->MouseRow();
    if (button == 2 || row < grid->FixedRows())
        return;
    openRecordDialog(kind, kind == RecordKind::Images ? row : rowToOpen(columnOne(grid), grid->FixedRows(), row));
}

bool DocumentRows::gridKey(QObject* watched, const QKeyEvent* event)
{
    // Enter or Space on a row of the layer, sample or image grid opens its dialog
    // as a click does, so a log can be entered without the mouse.
    const int key = event->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Space)
        return false;
    RecordKind kind;
    if (watched == document_.QV_Grid1())
        kind = RecordKind::Layers;
    else if (watched == document_.QV_Grid2())
        kind = RecordKind::Samples;
    else if (watched == document_.QV_Grid3())
        kind = RecordKind::Images;
    else
        return false;
    QV_Grid* grid = recordGrid(kind);
    const int fixed = grid->FixedRows();
    const int current = std::max(grid->Row(), fixed);
    const int row = kind == RecordKind::Images ? current : rowToOpen(columnOne(grid), fixed, current);
    // The dialog runs its own loop: open it once this key has been delivered.
    QMetaObject::invokeMethod(this, [this, kind, row] { openRecordDialog(kind, row); }, Qt::QueuedConnection);
    return true;
}

void DocumentRows::checkWellDepth(QV_Grid* grid, const QString& frameCaption)
{
    const int row = grid->Row(), col = grid->Col();
    const int lastDepthColumn = grid == document_.QV_GridLabels() ? 1 : 2;
    if (row < grid->FixedRows() || row >= grid->Rows() || col < 1 || col > lastDepthColumn)
        return;
    const QString text = grid->TextMatrix(row, col).trimmed();
    if (text.isEmpty() || isDepthText(text))
        return;
    // Said once for a text: the user who leaves it as it is to mend it later moves on
    // without the same message at every cell left.
    const ReportedWellDepth reported{grid, row, col, text};
    if (reported == lastReportedWellDepth_)
        return;
    lastReportedWellDepth_ = reported;
    ui::messageBox(notADepthMessage(u'"' + grid->TextMatrix(0, col) + QStringLiteral("\" of \"") + frameCaption + u'"',
                                    text),
                   ui::Buttons::Ok, ui::Icon::Exclamation);
    // The keyboard goes back to the cell the message is about, once the move that left
    // it is done, so the next keys put the depth right instead of landing elsewhere.
    QPointer<QV_Grid> guarded(grid);
    QMetaObject::invokeMethod(
        grid,
        [guarded, row, col] {
            if (!guarded || !guarded->isVisible() || row >= guarded->Rows() || col >= guarded->Cols())
                return;
            guarded->setFocus(Qt::OtherFocusReason);
            guarded->Row(row);
            guarded->Col(col);
        },
        Qt::QueuedConnection);
}

void DocumentRows::backfillCellLeft()
{
    QV_Grid* grid = document_.QV_GridBackfill();
    const int row = grid->Row(), col = grid->Col();
    if (row < grid->FixedRows() || row >= grid->Rows())
        return;
    if (col == 2 && row + 1 < grid->Rows())
        grid->TextMatrix(row + 1, 1, grid->TextMatrix(row, 2));
    else if (col == 1 && row > grid->FixedRows())
        grid->TextMatrix(row - 1, 2, grid->TextMatrix(row, 1));
}

void DocumentRows::backfillTextRefused(const QString& typed)
{
    ui::messageBox(QStringLiteral("\"") + typed +
                       QStringLiteral("\" begins no entry of the Backfill list: choose one of its entries."),
                   ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Backfill"));
}

} // namespace stratik
