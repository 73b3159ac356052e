/*
 * Paints either a borrowed image or one it holds, resetting the scaling painter when the source is
 * switched.
 */
#include "PagePicture.h"

#include <QPaintEvent>

PagePicture::PagePicture(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Picture1"));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Only the pointer is kept: image must outlive its showing here.
void PagePicture::showLive(const QImage* image) {
    live_ = image;
    own_ = QImage();
    painter_.reset();
    update();
}

void PagePicture::showImage(QImage image) {
    live_ = nullptr;
    own_ = std::move(image);
    painter_.reset();
    update();
}

void PagePicture::paintEvent(QPaintEvent* event) {
    if (live_) painter_.reset();  // the surface changes in place while the job draws
    painter_.paint(*this, event->rect(), image(), size());
}
