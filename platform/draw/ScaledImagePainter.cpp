#include "draw/ScaledImagePainter.h"

#include <QPainter>

#include <thread>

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
    // A detached thread: a preparation overtaken by another size is dropped without
    // waiting for it (the thread holds its own share of the image).
    std::packaged_task<QImage()> task([image, viewSize] { return smoothed(image, viewSize); });
    pending_ = task.get_future();
    pendingFor_ = {image.cacheKey(), viewSize};
    try {
        std::thread(std::move(task)).detach();
    } catch (const std::system_error&) {
        pending_ = {};  // no thread to be had: the paint smooths it
    }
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
