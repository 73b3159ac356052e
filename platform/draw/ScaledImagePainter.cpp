#include "draw/ScaledImagePainter.h"

#include <QPainter>

namespace draw {

void ScaledImagePainter::paint(QPaintDevice& device, const QRect& dirty, const QImage& image, QSize viewSize) {
    QPainter p(&device);
    if (image.isNull() || viewSize.isEmpty()) {
        p.fillRect(dirty, Qt::white);
        return;
    }
    // Shrunk below two thirds, a blend of neighbours breaks up letters and can drop a
    // line one pixel wide: the page is averaged over its pixels, once per size.
    if (qint64(viewSize.width()) * 3 < qint64(image.width()) * 2 ||
        qint64(viewSize.height()) * 3 < qint64(image.height()) * 2) {
        if (shrunk_.size() != viewSize || shrunkFrom_ != image.cacheKey()) {
            shrunk_ = image.scaled(viewSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            shrunkFrom_ = image.cacheKey();
        }
        p.drawImage(dirty.topLeft(), shrunk_, dirty);
        return;
    }
    shrunk_ = QImage();
    if (image.width() > viewSize.width() || image.height() > viewSize.height()) {
        // Shrunk less: only the dirty part is drawn, each pixel blended from its four
        // nearest in the page, sampled from the whole page so parts painted apart meet
        // without a seam (and no smoothed copy of the page is made).
        p.setClipRect(dirty);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRectF(QPointF(0, 0), QSizeF(viewSize)), image);
        return;
    }
    // Enlarged: map the dirty rectangle back to the image so only the visible part is scaled.
    const double sx = double(image.width()) / viewSize.width(), sy = double(image.height()) / viewSize.height();
    const QRectF source(dirty.x() * sx, dirty.y() * sy, dirty.width() * sx, dirty.height() * sy);
    p.drawImage(QRectF(dirty), image, source);
}

}  // namespace draw
