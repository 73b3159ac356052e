#pragma once
// Paints the cells of a FlexGrid: fixed and data colours, the selection, the
// current cell, cell pictures, alignment and grid lines.
#include <QStyledItemDelegate>

class FlexGrid;

class FlexGridDelegate : public QStyledItemDelegate {
public:
    explicit FlexGridDelegate(FlexGrid* grid);
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    FlexGrid* grid_;
};

// Qt alignment of an alignment code: 0..8 = left/centre/right by top/centre/
// bottom, 9 = general (numbers right, other text left, centred vertically).
Qt::Alignment alignmentOfCode(int code, const QString& text);
