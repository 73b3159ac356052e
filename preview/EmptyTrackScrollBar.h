#pragma once
// A scroll bar that shows an empty track while it has nothing to scroll: a handle the
// length of the track would offer a drag that does nothing, and drawing one along the
// whole window is a large share of the preview's first paint.
#include <QScrollBar>

class EmptyTrackScrollBar : public QScrollBar {
public:
    EmptyTrackScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {}

protected:
    void paintEvent(QPaintEvent* event) override;
};
