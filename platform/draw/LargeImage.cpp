#include "draw/LargeImage.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <system_error>
#include <thread>

namespace draw {
namespace {

constexpr size_t kLargePage = size_t(2) << 20;
constexpr uintptr_t kTouchThreads = 2;

// The system's memory page size, or 0 when it is not a usable power of two.
uintptr_t systemPageSize() {
    const long size = sysconf(_SC_PAGESIZE);
    const auto page = size > 0 ? uintptr_t(size) : 0;
    return (page & (page - 1)) == 0 ? page : 0;
}

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23  // Linux 5.14; older systems refuse it
#endif

// Asks the system to back the whole pages within [from, to) now, in one call: the part
// pages at the ends may be another's. Advice only, and the contents stay as they are.
void backWholePages(uintptr_t from, uintptr_t to, uintptr_t page) {
    const uintptr_t begin = (from + page - 1) & ~(page - 1), end = to & ~(page - 1);
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
}

}  // namespace

QImage largeImage(QSize size, QImage::Format format) {
    if (size.isEmpty()) return {};
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    // Rows padded to 4 bytes, as QImage keeps them; sizes in 64 bits.
    if (depth <= 0) return {};
    const qint64 rowBytes = (qint64(size.width()) * depth + 31) / 32 * 4;
    if (rowBytes > std::numeric_limits<int>::max()) return {};
    const qint64 bytes = rowBytes * size.height();  // below 2^62
    const size_t rounded = (size_t(bytes) + kLargePage - 1) / kLargePage * kLargePage;
    void* memory = std::aligned_alloc(kLargePage, rounded);
    if (!memory) return {};
    madvise(memory, rounded, MADV_HUGEPAGE);  // advice only: refused, the memory is as usual
    QImage image(static_cast<uchar*>(memory), size.width(), size.height(), qsizetype(rowBytes), format,
                 [](void* data) { std::free(data); }, memory);
    if (image.isNull()) std::free(memory);
    return image;
}

void backNow(const QImage& image) {
    const uintptr_t page = systemPageSize();
    if (image.isNull() || page == 0) return;
    const auto bits = reinterpret_cast<uintptr_t>(image.constBits());
    backWholePages(bits, bits + uintptr_t(image.sizeInBytes()), page);
}

void PageToucher::start(const QImage& image) {
    wait();
    begin_ = end_ = 0;
    const uintptr_t page = systemPageSize();
    if (image.isNull() || page == 0) return;
    const auto bits = reinterpret_cast<uintptr_t>(image.constBits());
    const uintptr_t end = bits + uintptr_t(image.sizeInBytes());
    begin_ = bits;
    end_ = end;
    // A word in each page from 'from' on, below 'to': within the image and aligned.
    // The whole pages are backed in one call first: then the touch costs about half
    // as much as a fault on each page (the system has to map them for the program
    // still, so the touch stays).
    const auto touch = [bits, end, page](uintptr_t from, uintptr_t to) {
        backWholePages(std::max(from, bits), to, page);
        for (uintptr_t at = std::max(from, (bits + 3) & ~uintptr_t(3)); at < to && at + 4 <= end;
             at = (at & ~(page - 1)) + page) {
            // Adding nothing atomically: a write that keeps whatever is there.
            std::atomic_ref<std::uint32_t>(*reinterpret_cast<std::uint32_t*>(at)).fetch_add(0, std::memory_order_relaxed);
        }
    };
    // The cost is per page and the system's, so a few threads share it.
    const uintptr_t pages = (end - (bits & ~(page - 1)) + page - 1) / page;
    const uintptr_t parts = std::clamp<uintptr_t>(std::thread::hardware_concurrency(), 1, kTouchThreads);
    const uintptr_t share = (pages + parts - 1) / parts * page;
    try {
        for (uintptr_t from = bits & ~(page - 1); from < end; from += share)
            done_.push_back(std::async(std::launch::async, touch, from, std::min(end, from + share)));
    } catch (const std::system_error&) {
        // No more threads to be had: the rest comes on first touch, as it would anyway.
    }
}

bool PageToucher::touched(const QImage& image) const {
    const auto bits = reinterpret_cast<uintptr_t>(image.constBits());
    return !image.isNull() && bits >= begin_ && bits + uintptr_t(image.sizeInBytes()) <= end_;
}

void PageToucher::wait() {
    for (std::future<void>& part : done_) part.get();
    done_.clear();
}

}  // namespace draw
