/*
 * Keeps a flat vector of item pointers beside the tree, so a node's number is its vector position
 * plus one and 0 stands for no node. The tree owns the items and the vector just points at them,
 * so both must change together when nodes come or go. Lookups pass through node() and indexOf(),
 * which answer null or 0 for what they don't know. Removal, new text and selection from code block
 * the widget's signals, while a mouse release raises the events that listeners act on.
 */
#include "main/IndexedTree.h"

#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QSignalBlocker>

#include <algorithm>

namespace stratik {
namespace {

constexpr int kKeyRole = Qt::UserRole + 1;

int buttonCode(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

int shiftCode(Qt::KeyboardModifiers modifiers)
{
    // The flags add up: Shift and Ctrl held together give 1 + 2 = 3.
    return (modifiers & Qt::ShiftModifier ? 1 : 0) + (modifiers & Qt::ControlModifier ? 2 : 0) +
           (modifiers & Qt::AltModifier ? 4 : 0);
}

} // namespace

IndexedTree::IndexedTree(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setExpandsOnDoubleClick(true);
}

int IndexedTree::addNode(const QString& text, const QString& key, int parentIndex)
{
    auto* item = new QTreeWidgetItem(QStringList{text});
    item->setData(0, kKeyRole, key);
    item->setToolTip(0, text);  // the pane is narrow; long names show whole on hover
    // An unknown parentIndex gives null just as 0 does, so such a node lands at the top level.
    if (QTreeWidgetItem* parent = node(parentIndex))
        parent->addChild(item);
    else
        addTopLevelItem(item);
    nodes_.push_back(item);
    return nodeCount();
}

bool IndexedTree::removeNode(int index)
{
    QTreeWidgetItem* item = node(index);
    if (!item)
        return false;
    // The node's descendants leave the numbering with it.
    std::erase_if(nodes_, [item](QTreeWidgetItem* n) {
        // The walk starts at n itself, so the removed item matches too. It reads parents of live
        // items and therefore has to run before the delete. With A = 1, its child = 2 and B = 3,
        // removing 1 makes B number 1, so indexes kept by callers go stale.
        for (QTreeWidgetItem* p = n; p; p = p->parent())
            if (p == item)
                return true;
        return false;
    });
    QSignalBlocker block(this);
    // Deleting the item also deletes its children and detaches it from the tree.
    delete item;
    return true;
}

void IndexedTree::clearNodes()
{
    QSignalBlocker block(this);
    // Emptied before clear() deletes the items, so the vector holds no dangling pointers.
    nodes_.clear();
    clear();
}

void IndexedTree::setNodeText(int index, const QString& text)
{
    QTreeWidgetItem* item = node(index);
    if (!item || item->text(0) == text)
        return;
    QSignalBlocker block(this);
    item->setText(0, text);
    item->setToolTip(0, text);
}

QTreeWidgetItem* IndexedTree::node(int index) const
{
    return index >= 1 && index <= nodeCount() ? nodes_[index - 1] : nullptr;
}

int IndexedTree::indexOf(const QTreeWidgetItem* item) const
{
    // A null item, as itemAt() returns over empty space, is not in the vector and so gives 0.
    const auto it = std::find(nodes_.begin(), nodes_.end(), item);
    return it == nodes_.end() ? 0 : static_cast<int>(it - nodes_.begin()) + 1;
}

QString IndexedTree::nodeText(int index) const
{
    const QTreeWidgetItem* item = node(index);
    return item ? item->text(0) : QString();
}

QString IndexedTree::nodeKey(int index) const
{
    const QTreeWidgetItem* item = node(index);
    return item ? item->data(0, kKeyRole).toString() : QString();
}

int IndexedTree::indexOfKey(const QString& key) const
{
    // An empty key matches nothing, since nodes added without a key all carry one. Among duplicate
    // keys the lowest index wins.
    for (int i = 1; i <= nodeCount(); ++i)
        if (!key.isEmpty() && nodeKey(i) == key)
            return i;
    return 0;
}

QStringList IndexedTree::nodeTexts() const
{
    QStringList texts;
    for (const QTreeWidgetItem* item : nodes_)
        texts << item->text(0);
    return texts;
}

int IndexedTree::selectedIndex() const
{
    const QList<QTreeWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? 0 : indexOf(selected.first());
}

void IndexedTree::selectNode(int index)
{
    QSignalBlocker block(this);
    QTreeWidgetItem* item = node(index);
    // A save or a click selects again the node that alone is selected: nothing changes,
    // and the tree scrolls only when the node is out of sight (a scroll lays the
    // tree's scroll bars out again, on every save).
    const QItemSelection selection = selectionModel()->selection();
    // size() counts selected ranges and height() the rows of one, so both being 1 means a single
    // row. isSelected() is tested as well because an item can stay current after the selection is
    // cleared.
    if (item && item == currentItem() && item->isSelected() && selection.size() == 1 && selection.first().height() == 1) {
        if (!viewport()->rect().contains(visualItemRect(item)))
            scrollToItem(item);
        return;
    }
    clearSelection();
    if (!item)
        return;
    setCurrentItem(item);
    item->setSelected(true);
    scrollToItem(item);
}

void IndexedTree::expandNode(int index)
{
    if (QTreeWidgetItem* item = node(index))
        item->setExpanded(true);
}

int IndexedTree::nodeAtY(int y) const
{
    return indexOf(itemAt(QPoint(0, y)));
}

void IndexedTree::mouseReleaseEvent(QMouseEvent* event)
{
    // The base class handles the release first, so slots see the tree as it is afterwards. A left
    // release on an item raises Click and then MouseUp; over empty space just MouseUp follows.
    QTreeWidget::mouseReleaseEvent(event);
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::LeftButton && itemAt(pos))
        emit Click();
    emit MouseUp(buttonCode(event->button()), shiftCode(event->modifiers()), pos);
}

} // namespace stratik
