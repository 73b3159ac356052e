#pragma once
// Pictures as large as cameras and scanners make them, written row by row so that no
// test holds one whole in memory.
#include <QString>

// Writes a width x height grey PNG, black on its left half and white on its right;
// false when the file cannot be written.
bool writeBigPng(const QString& path, int width, int height);
// Writes a file named like a picture that holds text; false when it cannot be written.
bool writeNotAPicture(const QString& path);
