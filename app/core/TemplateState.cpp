/*
 * Supplies the start-up material symbols and soil classes, lets the legend lists be grown or reset
 * together, and holds the two template values shared by the whole program. A new TemplateState has
 * symbols only: its descriptions and soil flags have no entries until enlargeLegend or
 * resetLegends gives them some.
 */
#include "core/TemplateState.h"

namespace stratik {

QStringList defaultLegendSymbols()
{
    return {"Asphalt", "None",  "Other", "User1", "User2", "User3", "GW",    "GP",    "GW-GM", "GW-GC",
            "GP-GM",   "GP-GC", "GM",    "GC",    "SW",    "SP",    "SW-SM", "SW-SC", "SP-SM", "SP-SC",
            "SM",      "SC",    "ML",    "CL",    "MH",    "CH",    "OL",    "OH",    "ML-MH", "CL-CH",
            "OL-OH",   "CL-ML", "CL-OL", "CH-MH", "CH-OH", "GM-ML", "GM-MH", "GC-CL", "GC-CH", "SM-ML",
            "SM-MH",   "SC-CL", "SC-CH", "CL/ML", "GC/GM", "SC/SM"};
}

std::array<QString, 24> defaultSoilClasses()
{
    return {"AC", "SW", "SP", "SW-SM", "SW-SC", "SP-SM", "SP-SC", "SM", "SC", "GW", "GP", "GW-GM",
            "GW-GC", "GP-GM", "GP-GC", "GM", "GC", "ML", "MH", "CL", "CH", "User 1", "User 2", "User 3"};
}

void TemplateState::enlargeLegend(qsizetype entries)
{
    // On a new state the default of 49 adds 3 symbols to the 46 but 49 descriptions and 49 false
    // flags, since each list grows from its own length.
    while (legendSymbols.size() < entries)
        legendSymbols << QString();
    while (legendDescriptions.size() < entries)
        legendDescriptions << QString();
    while (legendIsSoil.size() < entries)
        legendIsSoil << false;
}

void TemplateState::resetLegends()
{
    // The symbols come first, because their count sizes the other two lists.
    legendSymbols = defaultLegendSymbols();
    legendDescriptions = QStringList(legendSymbols.size(), QString());
    legendIsSoil = QList<bool>(legendSymbols.size(), true);
    samplerSymbols = {};
    samplerDescriptions = {};
    userMaterialDescriptions = {};
}

TemplateState& currentTemplate()
{
    static TemplateState values;
    return values;
}

std::array<QString, 24>& soilClassesBeforeTemplate()
{
    static std::array<QString, 24> classes;
    return classes;
}

} // namespace stratik
