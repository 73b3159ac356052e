/*
 * When minimum equals maximum, has the current style draw every part of the scroll bar but the
 * slider; any other range gets Qt's own painting.
 */
#include "EmptyTrackScrollBar.h"

#include <QPainter>
#include <QStyleOptionSlider>

void EmptyTrackScrollBar::paintEvent(QPaintEvent* event) {
    if (minimum() != maximum()) {
        QScrollBar::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionSlider option;
    initStyleOption(&option);
    option.subControls = QStyle::SubControls(QStyle::SC_All) & ~QStyle::SubControls(QStyle::SC_ScrollBarSlider);
    style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, this);
}
