#include "main/DragList.h"

#include <QDropEvent>

namespace stratik {

DragList::DragList(QWidget* parent) : QListWidget(parent)
{
    setDragDropMode(QAbstractItemView::InternalMove);
    setDefaultDropAction(Qt::MoveAction);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void DragList::moveItem(int from, int to)
{
    if (from < 0 || from >= count() || to < 0 || to >= count())
        return;
    QListWidgetItem* item = takeItem(from);
    insertItem(to, item);
    setCurrentRow(to);
    emit ItemMoved(to, from);
}

void DragList::dropEvent(QDropEvent* event)
{
    // The dragged item is the selected one; the list moves the item itself, so its
    // row afterwards is the new position.
    QListWidgetItem* dragged = currentItem();
    const int from = dragged ? row(dragged) : -1;
    QListWidget::dropEvent(event);
    const int to = dragged ? row(dragged) : -1;
    if (from >= 0 && to >= 0)
        emit ItemMoved(to, from);
}

} // namespace stratik
