#include "version.h"
namespace stratik {
const char* versionText() { return "2.9.70"; }
} // namespace stratik
