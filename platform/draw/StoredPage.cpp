/*
 * Packs a page image losslessly into runs of equal colour, deflated by zlib, and unpacks it again.
 * fromImage() walks the pixels as one sequence, looks each run's colour up in a Palette and feeds
 * the encoded runs to a Deflater; image() inflates them and fills the rows in the same order.
 * toBytes() and fromBytes() carry the packed form through a byte array without inflating it. A
 * failure at any step gives an empty page or a null image, not a partial one.
 */
#include "draw/StoredPage.h"

#include <QDataStream>
#include <QIODevice>

#include <zlib.h>

#include <array>
#include <cmath>
#include <cstring>

namespace draw {
namespace {

// A run is the index of its colour in the palette, or kLiteral followed by the four
// bytes of the colour, then the run's length less one, 7 bits a byte, low bits first.
constexpr uchar kLiteral = 255;
constexpr qsizetype kChunk = 64 * 1024;

// The colours of a page in the order met; a small open-addressed table finds them.
class Palette {
public:
    // The colour's index, or kLiteral when the palette is full.
    uchar indexOf(QRgb colour, QList<QRgb>& palette) {
        // The product wraps at 32 bits and its top ten bits pick one of the 1024 slots. The table
        // holds at most 255 colours, so probing always reaches a free slot and the loop ends.
        size_t slot = (colour * 2654435761u) >> 22 & (kSlots - 1);
        while (used_[slot]) {
            if (colours_[slot] == colour) return indexes_[slot];
            slot = (slot + 1) & (kSlots - 1);
        }
        // Indexes run from 0 to 254, as 255 is the literal mark. Colours already in the table are
        // still found once it is full.
        if (palette.size() == kLiteral) return kLiteral;
        used_[slot] = true;
        colours_[slot] = colour;
        indexes_[slot] = uchar(palette.size());
        palette.append(colour);
        return indexes_[slot];
    }

private:
    static constexpr size_t kSlots = 1024;
    std::array<bool, kSlots> used_{};
    std::array<QRgb, kSlots> colours_{};
    std::array<uchar, kSlots> indexes_{};
};

// Deflates what is handed to it, chunk by chunk, at zlib's fastest level.
class Deflater {
public:
    Deflater() { ok_ = deflateInit(&z_, 1) == Z_OK; }
    ~Deflater() { deflateEnd(&z_); }
    void add(const uchar* bytes, qsizetype count, bool last) {
        if (!ok_) return;
        z_.next_in = const_cast<uchar*>(bytes);
        z_.avail_in = uInt(count);
        int status;
        do {
            // At least kChunk bytes are free before each deflate call. Growing by half keeps the
            // copying small, and next_out is set afresh afterwards because the resize may move the
            // buffer.
            if (out_.size() - qsizetype(z_.total_out) < kChunk) out_.resize(out_.size() + std::max(kChunk, out_.size() / 2));
            z_.next_out = reinterpret_cast<uchar*>(out_.data()) + z_.total_out;
            z_.avail_out = uInt(out_.size() - qsizetype(z_.total_out));
            // Without Z_FINISH zlib may hold output back for a later call; the last chunk loops
            // until Z_STREAM_END, or the stream would be cut short.
            status = deflate(&z_, last ? Z_FINISH : Z_NO_FLUSH);
            if (status == Z_STREAM_ERROR) ok_ = false;
        } while (ok_ && (z_.avail_in > 0 || (last && status != Z_STREAM_END)));
    }
    // The deflated bytes, or nothing when zlib failed.
    QByteArray take() {
        if (!ok_) return {};
        out_.resize(qsizetype(z_.total_out));
        out_.squeeze();
        return std::move(out_);
    }

private:
    // Zeroed, so that deflateInit finds null allocator fields and uses zlib's own.
    z_stream z_{};
    bool ok_ = false;
    QByteArray out_;
};

}  // namespace

StoredPage StoredPage::fromImage(const QImage& image) {
    StoredPage page;
    if (image.isNull()) return page;
    const QImage rgb = image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
    Palette palette;
    Deflater deflater;
    // A run takes at most 15 bytes: the mark, four colour bytes and ten length bytes. The buffer
    // is emptied once it reaches kChunk, so the 16 spare bytes always hold the run that crosses
    // that mark.
    std::array<uchar, kChunk + 16> runs;
    qsizetype used = 0;
    const auto endRun = [&](QRgb colour, qint64 length) {
        const uchar index = palette.indexOf(colour, page.palette_);
        runs[size_t(used++)] = index;
        if (index == kLiteral) {
            std::memcpy(runs.data() + used, &colour, sizeof colour);
            used += qsizetype(sizeof colour);
        }
        // A length of 300 is stored as 299: its low seven bits, 43, with the top bit set give
        // 0xAB, then 299 >> 7 gives 0x02. The top bit says another byte follows.
        for (quint64 rest = quint64(length - 1);; rest >>= 7) {
            runs[size_t(used++)] = uchar(rest & 0x7F) | (rest > 0x7F ? 0x80 : 0);
            if (rest <= 0x7F) break;
        }
        if (used >= kChunk) {
            deflater.add(runs.data(), used, false);
            page.runBytes_ += used;
            used = 0;
        }
    };
    QRgb colour = *reinterpret_cast<const QRgb*>(rgb.constScanLine(0));
    qint64 length = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            if (row[x] == colour) {
                ++length;
                continue;
            }
            endRun(colour, length);
            colour = row[x];
            length = 1;
        }
    }
    endRun(colour, length);
    // Needed even when endRun has just emptied the buffer: with no input left, this call still
    // finishes the stream.
    deflater.add(runs.data(), used, true);
    page.runBytes_ += used;
    page.data_ = deflater.take();
    if (page.data_.isEmpty()) return {};
    page.size_ = rgb.size();
    // Kept unrounded so the whole dots per metre come back: 4724 gives 119.9896 dpi, which image()
    // turns into 4724 again.
    page.dpi_ = rgb.dotsPerMeterX() * 0.0254;
    return page;
}

