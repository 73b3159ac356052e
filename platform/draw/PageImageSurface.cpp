#include "draw/PageImageSurface.h"

#include "draw/LargeImage.h"

#include <cmath>

namespace draw {

PageImageSurface::PageImageSurface(int orientation)
    : DrawingSurface(kDpi, 8.5, 11.0, kInches), orientation_(orientation ? 1 : 0) {
    allocate();
}

PageImageSurface::~PageImageSurface() { painter_.end(); }

void PageImageSurface::allocate() {
    if (painter_.isActive()) painter_.end();
    const double w = orientation_ ? 11.0 : 8.5, h = orientation_ ? 8.5 : 11.0;
    setPageInches(w, h);
    const QSize size(int(std::lround(w * kDpi)), int(std::lround(h * kDpi)));
    image_ = largeImage(size, QImage::Format_RGB32);
    if (image_.isNull()) image_ = QImage(size, QImage::Format_RGB32);
    const int dpm = int(std::lround(kDpi / 0.0254));
    image_.setDotsPerMeterX(dpm);
    image_.setDotsPerMeterY(dpm);
    image_.fill(Qt::white);
    painter_.begin(&image_);
    beginBlankPage();
}

void PageImageSurface::setOrientation(int orientation) {
    orientation_ = orientation ? 1 : 0;
    allocate();
}

void PageImageSurface::clear() {
    painter_.save();
    painter_.setCompositionMode(QPainter::CompositionMode_Source);
    painter_.fillRect(image_.rect(), Qt::white);
    painter_.restore();
    beginBlankPage();
}

}  // namespace draw
