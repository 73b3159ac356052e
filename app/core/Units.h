#pragma once
// The input and output unit systems of a log: the unit words and conversion
// factors they give, and the rewriting of unit words in the log's texts when the
// input system changes.
#include "core/ProgramState.h"

#include <QString>

#include <optional>

namespace stratik {

// The deepest depth a log prints, in its depth unit: a page covering more, or a log
// fitted to one sheet reaching deeper, is refused by the print, and a depth typed
// deeper is refused where it is typed (a slip of the keys, not a boring).
inline constexpr double kDeepestDepth = 100000;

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
// unit text; "[DRIVE]" by the sampler drive over which blows are counted in the output
// units ("6 in" or "15 cm"); and, in the units laboratory values are typed in (the
// input units), "[UW]" and "[UNITWEIGHT]" by the unit of unit weight ("pcf", "pounds
// per cubic foot"; "kN/m³", "kilonewtons per cubic meter") and "[STRESS]" by that of
// stress ("tons per square foot"; "kilopascals").
QString replaceUnitPlaceholders(QString text, const UnitWords& units);

// text with every whole-word occurrence of from replaced by to (case-sensitive);
// a word is bounded by the text's ends or characters that are not letters.
QString replaceWholeWord(const QString& text, const QString& from, const QString& to);

// What a number of a log measures: a depth or elevation (feet or meters), a small
// length (inches or centimeters) or a weight (pounds or kilograms).
enum class Measure { Depth, Length, Weight };

// The most decimals a converted number is written with.
inline constexpr int kMostConvertedDecimals = 7;

// A number text ("12", "-3.5", ".25") of the given measure typed in one system, in the
// other (toMetric: from the imperial unit to the metric one). A number that is itself
// what a conversion the other way wrote goes back to the number that conversion began
// from ("3.658" meters to "12" feet, as 12 feet made 3.658 meters). Any other keeps
// the decimals it was typed with and three more into the larger unit (feet to meters,
// centimeters to inches, pounds to kilograms), two more into the smaller, so that it
// comes back to what was typed; zeros at the end of its decimals are dropped, and never
// more than maxDecimals are kept. A foot is exactly 0.3048 m, an inch 2.54 cm, a pound
// 0.45359237 kg. Zero stays as it was typed; a text that is no number comes back as it is.
QString convertNumber(const QString& number, Measure measure, bool toMetric, int maxDecimals = kMostConvertedDecimals);

// A cell of a depth or length column converted: its leading number (as the log
// reads the cell) converted as convertNumber does, the rest of the cell kept. A
// cell that does not begin with a number comes back unchanged.
QString convertCell(const QString& cell, Measure measure, bool toMetric, int maxDecimals = kMostConvertedDecimals);

// text with every quantity written in the units of the system it leaves converted
// together with its unit: a number, a fraction ("1/4", counted as typed with two
// decimals), a mixed number ("3-1/4", "3 1/4") or a range of them ("11 to 14",
// "5-7") followed by a unit word or abbreviation ("feet", "ft", "in", "inches", "lb",
// "meters", "cm", "kg", ...; also ' and " straight after the number). "212.5 feet"
// becomes "64.77 meters", "8 in O.D." "20.32 cm O.D.". A unit word with no number
// before it, and a number with no unit after it, stay as written, except that
// bareLeading, when given, is the measure of a number that begins the text with no
// unit of its own (a total depth or surface elevation typed bare).
// A text whose numbers cannot all be converted with certainty ("at 5 and 6 ft", where
// the 5 is feet too; "a 3-inch pipe"; "5'6\"") comes back as it is, with *uncertain set.
QString convertQuantities(const QString& text, bool toMetric, std::optional<Measure> bareLeading = std::nullopt,
                          bool* uncertain = nullptr);

} // namespace stratik
