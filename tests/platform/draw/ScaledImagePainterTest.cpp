// Page images painted into a view of another size.
#include "draw/ScaledImagePainter.h"

#include <gtest/gtest.h>

#include <QColor>

#include <algorithm>
#include <cstdlib>

namespace {

QImage halves() {
    QImage img(100, 200, QImage::Format_RGB32);
    img.fill(Qt::red);
    for (int y = 100; y < 200; ++y)
        for (int x = 0; x < 100; ++x) img.setPixel(x, y, qRgb(0, 0, 255));
    return img;
}

TEST(ScaledImagePainter, ShrinksAndEnlargesOnlyTheDirtyPart) {
    const QImage page = halves();
    draw::ScaledImagePainter painter;
    struct Case {
        QSize view;
        QRect dirty;
    } cases[] = {{QSize(50, 100), QRect(0, 0, 50, 100)}, {QSize(300, 600), QRect(0, 250, 300, 100)}};
    for (const Case& c : cases) {
        QImage view(c.view, QImage::Format_RGB32);
        view.fill(Qt::green);
        painter.paint(view, c.dirty, page, c.view);
        const int x = c.view.width() / 2;
        EXPECT_EQ(QColor(view.pixel(x, c.dirty.top() + 2)), c.dirty.top() + 2 < c.view.height() / 2 ? QColor(Qt::red) : QColor(Qt::blue));
        EXPECT_EQ(QColor(view.pixel(x, c.dirty.bottom() - 2)), QColor(Qt::blue));
        if (c.dirty.top() > 0) EXPECT_EQ(QColor(view.pixel(x, 0)), QColor(Qt::green));  // left alone
    }
    QImage blank(20, 20, QImage::Format_RGB32);
    blank.fill(Qt::green);
    painter.paint(blank, blank.rect(), QImage(), blank.size());
    EXPECT_EQ(QColor(blank.pixel(5, 5)), QColor(Qt::white));
}

// Black lines one pixel wide every fourth column of a white page.
QImage ruled() {
    QImage img(400, 40, QImage::Format_RGB32);
    img.fill(Qt::white);
    for (int x = 2; x < img.width() - 2; x += 4)
        for (int y = 0; y < img.height(); ++y) img.setPixel(x, y, qRgb(0, 0, 0));
    return img;
}

QImage shown(const QImage& page, QSize view, const QList<QRect>& dirtyParts) {
    draw::ScaledImagePainter painter;
    QImage out(view, QImage::Format_RGB32);
    out.fill(Qt::green);
    for (const QRect& dirty : dirtyParts) painter.paint(out, dirty, page, view);
    return out;
}

// The largest difference of grey between two images of one size.
int largestDifference(const QImage& a, const QImage& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) largest = std::max(largest, std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))));
    return largest;
}

// At every zoom each line of the page leaves a mark, and a view painted in parts (as
// scrolling does) meets without a seam: within a level of grey of the view painted at
// once (blends start from each part's edge).
TEST(ScaledImagePainter, EveryLineShowsAtEveryZoomWithoutSeams) {
    const QImage page = ruled();
    for (const double factor : {0.3, 0.45, 0.5, 0.6, 0.7, 0.77, 1.0, 1.6}) {
        SCOPED_TRACE(factor);
        const QSize view(int(page.width() * factor), int(page.height() * factor));
        const QImage whole = shown(page, view, {QRect(QPoint(0, 0), view)});
        const int half = view.width() / 2 + 1;
        const QImage parts =
            shown(page, view, {QRect(0, 0, half, view.height()), QRect(half, 0, view.width() - half, view.height())});
        EXPECT_LE(largestDifference(parts, whole), 1);
        const int y = view.height() / 2;
        for (int x = 2; x < page.width() - 2; x += 4) {
            const int near = int(x * factor);
            const int darkest =
                std::min(qGray(whole.pixel(near, y)), qGray(whole.pixel(std::min(near + 1, view.width() - 1), y)));
            EXPECT_LT(darkest, 235) << "the line at " << x << " is lost";
        }
    }
}

}  // namespace
