#pragma once
// Text helpers shared by the windows and the renderers.
#include <QString>
#include <QStringList>

namespace stratik {

// The non-empty runs of text between characters found in delimiters, in order;
// empty when there are none.
QStringList SplitAny(const QString& text, const QString& delimiters);

// True when part occurs in text (case-sensitive); an empty part is in every
// non-empty text, an empty text contains nothing.
bool ContainsText(const QString& text, const QString& part);

// text without leading and trailing spaces and tabs, every line feed turned into
// a space first (carriage returns are kept).
QString TrimWhitespace(const QString& text);

// The leading number of text with its surrounding white space removed (0 when it
// starts with none), as table cells, header inputs and template values are read.
double leadingNumber(const QString& text);

// True when the whole text, blanks at both ends aside, is a decimal number.
bool isNumber(const QString& text);

// x as the program writes numbers: "12", "-3", "0.5", "1E+20".
QString numberText(double x);

} // namespace stratik
