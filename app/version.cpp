/*
 * Joins the version numbers with dots once and returns that same text every time.
 */
#include "version.h"

#include <string>

namespace stratik {
const char* versionText()
{
    static const std::string text = std::to_string(kVersionMajor) + '.' + std::to_string(kVersionMinor) + '.' +
                                    std::to_string(kVersionRevision);
    return text.c_str();
}
} // namespace stratik
