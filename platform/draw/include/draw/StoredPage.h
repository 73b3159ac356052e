#pragma once
// A finished page kept compactly (compressed pixels) and turned back into an image on demand.
#include <QByteArray>
#include <QImage>
#include <QSize>

namespace draw {

class StoredPage {
public:
    StoredPage() = default;
    // Compresses a copy of image; a null image gives an empty page.
    static StoredPage fromImage(const QImage& image);
    // The page's pixels (RGB32), or a null image for an empty page.
    QImage image() const;
    // Size in pixels.
    QSize size() const { return size_; }
    double dpi() const { return dpi_; }
    bool isNull() const { return size_.isEmpty(); }
    // Bytes held in memory.
    qsizetype byteSize() const { return data_.size(); }

private:
    QSize size_;
    double dpi_ = 0;
    QByteArray data_;
};

}  // namespace draw
