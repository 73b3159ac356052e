#include "draw/ScaledImagePainter.h"

#include <QPainter>

namespace draw {

void ScaledImagePainter::paint(QPaintDevice& device, const QRect& dirty, const QImage& image, QSize viewSize) {
    QPainter p(&device);
    if (image.isNull() || viewSize.isEmpty()) {
        p.fillRect(dirty, Qt::white);
        return;
    }
    if (image.width() >= viewSize.width()) {
        if (shrunk_.size() != viewSize || shrunkFrom_ != image.cacheKey()) {
            shrunk_ = image.scaled(viewSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            shrunkFrom_ = image.cacheKey();
        }
        p.drawImage(dirty.topLeft(), shrunk_, dirty);
        return;
    }
    // Enlarged: map the dirty rectangle back to the image so only the visible part is scaled.
    const double sx = double(image.width()) / viewSize.width(), sy = double(image.height()) / viewSize.height();
    const QRectF source(dirty.x() * sx, dirty.y() * sy, dirty.width() * sx, dirty.height() * sy);
    p.drawImage(QRectF(dirty), image, source);
}

}  // namespace draw
