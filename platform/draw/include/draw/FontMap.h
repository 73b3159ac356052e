#pragma once
// Font names of the stored templates and documents mapped to installed fonts.
#include <QString>

namespace draw {

// The installed family for a font name: "Arial" and "MS Sans Serif" give Liberation
// Sans, "Times New Roman" Liberation Serif, "Courier New" Liberation Mono (same
// metrics); any other name is returned unchanged. Case does not matter.
QString fontFamilyFor(const QString& name);

}  // namespace draw
