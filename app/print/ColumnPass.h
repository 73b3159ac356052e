#pragma once
// The column pass, last step of every page: lays the template's enabled Print/Column
// elements out into the job's column layout tables, draws each one's heading and
// scale, numbers them on the key page, and on the log pages of an ordinary log has
// the data renderers draw the descriptions, samples and well.
namespace draw {
class DrawingSurface;
}

namespace stratik {

class XmlNode;
struct PrintJobState;

// pageNode is the page's template element ("Key", "FirstPage" or "RemainingPages").
void printColumns(draw::DrawingSurface& surface, PrintJobState& job, const XmlNode& root, const XmlNode& pageNode,
                  int page);

} // namespace stratik
