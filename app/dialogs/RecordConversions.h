#pragma once
// The conversions between the texts of a layer, sample or image grid row and the
// options of its record dialog, and the arithmetic of the image preview. Free
// functions, so they are tested without a window.
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

namespace stratik {

// One grid row as texts, column 1 first. A sample row has 19 elements, of which the
// picture file and its height (16, 17) have no column and travel as null texts.
using RecordRow = QStringList;

// ---- layers ----
inline constexpr int kBoundaryOptions = 8;
// The caption of boundary option index in the dialog ("Known (---)", ...).
QString boundaryCaption(int index);
// The boundary text that option index writes into the grid ("Known (-----)", ...);
// "" outside 0 to 7.
QString boundaryText(int index);
// The option a grid text is recognised as by its first four characters (exact case;
// "" is option 0); -1 when none.
int boundaryIndex(const QString& text);
inline constexpr int kThinLayerBoundary = 3;
inline constexpr int kBottomOfBoringBoundary = 6;

// The option of the material a soil-type text names: the last index of legend
// (entries 0 to 48) whose symbol equals the text; 1 ("None") when none does.
int materialIndex(const QStringList& legend, const QString& soilType);
// The symbol of option index in legend; "None" outside the legend.
QString materialSymbol(const QStringList& legend, int index);

// The bottom a layer row stores: the top instead when the layer is thin and both are
// numbers with the bottom above the top; otherwise the bottom as typed.
QString thinLayerBottom(const QString& top, const QString& bottom, bool thin);

// The entry of a list that typed picks: the first equal to it, else the first that
// begins with it, letter case aside, searched from the top; -1 when none.
int typeAheadMatch(const QStringList& entries, const QString& typed);

// A font size override as stored: "Default" when empty or not a number.
QString fontSizeOrDefault(const QString& size);
// "Default", "4" to "12": the font sizes the record dialogs and grids offer.
QStringList recordFontSizes();

// The description of a bottom-of-boring layer at top in the input depth unit word.
QString bottomOfBoringText(const QString& top, const QString& depthUnit);

// ---- samples ----
// The position option of a stored text: "Normal"/"Nor" 0, "Left 1/2"/"Lef" 1,
// "Right 1/2"/"Rig" 2 (texts longer than two characters compared by their first
// three); -1 for anything else.
int positionIndex(const QString& text);
// "Normal", "Left 1/2", "Right 1/2"; "" outside 0 to 2.
QString positionText(int index);

// ---- images ----
// "Left", "Center", "Right"; "" outside 0 to 2.
QString justifyText(int index);
// 0, 1, 2 for exactly "Left", "Center", "Right"; 0 for anything else.
int justifyIndex(const QString& text);
// The columns an image can be placed in.
QStringList imageColumns();
// Where the preview shows a picture of pictureSize in a frame of frameSize (twips):
// the box at (30, 180) inside the frame's margins (lower, when the frame's caption
// ends below 180), shrunk to the picture's proportions and centred in the direction it
// was shrunk. An empty picture gives the box unchanged.
QRect previewRect(QSize frameSize, QSize pictureSize, int captionBottom = 0);

// ---- depths ----
// True when text, trimmed, is a depth the record dialogs accept: a number from 0 to
// kDeepestDepth with "." as the decimal point ("12", "4.5", ".5"); "5,5", "-3", "1e2"
// and a depth the print would refuse are not.
bool isDepthText(const QString& text);
// The message for a depth box or cell, named as the message names it (in quotes),
// that holds text, which is no depth or one deeper than a log prints; a long text is
// shortened.
QString notADepthMessage(const QString& named, const QString& text);

// What a number box of a record or header dialog holds, each checked where it is
// typed with one rule:
// Depth: a depth or a length, as isDepthText (a sample's length, a picture's
//   scaled length, a groundwater depth too);
// Offset: a depth that may lie above its mark, from -kDeepestDepth to kDeepestDepth;
// FontSize: "Default" in any letter case, or a size from kSmallestFontSize to
//   kLargestFontSize points.
enum class NumberKind { Depth, Offset, FontSize };
inline constexpr double kSmallestFontSize = 1;
inline constexpr double kLargestFontSize = 72;
// "" when text is blank or what a box of kind takes; otherwise the message that
// names the box (named, as the message shows it) and says what it takes.
QString numberBoxProblem(NumberKind kind, const QString& named, const QString& text);

// ---- the document window's side ----
// The row a click on mouseRow of a layer or sample grid opens: the first blank row
// after the last filled one (column 1 not empty) when the click lies further down.
// columnOne holds column 1 of rows 0 to Rows - 1.
int rowToOpen(const QStringList& columnOne, int fixedRows, int mouseRow);

} // namespace stratik
