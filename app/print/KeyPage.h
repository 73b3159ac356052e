#pragma once
// What the template's page element places besides its frame: the key blocks (the
// "Key" element's text boxes and symbol legends) and the legends a template puts
// freely on any page. Called on every page, after the frame and header fields and
// before the column pass.
namespace draw {
class DrawingSurface;
}

namespace stratik {

class XmlNode;
struct PrintJobState;

// The key blocks of pageNode, stacked in order.
void printKeyBlocks(draw::DrawingSurface& surface, PrintJobState& job, const XmlNode& root, const XmlNode& pageNode,
                    int page);

// The page's own text and symbol legends.
void printPageLegends(draw::DrawingSurface& surface, PrintJobState& job, const XmlNode& root,
                      const XmlNode& pageNode, int page);

} // namespace stratik
