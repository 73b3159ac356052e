/*
 * Ticks the editor's soil type, symbol and sampler boxes from what the layer and sample grids
 * contain. Each function clears its own set of ticks before reading the grid, so earlier ticks are
 * lost, but a null grid leaves them untouched.
 */
#include "templates/TypeDetection.h"

#include "core/TemplateState.h"
#include "templates/ColumnsGrid.h"

#include <grid/QV_Grid.h>

namespace stratik {
namespace {

// The trimmed texts of one column of the grid's data rows.
QStringList dataColumn(const QV_Grid& grid, int col)
{
    QStringList texts;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
        texts << cell(grid, r, col).trimmed();
    return texts;
}

} // namespace

void autosoiltypes2(TemplateFields& f, const QV_Grid* layers)
{
    if (!layers)
        return;
    f.soilTypeTicked.fill(false);
    // The captions are matched directly, without soilTypeBox, and every box whose caption equals
    // the text is ticked.
    for (const QString& soil : dataColumn(*layers, 4))
        for (int i = 0; i < kSoilTypeBoxes; ++i)
            if (f.soilTypeCaption[size_t(i)] == soil)
                f.soilTypeTicked[size_t(i)] = true;
}

void autosoiltypes(TemplateFields& f, const QV_Grid* layers)
{
    if (!layers)
        return;
    f.symbolTicked.fill(false);
    for (const QString& soil : dataColumn(*layers, 4))
        if (const int box = soilTypeBox(soil); box >= 0)
            f.symbolTicked[size_t(box)] = true;
}

void autosamplers(TemplateFields& f, const QV_Grid* samples, const TemplateState& values)
{
    if (!samples)
        return;
    f.samplerTicked.fill(false);
    for (const QString& type : dataColumn(*samples, 2)) {
        // The last match wins: a type found at symbols 4 and 7 ticks only index 6. Symbols are
        // read from index 1, ticks from 0, and 0 here means no match.
        int last = 0;
        for (int p = 1; p <= kSamplerBoxes; ++p)
            if (values.samplerSymbols[size_t(p)] == type)
                last = p;
        if (last > 0)
            f.samplerTicked[size_t(last - 1)] = true;
    }
}

} // namespace stratik
