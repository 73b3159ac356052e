#include "draw/StoredPage.h"

namespace draw {

StoredPage StoredPage::fromImage(const QImage& image) {
    StoredPage page;
    if (image.isNull()) return page;
    const QImage rgb = image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
    page.size_ = rgb.size();
    page.dpi_ = rgb.dotsPerMeterX() * 0.0254;
    // A drawn page is mostly white: the fastest zlib level already shrinks it well.
    page.data_ = qCompress(rgb.constBits(), int(rgb.sizeInBytes()), 1);
    return page;
}

QImage StoredPage::image() const {
    if (isNull()) return {};
    const QByteArray raw = qUncompress(data_);
    QImage out(size_, QImage::Format_RGB32);
    if (out.isNull() || raw.size() != out.sizeInBytes()) return {};
    memcpy(out.bits(), raw.constData(), size_t(raw.size()));
    out.setDotsPerMeterX(int(std::lround(dpi_ / 0.0254)));
    out.setDotsPerMeterY(int(std::lround(dpi_ / 0.0254)));
    return out;
}

}  // namespace draw
