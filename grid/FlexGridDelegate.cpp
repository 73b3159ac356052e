/*
 * Draws one cell per paint call, back to front: background, picture, text, then the dotted frame
 * of the current cell. Colours, selection and font are read from the grid on each call and not
 * kept here, so a repaint is enough to show a changed setting. Picture and text are both placed
 * through alignmentOfCode.
 */
#include "FlexGridDelegate.h"

#include "FlexGrid.h"
#include "GridArithmetic.h"
#include "OleColor.h"

#include <QPainter>

Qt::Alignment alignmentOfCode(int code, const QString& text)
{
    // Codes outside 0..8 end here, which keeps the table lookups below in range.
    if (code < 0 || code > 8) {
        return Qt::AlignVCenter | (isNumber(text) ? Qt::AlignRight : Qt::AlignLeft);
    }
    static constexpr Qt::AlignmentFlag horizontal[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    static constexpr Qt::AlignmentFlag vertical[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    // Codes run top to bottom within each horizontal position: 5 gives 5 / 3 = 1, centre, and 5 %
    // 3 = 2, bottom.
    return horizontal[code / 3] | vertical[code % 3];
}

FlexGridDelegate::FlexGridDelegate(FlexGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

void FlexGridDelegate::paint(QPainter* p, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const
{
    const int r = index.row(), c = index.column();
    const FlexCell& cell = grid_->cellAt(r, c);
    const bool fixed = r < grid_->FixedRows() || c < grid_->FixedCols();
    const bool current = r == grid_->Row() && c == grid_->Col();
    // The selection may reach up or left of the current cell, hence min and max: Row 5 with RowSel
    // 2 covers rows 2 to 5.
    const bool selected = !fixed && !current &&
                          r >= std::min(grid_->Row(), grid_->RowSel()) &&
                          r <= std::max(grid_->Row(), grid_->RowSel()) &&
                          c >= std::min(grid_->Col(), grid_->ColSel()) &&
                          c <= std::max(grid_->Col(), grid_->ColSel());
    const QRect rect = option.rect;

    QColor back = colorFromOle(fixed ? grid_->BackColorFixed : grid_->BackColor);
    QColor fore = colorFromOle(fixed ? grid_->ForeColorFixed : grid_->ForeColor);
    if (selected) {
        back = colorFromOle(grid_->BackColorSel);
        fore = colorFromOle(grid_->ForeColorSel);
    } else if (cell.foreColor.isValid()) {
        fore = cell.foreColor;
    }
    p->save();
    p->fillRect(rect, back);

    const QRect inner = rect.adjusted(2, 1, -2, -1);
    if (!cell.picture.isNull()) {
        const QSize size = cell.picture.deviceIndependentSize().toSize();
        const QRect place = QStyle::alignedRect(Qt::LeftToRight,
                                                alignmentOfCode(cell.pictureAlignment, {}),
                                                size, inner);
        p->drawPixmap(place.topLeft(), cell.picture);
    }
    if (!cell.text.isEmpty()) {
        p->setPen(fore);
        p->setFont(grid_->font());
        int flags = int(alignmentOfCode(cell.alignment, cell.text));
        if (grid_->WordWrap()) flags |= Qt::TextWordWrap;
        p->drawText(inner, flags, cell.text);
    }
    // The cell's right and bottom edges are drawn for all cells at once (FlexGrid::paintGridLines).
    if (current && !fixed) {
        QPen focus(fore);
        focus.setStyle(Qt::DotLine);
        p->setPen(focus);
        // The outline ends one pixel beyond the rectangle's width and height: in a cell 100 pixels
        // wide it runs from 1 to 98, leaving 99 to the grid line.
        p->drawRect(rect.adjusted(1, 1, -2, -2));
    }
    p->restore();
}
