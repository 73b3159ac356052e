#include "PageStore.h"

#include <draw/LargeImage.h>
#include <draw/PageImageSurface.h>

#include <utility>

namespace preview {

PageStore::~PageStore() = default;

void PageStore::add(draw::PageImageSurface& surface) {
    QImage spare = packNewest();
    if (spare.isNull() && ready_.valid()) spare = ready_.get();
    newest_ = surface.takePage(std::move(spare));
    pages_.emplace_back();
}

void PageStore::clear(const QImage& shape) {
    pages_.clear();
    newest_ = QImage();
    if (ready_.valid()) ready_.wait();
    ready_ = {};
    if (shape.isNull()) return;
    const QSize size = shape.size();
    const QImage::Format format = shape.format();
    // Fresh memory costs a fault on its first touch: touched here, beside the drawing.
    ready_ = std::async(std::launch::async, [size, format] {
        QImage image = draw::largeImage(size, format);
        if (!image.isNull()) image.fill(0);
        return image;
    });
}

QImage PageStore::packNewest() const {
    if (newest_.isNull()) return {};
    pages_.back() = draw::StoredPage::fromImage(newest_);
    return std::exchange(newest_, QImage());
}

QImage PageStore::image(int pagenum) const {
    if (pagenum < 1 || pagenum > size()) return {};
    if (pagenum == size() && !newest_.isNull()) return newest_;
    return pages_[size_t(pagenum - 1)].image();
}

const draw::StoredPage& PageStore::page(int pagenum) const {
    static const draw::StoredPage none;
    if (pagenum < 1 || pagenum > size()) return none;
    if (pagenum == size()) packNewest();
    return pages_[size_t(pagenum - 1)];
}

}  // namespace preview
