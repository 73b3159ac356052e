#pragma once
// The material legend of the current template: the fill of every material the
// graphic log, the layer dialog and the template editor look up.
#include <QString>

namespace stratik {

class XmlNode;
struct TemplateState;

// Reads the template at templatePath into values. For each key legend titled "TYPICAL
// MATERIAL GRAPHIC SYMBOLS" refills legendSymbols, legendDescriptions and legendIsSoil (entries
// 0 to 48 at least; "Granite" at 47 unless the items reach it; the 45 standard
// materials for templates older than 2.9), and renames soilClasses 21 to 23 and
// userMaterialDescriptions from the user materials. Without such a legend the arrays
// keep their contents. False, with what was filled so far kept, when the file cannot
// be read, has no "Key", a legend has no items or an item's "ID" is not a number from
// 0 to 999.
bool buildMaterialLegend(const QString& templatePath, TemplateState& values);
// The same from a template already read (root: its root element).
bool buildMaterialLegend(const XmlNode& root, TemplateState& values);

} // namespace stratik
