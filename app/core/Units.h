#pragma once
// The input and output unit systems of a log: the unit words and conversion
// factors they give, and the rewriting of unit words in the log's texts when the
// input system changes.
#include "core/ProgramState.h"

#include <QString>

namespace stratik {

// The two entries of the unit combo boxes.
inline const QString kImperialUnits = QStringLiteral("ft/in");
inline const QString kMetricUnits = QStringLiteral("m/cm");

// True when a unit combo's text names the imperial system ("ft/in", exactly).
bool isImperial(const QString& unitText);

// The unit words and factors for an input and an output system (combo texts).
// The output foot abbreviation is kept from base.
UnitWords unitWordsFor(const QString& inputUnits, const QString& outputUnits, const UnitWords& base = {});

// "[LENGTH1]", "[L1]", "[LENGTH2]", "[L2]" and "[BLOWS]" replaced by the output depth
// word, its abbreviation, the small-length word, its abbreviation and the blow-count
// unit text.
QString replaceUnitPlaceholders(QString text, const UnitWords& units);

// text with every whole-word occurrence of from replaced by to (case-sensitive);
// a word is bounded by the text's ends or characters that are not letters.
QString replaceWholeWord(const QString& text, const QString& from, const QString& to);

// Header input index (8, 11, 17, 18) text rewritten into the words of the metric
// (toMetric) or imperial system; other inputs come back unchanged.
QString convertHeaderUnits(int inputIndex, const QString& text, bool toMetric);

// A layer description that begins with "Bottom of Boring" with its depth word
// rewritten; any other description comes back unchanged.
QString convertBottomOfBoring(const QString& description, bool toMetric);

} // namespace stratik
