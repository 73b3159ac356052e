#include "render/PictureFile.h"

#include "core/WholeFile.h"

#include <draw/DrawingSurface.h>

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>
#include <vector>

namespace stratik {
namespace {

// About 64 MB as 32-bit pixels: a whole sheet at over 400 dpi.
constexpr qint64 kMostPixels = 16 * 1024 * 1024;
// What a job keeps of the pictures it read before it starts over.
constexpr qint64 kCacheBytes = 256 * 1024 * 1024;

bool turnedSideways(const QImageReader& reader)
{
    return reader.transformation() & QImageIOHandler::TransformationRotate90;
}

// The size to read a picture of full pixels at when it is shown at shown pixels: the
// shown size where the picture is at least twice as large across or down; as it is where it
// is near its shown size, since shrinking while reading then costs more than it saves.
QSize readSize(QSize full, QSize shown)
{
    QSize size = full;
    if (shown.width() > 0 && shown.height() > 0 &&
        (2 * qint64(shown.width()) <= full.width() || 2 * qint64(shown.height()) <= full.height()))
        size = full.scaled(shown.boundedTo(full), Qt::KeepAspectRatio);
    const double area = double(size.width()) * size.height();
    if (area > double(kMostPixels)) {
        const double shrink = std::sqrt(double(kMostPixels) / area);
        size = QSize(int(size.width() * shrink), int(size.height() * shrink));
    }
    return size.expandedTo(QSize(1, 1));
}

// Qt refuses to decode a picture whose full size is beyond its allocation limit, even
// when asked for a smaller one: PNG decodes whole before it scales.
bool beyondQtLimit(QSize full)
{
    const qint64 limit = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
    return limit > 0 && qint64(full.width()) * full.height() * 4 > limit;
}

// ---- a PNG too large for Qt, read row by row and shrunk as it goes ----

// What the libpng error jump may leave behind: nothing here has a destructor.
struct PngFile {
    FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    char error[200] = "";
};

[[noreturn]] void pngError(png_structp png, png_const_charp text)
{
    auto* read = static_cast<PngFile*>(png_get_error_ptr(png));
    std::snprintf(read->error, sizeof read->error, "%s", text);
    png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp) {}

// Box-filter state: every source pixel adds to the output pixel it falls in.
struct Shrink {
    QSize out;
    std::vector<int> column;       // output column of each source column
    std::vector<quint64> sums;     // per output column and channel, this output row
    std::vector<quint32> perColumn;  // source columns in each output column
    std::vector<png_byte> row;
    QImage image;
};

// Writes output row y from the sums of rows source rows and clears them.
void emitRow(Shrink& s, int y, int channels, quint64 rows)
{
    uchar* line = s.image.scanLine(y);
    const bool grayAlpha = channels == 2;
    for (int x = 0; x < s.out.width(); ++x) {
        const quint64 n = quint64(s.perColumn[size_t(x)]) * rows;
        const quint64* sum = &s.sums[size_t(x) * size_t(channels)];
        if (grayAlpha) {
            const uchar gray = uchar(sum[0] / n), alpha = uchar(sum[1] / n);
            uchar* px = line + 4 * x;
            px[0] = px[1] = px[2] = gray;
            px[3] = alpha;
        } else {
            for (int c = 0; c < channels; ++c)
                line[x * channels + c] = uchar(sum[c] / n);
        }
    }
    std::fill(s.sums.begin(), s.sums.end(), 0);
}

// Reads the open PNG into s.image at s.out; false with file.error on a failure. Only
// plain data lives in this frame, so the error jump skips no destructor.
bool readPngRows(PngFile& file, Shrink& s)
{
    if (setjmp(png_jmpbuf(file.png)))
        return false;
    png_init_io(file.png, file.file);
    png_read_info(file.png, file.info);
    const png_uint_32 width = png_get_image_width(file.png, file.info);
    const png_uint_32 height = png_get_image_height(file.png, file.info);
    if (png_get_interlace_type(file.png, file.info) != PNG_INTERLACE_NONE) {
        std::snprintf(file.error, sizeof file.error, "it is interlaced and too large to read (%u x %u pixels)",
                      unsigned(width), unsigned(height));
        return false;
    }
    png_set_expand(file.png);  // palette, low bit depths and transparency to 8-bit channels
    png_set_strip_16(file.png);
    png_read_update_info(file.png, file.info);
    const int channels = png_get_channels(file.png, file.info);
    const QImage::Format format = channels == 1 ? QImage::Format_Grayscale8
                                  : channels == 3 ? QImage::Format_RGB888
                                                  : QImage::Format_RGBA8888;
    s.image = QImage(s.out, format);
    if (s.image.isNull()) {
        std::snprintf(file.error, sizeof file.error, "there is not enough memory");
        return false;
    }
    s.row.resize(png_get_rowbytes(file.png, file.info));
    s.column.resize(width);
    s.perColumn.assign(size_t(s.out.width()), 0);
    for (png_uint_32 x = 0; x < width; ++x) {
        s.column[x] = int(quint64(x) * quint64(s.out.width()) / width);
        ++s.perColumn[size_t(s.column[x])];
    }
    s.sums.assign(size_t(s.out.width()) * size_t(channels), 0);
    int outRow = 0;
    png_uint_32 bandStart = 0;
    for (png_uint_32 y = 0; y < height; ++y) {
        png_read_row(file.png, s.row.data(), nullptr);
        const png_byte* in = s.row.data();
        quint64* sums = s.sums.data();
        const int* column = s.column.data();
        for (png_uint_32 x = 0; x < width; ++x) {
            quint64* sum = sums + column[x] * channels;
            for (int c = 0; c < channels; ++c)
                sum[c] += *in++;
        }
        const png_uint_32 bandEnd = png_uint_32(quint64(outRow + 1) * height / quint64(s.out.height()));
        if (y + 1 >= bandEnd) {
            emitRow(s, outRow, channels, y + 1 - bandStart);
            bandStart = y + 1;
            ++outRow;
        }
    }
    return true;
}

// Reads the picture from the start of opened, a file already open: the path is not
// opened again, so whatever took its place meanwhile is never read.
QImage readLargePng(const QFile& opened, QSize out, QString* why)
{
    PngFile file;
    const int fd = ::dup(opened.handle());
    if (fd >= 0 && ::lseek(fd, 0, SEEK_SET) == 0)
        file.file = ::fdopen(fd, "rb");
    if (!file.file) {
        if (fd >= 0)
            ::close(fd);
        *why = QStringLiteral("the file cannot be opened");
        return {};
    }
    file.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &file, pngError, pngWarning);
    file.info = file.png ? png_create_info_struct(file.png) : nullptr;
    Shrink shrink;
    shrink.out = out;
    const bool read = file.info && readPngRows(file, shrink);
    png_destroy_read_struct(file.png ? &file.png : nullptr, file.info ? &file.info : nullptr, nullptr);
    std::fclose(file.file);
    if (read)
        return shrink.image;
    *why = QString::fromLocal8Bit(file.error);
    if (why->isEmpty())
        *why = QStringLiteral("it is not a PNG picture libpng can read");
    return {};
}

// ---- a picture file that ends before its picture does ----

// A file read forward a window at a time, so that a picture's structure is followed
// without holding the picture (and without a mapping a shrinking file would fault).
class FileWindow {
public:
    explicit FileWindow(QFile& file) : file_(file) {}
    // The byte at pos, or -1 past the end.
    int at(qint64 pos)
    {
        if ((pos < start_ || pos >= start_ + window_.size()) && !load(pos))
            return -1;
        return uchar(window_[pos - start_]);
    }
    // Where the next 0xFF at or after pos stands, or -1.
    qint64 nextFF(qint64 pos)
    {
        while (at(pos) >= 0) {
            const char* from = window_.constData() + (pos - start_);
            if (const void* ff = std::memchr(from, 0xFF, size_t(window_.size() - (pos - start_))))
                return pos + (static_cast<const char*>(ff) - from);
            pos = start_ + window_.size();
        }
        return -1;
    }

private:
    bool load(qint64 pos)
    {
        start_ = pos;
        window_.clear();
        if (pos < file_.size() && file_.seek(pos))
            window_ = file_.read(1 << 16);
        return !window_.isEmpty();
    }

