// Placeholder bodies: the key page shows its frame, header fields and numbered
// column headings until the key blocks and page legends are written (their own
// sources replace this file).
#include "print/KeyPage.h"

namespace stratik {

void printKeyBlocks(draw::DrawingSurface&, PrintJobState&, const XmlNode&, const XmlNode&, int) {}

void printPageLegends(draw::DrawingSurface&, PrintJobState&, const XmlNode&, const XmlNode&, int) {}

} // namespace stratik
