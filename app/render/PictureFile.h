#pragma once
// Pictures that a log or a template names by path (logos, images of the images table).
#include <QString>

#include <optional>

namespace stratik {

struct PictureFile {
    QString path;        // the file to draw, with "\" read as a separator
    double ratio = 0;    // height over width
};

// The picture at storedPath when that exact file exists and reads as an image
// (no wildcards; "\" counts as "/"); nullopt otherwise.
std::optional<PictureFile> loadPicture(const QString& storedPath);

} // namespace stratik
