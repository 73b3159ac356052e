#include "core/globals.h"

namespace stratik {

bool errorReported = false;

} // namespace stratik