    QFile& file_;
    QByteArray window_;
    qint64 start_ = 0;
};

// Whether a JPEG reaches its end marker: its segments and the coded data of each scan
// are followed to the marker, wherever the data end (bytes after it are no part of it).
bool jpegReachesItsEnd(FileWindow& file)
{
    if (file.at(0) != 0xFF || file.at(1) != 0xD8)
        return false;
    qint64 at = 2;
    for (;;) {
        at = file.nextFF(at);  // stray bytes between segments are passed over
        while (at >= 0 && file.at(at) == 0xFF)  // the marker and its fill bytes
            ++at;
        const int marker = at < 0 ? -1 : file.at(at++);
        if (marker < 0)
            return false;
        if (marker == 0xD9)  // end of image
            return true;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))  // markers without a length
            continue;
        const int high = file.at(at), low = file.at(at + 1);
        if (high < 0 || low < 0 || (high << 8 | low) < 2)
            return false;
        at += high << 8 | low;
        if (marker != 0xDA)
            continue;
        // A scan's coded data run to the next marker: 0xFF 0x00 is a coded 0xFF, and
        // restart markers belong to the scan.
        for (;;) {
            at = file.nextFF(at);
            const int next = at < 0 ? -1 : file.at(at + 1);
            if (next < 0)
                return false;
            if (next == 0x00 || (next >= 0xD0 && next <= 0xD7))
                at += 2;
            else if (next == 0xFF)
                ++at;
            else
                break;
        }
    }
}

