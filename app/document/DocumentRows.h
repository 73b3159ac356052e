#pragma once
// The rows of the document window's record grids (layers, samples, images) as the
// record dialogs edit them: which row a click or a key opens, the copying of a grid
// row into the open dialog and back, deleting a row, and the small handlers of the
// well grids' cells. The window holds one; the dialogs get it as their RecordRows.
#include "dialogs/RecordRows.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QKeyEvent;

namespace stratik {

class RecordDialog;
class frmDocument;

class DocumentRows : public QObject, public RecordRows {
public:
    // A child of document, whose grids it edits.
    explicit DocumentRows(frmDocument& document);

    // Connects the grids' clicks and cell events to the handlers below.
    void connectGrids();

    // The rows the record dialogs edit (RecordRows).
    QV_Grid* recordGrid(RecordKind kind) const override;
    // Copies one grid row into the open record dialog: its recordnumber and its
    // controls. The row is moved onto a data row (layers and images: back onto the
    // row after the last filled one).
    void editRecord(RecordKind kind, int row) override;
    void putRecord(RecordKind kind, int row) override;
    void deleteRecordRow(RecordKind kind, int row) override;

    // A mouse button released over a record grid (2 is the right button, the grid's
    // own menu): opens the dialog of the row clicked.
    void gridMouseUp(RecordKind kind, int button);
    // Enter or Space on a record grid: opens the current row's dialog.
    bool gridKey(QObject* watched, const QKeyEvent* event);
    // Reports a depth cell of a well grid (slotted intervals, backfill, labels) left
    // holding what is not a depth.
    void checkWellDepth(QV_Grid* grid, const QString& frameCaption);
    // A backfill cell left: its depths carry over into the next and the previous row.
    void backfillCellLeft();
    // Says that what was typed into a backfill cell begins no entry of its list.
    static void backfillTextRefused(const QString& typed);

private:
    void openRecordDialog(RecordKind kind, int row);

    frmDocument& document_;
    QPointer<RecordDialog> recordDialog_;
    // The last well cell reported as holding no depth, with its text.
    struct ReportedWellDepth {
        const QV_Grid* grid = nullptr;
        int row = -1, col = -1;
        QString text;
        bool operator==(const ReportedWellDepth&) const = default;
    };
    ReportedWellDepth lastReportedWellDepth_;
};

} // namespace stratik
