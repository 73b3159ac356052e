#include "draw/RecordingSurface.h"

namespace draw {

RecordingSurface::RecordingSurface(double dpi, double pageWidthInches, double pageHeightInches, int scaleMode)
    : DrawingSurface(dpi, pageWidthInches, pageHeightInches, scaleMode) {
    setTracing(true);
}

}  // namespace draw
