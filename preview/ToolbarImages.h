#pragma once
// The images of the preview window's toolbar buttons, by image key ("Left",
// "Right", "Pages", "Width", "ZoomOut", "ZoomIn", "Zoom", "Print", "SaveJPG").
#include <QIcon>
#include <QImage>
#include <QString>

namespace preview {

// The desktop theme's icon for the key, or our own drawn image where the
// theme has none; a null icon for an unknown key.
QIcon toolbarIcon(const QString& imageKey);
// Our own 16 x 16 image for the key (transparent background); a null image
// for an unknown key.
QImage drawnToolbarImage(const QString& imageKey);

}  // namespace preview
