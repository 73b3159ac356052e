#pragma once
// Images of a whole page or more. Fresh memory is handed out a 4 kB page at a time,
// each on its first touch, and on some (virtual) machines each touch costs several
// microseconds: a fresh page image then takes 20-40 ms before anything is drawn.
// These images lie in memory the system is asked to back with 2 MB pages instead.
#include <QImage>
#include <QSize>

#include <cstdint>
#include <future>
#include <vector>

namespace draw {

// A new image of size and format with undefined pixels; a null image when the size
// is empty or the memory cannot be had. Where the system has no large pages it is
// an ordinary image.
QImage largeImage(QSize size, QImage::Format format);

// Asks the system to back all of image's memory now, in one call rather than a fault
// per 4 kB page on first touch (about half the cost); the pixels are unchanged. For
// memory someone else allocated (a window's backing store). Advice only: where the
// system cannot, the pages come on first touch as usual.
void backNow(const QImage& image);

// Writes once to every 4 kB page of an image's memory on threads of their own, leaving
// the pixels as they are, so that the program's own first writes there later cost no
// more than any write: the fresh-memory cost is paid beside other work. The memory
// must stay allocated, and should not be written to elsewhere, until wait() returns;
// the destructor waits too.
class PageToucher {
public:
    PageToucher() = default;
    PageToucher(const PageToucher&) = delete;
    PageToucher& operator=(const PageToucher&) = delete;
    ~PageToucher() { wait(); }

    // Starts on image's memory (after waiting for any earlier start); a null image is
    // nothing to do.
    void start(const QImage& image);
    bool running() const { return !done_.empty(); }
    void wait();
    // True when image's memory lies within what the last start was given to touch.
    bool touched(const QImage& image) const;

private:
    std::vector<std::future<void>> done_;
    uintptr_t begin_ = 0, end_ = 0;  // what the last start was given
};

}  // namespace draw
