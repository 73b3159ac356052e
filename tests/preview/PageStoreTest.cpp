// The preview's page store: a page reads back exactly as drawn, whether it is still the
// newest (kept as drawn) or was compressed when the next page came.
#include "PageStore.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <climits>
#include <random>

namespace {

QImage page(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.setDotsPerMeterX(4724);  // 120 dpi
    image.setDotsPerMeterY(4724);
    image.fill(Qt::white);
    return image;
}

QImage blank() { return page(1020, 1320); }

QImage lines() {
    QImage image = page(1020, 1320);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);  // grey edges: many colours
    for (int y = 60; y < 1300; y += 37) p.drawLine(40, y, 980, y + 9);
    p.drawText(100, 100, QStringLiteral("Log of Boring B-7"));
    return image;
}

// More colours than the compact form's palette holds (fixed seed).
QImage noise() {
    QImage image = page(301, 97);
    std::mt19937 random(48);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, 0xff000000u | (random() & 0xffffffu));
    return image;
}

TEST(PageStore, EveryPageReadsBackAsDrawnBeforeAndAfterTheNextOneComes) {
    const std::vector<QImage> drawn = {lines(), blank(), noise(), page(1, 1)};
    preview::PageStore store;
    store.clear(drawn.front());  // the first page goes into memory made ready for it
    for (size_t i = 0; i < drawn.size(); ++i) {
        QImage surface = drawn[i];
        store.add(surface);
        surface.fill(Qt::black);  // the surface is drawn on again in place
        const int n = int(i) + 1;
        ASSERT_EQ(store.size(), n);
        EXPECT_EQ(store.image(n), drawn[i]) << "newest page " << n;
        EXPECT_EQ(store.image(n).dotsPerMeterX(), drawn[i].dotsPerMeterX());
        if (i > 0) EXPECT_EQ(store.image(n - 1), drawn[i - 1]) << "page " << n - 1 << " once compressed";
    }
    // The compact form of the newest page, made on demand, is the same page.
    EXPECT_EQ(store.page(store.size()).image(), drawn.back());
    EXPECT_EQ(store.image(store.size()), drawn.back());
    for (int n = 1; n <= store.size(); ++n) EXPECT_EQ(store.image(n), drawn[size_t(n - 1)]) << n;
}

TEST(PageStore, NumbersOutsideTheStoreGiveNothing) {
    preview::PageStore store;
    EXPECT_TRUE(store.image(1).isNull());
    EXPECT_TRUE(store.page(1).isNull());
    store.add(lines());
    for (int n : {0, -1, 2, INT_MIN, INT_MAX}) {
        EXPECT_TRUE(store.image(n).isNull()) << n;
        EXPECT_TRUE(store.page(n).isNull()) << n;
    }
    store.clear();
    EXPECT_EQ(store.size(), 0);
    EXPECT_TRUE(store.image(1).isNull());
}

}  // namespace
