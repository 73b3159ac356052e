#include "render/PrintValues.h"

namespace stratik {

QStringList legendSymbols = defaultLegendSymbols();
QStringList legendDescriptions;
QList<bool> legendIsSoil;
std::array<QString, 10> samplerSymbols;
std::array<QString, 10> samplerDescriptions;
std::array<QString, 3> userMaterialDescriptions;

QStringList defaultLegendSymbols()
{
    return {"Asphalt", "None",  "Other", "User1", "User2", "User3", "GW",    "GP",    "GW-GM", "GW-GC",
            "GP-GM",   "GP-GC", "GM",    "GC",    "SW",    "SP",    "SW-SM", "SW-SC", "SP-SM", "SP-SC",
            "SM",      "SC",    "ML",    "CL",    "MH",    "CH",    "OL",    "OH",    "ML-MH", "CL-CH",
            "OL-OH",   "CL-ML", "CL-OL", "CH-MH", "CH-OH", "GM-ML", "GM-MH", "GC-CL", "GC-CH", "SM-ML",
            "SM-MH",   "SC-CL", "SC-CH", "CL/ML", "GC/GM", "SC/SM"};
}

void enlargeLegend(qsizetype entries)
{
    while (legendSymbols.size() < entries)
        legendSymbols << QString();
    while (legendDescriptions.size() < entries)
        legendDescriptions << QString();
    while (legendIsSoil.size() < entries)
        legendIsSoil << false;
}

void resetPrintValues()
{
    legendSymbols = defaultLegendSymbols();
    legendDescriptions = QStringList();
    for (qsizetype i = 0; i < legendSymbols.size(); ++i)
        legendDescriptions << QString();
    legendIsSoil = QList<bool>(legendSymbols.size(), true);
    samplerSymbols = {};
    samplerDescriptions = {};
    userMaterialDescriptions = {};
}

} // namespace stratik
