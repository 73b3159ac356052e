#pragma once
// Crowded logs generated from fixed seeds, and the checks every page of a crowded print
// must pass. The checks take the printed words and what the pages are expected to
// hold, so that any generated family (logs, header values, the key page) uses them:
// - expectPagesLegible: no word over another, outside the frame, across a column line
//   of a log page or under a picture;
// - expectTextsOnce: in a box of the pages, every word of every expected text printed
//   exactly once, each text's words in order and together (a text may be led by a tie
//   written in front of it), and nothing else;
// and depthBeside and yOfDepth, to tell whether a text stands beside its own depth.
#include "PrintedWords.h"

#include <QList>
#include <QMap>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace stratik {
struct JobPlan;
}

namespace crowded {

// A small generator of numbers from a seed, the same on every machine.
class Numbers {
public:
    explicit Numbers(quint32 seed) : state_(seed * 2654435761u + 1) {}
    quint32 next(quint32 n)
    {
        state_ = state_ * 1103515245u + 12345u;
        return (state_ >> 8) % n;
    }
    double between(double low, double high) { return low + (high - low) * next(10001) / 10000.0; }

private:
    quint32 state_;
};

// What a generated log holds.
struct LogShape {
    const char* name = "";
    quint32 seed = 0;
    int layers = 10;
    double thinnest = 1, thickest = 10;  // feet
    int shortest = 20, longest = 200;    // characters of a description
    bool lineBreaks = false;             // descriptions hold line breaks
    bool longWords = false;              // and unbroken words of 80 characters
    bool samplesTogether = false;        // samples at one depth and overlapping
    bool waterClose = false;             // groundwater levels close together
    int wellLabels = 0;
    enum End { BottomRow, TotalDepthOnly, NoEnd } end = BottomRow;
    // Grown families.
    bool tabs = false;                   // tabs and non-ASCII letters in descriptions
    double samplesEvery = 0;             // samples this far apart (0: 2 to 8 feet, drawn)
    int remarks = 0;                     // characters of every sample's remark (0: short ones, some)
    bool pictures = false;               // pictures in every column that takes them
    double waterAtFoot = 0;              // groundwater levels at this sheet foot depth (0: none)
    double start = 0;                    // depth of the first layer, feet
};

struct GeneratedLayer {
    double top = 0;       // feet
    QString description;  // as typed
    QString soil, consistency;
};

struct GeneratedSample {
    double top = 0;       // feet
    double length = 18;   // inches
    QString label, blows, lab1, lab2, remarks;
};

struct GeneratedLog {
    QString document;  // one "Dataset"
    QList<GeneratedLayer> layers;  // in depth order, the "Bottom" row last where there is one
    QList<GeneratedSample> samples;
    QStringList wellLabels;        // as printed
    QStringList waterLabels;       // as printed, each once
};

// The log of shape; its pictures are written into folder.
GeneratedLog generate(const LogShape& shape, const QString& folder);

// Where a print's words must stand: the frame and footer, and on log pages (from
// firstLogPage on) the column lines and the pictures of each page (points).
struct PageChecks {
    QStringList footerWords;
    PrintedColumns columns;
    int firstLogPage = 1;
    QMap<int, QList<QRectF>> pictures;
};

// Fails the running test for every word over another, outside the frame, across a
// column line of a log page, or under a picture.
void expectPagesLegible(const QString& name, const QList<Word>& words, const PageChecks& checks);

// Texts a box of some pages must hold.
struct ExpectedTexts {
    QString what;                  // names the box in messages
    QMap<int, QRectF> boxes;       // by page, points: a word belongs to the box by its centre
    QMap<int, QList<QRectF>> leftOut;  // words over these (points, by page) are other texts'
    QStringList texts;             // as typed: their words are compared, spaces and breaks aside
    // Whether a text may be led by a tie written in front of it (its depth "12.5 ft:",
    // its sample "S-3:"): none when empty.
    bool ties = false;
};

// Where an expected text starts in print, and what leads it.
struct TextStart {
    int page = 0;
    double top = 0;   // points
    QString tie;      // the tie written in front of it, words joined by spaces
};

// Fails the running test unless the words of the box are exactly the expected texts,
// each once, its words in order and together, the texts in any order, "(cont.)" marks
// aside; returns where each text starts (none for a text not found).
QList<std::optional<TextStart>> expectTextsOnce(const QString& name, const QList<Word>& words,
                                                const ExpectedTexts& expected);

// The depth a point of a log page stands beside, by its plan; the y (points) of a depth.
double depthBeside(const stratik::JobPlan& plan, int logPage, double top);
double yOfDepth(const stratik::JobPlan& plan, int logPage, double depth);

} // namespace crowded
