#pragma once
// Depths written into free texts ("Bottom of Boring at 25 feet", "TOC 12.5 ft")
// converted to the unit the log prints in.
#include <QString>

namespace stratik {

// text with every number followed by the word inputWord (punctuation may follow it:
// "61.5 feet.") converted together with its unit: the value times factor, rounded to 2
// decimals (as typed when factor is 1), and outputWord. A unit word without a number before it, and a number
// without the unit after it, stay as written, so no number is printed with a unit it
// was not converted to. The words are joined again by single spaces, the result trimmed.
QString convertDepthNote(const QString& text, const QString& inputWord, const QString& outputWord, double factor);

// A number as typed, converted by factor and rounded to decimals; as typed when factor
// is 1 (nothing is converted: "12.0" stays "12.0").
QString convertedNumber(const QString& typed, double factor, int decimals);

} // namespace stratik
