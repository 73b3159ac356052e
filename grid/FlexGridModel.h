#pragma once
// The cells of the inner grid: text and the per-cell format, row-major.
#include <QAbstractTableModel>
#include <QColor>
#include <QPixmap>
#include <algorithm>
#include <vector>

// Makes room for n elements, growing by half again at least, so that growing
// one row at a time does not copy the whole grid each time.
template <class Vector>
void reserveGrowing(Vector& v, size_t n)
{
    if (n > v.capacity()) v.reserve(std::max(n, v.capacity() + v.capacity() / 2));
}

struct FlexCell {
    QString text;
    QPixmap picture;
    int pictureAlignment = 0;  // alignment code, see cellAlignment()
    int alignment = 9;         // 9 = general: numbers right, text left
    QColor foreColor;          // invalid = the grid's fore colour
};

class FlexGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    int rows() const { return rows_; }
    int cols() const { return cols_; }
    // Callers check the bounds.
    const FlexCell& cell(int r, int c) const { return cells_[size_t(r) * size_t(cols_) + size_t(c)]; }
    FlexCell& cellForFormat(int r, int c);  // marks the cell changed
    void setText(int r, int c, const QString& text);

    // Allocates what resize(rows, cols) needs, so that it cannot fail; throws
    // std::bad_alloc with nothing changed.
    void reserve(int rows, int cols);
    void resize(int rows, int cols);        // keeps the cells that stay
    void removeRow(int r);
    void clearAll();                        // text and format of every cell
    void reorderRows(int first, const std::vector<int>& order);  // order[i]: old row
    // The text of rows first .. rows - 2 moves one row down; row first keeps its own
    // (the last row's text is dropped). Formats stay where they are.
    void shiftTextDown(int first);
    // The text of rows first + 1 .. rows - 1 moves one row up; the last row is emptied.
    void shiftTextUp(int first);

    // While a batch is open, cell changes are collected into one repaint.
    void beginBatch() { ++batch_; }
    void endBatch();

private:
    void changed(int r, int c);
    void rowsChanged(int first, int last);
    int rows_ = 0;
    int cols_ = 0;
    std::vector<FlexCell> cells_;
    std::vector<FlexCell> spare_;  // storage reserved for a change of the column count
    int batch_ = 0;
    bool batchDirty_ = false;
};
