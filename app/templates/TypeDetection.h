#pragma once
// Ticking the editor's legend boxes from the soil and sampler types that a log uses.
#include "templates/TemplateFields.h"

class QV_Grid;

namespace stratik {

// Each unticks its boxes, then ticks those of the types found in the data rows of
// the grid (a null grid ticks nothing and changes nothing):
// the soil-type boxes whose caption equals a layer's soil type (column 4, trimmed);
void autosoiltypes2(TemplateFields& fields, const QV_Grid* layers);
// the symbol boxes of the layers' soil types (column 4, trimmed, by the fixed table);
void autosoiltypes(TemplateFields& fields, const QV_Grid* layers);
// the sampler box of the last sampler code (samplerSymbols 1 to 9) equal to a
// sample's type (column 2, trimmed).
void autosamplers(TemplateFields& fields, const QV_Grid* samples);

} // namespace stratik
