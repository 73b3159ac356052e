#pragma once
// File path helpers.
#include <QString>
#include <array>

namespace stratik {

// {folder with its trailing separator, file name}, split after the last "/" or "\";
// {"", path} when path has neither.
std::array<QString, 2> splitPath(const QString& path);

} // namespace stratik
