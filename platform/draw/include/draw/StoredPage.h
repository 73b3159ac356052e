#pragma once
// A finished page kept compactly and turned back into an image on demand: runs of
// equal pixels, the page's colours as indexes into its own palette, deflated.
#include <QByteArray>
#include <QImage>
#include <QList>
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
    // The page as bytes to keep elsewhere (a file), and back: bytes that are not a
    // page give a null page.
    QByteArray toBytes() const;
    static StoredPage fromBytes(const QByteArray& bytes);
    // Bytes held in memory.
    qsizetype byteSize() const { return data_.size() + palette_.size() * qsizetype(sizeof(QRgb)); }

private:
    QSize size_;
    double dpi_ = 0;
    QList<QRgb> palette_;   // the first colours met, at most 255
    qsizetype runBytes_ = 0;  // length of the runs before deflating
    QByteArray data_;         // the runs, deflated
};

}  // namespace draw
