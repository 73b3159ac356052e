/*
 * Draws a 13 by 13 pixel check box on a transparent ground, adding an antialiased black tick to
 * the white square when checked.
 */
#include "CheckPictures.h"

#include <QPainter>

QPixmap checkPicture(bool checked)
{
    QPixmap pix(13, 13);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setPen(QColor(64, 64, 64));
    p.setBrush(Qt::white);
    p.drawRect(0, 0, 12, 12);
    if (checked) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::black, 2));
        p.drawPolyline(QPolygon({QPoint(3, 6), QPoint(5, 9), QPoint(10, 3)}));
    }
    return pix;
}
