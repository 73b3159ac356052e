#pragma once
// The column pass, last step of every page: lays the template's enabled Print/Column
// elements out into the page's column layout (with the page's column and log areas:
// its context), then draws each one's heading and scale, numbers them on the key page,
// and on the log pages of an ordinary log has the data renderers draw the
// descriptions, samples and well from the job and that context.
#include "render/DescriptionColumn.h"
#include "render/PagePlan.h"

#include <QString>

namespace draw {
class DrawingSurface;
}

namespace stratik {

class XmlNode;
struct PageContext;
struct PrintJobState;

// Where the columns of a page of pageNode ("FirstPage" or "RemainingPages") stand, as
// placeColumns lays them out: what the job lays its log pages out with before the first.
SheetGeometry sheetGeometry(const PrintJobState& job, const XmlNode& root, const XmlNode& pageNode);

// The template's contact line style (Global/Boundary), "Normal" and "False" by default.
BoundaryStyle boundaryStyle(const XmlNode& root);

// False when Global/printwater's "printonlog" is 0: no groundwater marks on the log.
bool waterOnLog(const XmlNode& root);

// Sets the columns of the context page draws with, from its template element pageNode
// ("Key", "FirstPage" or "RemainingPages"): the column area, where every enabled
// column sits, and on a log page of an ordinary log the log area the job's plan gave
// the page (the column area without a plan). A step of the job, taken before the
// page's columns are drawn.
void placeColumns(PageContext& context, const PrintJobState& job, const XmlNode& root, const XmlNode& pageNode,
                  int page);

// Draws the columns of page in context (placeColumns'). previousColumnType is the type
// of the last enabled column the pass met, carried from page to page: the column after
// a description column has its ticks on the left.
void printColumns(draw::DrawingSurface& surface, const PrintJobState& job, const PageContext& context,
                  const XmlNode& root, int page, QString& previousColumnType);

} // namespace stratik
