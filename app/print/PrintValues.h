#pragma once
// Values the print job (and the template editor) set before anything is drawn, and
// that the renderers read.
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

namespace draw {
class DrawingSurface;
}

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

// Hatch spacing in device pixels: 5 on the preview, 25 on the printer, over the
// template's hatch density.
extern double hatchStep;
// Dot size factor of the fills: 1 on the preview and in the template editor.
extern double widthScaling;
// Depth at the foot of the first sheet, and the depth each later sheet shows
// (output units).
extern double firstPageDepth;
extern double pageDepthSpan;
// Height of the log body on the page, inches.
extern double bodyHeight;
// Header input that holds the total depth.
extern int totalDepthCol;
// True while the print job draws into the preview.
extern bool previewMode;
// Copies chosen in the print options dialog.
extern int printCopies;
// Title of the key page.
extern QString keyTitle;

// The 46 symbol names of the default material legend, positions 0 to 45.
QStringList defaultLegendSymbols();

// Puts every value above back to its start-up state: the default legend, spacing 5.
void resetPrintValues();

// Sets the surface's font size; on the preview, where sizes snap to whole pixels,
// lowers the size asked for in 0.05 point steps until the font is no more than
// 0.1 point above size.
void setFontSize(draw::DrawingSurface& surface, double size, bool preview);

} // namespace stratik
