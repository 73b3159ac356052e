#pragma once
// Reading a template into the editor: the values of its controls, its columns
// grid, and the program-wide values that the key page and the fills use.
#include "templates/TemplateFields.h"

#include <QString>

class QV_Grid;

namespace stratik {

class XmlNode;

// The editor's starting values before a template is read: the sampler boxes
// captioned from samplerSymbols, the soil-type boxes from the material legend
// (grown to 49 entries first; each shown and ticked by its soil flag),
// the symbol boxes with their fixed captions.
TemplateFields initialFields();

// Reads templateFile into fields and grid (set up by setUpColumnsGrid) and into
// *tree, which keeps the whole template for the saving. Also sets the key title
// (printOptions().keyTitle), soilClasses 21 to 23, userMaterialDescriptions and
// samplerSymbols. False, with a message naming the file in *error and nothing
// changed, when the file does not load or lacks an element the editor needs.
bool loadTemplate(const QString& templateFile, TemplateFields& fields, QV_Grid& grid, XmlNode& tree,
                  QString* error);

// The grid rows the loading accepts; a Column beyond them is left out of the grid.
inline constexpr int kMaxLoadedRows = 200;

} // namespace stratik