// Whether a PNG holds its end chunk whole, followed chunk by chunk.
bool pngReachesItsEnd(FileWindow& file)
{
    const auto word = [&file](qint64 pos) {
        qint64 value = 0;
        for (int i = 0; i < 4; ++i) {
            const int byte = file.at(pos + i);
            if (byte < 0)
                return qint64(-1);
            value = value << 8 | byte;
        }
        return value;
    };
    if (word(0) != 0x89504E47 || word(4) != 0x0D0A1A0A)
        return false;
    for (qint64 at = 8;;) {
        const qint64 length = word(at), type = word(at + 4);
        if (length < 0 || type < 0)
            return false;
        if (type == 0x49454E44)  // IEND
            return file.at(at + 11) >= 0;
        at += 12 + length;
    }
}

// Whether the file holds the whole picture, as far as its kind tells: Qt draws what it
// decoded of a JPEG or PNG cut short (grey below the cut) and says nothing. Pictures
// of other kinds are taken as Qt reads them.
bool holdsWholePicture(QFile& file, const QByteArray& format)
{
    const bool jpeg = format == "jpeg" || format == "jpg";
    if (!jpeg && format != "png")
        return true;
    FileWindow window(file);
    return jpeg ? jpegReachesItsEnd(window) : pngReachesItsEnd(window);
}

} // namespace

QString picturePath(const QString& path)
{
    QString local = path;
    local.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return local;
}

std::optional<double> pictureAspect(const QString& path)
{
    QFile file;
    if (!openRegularFile(file, picturePath(path)))
        return std::nullopt;
    QImageReader reader(&file);
    reader.setAutoTransform(true);
    QSize size = reader.size();
    if (size.width() <= 0 || size.height() <= 0)
        return std::nullopt;
    if (turnedSideways(reader))
        size.transpose();
    return double(size.height()) / double(size.width());
}

QImage readPicture(const QString& path, QSize shown, QString* error)
{
    const QString local = picturePath(path);
    QString why;
    QImage picture;
    // One opening for the whole reading: the size, the check that the file holds the
    // whole picture and the pixels come through the same file.
    // Opened as a regular file or not at all: a pipe put in its place would wait for a writer.
    QFile file;
    if (openRegularFile(file, local, &why)) {
        QImageReader reader(&file);
        reader.setAutoTransform(true);
        const QSize stored = reader.size();  // as the file holds it, before any turn
        if (stored.width() <= 0 || stored.height() <= 0) {
            why = QStringLiteral("it is not a picture (%1)").arg(reader.errorString());
        } else {
            const bool sideways = turnedSideways(reader);
            const QSize size = readSize(stored, sideways ? shown.transposed() : shown);
            const QByteArray format = reader.format();
            if (!holdsWholePicture(file, format)) {
                why = QStringLiteral("it is cut short (the file ends before the whole picture)");
            } else if (format == "png" && beyondQtLimit(stored)) {
                picture = readLargePng(file, size, &why);
            } else {
                if (size != stored)
                    reader.setScaledSize(size);
                // The check above moved through the file: the reader starts it again.
                reader.setDevice(nullptr);
                file.seek(0);
                reader.setDevice(&file);
                picture = reader.read();
                if (picture.isNull())
                    why = beyondQtLimit(stored) ? QStringLiteral("it is too large to read (%1 x %2 pixels)")
                                                      .arg(stored.width())
                                                      .arg(stored.height())
                                                : reader.errorString();
            }
        }
    }
    if (picture.isNull() && error)
        *error = QStringLiteral("The picture \"%1\" could not be read: %2.").arg(local, why);
    return picture;
}

std::optional<double> PictureCache::aspect(const QString& path)
{
    const auto known = aspects_.constFind(path);
    if (known != aspects_.constEnd())
        return *known;
    const std::optional<double> aspect = pictureAspect(path);
    // A missing file is left out without a word; a file that is there is named.
    if (!aspect && QFileInfo(picturePath(path)).isFile())
        picture(path, QSize(1, 1));
    return *aspects_.insert(path, aspect);
}

QImage PictureCache::picture(const QString& path, QSize shown)
{
    const QString key = path + QLatin1Char('\n') + QString::number(shown.width()) + QLatin1Char('x') +
                        QString::number(shown.height());
    if (const auto kept = pictures_.constFind(key); kept != pictures_.constEnd())
        return *kept;
    if (failed_.contains(path))
        return {};
    QString error;
    const QImage picture = readPicture(path, shown, &error);
    if (picture.isNull()) {
        failed_.insert(path);
        problems_ << error;
        return {};
    }
    if (bytes_ + picture.sizeInBytes() > kCacheBytes) {
        pictures_.clear();
        bytes_ = 0;
    }
    pictures_.insert(key, picture);
    bytes_ += picture.sizeInBytes();
    return picture;
}

bool PictureCache::paint(draw::DrawingSurface& surface, const QString& path, double x, double y, double width,
                         double height)
{
    const int mode = surface.ScaleMode();
    const QSize shown(int(std::ceil(std::abs(surface.ScaleX(width, mode, draw::kPixels)))),
                      int(std::ceil(std::abs(surface.ScaleY(height, mode, draw::kPixels)))));
    const QImage image = picture(path, shown);
    if (image.isNull())
        return false;
    surface.PaintPicture(image, picturePath(path), x, y, width, height);
    return true;
}

} // namespace stratik
