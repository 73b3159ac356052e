#pragma once
// The column pass, last step of every page: lays the template's enabled Print/Column
// elements out into the job's column layout tables, draws each one's heading and
// scale, numbers them on the key page, and on the log pages of an ordinary log has
// the data renderers draw the descriptions, samples and well.
#include "render/DescriptionColumn.h"
#include "render/PagePlan.h"

namespace draw {
class DrawingSurface;
}

namespace stratik {

class XmlNode;
struct PrintJobState;

// Where the columns of a page of pageNode ("FirstPage" or "RemainingPages") stand, as
// printColumns lays them out: what the job lays its log pages out with before the first.
SheetGeometry sheetGeometry(const PrintJobState& job, const XmlNode& root, const XmlNode& pageNode);

// The template's contact line style (Global/Boundary), "Normal" and "False" by default.
BoundaryStyle boundaryStyle(const XmlNode& root);

// False when Global/printwater's "printonlog" is 0: no groundwater marks on the log.
bool waterOnLog(const XmlNode& root);

// pageNode is the page's template element ("Key", "FirstPage" or "RemainingPages").
void printColumns(draw::DrawingSurface& surface, PrintJobState& job, const XmlNode& root, const XmlNode& pageNode,
                  int page);

} // namespace stratik
