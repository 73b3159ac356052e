#include "print/KeyPage.h"

#include "core/XmlNode.h"
#include "print/LegendTables.h"
#include "render/PageContext.h"
#include "render/PrintJobState.h"
#include "render/RenderErrors.h"

namespace stratik {

void printPageLegends(draw::DrawingSurface& surface, const PrintJobState& job, const PageContext& context,
                      const XmlNode&, const XmlNode& pageNode, int page)
{
    // A key page going on over more sheets shows its own legends on the first only.
    if (!pageNode || (page == 0 && context.keySheet > 0))
        return;
    // A failure is reported and the legend goes on with the value held before.
    TableStyle style;
    style.pageLegend = true;
    style.fail = [](const QString& text) { reportRenderError(QStringLiteral("Stratik.printroutines.printLogs"), text); };

    // Every text legend before the first symbol legend, whatever their order.
    TextTableFonts fonts;
    const QString textTag = QStringLiteral("TextBox2");
    for (int i = 0, n = pageNode.countWithTag(textTag); i < n; ++i) {
        const XmlNode legend = pageNode.nthChildWithTag(textTag, i);
        readTextTableFonts(legend, fonts, style);
        drawTextTable(surface, job, legend, readTableFrame(legend), fonts, style, 0);
    }
    const QString symbolTag = QStringLiteral("SymbolLegend2");
    for (int i = 0, n = pageNode.countWithTag(symbolTag); i < n; ++i) {
        const XmlNode legend = pageNode.nthChildWithTag(symbolTag, i);
        drawSymbolTable(surface, job, legend, readTableFrame(legend), style, 0);
    }
}

} // namespace stratik
