#pragma once
// Paints a page image scaled to a view's size, only the part that needs painting;
// a page shrunk below two thirds is averaged once per size and then copied.
#include <QImage>
#include <QRect>
#include <QSize>

class QPaintDevice;

namespace draw {

class ScaledImagePainter {
public:
    // Paints the dirty part of image scaled to viewSize on device (white where there is
    // no image).
    void paint(QPaintDevice& device, const QRect& dirty, const QImage& image, QSize viewSize);
    // Drops the smoothed copy (call when the image changes in place).
    void reset() { shrunk_ = QImage(); }

private:
    QImage shrunk_;
    qint64 shrunkFrom_ = 0;
};

}  // namespace draw
