#pragma once
// A view of a FlexGrid's fixed rows, fixed columns or their corner, laid over
// the grid while it is scrolled, so headings and row numbers stay in sight.
// It shares the grid's cells and painting and hands its mouse to the grid.
#include <QTableView>

class FlexGrid;

class FrozenCells : public QTableView {
public:
    // frozen: Qt::Vertical keeps the fixed rows, Qt::Horizontal the fixed
    // columns, both the corner.
    FrozenCells(FlexGrid* grid, Qt::Orientations frozen);
    Qt::Orientations frozen() const { return frozen_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    FlexGrid* grid_;
    Qt::Orientations frozen_;
};
