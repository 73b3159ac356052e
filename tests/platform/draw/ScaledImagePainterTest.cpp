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

}  // namespace
