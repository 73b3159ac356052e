/*
 * Makes picture files and picture bytes for tests: a grey PNG of any size, a text file posing as a
 * picture, and coloured JPEG or PNG data, whole or cut short. The large PNG goes through libpng
 * one row at a time, while the smaller pictures are painted in memory with Qt and encoded into a
 * byte array. The cut picture is the start of those same bytes.
 */
#include "BigPicture.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdio>
#include <random>
#include <vector>

namespace {

// Only plain data in this frame: the error jump skips no destructor.
bool writeRows(png_structp png, png_infop info, FILE* file, int width, int height, png_bytep row)
{
    // libpng reports an error by jumping back here, where setjmp then returns non-zero and the
    // function gives false.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Runs of one value: quick to write and small on disk.
    png_set_compression_level(png, 1);
    png_set_compression_strategy(png, Z_RLE);
    // Unfiltered rows keep their two long runs of equal bytes, which suits the run-length
    // strategy.
    png_set_filter(png, 0, PNG_FILTER_NONE);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, row);
    png_write_end(png, info);
    return true;
}

} // namespace

bool writeBigPng(const QString& path, int width, int height)
{
    FILE* file = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<png_byte> row(size_t(width), 0);
    // With an odd width the white half gets the extra pixel: width 5 gives 2 black and 3 white.
    for (int x = width / 2; x < width; ++x)
        row[size_t(x)] = 255;
    const bool written = info && writeRows(png, info, file, width, height, row.data());
    // Runs after success and failure alike; a struct that was never created is passed as null.
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    // fclose comes first so that the file is closed even when writing failed, and so that an error
    // in flushing the last bytes also gives false.
    return std::fclose(file) == 0 && written;
}

bool writeNotAPicture(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("field notes, not a picture\n") > 0;
}

QByteArray pictureBytes(const char* format, QSize size, unsigned seed, bool progressive)
{
    // The pixels start uninitialised, and the bands below cover them all. At height 300 the last
    // band starts at 296 and is clipped to 4 rows.
    QImage image(size, QImage::Format_RGB32);
    std::mt19937 random(seed);
    QPainter painter(&image);
    for (int y = 0; y < size.height(); y += 8)
        painter.fillRect(0, y, size.width(), 8, QColor::fromRgb(random() & 0xFFFFFF));
    // The remainders need a width and height above zero.
    for (int i = 0; i < 20; ++i)
        painter.drawEllipse(int(random() % unsigned(size.width())), int(random() % unsigned(size.height())), 12, 9);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return bytes;
}

bool writeCutPicture(const QString& path, const char* format, double kept)
{
    const QByteArray bytes = pictureBytes(format, QSize(400, 300));
    QFile file(path);
    // The length is rounded down, and a fraction that leaves no bytes gives false.
    return file.open(QIODevice::WriteOnly) && file.write(bytes.left(qsizetype(bytes.size() * kept))) > 0;
}
