#pragma once
// Paints a page image scaled to a view's size, only the part that needs painting;
// a shrunk page is smoothed once per size and then copied.
#include <QImage>
#include <QRect>
#include <QSize>

#include <future>

class QPaintDevice;

namespace draw {

class ScaledImagePainter {
public:
    // Starts smoothing image for viewSize on a thread of its own, so a later paint of
    // that image at that size only copies (the same picture as smoothed in the paint).
    // Nothing for an image that is enlarged, or already smoothed for that size. The
    // image must not be changed in place afterwards (the surface a job draws on).
    void prepare(const QImage& image, QSize viewSize);
    // Paints the dirty part of image scaled to viewSize on device (white where there is
    // no image).
    void paint(QPaintDevice& device, const QRect& dirty, const QImage& image, QSize viewSize);
    // Drops the smoothed copy (call when the image changes in place).
    void reset();

private:
    // The picture smoothed, or being smoothed, for an image and a size.
    struct Smoothed {
        qint64 from = 0;
        QSize size;
        bool matches(const QImage& image, QSize viewSize) const { return from == image.cacheKey() && size == viewSize; }
    };
    QImage shrunk_;
    Smoothed shrunkFor_;
    std::future<QImage> pending_;
    Smoothed pendingFor_;
};

}  // namespace draw
