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
    const int from = currentRow();
    QListWidget::dropEvent(event);
    const int to = currentRow();
    if (from >= 0 && to >= 0 && event->isAccepted())
        emit ItemMoved(to, from);
}

} // namespace stratik
