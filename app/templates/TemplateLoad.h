#pragma once
// Reading a template into the editor: the values of its controls, its columns
// grid, and the template's values (core/TemplateState.h) that the key page and the
// fills use.
#include "templates/TemplateFields.h"

#include <QString>

class QV_Grid;

namespace stratik {

class XmlNode;
struct TemplateState;

// The editor's starting values before a template is read: the sampler boxes
// captioned from values' samplerSymbols, the soil-type boxes from its material
// legend (grown to 49 entries first, empty symbols named "Unused"; each shown and
// ticked by its soil flag), the symbol boxes with their fixed captions.
TemplateFields initialFields(TemplateState& values);

// Reads templateFile into fields and grid (set up by setUpColumnsGrid) and into
// *tree, which keeps the whole template for the saving. Also sets the key title
// (printOptions().keyTitle), and values' soilClasses 21 to 23,
// userMaterialDescriptions and samplerSymbols. False, with a message naming the
// file in *error and nothing changed, when the file does not load or lacks an element the editor needs.
bool loadTemplate(const QString& templateFile, TemplateFields& fields, QV_Grid& grid, XmlNode& tree,
                  TemplateState& values, QString* error);

// The grid rows the loading accepts; a Column beyond them is left out of the grid.
inline constexpr int kMaxLoadedRows = 200;

} // namespace stratik
