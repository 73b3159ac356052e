#pragma once
// The preview's page: a persistent white image of 8.5 by 11 inches at 120 dpi,
// portrait or landscape, in inches by default.
#include "draw/DrawingSurface.h"
#include "draw/StoredPage.h"

#include <QImage>
#include <QPainter>

namespace draw {

class PageImageSurface : public DrawingSurface {
public:
    static constexpr double kDpi = 120.0;

    // orientation 0 portrait, any other value landscape.
    explicit PageImageSurface(int orientation = 0);
    // The same on blank, when it is blankPage(orientation)'s image (fresh memory costs
    // a fault a page on first touch, so blank may be made on another thread).
    PageImageSurface(int orientation, QImage blank);
    // A white page image of the shape orientation gives, at kDpi.
    static QImage blankPage(int orientation);
    ~PageImageSurface() override;

    int orientation() const { return orientation_; }
    // Changes the page shape; the page is cleared.
    void setOrientation(int orientation);
    // Makes the page white and moves the current point to the top left.
    void clear();
    // Hands over the page drawn, and goes on on a white page, as clear() does: on spare's
    // memory when spare is a page of this shape that nothing else holds (its pixels are
    // overwritten), else on new memory. A page kept this way is not copied. The next
    // page's memory is made ready only when the surface is used again: a job's last page
    // costs none, and a preview's first page is shown without waiting for it.
    QImage takePage(QImage spare = {});
    // A compact copy of what is drawn.
    StoredPage storePage() { return StoredPage::fromImage(image()); }
    // What is drawn.
    const QImage& image() {
        readyPage();
        return image_;
    }

protected:
    // Everything drawn goes through here, so the page is no longer known to be white.
    QPainter* painter() override {
        readyPage();
        white_ = false;
        return &painter_;
    }

private:
    // Begins a white page; its memory (spare's when that will do) is made when first used.
    void beginPage(QImage spare = {});
    void readyPage() {
        if (image_.isNull()) makePage();
    }
    void makePage();

    int orientation_;
    QImage image_;  // null between a page taken and the next use
    QImage spare_;  // memory for that next page, if any
    QPainter painter_;
    bool white_ = false;  // nothing drawn since the page was made or cleared: clearing is a no-op
};

}  // namespace draw
