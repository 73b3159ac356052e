#pragma once
// What the column renderers share with the symbol routines: where each standard
// column sits on the page, the log body of the column being drawn, and two small
// number helpers.
#include <QHash>
#include <QString>

namespace stratik {

// One standard column ("elevation", "depth", "sampletype", "samplenumber",
// "blowcounts", "consistency", "uscs", "graphiclog", "materialdescription",
// "watercontent", "dryunitweight", "remarks", "well"), in inches.
struct ColumnPlace {
    bool present = false;
    double left = 0;   // left x of the column
    double top = 0;    // top y of its log body
    double width = 0;
};

// Set by the print job from the template before a page is drawn; a type not in the
// table reads as absent.
extern QHash<QString, ColumnPlace> columnLayout;

// Top and bottom y (inches) of the log body of the column being drawn.
extern double plotTop;
extern double plotBottom;

// The value of the first blank-separated piece of text whose leading number is not
// zero; -1 when there is none.
double parseNumbers(const QString& text);

// low when value is below low, high when above high, else value.
double clampValue(double value, double low, double high);

} // namespace stratik
