#pragma once
// A list whose items the user reorders by dragging; after each completed drop it
// raises ItemMoved with the item's new and old 0-based position.
#include <QListWidget>

namespace stratik {

class DragList : public QListWidget {
    Q_OBJECT
public:
    explicit DragList(QWidget* parent = nullptr);

    // Moves the item at from to position to as a completed drag does, and raises ItemMoved.
    void moveItem(int from, int to);

signals:
    void ItemMoved(int newPosition, int oldPosition);

protected:
    void dropEvent(QDropEvent* event) override;
};

} // namespace stratik
