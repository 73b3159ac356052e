#include "core/InputOutput.h"

namespace stratik {

std::array<QString, 2> splitPath(const QString& path)
{
    // Paths stored on Windows use "\": both count as separators.
    const qsizetype last = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return {path.left(last + 1), path.mid(last + 1)};
}

} // namespace stratik
