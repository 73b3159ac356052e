#pragma once
// What a template gives the program beyond its file's own elements: the material
// and sampler legends, the soil classes with the template's names for the user
// materials, the laboratory captions and the log text size. Applying a template
// fills one; the document window shows its soil classes and lab captions and hands
// it to the record dialogs it opens and to the log it prints; a print job keeps its
// own copy; the template editor is handed the one it edits.
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

namespace stratik {

// The 46 symbol names of the default material legend, positions 0 to 45.
QStringList defaultLegendSymbols();
// The 24 soil classes ("AC", "SW", ... "User 3"); templates rename the last three.
std::array<QString, 24> defaultSoilClasses();

// The legend entries the material options and the template editor's boxes use.
inline constexpr qsizetype kLegendEntries = 49;

struct TemplateState {
    // The material legend, indexed from 0: symbol names, descriptions, soil flags.
    QStringList legendSymbols = defaultLegendSymbols();
    QStringList legendDescriptions;
    QList<bool> legendIsSoil;
    // The sampler legend, indices 1 to 9 (0 unused): codes (or names) and descriptions.
    std::array<QString, 10> samplerSymbols;
    std::array<QString, 10> samplerDescriptions;
    // Descriptions of the user materials "User1" to "User3".
    std::array<QString, 3> userMaterialDescriptions;
    std::array<QString, 24> soilClasses = defaultSoilClasses();
    // Captions of the laboratory columns; index 1 to 7 in use, "n/a  " until a template sets them.
    std::array<QString, 8> labCaptions = {"", "n/a  ", "n/a  ", "n/a  ", "n/a  ", "n/a  ", "n/a  ", "n/a  "};
    // The template's log text size (a print job prints with its own, PrintJobState::logTextSize).
    double logTextSize = 0;

    // Grows each of the three parallel legend lists to at least entries items: empty
    // symbols and descriptions, entries that are no soil. Longer lists stay as they are.
    void enlargeLegend(qsizetype entries = kLegendEntries);
    // Puts the three legend lists, the sampler legend and the user materials back to
    // the start-up legend: the default symbols, empty descriptions, all soil.
    void resetLegends();
};

// The template the main window's tree applied last: one per program, as the tree is.
// Only the main window (which applies it and hands it to the template editor) and
// the document window (which shows it and hands it on) reach it; every other room
// is handed its values.
TemplateState& currentTemplate();
// Its soil classes as they stood before it was applied ("" until a template is
// applied): a document window keys layers named after a replaced user material back
// to their slot.
std::array<QString, 24>& soilClassesBeforeTemplate();

} // namespace stratik
