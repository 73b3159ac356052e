/*
 * Sets up a bare table view on the grid's own model and delegate, so it shows the same cells
 * without a copy of them. Mouse events on its viewport are passed to the grid and stop there, and
 * wheel events are sent on to the grid's viewport. Painting is the normal table drawing with the
 * grid's lines added on top.
 */
#include "FrozenCells.h"

#include "FlexGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPaintEvent>

FrozenCells::FrozenCells(FlexGrid* grid, Qt::Orientations frozen)
    : QTableView(grid), grid_(grid), frozen_(frozen)
{
    setModel(grid->model());
    setItemDelegate(grid->itemDelegate());
    horizontalHeader()->hide();
    verticalHeader()->hide();
    for (QHeaderView* h : {horizontalHeader(), verticalHeader()}) {
        h->setSectionResizeMode(QHeaderView::Fixed);
        // The style's own minimum would otherwise keep very narrow rows or columns wider here than
        // asked for.
        h->setMinimumSectionSize(1);
    }
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setShowGrid(false);
    setAutoScroll(false);
    setMouseTracking(true);
    // Mouse and wheel events arrive at the viewport, not at the view.
    viewport()->installEventFilter(this);
    hide();
}

bool FrozenCells::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != viewport()) return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        grid_->mouseOn(this, static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::Wheel:
        // The grid scrolls; this view only follows.
        QApplication::sendEvent(grid_->viewport(), event);
        return true;
    default: return false;
    }
}

void FrozenCells::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    // Drawn last, or the cell backgrounds would cover the lines.
    grid_->paintGridLines(*this, event->rect());
}
