#pragma once
// A tree view whose nodes are numbered from 1 in the order they were added (the
// numbering closes up when a node is removed). Selecting a node from code raises no
// event; a click of the user raises Click, and every mouse release MouseUp.
#include <QString>
#include <QTreeWidget>
#include <vector>

namespace stratik {

class IndexedTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit IndexedTree(QWidget* parent = nullptr);

    // Adds a node under parentIndex (0: a top-level node) and returns its index.
    int addNode(const QString& text, const QString& key = {}, int parentIndex = 0);
    // Removes node index and its descendants; false when there is no such node.
    bool removeNode(int index);
    void clearNodes();
    // Gives node index the text (and tooltip) text.
    void setNodeText(int index, const QString& text);

    int nodeCount() const { return static_cast<int>(nodes_.size()); }
    // Text and key of node index ("" when there is none); the index of the node with key (0 when none).
    QString nodeText(int index) const;
    QString nodeKey(int index) const;
    int indexOfKey(const QString& key) const;
    QStringList nodeTexts() const;

    // The selected node (0 when none); selects node index (0 or an unknown index clears the selection).
    int selectedIndex() const;
    void selectNode(int index);
    void expandNode(int index);
    // The node on the row at y (viewport pixels), whatever x; 0 when none.
    int nodeAtY(int y) const;

signals:
    void Click();
    // button 1 left, 2 right, 4 middle; shift 1 Shift, 2 Ctrl, 4 Alt, added.
    void MouseUp(int button, int shift, QPoint position);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QTreeWidgetItem* node(int index) const;
    int indexOf(const QTreeWidgetItem* item) const;

    std::vector<QTreeWidgetItem*> nodes_;
};

} // namespace stratik
