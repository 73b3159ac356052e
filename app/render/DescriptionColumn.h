#pragma once
// The layers of one log page: descriptions with their contact lines and marks, the
// graphic log's fills, consistency and group-symbol texts, the " (cont.)" of a layer
// carried over and the "Bottom of Boring" note. Pictures are placed first, under
// everything else.
#include <QString>

namespace draw {
class DrawingSurface;
}

namespace stratik {

struct LogReader;
struct PageContext;
struct PrintJobState;

struct BoundaryStyle {
    // "Normal" keeps contact lines inside the description column; any other text
    // extends them from the depth column to the rightmost laboratory column.
    QString width = QStringLiteral("Normal");
    // "True" draws the bottom contact double.
    QString doubleBottom = QStringLiteral("False");
};

// Draws log page pageNumber (1 for the first) of log on surface (inches), between
// the page's logTop and logBottom, its texts and pictures where the job's plan
// (sheetPlan) placed them; when the template has no description column its place is
// taken from the depth (else elevation) column. widthFactor multiplies the pen of
// contact lines. A contact line runs through no text of the sheet; one whose layer's
// description stands away from its depth runs in the description column only at its
// margins. The last layer of a log without a "Bottom" row is filled to the sheet's
// foot; a sheet added for texts that go on shows them alone. Reads the log and writes
// nothing else. A failure is reported and the next layer goes on.
void drawDescriptionColumn(draw::DrawingSurface& surface, const PrintJobState& job, const PageContext& context,
                           const LogReader& log, int pageNumber, const BoundaryStyle& boundary, double widthFactor);

} // namespace stratik
