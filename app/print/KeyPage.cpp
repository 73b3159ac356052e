#include "print/KeyPage.h"

#include "core/XmlNode.h"
#include "print/KeyBlock.h"
#include "print/TemplateValues.h"
#include "render/PrintJobState.h"
#include "render/RenderErrors.h"

#include <text/numbers.h>

#include <exception>

namespace stratik {
namespace {

const QString kSource = QStringLiteral("Stratik.printroutines.printLogs");

// The gap below each block: Global/LogVerticalSpacing when numeric and above 0, else 0.01.
double blockSpacing(const XmlNode& root)
{
    const XmlNode element = templateChild(root, QStringLiteral("Global"), QStringLiteral("LogVerticalSpacing"));
    const std::optional<double> spacing =
        element ? text::parseNumber(element.content().toStdString()) : std::nullopt;
    return spacing && *spacing > 0 ? *spacing : 0.01;
}

} // namespace

void printKeyBlocks(draw::DrawingSurface& surface, PrintJobState& job, const XmlNode& root, const XmlNode& pageNode,
                    int)
{
    if (!pageNode)
        return;
    const double spacing = blockSpacing(root);
    // Where the next block starts (template coordinates); empty: at its own position.
    QVariant runningTop;
    std::optional<double> samplerBottom;
    // Draws one block; a block the page does not hold, or one that fails (reported),
    // leaves the running top as it was.
    auto block = [&](const QString& title, const char* kind) -> std::optional<double> {
        try {
            const std::optional<double> bottom =
                printKeyBlock(surface, job, pageNode, title, QLatin1String(kind), runningTop);
            if (bottom)
                return *bottom - job.pageOffsetY + spacing;
        } catch (const std::exception& e) {
            reportRenderError(kSource, e);
        }
        return std::nullopt;
    };
    auto advance = [&](std::optional<double> top) {
        if (top)
            runningTop = *top;
    };
    advance(block(kColumnDescriptionsTitle, "TextBox"));
    advance(block(kAbbreviationsTitle, "TextBox"));
    advance(block(kMaterialLegendTitle, "SymbolLegend"));
    // The sampler and other-symbols blocks stand side by side at one height; the
    // notes go below the lower of the two.
    samplerBottom = block(kSamplerLegendTitle, "SymbolLegend");
    advance(block(kOtherSymbolsTitle, "SymbolLegend"));
    if (samplerBottom && (!runningTop.isValid() || *samplerBottom > runningTop.toDouble()))
        runningTop = *samplerBottom;
    block(kGeneralNotesTitle, "TextBox");
}

} // namespace stratik
