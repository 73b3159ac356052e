/*
 * Constructs a DrawingSurface with tracing switched on from the start, since report() drops calls
 * while it is off.
 */
#include "draw/RecordingSurface.h"

namespace draw {

RecordingSurface::RecordingSurface(double dpi, double pageWidthInches, double pageHeightInches, int scaleMode,
                                   double textDpi)
    : DrawingSurface(dpi, pageWidthInches, pageHeightInches, scaleMode, textDpi) {
    setTracing(true);
}

}  // namespace draw
