#pragma once
// The preview window's arithmetic, apart from its widgets.
#include <QSizeF>
#include <QString>

namespace preview {

inline constexpr double kZoomStep = 1.2;
inline constexpr double kMinZoom = 0.1;  // of the page's size on the screen
inline constexpr double kMaxZoom = 8.0;

// The largest size of the given aspect (width / height) that fits the area.
QSizeF fitPage(double aspect, double areaWidth, double areaHeight);
// The size of the given aspect as wide as the area.
QSizeF fitWidth(double aspect, double areaWidth);
// The size of the given aspect as tall as the area.
QSizeF fitHeight(double aspect, double areaHeight);
// size times factor, its width kept between kMinZoom and kMaxZoom of fullWidth.
QSizeF zoomed(QSizeF size, double factor, double fullWidth);
// A scroll bar's maximum for content shown in a view: 0 when it fits.
int scrollMaximum(double content, double view);
// The chosen export name without a ".jpg" ending (any case).
QString exportBaseName(const QString& chosen);
// The file of page n: base, a space, n, ".jpg".
QString exportFileName(const QString& base, int page);

}  // namespace preview
