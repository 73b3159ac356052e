/*
 * Holds the values shared by the code that draws, as plain globals, with a reset to their start
 * state and a font setter for coarse pixel grids. The three material lists are parallel by index.
 * At program start just the symbols are filled, so the other two have no entries to index until a
 * reset or another writer adds them.
 */
#include "print/PrintValues.h"

#include <draw/DrawingSurface.h>

namespace stratik {

QStringList legendSymbols = defaultLegendSymbols();
QStringList legendDescriptions;
QList<bool> legendIsSoil;
std::array<QString, 10> samplerSymbols;
std::array<QString, 10> samplerDescriptions;
std::array<QString, 3> userMaterialDescriptions;
double hatchStep = 5;
double widthScaling = 1;
double firstPageDepth = 0;
double pageDepthSpan = 0;
double bodyHeight = 0;
int totalDepthCol = 0;
bool previewMode = false;
int printCopies = 1;
QString keyTitle;

QStringList defaultLegendSymbols()
{
    // The order matches the keys of kRows in SoilTypeNames.cpp ("GW" is 6 in both), so change both
    // together.
    return {"Asphalt", "None",  "Other", "User1", "User2", "User3", "GW",    "GP",    "GW-GM", "GW-GC",
            "GP-GM",   "GP-GC", "GM",    "GC",    "SW",    "SP",    "SW-SM", "SW-SC", "SP-SM", "SP-SC",
            "SM",      "SC",    "ML",    "CL",    "MH",    "CH",    "OL",    "OH",    "ML-MH", "CL-CH",
            "OL-OH",   "CL-ML", "CL-OL", "CH-MH", "CH-OH", "GM-ML", "GM-MH", "GC-CL", "GC-CH", "SM-ML",
            "SM-MH",   "SC-CL", "SC-CH", "CL/ML", "GC/GM", "SC/SM"};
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
    hatchStep = 5;
    widthScaling = 1;
    firstPageDepth = 0;
    pageDepthSpan = 0;
    bodyHeight = 0;
    totalDepthCol = 0;
    previewMode = false;
    printCopies = 1;
    keyTitle.clear();
}

void setFontSize(draw::DrawingSurface& surface, double size, bool preview)
{
    surface.setFontSize(size);
    if (!preview)
        return;
    // The surface reports the size it really took. If 8 comes back as 8.25, the loop asks for
    // 7.95, 7.90 and so on until the report is 8.1 or less; the last test keeps the size asked for
    // above 0.
    double asked = size;
    // Each step lowers the size by 0.05 point; 200 steps reach 10 points below any size
    // a page uses, far past the coarsest pixel grid.
    for (int step = 0; step < 200 && surface.FontSize() > size + 0.1 && asked > 0.05; ++step) {
        asked -= 0.05;
        surface.setFontSize(asked);
    }
}

} // namespace stratik
