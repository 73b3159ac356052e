#include "PageStore.h"

#include <draw/PageImageSurface.h>

#include <QDir>
#include <QTemporaryFile>

#include <utility>

namespace preview {

PageStore::PageStore() = default;
PageStore::~PageStore() = default;

void PageStore::add(draw::PageImageSurface& surface) {
    newest_ = surface.takePage(packNewest());
    pages_.emplace_back();
}

void PageStore::clear() {
    pages_.clear();
    newest_ = QImage();
    compactBytes_ = 0;
    firstInMemory_ = 0;
    file_.reset();  // the next run starts a file of its own
    fileFailed_ = false;
    readBack_ = {};
}

QImage PageStore::packNewest() const {
    if (newest_.isNull()) return {};
    Slot& slot = pages_.back();
    slot.page = draw::StoredPage::fromImage(newest_);
    compactBytes_ += slot.page.byteSize();
    keepWithinBound();
    return std::exchange(newest_, QImage());
}

void PageStore::keepWithinBound() const {
    while (compactBytes_ > bound_ && !fileFailed_ && firstInMemory_ < pages_.size()) {
        Slot& slot = pages_[firstInMemory_];
        if (slot.page.isNull()) {  // still drawn only (the newest): nothing to move
            if (firstInMemory_ + 1 == pages_.size()) return;
            ++firstInMemory_;
            continue;
        }
        if (!file_) {
            auto file = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/stratik-preview-XXXXXX"));
            if (!file->open()) {
                fileFailed_ = true;
                return;
            }
            // Only this handle reaches it now: it goes with the program, however that ends,
            // and a file another process makes under the same name later is not ours to remove.
            QFile::remove(file->fileName());
            file->setAutoRemove(false);
            file_ = std::move(file);
        }
        const QByteArray bytes = slot.page.toBytes();
        const qint64 end = file_->size();
        if (!file_->seek(end) || file_->write(bytes) != bytes.size() || !file_->flush()) {
            fileFailed_ = true;  // a full disk: the pages stay in memory
            file_->resize(end);
            return;
        }
        compactBytes_ -= slot.page.byteSize();
        slot.offset = end;
        slot.length = bytes.size();
        slot.page = {};
        ++firstInMemory_;
    }
}

void PageStore::setMemoryBound(qsizetype bytes) {
    bound_ = std::max<qsizetype>(bytes, 0);
    keepWithinBound();
}

qsizetype PageStore::bytesInMemory() const { return compactBytes_ + newest_.sizeInBytes() + readBack_.byteSize(); }

QImage PageStore::image(int pagenum) const {
    if (pagenum < 1 || pagenum > size()) return {};
    if (pagenum == size() && !newest_.isNull()) return newest_;
    return page(pagenum).image();
}

const draw::StoredPage& PageStore::page(int pagenum) const {
    static const draw::StoredPage none;
    if (pagenum < 1 || pagenum > size()) return none;
    if (pagenum == size()) packNewest();
    const Slot& slot = pages_[size_t(pagenum - 1)];
    if (slot.offset < 0) return slot.page;
    readBack_ = {};
    if (file_ && file_->seek(slot.offset)) readBack_ = draw::StoredPage::fromBytes(file_->read(slot.length));
    return readBack_;
}

}  // namespace preview
