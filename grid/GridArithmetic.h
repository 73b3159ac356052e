#pragma once
// The grid's arithmetic, free of widgets so that it is tested alone.
#include <QString>
#include <optional>

inline constexpr int kTwipsPerPixel = 15;

int twipsToPixels(int twips);   // rounded to the nearest pixel
int pixelsToTwips(int pixels);

// The number a text starts with (blanks skipped, optional sign, digits with
// "." and an optional exponent); 0 when it starts with none.
double leadingNumber(const QString& text);

// Whether the whole text, blanks at both ends aside, is a number.
bool isNumber(const QString& text);

// Width of a column fitted to its heading: the heading's width times 1.25,
// rounded to the nearest whole twip, halves to even.
int headingFitTwips(int textTwips);

// The width ColWidthAuto gives a column when the control is controlTwips wide
// and the other columns take othersTwips; nothing when less than 400 is left.
std::optional<int> leftoverWidthTwips(int controlTwips, int othersTwips);

// The record view's progress text for record pos of total: the rounded
// percentage (nothing for 0) and "  % Completed".
QString progressText(int pos, int total);

// A record number as the record view writes it: a leading space for the sign.
QString recordNumberText(int number);
