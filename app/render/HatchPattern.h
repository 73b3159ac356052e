#pragma once
// The hatch pattern file (hatch.ini beside the program): one element per pattern,
// named in lower case, with "defaultsize" (tile edge, inches), "defaultfill", and
// "shape" or "line" children holding CR LF separated "x,y" points in tile fractions
// (x from the tile's left, y from its bottom; values outside 0..1 reach into the
// neighbouring tiles).
#include <QPointF>
#include <QString>
#include <optional>
#include <vector>

namespace stratik {

// One closed shape of a tile; two vertices make a segment.
struct HatchShape {
    std::vector<QPointF> vertices;  // tile fractions, at most 20
    bool filled = false;
};

struct HatchPattern {
    std::vector<HatchShape> shapes;  // document order; a child of another tag is an empty shape
    double tileInches = 0;           // leading number of "defaultsize"; 0 when it has none
};

// Path of the pattern file; start-up sets it. Empty means programFolder() + "/hatch.ini".
extern QString hatchFile;
// hatchFile, or its default when it is empty.
QString hatchFilePath();

// The vertices of a shape's content: one per "x,y" line among the first 20 lines;
// a line that is empty or lacks either number gives none.
std::vector<QPointF> parseShapePoints(const QString& content);

// "true"/"false" in any case, or a number (0 false); anything else false.
bool parseDefaultFill(const QString& text);

// Why no pattern of file can be drawn (the file is missing or cannot be read), as a
// message naming the file; empty when it reads.
QString hatchFileProblem(const QString& file);

// The pattern name (any case) of file; nullopt when the file does not load or has no
// such pattern. Patterns are read once per file and kept until the file changes.
std::optional<HatchPattern> loadHatchPattern(const QString& file, const QString& name);

} // namespace stratik
