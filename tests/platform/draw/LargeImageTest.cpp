// Page-sized images in memory of their own: usable as any image, and no
// image at all for sizes that cannot be had.
#include "draw/LargeImage.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <climits>
#include <vector>

namespace {

TEST(LargeImage, APageImageIsDrawnOnLikeAnyOther) {
    const struct {
        QSize size;
        QImage::Format format;
    } cases[] = {{{1020, 1320}, QImage::Format_RGB32}, {{3, 5}, QImage::Format_RGB888}, {{1, 1}, QImage::Format_Mono}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        QImage images[] = {draw::largeImage(c.size, c.format), QImage(c.size, c.format)};
        for (QImage& image : images) {
            ASSERT_EQ(image.size(), c.size);
            ASSERT_EQ(image.format(), c.format);
            if (c.format == QImage::Format_Mono) image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
            image.fill(Qt::white);
            QPainter p(&image);
            p.drawLine(0, 0, c.size.width() - 1, c.size.height() - 1);
        }
        EXPECT_EQ(images[0], images[1]);
    }
}

TEST(LargeImage, SizesThatCannotBeHadGiveNoImage) {
    for (const QSize size : {QSize(0, 10), QSize(10, 0), QSize(-5, 5), QSize(INT_MAX, INT_MAX), QSize(INT_MAX, 1)}) {
        EXPECT_TRUE(draw::largeImage(size, QImage::Format_RGB32).isNull()) << size.width() << " x " << size.height();
    }
}

TEST(LargeImage, BackingOrTouchingAnImageLeavesItsPixels) {
    // Pixels over memory that starts off a word and a page boundary, and ends inside a word.
    std::vector<uchar> odd(3 * 4099 * 5 + 7, 0);
    const QImage images[] = {QImage(QSize(1366, 768), QImage::Format_RGB32),
                             draw::largeImage(QSize(1020, 1320), QImage::Format_RGB32),
                             QImage(QSize(3, 1), QImage::Format_RGB888),
                             QImage(odd.data() + 1, 4099, 5, 3 * 4099, QImage::Format_RGB888),
                             QImage()};
    for (QImage image : images) {
        SCOPED_TRACE(image.width());
        if (!image.isNull()) {
            image.fill(Qt::red);
            QPainter(&image).drawLine(0, 0, image.width() - 1, image.height() - 1);
        }
        const QImage before = image.copy();
        draw::backNow(image);
        EXPECT_EQ(image, before);
        draw::PageToucher toucher;
        toucher.start(image);
        toucher.wait();
        EXPECT_FALSE(toucher.running());
        EXPECT_EQ(image, before);
        EXPECT_EQ(toucher.touched(image), !image.isNull());
        EXPECT_FALSE(toucher.touched(QImage(2, 2, QImage::Format_RGB32)));  // memory of its own
        toucher.start(image);  // and again, left to the destructor
    }
    EXPECT_EQ(odd.front(), 0);
    EXPECT_EQ(odd.back(), 0);
}

}  // namespace
