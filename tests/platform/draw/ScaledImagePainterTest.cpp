// Page images painted into a view of another size.
#include "draw/ScaledImagePainter.h"

#include <gtest/gtest.h>

#include <QColor>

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

// A page with a different colour at every pixel: any other scaling shows.
QImage gradient(QSize size, int seed) {
    QImage img(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) img.setPixel(x, y, qRgb((x * 7 + seed) % 256, (y * 5) % 256, (x * y + seed) % 256));
    return img;
}

TEST(ScaledImagePainter, APictureSmoothedAheadIsUsedOnlyForItsPageAndSize) {
    const QImage page = gradient(QSize(120, 160), 0), other = gradient(QSize(120, 160), 99);
    struct Case {
        const char* what;
        QImage shown;
        QSize view;
    } cases[] = {
        {"the page prepared, at its size", page, QSize(90, 120)},
        {"the zoom changed", page, QSize(60, 80)},
        {"another page at the same size", other, QSize(90, 120)},
        {"the page enlarged", page, QSize(240, 320)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        draw::ScaledImagePainter painter;
        painter.prepare(page, QSize(90, 120));
        QImage view(c.view, QImage::Format_RGB32);
        painter.paint(view, view.rect(), c.shown, c.view);
        QImage expected(c.view, QImage::Format_RGB32);
        draw::ScaledImagePainter().paint(expected, expected.rect(), c.shown, c.view);
        EXPECT_EQ(view, expected);
        if (c.view.width() <= c.shown.width()) {
            EXPECT_EQ(view, c.shown.scaled(c.view, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        }
    }
}

}  // namespace
