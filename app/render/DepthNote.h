#pragma once
// Depths written into free texts ("Bottom of Boring at 25 feet", "TOC 12.5 ft")
// converted to the unit the log prints in.
#include <QString>

namespace stratik {

// text with the whole word inputWord replaced by outputWord, and every numeric word
// followed by outputWord replaced by its value times factor, rounded to 2 decimals;
// the words are joined again by single spaces and the result trimmed.
QString convertDepthNote(const QString& text, const QString& inputWord, const QString& outputWord, double factor);

} // namespace stratik
