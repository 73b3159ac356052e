#pragma once
// What a template gives the document window when it becomes current: the log text
// size, the header captions, the laboratory column captions and the sampler legend.
#include <QString>

#include <functional>

namespace stratik {

class XmlNode;
struct TemplateState;

// Sets the caption of header label index (1 to 18) of the document window the
// template is applied to; the window hands it in (document/WindowLog.h).
using HeaderCaptionSetter = std::function<void(int index, const QString& caption)>;

// Reads the template at templatePath into values: sets logTextSize, the header captions named by
// the template's screen captions through setHeaderCaption (skipped, and their
// indexes not checked, when it is empty: no document window), labCaptions (1 to
// 7, "n/a  " where the template has no lab column enabled as "Yes"), and
// samplerSymbols / samplerDescriptions (1 to 9) from the legend titled "TYPICAL
// SAMPLER GRAPHIC SYMBOLS", the ninth "Other2" when the legend leaves it empty.
// False when the file cannot be read (nothing changed), or when it lacks "Print",
// "Screen" or "Key", names a header index other than 1 to 18 or a lab "ID" other
// than 1 to 7, or its sampler legend has more than 9 items; what was filled before
// the fault is kept.
bool buildSamplerLegend(const QString& templatePath, const HeaderCaptionSetter& setHeaderCaption,
                        TemplateState& values);
// The same from a template already read (root: its root element).
bool buildSamplerLegend(const XmlNode& root, const HeaderCaptionSetter& setHeaderCaption, TemplateState& values);

} // namespace stratik
