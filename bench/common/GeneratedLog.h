#pragma once
// The generated logs the print benchmarks share: a layer of long descriptions every
// few feet, samples with laboratory values and remarks, a two-pipe well with slotted
// intervals, backfill and labels, ten pictures; and the shipped well template with
// every column enabled and pages of 20 and 30 feet.
#include <QString>

namespace bench {

// A generated log: its depth in feet, the feet between layer tops and the words of
// each description.
struct LogShape {
    int feet = 500;
    int layerSpacing = 2;
    int descriptionWords = 40;
};

// "deep": 100,000 thin layers, one a foot, of 6-word descriptions; else a number of
// feet, a layer of 40 words every 2 feet.
LogShape shapeOf(const QString& name);

// The log's document text; its pictures are written into folder.
QString generatedLog(const QString& folder, const LogShape& shape);

// Writes the shipped well template with every column enabled and pages of 20 and 30
// feet to path; false when it cannot.
bool writeTemplate(const QString& path);

} // namespace bench
