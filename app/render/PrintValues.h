#pragma once
// The material legend the renderers read, and the reset of everything printing
// keeps between jobs.
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

namespace stratik {

// The material legend, indexed from 0: symbol names, descriptions, soil flags.
extern QStringList legendSymbols;
extern QStringList legendDescriptions;
extern QList<bool> legendIsSoil;
// The sampler legend, indices 1 to 9 (0 unused): codes (or names) and descriptions.
extern std::array<QString, 10> samplerSymbols;
extern std::array<QString, 10> samplerDescriptions;
// Descriptions of the user materials "User1" to "User3".
extern std::array<QString, 3> userMaterialDescriptions;

// The 46 symbol names of the default material legend, positions 0 to 45.
QStringList defaultLegendSymbols();

// The legend entries the material options and the template editor's boxes use.
inline constexpr qsizetype kLegendEntries = 49;
// Grows each of the three parallel legend lists to at least entries items: empty
// symbols and descriptions, entries that are no soil. Longer lists stay as they are.
void enlargeLegend(qsizetype entries = kLegendEntries);

// Puts the legend and the sampler lists back to their start-up state.
void resetPrintValues();

} // namespace stratik
