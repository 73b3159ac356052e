#pragma once
// Pictures as large as cameras and scanners make them, written row by row so that no
// test holds one whole in memory.
#include <QByteArray>
#include <QSize>
#include <QString>

// Writes a width x height grey PNG, black on its left half and white on its right;
// false when the file cannot be written.
bool writeBigPng(const QString& path, int width, int height);
// Writes a file named like a picture that holds text; false when it cannot be written.
bool writeNotAPicture(const QString& path);

// The bytes of a picture of size in format ("jpg" or "png"; a JPEG progressive when
// asked), of coloured bands and a pattern that seed varies.
QByteArray pictureBytes(const char* format, QSize size, unsigned seed = 1, bool progressive = false);
// Writes the picture of pictureBytes cut short to the given fraction of its bytes, as a
// copy stopped half way leaves it; false when the file cannot be written.
bool writeCutPicture(const QString& path, const char* format, double kept);
