#pragma once
// The grid's arithmetic, free of widgets so that it is tested alone.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

inline constexpr int kTwipsPerPixel = 15;

// The most cells (rows times columns, each counted at least once) the grid
// holds; larger counts are refused before anything changes.
inline constexpr int64_t kMaxCells = int64_t(1) << 22;

// Whether a grid of rows x cols stays within kMaxCells (and int).
bool shapeAllowed(int64_t rows, int64_t cols);

int twipsToPixels(int twips);   // rounded to the nearest pixel
int pixelsToTwips(int pixels);  // clamped to the range of int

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
std::optional<int> leftoverWidthTwips(int controlTwips, int64_t othersTwips);

// addTwips + textTwips + 100, the record view's fitted width, clamped to int.
int fittedWidthTwips(int addTwips, int textTwips);

// The record view's progress text for record pos of total: the rounded
// percentage (nothing for 0) and "  % Completed".
QString progressText(int pos, int total);

// A record number as the record view writes it: a leading space for the sign.
QString recordNumberText(int number);

// The entry of a list that typed picks: the first equal to it, else the first that
// begins with it, both ignoring case and searched from the top; -1 when none.
int typeAheadMatch(const QStringList& entries, const QString& typed);
