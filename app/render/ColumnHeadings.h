#pragma once
// The fixed part of one log column: its heading, and on log pages its outline (or,
// for the depth and elevation columns, the page's depth or elevation scale) and
// optional depth ticks along its left edge.
#include <QString>

#include <optional>

namespace draw {
class DrawingSurface;
}

namespace stratik {

struct PageContext;
struct PrintJobState;

struct HeadingColumn {
    QString type;              // "depth", "elevation" or any other
    QString caption;
    double titleWidth = 0;     // width the heading is wrapped into
    double left = 0;           // left edge, page offset included
    double top = 0;            // top of the column area
    double width = 0;
    double columnLength = 0;   // height of the column area
    QString tickMarks;         // "none", "left", "right", "both"
    QString tickLabels;        // "none" drops the labels
    double rotation = 0;       // 90 turns the heading; any other angle is horizontal
    double titleFontSize = 0;
    bool titleBold = false;
    std::optional<double> verticalTextOffset;   // heading above the top; 0.1 when missing
    double widthFactor = 1;
};

// Draws column on page (0 the key page: the heading only). The depth scale runs from
// job.pageBreak(page - 1) to job.pageBreak(page); the elevation scale from the log's
// surface elevation (header input job.elevationColumn) less those depths. A sheet
// added for texts that go on past the log's last sheet (its plan says so) shows the
// headings without scales or ticks: it shows no depths. A failing step is reported
// and the next goes on. An ordinary column's font is put back; a depth or elevation
// column leaves the title size in force. The page's column layout (context) says where
// an elevation column stands beside a depth scale.
void drawColumnFrame(draw::DrawingSurface& surface, const PrintJobState& job, const PageContext& context,
                     const HeadingColumn& column, int page);

} // namespace stratik
