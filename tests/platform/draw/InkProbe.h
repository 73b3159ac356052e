#pragma once
// Where a page image carries ink (any pixel darker than mid grey).
#include <QImage>
#include <QRect>

inline bool isInk(const QImage& img, int x, int y) {
    return img.rect().contains(x, y) && qGray(img.pixel(x, y)) < 128;
}

// Bounding box of the ink inside area (the whole image when area is empty).
inline QRect inkBounds(const QImage& img, QRect area = QRect()) {
    if (area.isEmpty()) area = img.rect();
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (isInk(img, x, y)) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// The number of ink pixels in the image.
inline qint64 inkCount(const QImage& img) {
    qint64 count = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) count += isInk(img, x, y);
    return count;
}
