#include "draw/PageImageSurface.h"

#include "draw/LargeImage.h"

#include <cmath>
#include <utility>

namespace draw {

namespace {

// The page in inches, and in pixels at kDpi.
QSizeF pageInches(int orientation) { return orientation ? QSizeF(11.0, 8.5) : QSizeF(8.5, 11.0); }

QSize pageSize(int orientation) {
    const QSizeF inches = pageInches(orientation);
    return QSize(int(std::lround(inches.width() * PageImageSurface::kDpi)),
                 int(std::lround(inches.height() * PageImageSurface::kDpi)));
}

// Whether image has the shape and format of a page of that orientation.
bool pageShaped(const QImage& image, int orientation) {
    return image.size() == pageSize(orientation) && image.format() == QImage::Format_RGB32;
}

// Makes image a white page of kDpi pixels to the inch.
void makeWhitePage(QImage& image) {
    const int dpm = int(std::lround(PageImageSurface::kDpi / 0.0254));
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    image.fill(Qt::white);
}

}  // namespace

PageImageSurface::PageImageSurface(int orientation) : PageImageSurface(orientation, QImage()) {}

PageImageSurface::PageImageSurface(int orientation, QImage blank)
    : DrawingSurface(kDpi, 8.5, 11.0, kInches), orientation_(orientation ? 1 : 0) {
    beginPage();
    // A blank page made white elsewhere is taken as it is; otherwise the page is made
    // when first used, as after every page taken.
    if (pageShaped(blank, orientation_)) {
        image_ = std::move(blank);
        painter_.begin(&image_);
    }
}

PageImageSurface::~PageImageSurface() {
    if (painter_.isActive()) painter_.end();
}

QImage PageImageSurface::blankPage(int orientation) {
    const QSize size = pageSize(orientation);
    QImage image = largeImage(size, QImage::Format_RGB32);
    if (image.isNull()) image = QImage(size, QImage::Format_RGB32);
    makeWhitePage(image);
    return image;
}

void PageImageSurface::beginPage(QImage spare) {
    if (painter_.isActive()) painter_.end();
    image_ = QImage();
    // A page still shown or stored elsewhere is never drawn over.
    spare_ = spare.isDetached() && pageShaped(spare, orientation_) ? std::move(spare) : QImage();
    const QSizeF inches = pageInches(orientation_);
    setPageInches(inches.width(), inches.height());
    white_ = true;
    beginBlankPage();
}

void PageImageSurface::makePage() {
    if (spare_.isNull()) {
        image_ = blankPage(orientation_);
    } else {
        makeWhitePage(spare_);
        image_ = std::exchange(spare_, QImage());
    }
    painter_.begin(&image_);
}

QImage PageImageSurface::takePage(QImage spare) {
    readyPage();  // a page nothing was drawn on is a white page still
    painter_.end();
    QImage drawn = std::move(image_);
    beginPage(std::move(spare));
    return drawn;
}

void PageImageSurface::setOrientation(int orientation) {
    orientation_ = orientation ? 1 : 0;
    beginPage();
}

void PageImageSurface::clear() {
    // A job starts with a clear of a page that is white already: a screenful of writes saved.
    if (!white_) {
        painter_.save();
        painter_.setCompositionMode(QPainter::CompositionMode_Source);
        painter_.fillRect(image_.rect(), Qt::white);
        painter_.restore();
        white_ = true;
    }
    beginBlankPage();
}

}  // namespace draw
