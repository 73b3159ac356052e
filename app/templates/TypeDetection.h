#pragma once
// Ticking the editor's legend boxes from the soil and sampler types that a log uses.
#include "templates/TemplateFields.h"

#include <QPointer>

class QV_Grid;

namespace stratik {

struct TemplateState;

// The grids of the log whose types are detected, handed in by the document window
// (document/WindowLog.h); null when there is no window or once a grid is gone.
struct LogGrids {
    QPointer<QV_Grid> layers;
    QPointer<QV_Grid> samples;
};

// Each unticks its boxes, then ticks those of the types found in the data rows of
// the grid (a null grid ticks nothing and changes nothing):
// the soil-type boxes whose caption equals a layer's soil type (column 4, trimmed);
void autosoiltypes2(TemplateFields& fields, const QV_Grid* layers);
// the symbol boxes of the layers' soil types (column 4, trimmed, by the fixed table);
void autosoiltypes(TemplateFields& fields, const QV_Grid* layers);
// the sampler box of the last sampler code (values.samplerSymbols 1 to 9) equal to
// a sample's type (column 2, trimmed).
void autosamplers(TemplateFields& fields, const QV_Grid* samples, const TemplateState& values);

} // namespace stratik
