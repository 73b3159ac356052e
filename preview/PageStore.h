#pragma once
// The pages of a preview run, page n at index n. Compressing a page costs about as much
// as drawing it, so the newest page is kept as drawn and compressed only when the next
// one comes (or when its compact form is asked for): the first page can be shown
// before anything is compressed, and shows exactly as it does when paged back to.
//
// The compact pages kept in memory stay within a bound: past it, the oldest are moved
// to a temporary file of the run (removed from the folder as soon as it is made, so it
// goes with the program whatever happens) and read back when asked for. A page that
// cannot be written there stays in memory: no page is ever lost.
#include <draw/StoredPage.h>

#include <QImage>

#include <memory>
#include <vector>

class QFile;

namespace draw {
class PageImageSurface;
}

namespace preview {

class PageStore {
public:
    // The bytes of compact pages kept in memory when no other bound is set: a few
    // hundred pages of a dense log.
    static constexpr qsizetype kDefaultMemoryBound = 32 << 20;

    PageStore();
    ~PageStore();
    // Adds the page surface has drawn after the last page, as it is, and has the surface
    // go on on a white page: on the memory of the page before, once that is compressed,
    // else on new memory.
    void add(draw::PageImageSurface& surface);
    // Drops every page.
    void clear();
    int size() const { return int(pages_.size()); }
    // The page's pixels, or a null image when there is no page with that number.
    QImage image(int pagenum) const;
    // The page in its compact form, or a null page when there is none with that number
    // (or when it was moved to the file and cannot be read back). Valid until the next call.
    const draw::StoredPage& page(int pagenum) const;

    // The bytes the stored pages hold in memory: the compact pages kept there and the
    // newest page as drawn.
    qsizetype bytesInMemory() const;
    // Sets the bound of the compact pages kept in memory; pages past it move at once.
    void setMemoryBound(qsizetype bytes);
    qsizetype memoryBound() const { return bound_; }

private:
    struct Slot {
        draw::StoredPage page;  // null once moved to the file, or while newest_ holds it
        qint64 offset = -1;     // where its bytes are in the file; -1 while in memory
        qint64 length = 0;
    };
    // Compresses the newest page; returns the memory it was kept in.
    QImage packNewest() const;
    // Moves the oldest compact pages kept in memory to the file until the rest fit the bound.
    void keepWithinBound() const;

    // The compact form is made on demand; both stay the same page.
    mutable std::vector<Slot> pages_;
    mutable QImage newest_;
    mutable qsizetype compactBytes_ = 0;  // of the compact pages in memory
    mutable size_t firstInMemory_ = 0;    // the pages before it are in the file, or stayed for good
    mutable std::unique_ptr<QFile> file_;
    mutable bool fileFailed_ = false;
    mutable draw::StoredPage readBack_;  // the last page read back from the file
    qsizetype bound_ = kDefaultMemoryBound;
};

}  // namespace preview
