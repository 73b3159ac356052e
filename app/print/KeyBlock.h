#pragma once
// One block of a template's page node ("Key", "FirstPage", "RemainingPages"): the
// text tables ("TextBox") and symbol tables ("SymbolLegend") the key page stacks.
#include <QHash>
#include <QString>
#include <QVariant>

#include <limits>

#include <optional>

namespace draw {
class DrawingSurface;
}

namespace stratik {

class XmlNode;
struct PrintJobState;
struct KeyBlockFlow;

// The titles of the key blocks as templates name them.
inline const QString kColumnDescriptionsTitle = QStringLiteral("COLUMN DESCRIPTIONS");
inline const QString kAbbreviationsTitle = QStringLiteral("FIELD AND LABORATORY TEST ABBREVIATIONS");
inline const QString kMaterialLegendTitle = QStringLiteral("TYPICAL MATERIAL GRAPHIC SYMBOLS");
inline const QString kSamplerLegendTitle = QStringLiteral("TYPICAL SAMPLER GRAPHIC SYMBOLS");
inline const QString kOtherSymbolsTitle = QStringLiteral("OTHER GRAPHIC SYMBOLS");
inline const QString kGeneralNotesTitle = QStringLiteral("GENERAL NOTES");

// Draws every child of pageNode whose tag is kind ("TextBox" or "SymbolLegend";
// compared without case, any other kind draws nothing) and whose "Title" equals
// title in any letter case. Each starts at startTop (template coordinates) unless
// that is empty, not a number or 0, when its "YCoord" is used. Returns the greatest
// of the last matching block's top (without the page Y offset) and the ends of its
// columns (with it); nullopt when no block matches. A failure (a font element
// missing, a font style that is not True or False, no columns) throws
// std::runtime_error and leaves what was drawn so far. With flow, the blocks flow as
// it says (a block done on an earlier sheet is skipped, one that does not fit where it
// would start is not drawn) and flow gets where each is left; the result is that of
// the last block drawn.
std::optional<double> printKeyBlock(draw::DrawingSurface& surface, const PrintJobState& job,
                                    const XmlNode& pageNode, const QString& title, const QString& kind,
                                    const QVariant& startTop, KeyBlockFlow* flow = nullptr);

// How the blocks of one title flow over the key page's sheets (see TableFlow): at
// scale, ending above limit, each block from where the sheet before left it.
struct KeyBlockFlow {
    double scale = 1;
    double limit = std::numeric_limits<double>::infinity();
    bool measuring = false;
    bool mustStart = false;
    // By each block's place among the page node's children of its kind: the first item
    // left for a later sheet; kDone once every item is drawn; absent: not begun.
    QHash<int, int> next;
    static constexpr int kDone = -1;
    // Set by the drawing: a block drew something, one goes on on a later sheet, an
    // item no sheet holds was drawn past the limit.
    bool drew = false, remains = false, forced = false;
};

} // namespace stratik
