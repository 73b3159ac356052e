#pragma once
// The values of the template editor's controls, apart from the columns grid: what
// the loading fills, the detection ticks and the saving writes. The window shows
// and edits them; the logic works on them without a window.
#include "templates/TemplateTables.h"

#include <QString>
#include <array>

namespace stratik {

struct TemplateFields {
    // txtValue(0..28): page, logo, lab names, footer, figure, sheet number, width
    // scaling, unit words, log text size (indices as the loading assigns them).
    std::array<QString, kValueBoxes> value;
    // Only the lab name boxes start hidden; a lab column of the template shows its box.
    std::array<bool, kValueBoxes> valueVisible{};
    QString bottomAdjust;                    // txtBottomAdjust
    QString figureText = QStringLiteral("Figure");
    QString hatchDensity;                    // txtHatchDensity
    QString logSpacing = QStringLiteral("0.01");
    QString keyTitle, keyFigure;             // txtKeyTitle, txtKeyFigure
    bool shrinkConsistency = false, shrinkUSCS = false, shrinkBlowCount = false;
    bool printGroundwater = false, boundary = false, doubleBottom = false;
    std::array<QString, 10> labAbbr, labDescription;
    std::array<QString, 4> generalNote;
    std::array<QString, 3> material, materialDescription;
    std::array<QString, 2> otherSampler;
    std::array<QString, kSymbolBoxes> symbolCaption;
    std::array<bool, kSymbolBoxes> symbolTicked{};
    std::array<QString, kSamplerBoxes> samplerCaption;
    std::array<bool, kSamplerBoxes> samplerTicked{};
    std::array<QString, kSoilTypeBoxes> soilTypeCaption;
    std::array<bool, kSoilTypeBoxes> soilTypeTicked{};
    std::array<bool, kSoilTypeBoxes> soilTypeVisible{};
    QString widthRemaining;                  // caption of lblWidthRemain
};

} // namespace stratik