QImage StoredPage::image() const {
    if (isNull()) return {};
    QByteArray runs(runBytes_, Qt::Uninitialized);
    uLongf inflated = uLongf(runBytes_);
    // The inflated size must match exactly; a shorter result would leave uninitialized bytes to be
    // read as runs.
    if (runs.size() != runBytes_ ||
        uncompress(reinterpret_cast<Bytef*>(runs.data()), &inflated, reinterpret_cast<const Bytef*>(data_.constData()),
                   uLong(data_.size())) != Z_OK ||
        qsizetype(inflated) != runBytes_)
        return {};
    QImage out(size_, QImage::Format_RGB32);
    if (out.isNull()) return {};
    // Runs cross rows: the pixels are walked row by row as one sequence.
    const auto* in = reinterpret_cast<const uchar*>(runs.constData());
    const uchar* const end = in + runs.size();
    int y = 0, x = 0;
    const int w = size_.width(), h = size_.height();
    while (in < end) {
        QRgb colour;
        const uchar index = *in++;
        if (index == kLiteral) {
            if (end - in < qsizetype(sizeof colour)) return {};
            std::memcpy(&colour, in, sizeof colour);
            in += sizeof colour;
        } else if (index < palette_.size()) {
            colour = palette_[index];
        } else {
            return {};
        }
        quint64 length = 0;
        for (int shift = 0;; shift += 7) {
            // At most nine length bytes are taken, 63 bits in all, so adding one below cannot wrap
            // to zero.
            if (in == end || shift > 56) return {};
            const uchar b = *in++;
            length |= quint64(b & 0x7F) << shift;
            if (!(b & 0x80)) break;
        }
        for (++length; length > 0;) {
            if (y >= h) return {};
            QRgb* row = reinterpret_cast<QRgb*>(out.scanLine(y));
            // Fills only to the end of the row; the rest goes on in the next. With rows of 10, a
            // run of 5 from x = 8 fills 2 pixels, then 3.
            const int n = int(std::min<quint64>(length, quint64(w - x)));
            std::fill(row + x, row + x + n, colour);
            length -= quint64(n);
            x += n;
            if (x == w) {
                x = 0;
                ++y;
            }
        }
    }
    // The runs must end exactly at the last pixel, otherwise part of the image would still be
    // undefined.
    if (y != h || x != 0) return {};
    const int dpm = int(std::lround(dpi_ / 0.0254));
    out.setDotsPerMeterX(dpm);
    out.setDotsPerMeterY(dpm);
    return out;
}

QByteArray StoredPage::toBytes() const {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // A fixed version keeps the byte layout the same under later Qt releases. fromBytes() must
    // read with this version and in this field order.
    out.setVersion(QDataStream::Qt_6_0);
    out << qint32(size_.width()) << qint32(size_.height()) << dpi_ << qint64(runBytes_) << palette_ << data_;
    return bytes;
}

StoredPage StoredPage::fromBytes(const QByteArray& bytes) {
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_0);
    qint32 width = 0, height = 0;
    qint64 runBytes = 0;
    StoredPage page;
    in >> width >> height >> page.dpi_ >> runBytes >> page.palette_ >> page.data_;
    // A run takes at least a byte and at most a literal colour and a 64-bit length; a
    // page is at most 2^28 pixels (a tabloid sheet at 600 dpi is a quarter of that).
    const qint64 pixels = qint64(width) * height;
    // Checks the sizes before image() allocates by them, and refuses trailing bytes. The runs
    // themselves are checked only when image() unpacks them.
    if (in.status() != QDataStream::Ok || !in.atEnd() || width <= 0 || height <= 0 || pixels > (qint64(1) << 28) ||
        page.palette_.size() > kLiteral ||
        runBytes <= 0 || runBytes > pixels * 15 || page.data_.isEmpty())
        return {};
    page.size_ = QSize(width, height);
    page.runBytes_ = qsizetype(runBytes);
    return page;
}

}  // namespace draw
