#pragma once
// How many sheets a log fills: its deepest depth (total depth input, layer tops,
// installed casings) against the depth of the first sheet and of each later one.
#include <QString>
#include <QStringList>
#include <array>

namespace stratik {

class frmDocument;

// What the count reads of a log; depths as typed, in input units.
struct LogDepths {
    bool autoDepth = false;            // the "Auto." box of the total depth: the input is not used
    QString totalDepth;                // the total depth input
    QStringList layerTops;             // column 1 of every layer row
    std::array<bool, 2> pipeInstalled{};
    std::array<QString, 2> casingDepth;
    double depthFactor = 1;            // input to output depth units
};

// The deepest depth of the log in output units: the larger of the total depth
// (unless autoDepth) and the deepest layer top or installed casing, each times
// depthFactor; -100000 times depthFactor for an empty log without total depth.
double logDepth(const LogDepths& log);

// Sheets for a depth (output units): 1 up to firstPageDepth, then one more for each
// pageDepthSpan begun. A span of 0 or less counts every depth past the first sheet as one more sheet.
int sheetCount(double depth, double firstPageDepth, double pageDepthSpan);

// The sheets of the log of documentForm (its layer grid and casings read cell by
// cell, without moving the grid's current cell) against firstPageDepth and
// pageDepthSpan, with the total depth in header input totalDepthCol, as the print job
// set them. depth >= 0 replaces the log's own depth (output units, not converted).
// 1 when there is no document window.
int getDepthRange(double depth = -1);

// What getDepthRange reads of a window.
LogDepths readLogDepths(const frmDocument& doc, int totalDepthCol, double depthFactor);

} // namespace stratik
