/*
 * Computes page sizes, scroll ranges and export file names from the arguments alone, keeping no
 * state.
 */
#include "PreviewLayout.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace preview {

// Fits the height first and falls back to the width: aspect 0.5 in 400 x 1000 gives 500 x 1000,
// which is too wide, so the result is 400 x 800.
QSizeF fitPage(double aspect, double areaWidth, double areaHeight) {
    QSizeF size = fitHeight(aspect, areaHeight);
    if (areaWidth < size.width()) size = fitWidth(aspect, areaWidth);
    return size;
}

QSizeF fitWidth(double aspect, double areaWidth) {
    const double w = std::max(1.0, areaWidth);
    return QSizeF(w, std::max(1.0, w / aspect));
}

QSizeF fitHeight(double aspect, double areaHeight) {
    const double h = std::max(1.0, areaHeight);
    return QSizeF(std::max(1.0, h * aspect), h);
}

QSizeF zoomed(QSizeF size, double factor, double fullWidth) {
    const double aspect = size.width() / size.height();
    // The height follows the clamped width: with fullWidth 800, 6000 * 1.2 stops at 6400.
    const double w = std::clamp(size.width() * factor, kMinZoom * fullWidth, kMaxZoom * fullWidth);
    return QSizeF(w, w / aspect);
}

int scrollMaximum(double content, double view) {
    if (content < view) return 0;
    // Clamped before the cast, since converting a double beyond int's range is undefined.
    return int(std::clamp(std::nearbyint(content - view), 0.0, double(INT_MAX)));
}

QString exportBaseName(const QString& chosen) {
    if (chosen.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive)) return chosen.left(chosen.size() - 4);
    return chosen;
}

QString exportFileName(const QString& base, int page) {
    return base + QLatin1Char(' ') + QString::number(page) + QLatin1String(".jpg");
}

}  // namespace preview
