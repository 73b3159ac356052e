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
    // overwritten), else on new memory. A page kept this way is not copied.
    QImage takePage(QImage spare = {});
    // A compact copy of what is drawn.
    StoredPage storePage() const { return StoredPage::fromImage(image_); }
    // What is drawn.
    const QImage& image() const { return image_; }

protected:
    // Everything drawn goes through here, so the page is no longer known to be white.
    QPainter* painter() override {
        white_ = false;
        return &painter_;
    }

private:
    void allocate(QImage blank = {});

    int orientation_;
    QImage image_;
    QPainter painter_;
    bool white_ = false;  // nothing drawn since the page was made or cleared: clearing is a no-op
};

}  // namespace draw
