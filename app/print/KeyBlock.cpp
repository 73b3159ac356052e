/*
 * Draws the blocks of one title on a page node, whole or as one sheet's share of a longer flow.
 * With a flow, its settings and the block's saved position go into a TableFlow that the table
 * drawing reads and fills through the style, and the outcome is merged back. Handing the same
 * positions to the next call resumes each block where it stopped.
 */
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
    // Zero doubles as "no start": "2.5" gives 2.5, while "abc", "0" and an invalid variant all end
    // as nullopt.
    return top != 0 ? std::optional<double>(top) : std::nullopt;
}

} // namespace

std::optional<double> printKeyBlock(draw::DrawingSurface& surface, const PrintJobState& job,
                                    const XmlNode& pageNode, const QString& title, const QString& kind,
                                    const QVariant& startTop, KeyBlockFlow* flow)
{
    const QString lowerKind = kind.toLower();
    const bool textTable = lowerKind == QLatin1String("textbox");
    if (!pageNode || (!textTable && lowerKind != QLatin1String("symbollegend")))
        return std::nullopt;
    TableStyle style;
    // A throw leaves the loop before the failing block's progress is stored, so its entry in next
    // stays as it was.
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
        TableFlow tableFlow;
        if (flow) {
            const int next = flow->next.value(i, 0);
            if (next == KeyBlockFlow::kDone)
                continue;
            tableFlow.scale = flow->scale;
            tableFlow.limit = flow->limit;
            tableFlow.from = next;
            // An absent entry also reads as item 0 above, so only contains() tells a block already
            // begun from a new one.
            tableFlow.continued = flow->next.contains(i);
            tableFlow.mustStart = flow->mustStart;
            // The style outlives this block's tableFlow, so the pointer must be set anew before
            // each drawing.
            style.flow = &tableFlow;
            style.measuring = flow->measuring;
        }
        double bottom = 0;
        if (textTable) {
            TextTableFonts fonts;
            readTextTableFonts(block, fonts, style);
            bottom = drawTextTable(surface, job, block, frame, fonts, style, frame.top);
        } else {
            bottom = drawSymbolTable(surface, job, block, frame, style, frame.top);
        }
        if (flow) {
            if (!tableFlow.drew) {
                flow->remains = true;  // none of it fits here: it starts on the next sheet
                continue;
            }
            flow->drew = true;
            flow->forced = flow->forced || tableFlow.forced;
            flow->next.insert(i, tableFlow.done ? KeyBlockFlow::kDone : tableFlow.next);
            flow->remains = flow->remains || !tableFlow.done;
        }
        // Blocks skipped above never get here, so they keep the earlier result.
        result = bottom;
    }
    return result;
}

} // namespace stratik
