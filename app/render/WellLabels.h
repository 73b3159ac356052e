#pragma once
// The automatic top-of-casing labels of the well diagram and the numbers the
// well inputs read.
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace stratik {

// The surface elevation in the text of "Approximate Surface Elevation": the value
// of the first blank-separated piece that begins with a number (0 included);
// -1 when no piece does.
double surfaceElevation(const QString& text);

// True for a well label that the program made (its text begins with "TOC").
bool isTocLabel(const QString& label);

struct WellLabelRow {
    QString depth, pointsTo, label, fontSize;
    bool operator==(const WellLabelRow&) const = default;
};

// The top-of-casing rows for the casing elevations of pipe 1 and 2, in the order
// they stand in the labels grid (pipe 2 above pipe 1). A pipe whose casing text is
// empty gets none. depthUnitShort is the log's depth unit ("ft" or "m").
std::vector<WellLabelRow> tocLabelRows(const QString& surfaceText, const std::array<QString, 2>& casing,
                                       const QString& depthUnitShort);

// True when text is acceptable in the log offset box: blanks at both ends aside,
// an optional sign and digits only (empty too).
bool isIntegerOffset(const QString& text);

} // namespace stratik
