#pragma once
// Small text routines of the renderers: numbers and notes read out of free header texts.
#include <QString>
#include <QVariant>
#include <array>

namespace stratik {

// False when text starts with "(" and ends with ")", true otherwise (also for "" and "(").
bool isNotParenthesized(const QString& text);

// The leading number of the first space-separated token whose leading number is not
// 0 ("Elev. 123.5 ft" gives 123.5, "12.5ft" 12.5); -1 when no token has one.
double parseNumbers(const QString& text);

// The groundwater header text taken apart, four elements:
// - "measured on" form: (4, -12345, the first word, the non-empty words after
//   "measured on" joined by single spaces);
// - otherwise (count, a, b, c) with count the depths found (0 to 3):
//   count 3: (3, depth 1, depth 2, "depth 3 <rest of the text>");
//   count 2: (2, -1, depth 1, "depth 2 <rest of the text>");
//   count 1: (1, depth 1, -1, empty); count 0: (0, -1 or "" when a number was
//   dropped, -1, empty).
// Depths are doubles in the input depth unit; a first number is kept only when the
// text holds depthUnit or depthUnitShort (case-sensitive). Empty elements are null
// QVariants; texts are QStrings.
std::array<QVariant, 4> waterLevelText(const QString& text, const QString& depthUnit, const QString& depthUnitShort);

} // namespace stratik
