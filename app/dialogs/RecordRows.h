#pragma once
// The rows a layer, sample or image dialog edits. The document window holds them in
// its grids and hands the dialog this view of them, so the dialogs never see the
// window itself.
class QV_Grid;

namespace stratik {

enum class RecordKind : int { Layers, Samples, Images };

class RecordRows {
public:
    // The grid holding the rows of kind.
    virtual QV_Grid* recordGrid(RecordKind kind) const = 0;
    // Fills the open record dialog of kind from grid row row.
    virtual void editRecord(RecordKind kind, int row) = 0;
    // Writes the open record dialog's row into grid row row; rows outside the data
    // rows are never written.
    virtual void putRecord(RecordKind kind, int row) = 0;
    // Deletes a data row; the grid keeps one blank data row.
    virtual void deleteRecordRow(RecordKind kind, int row) = 0;

protected:
    ~RecordRows() = default;
};

} // namespace stratik
