/*
 * Keeps the cells row by row in one vector, cell (r, c) at r * cols_ + c, and tells the attached
 * views what changed. Cell changes go out as dataChanged, or during a batch only set a flag that
 * the last endBatch turns into one signal for the whole grid. A new row count inserts or removes
 * rows at the end, while a new column count moves the cells to other indexes and so resets the
 * model.
 */
#include "FlexGridModel.h"

int FlexGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows_;
}

int FlexGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : cols_;
}

QVariant FlexGridModel::data(const QModelIndex& index, int role) const
{
    // Only text is served through roles; the delegate reads formats straight from the cell.
    if (!index.isValid() || role != Qt::DisplayRole) return {};
    return cell(index.row(), index.column()).text;
}

void FlexGridModel::changed(int r, int c)
{
    if (batch_ > 0) {
        batchDirty_ = true;
        return;
    }
    const QModelIndex i = index(r, c);
    emit dataChanged(i, i);
}

FlexCell& FlexGridModel::cellForFormat(int r, int c)
{
    // Announced before the caller writes, so a view must read the format later, when it repaints.
    // The reference points into cells_ and does not survive a change of shape.
    changed(r, c);
    return cells_[size_t(r) * size_t(cols_) + size_t(c)];
}

void FlexGridModel::setText(int r, int c, const QString& text)
{
    cells_[size_t(r) * size_t(cols_) + size_t(c)].text = text;
    changed(r, c);
}

void FlexGridModel::endBatch()
{
    // Batches nest: only the outermost end emits, and only if something changed.
    if (--batch_ > 0 || !batchDirty_) return;
    batchDirty_ = false;
    if (rows_ > 0 && cols_ > 0) emit dataChanged(index(0, 0), index(rows_ - 1, cols_ - 1));
}

void FlexGridModel::reserve(int rows, int cols)
{
    const size_t cells = size_t(rows) * size_t(cols);
    if (cols == cols_) {
        reserveGrowing(cells_, cells);
        return;
    }
    spare_.clear();
    spare_.reserve(cells);
}

void FlexGridModel::resize(int rows, int cols)
{
    if (rows == rows_ && cols == cols_) return;
    // Allocating before any begin call means a failure here leaves the old shape intact and the
    // views undisturbed.
    reserve(rows, cols);
    if (cols == cols_) {
        // Rows only: grow or shrink at the end without touching the rest.
        if (rows > rows_) {
            // Both bounds are inclusive: growing from 3 to 5 rows inserts 3 to 4.
            beginInsertRows({}, rows_, rows - 1);
            cells_.resize(size_t(rows) * size_t(cols));
            rows_ = rows;
            endInsertRows();
        } else {
            beginRemoveRows({}, rows, rows_ - 1);
            cells_.resize(size_t(rows) * size_t(cols));
            rows_ = rows;
            endRemoveRows();
        }
        return;
    }
    std::vector<FlexCell> next;
    next.swap(spare_);
    next.resize(size_t(rows) * size_t(cols));  // within the reserved storage
    beginResetModel();
    // Keeps the overlap of both shapes: from 3 columns to 2, cell (1, 0) moves from index 3 to 2.
    for (int r = 0; r < std::min(rows, rows_); ++r)
        for (int c = 0; c < std::min(cols, cols_); ++c)
            next[size_t(r) * size_t(cols) + size_t(c)] = std::move(cells_[size_t(r) * size_t(cols_) + size_t(c)]);
    cells_.swap(next);
    rows_ = rows;
    cols_ = cols;
    endResetModel();
}

void FlexGridModel::removeRow(int r)
{
    beginRemoveRows({}, r, r);
    const auto first = cells_.begin() + std::ptrdiff_t(r) * cols_;
    cells_.erase(first, first + cols_);
    --rows_;
    endRemoveRows();
}

void FlexGridModel::clearAll()
{
    for (FlexCell& c : cells_) c = FlexCell{};
    if (batch_ > 0) {
        batchDirty_ = true;
    } else if (rows_ > 0 && cols_ > 0) {
        emit dataChanged(index(0, 0), index(rows_ - 1, cols_ - 1));
    }
}

void FlexGridModel::reorderRows(int first, const std::vector<int>& order)
{
    std::vector<FlexCell> moved(order.size() * size_t(cols_));
    // order[i] is the old row that lands at first + i. Cells are moved out, so each row of the
    // range must appear exactly once: first 1 with order 3, 1, 2 puts old row 3 in row 1.
    for (size_t i = 0; i < order.size(); ++i)
        for (int c = 0; c < cols_; ++c)
            moved[i * size_t(cols_) + size_t(c)] = std::move(cells_[size_t(order[i]) * size_t(cols_) + size_t(c)]);
    std::move(moved.begin(), moved.end(), cells_.begin() + std::ptrdiff_t(first) * cols_);
    if (batch_ > 0) {
        batchDirty_ = true;
    } else if (!order.empty()) {
        emit dataChanged(index(first, 0), index(first + int(order.size()) - 1, cols_ - 1));
    }
}

void FlexGridModel::rowsChanged(int first, int last)
{
    if (batch_ > 0) {
        batchDirty_ = true;
    } else if (first <= last && cols_ > 0) {
        emit dataChanged(index(first, 0), index(last, cols_ - 1));
    }
}

void FlexGridModel::shiftTextDown(int first)
{
    if (first < 0 || first >= rows_ - 1) return;
    const size_t cols = size_t(cols_);
    // Runs bottom up so that each text is taken before its row is overwritten; the last row's old
    // text is lost.
    for (size_t r = size_t(rows_) - 1; r > size_t(first) + 1; --r)
        for (size_t c = 0; c < cols; ++c) cells_[r * cols + c].text = std::move(cells_[(r - 1) * cols + c].text);
    for (size_t c = 0; c < cols; ++c) cells_[(size_t(first) + 1) * cols + c].text = cells_[size_t(first) * cols + c].text;
    rowsChanged(first + 1, rows_ - 1);
}

void FlexGridModel::shiftTextUp(int first)
{
    if (first < 0 || first >= rows_) return;
    const size_t cols = size_t(cols_);
    // Runs top down for the same reason; if first is the last row, only the emptying below
    // happens.
    for (size_t r = size_t(first); r + 1 < size_t(rows_); ++r)
        for (size_t c = 0; c < cols; ++c) cells_[r * cols + c].text = std::move(cells_[(r + 1) * cols + c].text);
    for (size_t c = 0; c < cols; ++c) cells_[(size_t(rows_) - 1) * cols + c].text = QString();
    rowsChanged(first, rows_ - 1);
}
