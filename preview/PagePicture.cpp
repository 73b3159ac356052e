#include "PagePicture.h"

#include <QPaintEvent>
#include <QPainter>

PagePicture::PagePicture(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Picture1"));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PagePicture::showLive(const QImage* image) {
    live_ = image;
    own_ = QImage();
    shrunk_ = QImage();
    update();
}

void PagePicture::showImage(QImage image) {
    live_ = nullptr;
    own_ = std::move(image);
    shrunk_ = QImage();
    update();
}

void PagePicture::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    const QRect dirty = event->rect();
    const QImage& img = image();
    if (img.isNull() || width() <= 0 || height() <= 0) {
        p.fillRect(dirty, Qt::white);
        return;
    }
    if (img.width() >= width()) {
        // Shrunk pages are smoothed once per size, then copied.
        if (shrunk_.size() != size() || shrunkFrom_ != img.cacheKey()) {
            shrunk_ = img.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            shrunkFrom_ = img.cacheKey();
        }
        p.drawImage(dirty.topLeft(), shrunk_, dirty);
        return;
    }
    // Enlarged pages: map the dirty rectangle back to the page so only the visible part is scaled.
    const double sx = double(img.width()) / width(), sy = double(img.height()) / height();
    const QRectF source(dirty.x() * sx, dirty.y() * sy, dirty.width() * sx, dirty.height() * sy);
    p.drawImage(QRectF(dirty), img, source);
}
