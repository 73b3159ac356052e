#pragma once
// The pages of a preview run, page n at index n. Compressing a page costs about as much
// as drawing it, so the newest page is kept as drawn and compressed only when the next
// one comes (or when its compact form is asked for): the first page can be shown
// before anything is compressed, and shows exactly as it does when paged back to.
#include <draw/StoredPage.h>

#include <QImage>
#include <vector>

namespace draw {
class PageImageSurface;
}

namespace preview {

class PageStore {
public:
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
    // The page in its compact form, or a null page when there is none with that number.
    const draw::StoredPage& page(int pagenum) const;

private:
    // Compresses the newest page; returns the memory it was kept in.
    QImage packNewest() const;

    // The compact form is made on demand; both stay the same page.
    mutable std::vector<draw::StoredPage> pages_;  // the newest one null while newest_ holds it
    mutable QImage newest_;
};

}  // namespace preview
