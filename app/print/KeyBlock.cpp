#include "print/KeyBlock.h"

#include "core/XmlNode.h"
#include "print/LegendTables.h"

#include <text/numbers.h>

#include <stdexcept>

namespace stratik {
namespace {

// The start top as a number; nullopt when it leaves the block at its own "YCoord".
std::optional<double> startNumber(const QVariant& startTop)
{
    double top = 0;
    if (startTop.typeId() == QMetaType::QString) {
        const std::optional<double> n = text::parseNumber(startTop.toString().toStdString());
        top = n.value_or(0);
    } else if (startTop.isValid()) {
        bool ok = false;
        top = startTop.toDouble(&ok);
        if (!ok)
            top = 0;
    }
    return top != 0 ? std::optional<double>(top) : std::nullopt;
}

} // namespace

std::optional<double> printKeyBlock(draw::DrawingSurface& surface, const PrintJobState& job,
                                    const XmlNode& pageNode, const QString& title, const QString& kind,
                                    const QVariant& startTop)
{
    const QString lowerKind = kind.toLower();
    const bool textTable = lowerKind == QLatin1String("textbox");
    if (!pageNode || (!textTable && lowerKind != QLatin1String("symbollegend")))
        return std::nullopt;
    TableStyle style;
    style.fail = [](const QString& text) { throw std::runtime_error(text.toStdString()); };
    const std::optional<double> start = startNumber(startTop);

    std::optional<double> result;
    const int n = pageNode.countWithTag(kind);
    for (int i = 0; i < n; ++i) {
        const XmlNode block = pageNode.nthChildWithTag(kind, i);
        TableFrame frame = readTableFrame(block);
        if (start)
            frame.top = *start;
        if (frame.title.toLower() != title.toLower())
            continue;
        if (textTable) {
            TextTableFonts fonts;
            readTextTableFonts(block, fonts, style);
            result = drawTextTable(surface, job, block, frame, fonts, style, frame.top);
        } else {
            result = drawSymbolTable(surface, job, block, frame, style, frame.top);
        }
    }
    return result;
}

} // namespace stratik
