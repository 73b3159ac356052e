#pragma once
// The fixed tables of the template editor: the column types and the names the
// editor offers for them, and the material symbols behind its symbol boxes.
#include <QString>
#include <QStringList>

namespace stratik {

// The 18 names of the "Maps to:" pick list, "Elevation" to "Lab #7".
const QStringList& mapsToNames();
// The name shown for a column's type key (exact), "Lab #" + id for "lab"; "" for a
// key outside the twelve.
QString mapsToName(const QString& typeKey, const QString& labId);
// The type key of one of the first eleven names ("Elevation" -> "elevation"); "" otherwise.
QString typeKeyOf(const QString& mapsTo);
// 1 to 7 for "Lab #1" to "Lab #7"; 0 otherwise.
int labNumberOf(const QString& mapsTo);

// The captions of the forty material symbol boxes as the window is built.
const QStringList& symbolBoxCaptions();
// The symbol box of a material legend item's symbol (exact; "User1" to "User3" are
// boxes 22 to 24); -1 when the symbol has none.
int legendSymbolBox(const QString& symbol);
// The symbol box that a layer's soil type ticks (exact); -1 when none.
int soilTypeBox(const QString& soilType);

// Number of boxes in each of the editor's box arrays.
inline constexpr int kSymbolBoxes = 40;
inline constexpr int kSoilTypeBoxes = 49;
inline constexpr int kSamplerBoxes = 9;
inline constexpr int kValueBoxes = 29;

} // namespace stratik
