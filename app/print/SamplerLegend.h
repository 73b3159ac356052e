#pragma once
// What a template gives the document window when it becomes current: the header
// captions, the laboratory column captions and the log text size.
#include <QString>

namespace stratik {

// Reads the template at templatePath: sets logTextSize, the captions of the header
// labels of activeDocument named by the template's screen captions, and
// labCaptions (1 to 7, "n/a  " where the template has no enabled lab column).
// False, with nothing changed, when the file cannot be read.
bool buildSamplerLegend(const QString& templatePath);

} // namespace stratik
