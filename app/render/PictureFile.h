#pragma once
// Picture files named in a log: a path written on Windows reads "\" as a separator.
#include <QString>

#include <optional>

namespace stratik {

// path with every "\" read as "/".
QString picturePath(const QString& path);

// The picture's height over its width, read from the file's header; nullopt when
// the file (that exact path) does not exist, is not a picture or has no area.
std::optional<double> pictureAspect(const QString& path);

} // namespace stratik
