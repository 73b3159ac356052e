#include "draw/ScaledImagePainter.h"

#include <QPainter>
#include <QThreadPool>

#include <memory>

namespace draw {
namespace {

bool shrinks(const QImage& image, QSize viewSize) {
    return !image.isNull() && !viewSize.isEmpty() && image.width() >= viewSize.width();
}

QImage smoothed(const QImage& image, QSize viewSize) {
    return image.scaled(viewSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

void ScaledImagePainter::prepare(const QImage& image, QSize viewSize) {
    if (!shrinks(image, viewSize) || (!shrunk_.isNull() && shrunkFor_.matches(image, viewSize)) ||
        (pending_.valid() && pendingFor_.matches(image, viewSize)))
        return;
    // On the program's thread pool, which the application waits for when it ends: a
    // preparation overtaken by another size is dropped without waiting for it (the
    // task holds its own share of the image).
    auto task = std::make_shared<std::packaged_task<QImage()>>([image, viewSize] { return smoothed(image, viewSize); });
    pending_ = task->get_future();
    pendingFor_ = {image.cacheKey(), viewSize};
    QThreadPool::globalInstance()->start([task] { (*task)(); });
}

void ScaledImagePainter::reset() {
    shrunk_ = QImage();
    pending_ = {};
}

void ScaledImagePainter::paint(QPaintDevice& device, const QRect& dirty, const QImage& image, QSize viewSize) {
    QPainter p(&device);
    if (image.isNull() || viewSize.isEmpty()) {
        p.fillRect(dirty, Qt::white);
        return;
    }
    if (shrinks(image, viewSize)) {
        if (shrunk_.isNull() || !shrunkFor_.matches(image, viewSize)) {
            const bool prepared = pending_.valid() && pendingFor_.matches(image, viewSize);
            shrunk_ = prepared ? pending_.get() : smoothed(image, viewSize);
            shrunkFor_ = {image.cacheKey(), viewSize};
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
