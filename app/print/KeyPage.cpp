#include "print/KeyPage.h"

#include "core/XmlNode.h"
#include "print/KeyBlock.h"
#include "print/TemplateValues.h"
#include "render/FontSize.h"
#include "render/PageContext.h"
#include "render/PrintJobState.h"
#include "render/RenderErrors.h"

#include <draw/MeasuringSurface.h>
#include <text/numbers.h>

#include <algorithm>
#include <exception>

namespace stratik {
namespace {

const QString kSource = QStringLiteral("Stratik.printroutines.printLogs");

// The blocks keep this far above the foot of the key's frame.
constexpr double kFootMargin = 0.05;
// No key is laid out on more sheets than this (a legend of a hundred thousand items).
constexpr int kMaxKeySheets = 10000;

// The gap below each block: Global/LogVerticalSpacing when numeric and above 0, else 0.01.
double blockSpacing(const XmlNode& root)
{
    const XmlNode element = templateChild(root, QStringLiteral("Global"), QStringLiteral("LogVerticalSpacing"));
    const std::optional<double> spacing =
        element ? text::parseNumber(element.content().toStdString()) : std::nullopt;
    return spacing && *spacing > 0 ? *spacing : 0.01;
}

// The blocks of the key, in the order they are stacked.
struct BlockKind {
    const QString& title;
    const char* kind;
};
const BlockKind kBlocks[] = {{kColumnDescriptionsTitle, "TextBox"}, {kAbbreviationsTitle, "TextBox"},
                             {kMaterialLegendTitle, "SymbolLegend"}, {kSamplerLegendTitle, "SymbolLegend"},
                             {kOtherSymbolsTitle, "SymbolLegend"},   {kGeneralNotesTitle, "TextBox"}};

// How one sheet of the key is composed.
struct SheetFlow {
    double scale = 1;
    double limit = std::numeric_limits<double>::infinity();
    // Template y where a later sheet's blocks start; none: the first sheet, each block
    // at its own place or below the one before.
    std::optional<double> top;
    bool measuring = false;
    // Set by the composing: blocks go on on a later sheet; an item ran past the limit.
    bool remains = false, forced = false;
};

// The six key blocks of pageNode stacked in order from state, which is left where the
// next sheet starts. Without a flow every block is drawn whole.
void composeSheet(draw::DrawingSurface& surface, const PrintJobState& job, const XmlNode& root,
                  const XmlNode& pageNode, SheetFlow* flow, KeyFlowState& state)
{
    const double spacing = blockSpacing(root);
    // Where the next block starts (template coordinates); empty: at its own position.
    QVariant runningTop;
    if (flow && flow->top)
        runningTop = *flow->top;
    bool drewAny = false;
    // A block left for a later sheet holds back the blocks after it.
    bool heldBack = false;
    // Draws one block; a block the page does not hold, one already drawn, one that
    // starts on a later sheet, or one that fails (reported) leaves the running top.
    auto block = [&](const BlockKind& b) -> std::optional<double> {
        if (heldBack)
            return std::nullopt;
        KeyBlockFlow blockFlow;
        if (flow) {
            blockFlow.scale = flow->scale;
            blockFlow.limit = flow->limit;
            blockFlow.measuring = flow->measuring;
            blockFlow.mustStart = !drewAny;
            blockFlow.next = state.value(b.title);
        }
        try {
            const std::optional<double> bottom = printKeyBlock(surface, job, pageNode, b.title, QLatin1String(b.kind),
                                                               runningTop, flow ? &blockFlow : nullptr);
            if (flow) {
                state.insert(b.title, blockFlow.next);
                drewAny = drewAny || blockFlow.drew;
                flow->remains = flow->remains || blockFlow.remains;
                flow->forced = flow->forced || blockFlow.forced;
            }
            if (bottom)
                return *bottom - job.pageOffsetY + spacing;
        } catch (const std::exception& e) {
            if (!flow || !flow->measuring)
                reportRenderError(kSource, e);
        }
        return std::nullopt;
    };
    auto advance = [&](std::optional<double> top) {
        if (top)
            runningTop = *top;
        heldBack = flow && flow->remains;
    };
    advance(block(kBlocks[0]));
    advance(block(kBlocks[1]));
    advance(block(kBlocks[2]));
    // The sampler and other-symbols blocks stand side by side at one height; the
    // notes go below the lower of the two.
    const std::optional<double> samplerBottom = block(kBlocks[3]);
    advance(block(kBlocks[4]));
    if (samplerBottom && (!runningTop.isValid() || *samplerBottom > runningTop.toDouble()))
        runningTop = *samplerBottom;
    block(kBlocks[5]);
}

// The foot of the key's frame, less a margin: the lowest bottom of the largest box of
// the Key element; of the log frame the page offsets place (9.45 inches) without one.
double keyFoot(const PrintJobState& job, const XmlNode& root, const XmlNode& key)
{
    const double bottomAdjust =
        templateNumber(templateChild(root, QStringLiteral("Global"), QStringLiteral("Page")), "BottomAdjust");
    double largest = -1, foot = job.pageOffsetY + 9.45;
    for (const char* tag : {"RoundBox", "SquareBox"})
        for (const XmlNode& box : key.childrenWithTag(QLatin1String(tag))) {
            const double x1 = templateNumber(box, "X1"), x2 = templateNumber(box, "X2");
            const double y1 = templateNumber(box, "Y1");
            double y2 = templateNumber(box, "Y2");
            if (QLatin1String(tag) == QLatin1String("RoundBox") && y2 > 9)
                y2 += bottomAdjust;
            const double area = std::abs((x2 - x1) * (y2 - y1));
            if (area > largest) {
                largest = area;
                foot = std::max(y1, y2) + job.pageOffsetY;
            }
        }
    return foot - kFootMargin;
}

// The top of the first block the key holds (template inches): where later sheets start.
double firstBlockTop(const XmlNode& key)
{
    for (const BlockKind& b : kBlocks)
        for (const XmlNode& e : key.childrenWithTag(QLatin1String(b.kind)))
            if (e.attr("Title").toLower() == b.title.toLower())
                return templateNumber(e, "YCoord");
    return 0;
}

// The smallest text size the key's blocks set (points); 0 when they set none.
double smallestKeyText(const XmlNode& key)
{
    double smallest = 0;
    auto consider = [&](double size) {
        if (size > 0 && (smallest == 0 || size < smallest))
            smallest = size;
    };
    for (const XmlNode& box : key.childrenWithTag(QStringLiteral("TextBox")))
        for (const char* font : {"TitleFont", "BoxFont", "LabelFont", "DescriptionFont"})
            consider(templateNumber(box.childWithTag(QLatin1String(font)), "Size"));
    for (const XmlNode& legend : key.childrenWithTag(QStringLiteral("SymbolLegend")))
        consider(templateNumber(legend, "ItemFontSize"));
    return smallest;
}

// The key laid out at scale on at most maxSheets sheets; remains is set when that many
// do not hold it.
struct Trial {
    KeyPlan plan;
    bool remains = false;
};

Trial layOutKey(const PrintJobState& job, const XmlNode& root, const XmlNode& key, double scale, double limit,
                double sheetTop, int maxSheets)
{
    Trial trial;
    trial.plan.scale = scale;
    trial.plan.limit = limit;
    trial.plan.sheetTop = sheetTop;
    draw::MeasuringSurface measure;
    measure.setFontSize(8);  // as the job starts each page
    KeyFlowState state;
    for (int sheet = 0; sheet < maxSheets; ++sheet) {
        SheetFlow flow{scale, limit, sheet == 0 ? std::nullopt : std::optional<double>(sheetTop), true};
        composeSheet(measure, job, root, key, &flow, state);
        trial.plan.forced = trial.plan.forced || flow.forced;
        if (!flow.remains)
            return trial;
        trial.plan.sheets.push_back(state);
    }
    trial.plan.sheets.pop_back();
    trial.remains = true;
    return trial;
}

// The largest scale from low to high at which the key fits one sheet (low fits).
double largestOneSheetScale(const PrintJobState& job, const XmlNode& root, const XmlNode& key, double low,
                            double high, double limit, double sheetTop)
{
    for (int step = 0; step < 6 && high - low > 0.005; ++step) {
        const double middle = (low + high) / 2;
        const Trial t = layOutKey(job, root, key, middle, limit, sheetTop, 1);
        (!t.remains && !t.plan.forced ? low : high) = middle;
    }
    return low;
}

} // namespace

KeyLayouts planKey(const PrintJobState& job, const XmlNode& root)
{
    KeyLayouts layouts;
    const XmlNode key = root.childWithTag(QStringLiteral("Key"));
    if (!key) {
        layouts.chosen = layouts.normal;
        return layouts;
    }
    const double limit = keyFoot(job, root, key), sheetTop = firstBlockTop(key);
    layouts.normal = layOutKey(job, root, key, 1, limit, sheetTop, kMaxKeySheets).plan;
    if (layouts.normal.sheets.size() == 1 && !layouts.normal.forced) {
        layouts.chosen = layouts.normal;
        return layouts;
    }
    const double smallest = smallestKeyText(key);
    if (!(smallest > 0)) {
        layouts.chosen = layouts.normal;
        return layouts;
    }
    // Smaller as a whole, on one sheet: without asking while its text stays legible.
    const double legible = std::min(1.0, kSmallestTextSize / smallest);
    const double tiniest = std::min(legible, kTiniestTextSize / smallest);
    auto oneSheet = [&](double scale) {
        const Trial t = layOutKey(job, root, key, scale, limit, sheetTop, 1);
        return !t.remains && !t.plan.forced;
    };
    double low = 0;
    if (legible < 1 && oneSheet(legible))
        low = legible;
    else if (tiniest < legible && oneSheet(tiniest))
        low = tiniest;
    if (low > 0) {
        const double scale = largestOneSheetScale(job, root, key, low, low == legible ? 1 : legible, limit, sheetTop);
        layouts.oneSheet = layOutKey(job, root, key, scale, limit, sheetTop, 1).plan;
        layouts.smallestText = smallest * scale;
        if (low == legible)
            layouts.chosen = layouts.oneSheet;
    }
    if (!layouts.oneSheet && !layouts.normal.forced)
        layouts.chosen = layouts.normal;
    return layouts;
}

void printKeyBlocks(draw::DrawingSurface& surface, const PrintJobState& job, const PageContext& context,
                    const XmlNode& root, const XmlNode& pageNode, int page)
{
    if (!pageNode)
        return;
    KeyFlowState state;
    if (page != 0) {
        composeSheet(surface, job, root, pageNode, nullptr, state);
        return;
    }
    // The key page as the job's plan flows it, or, drawn on its own, as laid out here.
    std::optional<KeyPlan> own;
    if (!job.keyPlan)
        own = planKey(job, root).normal;
    const KeyPlan& plan = job.keyPlan ? *job.keyPlan : *own;
    const size_t sheet = size_t(std::clamp(context.keySheet, 0, int(plan.sheets.size()) - 1));
    state = plan.sheets[sheet];
    SheetFlow flow{plan.scale, plan.limit, sheet == 0 ? std::nullopt : std::optional<double>(plan.sheetTop), false};
    composeSheet(surface, job, root, pageNode, &flow, state);
}

} // namespace stratik
