#include "PageStore.h"

#include <draw/PageImageSurface.h>

#include <utility>

namespace preview {

PageStore::~PageStore() = default;

void PageStore::add(draw::PageImageSurface& surface) {
    newest_ = surface.takePage(packNewest());
    pages_.emplace_back();
}

void PageStore::clear() {
    pages_.clear();
    newest_ = QImage();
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
