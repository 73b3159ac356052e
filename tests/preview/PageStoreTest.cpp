// The preview's page store: a page reads back exactly as drawn, whether it is still the
// newest (kept as drawn) or was compressed when the next page came, and the surface
// goes on on a white page without drawing over a page kept or on show.
#include "PageStore.h"

#include <draw/PageImageSurface.h>

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

// Page n of a run: every page differs, and page 2 is left blank.
void drawPage(draw::PageImageSurface& s, int n) {
    if (n == 2) return;
    s.setDrawWidth(n);
    for (int i = 0; i < 3 * n; ++i) s.Line(0.5, 0.5 + 0.3 * i, 8, 1 + 0.31 * i);
    s.setFontSize(8 + n);
    s.setCurrentX(1);
    s.setCurrentY(10);
    s.Print(QStringLiteral("Log of Boring B-%1").arg(n));  // grey edges: many colours
}

QImage whitePage() {
    QImage image(1020, 1320, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

TEST(PageStore, EveryPageReadsBackAsDrawnBeforeAndAfterTheNextOneComes) {
    draw::PageImageSurface surface;
    preview::PageStore store;
    store.clear();
    std::vector<QImage> drawn;
    QImage onShow;  // the first page stays on show while the later ones are drawn
    for (int n = 1; n <= 5; ++n) {
        drawPage(surface, n);
        drawn.push_back(surface.image().copy());
        store.add(surface);
        if (n == 1) onShow = store.image(1);
        EXPECT_EQ(surface.image(), whitePage()) << "the surface after page " << n;
        ASSERT_EQ(store.size(), n);
        EXPECT_EQ(store.image(n), drawn.back()) << "newest page " << n;
        EXPECT_EQ(store.image(n).dotsPerMeterX(), drawn.back().dotsPerMeterX());
        if (n > 1) {
            EXPECT_EQ(store.image(n - 1), drawn[size_t(n - 2)]) << "page " << n - 1 << " once compressed";
        }
    }
    EXPECT_EQ(onShow, drawn.front());
    // The compact form of the newest page, made on demand, is the same page.
    EXPECT_EQ(store.page(store.size()).image(), drawn.back());
    EXPECT_EQ(store.image(store.size()), drawn.back());
    for (int n = 1; n <= store.size(); ++n) EXPECT_EQ(store.image(n), drawn[size_t(n - 1)]) << n;
    // Pages drawn after the newest was compressed on demand are kept as well.
    drawPage(surface, 6);
    drawn.push_back(surface.image().copy());
    store.add(surface);
    for (int n = 1; n <= store.size(); ++n) EXPECT_EQ(store.image(n), drawn[size_t(n - 1)]) << n;
}

TEST(PageStore, NumbersOutsideTheStoreGiveNothing) {
    preview::PageStore store;
    EXPECT_TRUE(store.image(1).isNull());
    EXPECT_TRUE(store.page(1).isNull());
    draw::PageImageSurface surface;
    drawPage(surface, 1);
    store.add(surface);
    for (int n : {0, -1, 2, INT_MIN, INT_MAX}) {
        EXPECT_TRUE(store.image(n).isNull()) << n;
        EXPECT_TRUE(store.page(n).isNull()) << n;
    }
    store.clear();
    EXPECT_EQ(store.size(), 0);
    EXPECT_TRUE(store.image(1).isNull());
}

}  // namespace
