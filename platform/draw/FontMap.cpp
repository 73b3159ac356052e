/*
 * Maps four font names to Liberation families by a trimmed lookup that ignores case.
 */
#include "draw/FontMap.h"

namespace draw {

QString fontFamilyFor(const QString& name) {
    static const struct { const char* from; const char* to; } map[] = {
        {"Arial", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},
        {"MS Sans Serif", "Liberation Sans"},
    };
    const QString trimmed = name.trimmed();
    // The whole name must match: " arial " gives Liberation Sans, while "Arial Black" falls
    // through and keeps its name.
    for (const auto& m : map)
        if (trimmed.compare(QLatin1String(m.from), Qt::CaseInsensitive) == 0) return QString::fromLatin1(m.to);
    return trimmed;
}

}  // namespace draw
