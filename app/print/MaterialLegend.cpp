/*
 * Fills the legend lists of a TemplateState from a template's XML, either loaded from a path or
 * passed as a root node. Under "Key", each symbol legend with the material title resets the lists,
 * then fills them from the standard soil types or from its own items, depending on the template
 * version. Symbols, descriptions and soil flags are parallel lists indexed by slot, so they are
 * always resized together.
 */
#include "print/MaterialLegend.h"

#include "core/TemplateState.h"
#include "core/XmlNode.h"
#include "print/KeyBlock.h"
#include "print/SoilTypeNames.h"

#include <text/numbers.h>

namespace stratik {
namespace {

// Item slots above this fail: an "ID" is a legend position, and a stray large one
// must not grow the legend without bound.
constexpr int kLargestSlot = 999;

double numberOf(const QString& text) { return text::val(text.toStdString()); }

// Growing keeps the entries already set; new texts are empty, not "Unused".
void resizeLegend(TemplateState& values, qsizetype size)
{
    values.legendSymbols.resize(size);
    values.legendDescriptions.resize(size);
    values.legendIsSoil.resize(size);  // new entries are false
}

void clearLegend(TemplateState& values, qsizetype size, const QString& fill)
{
    values.legendSymbols = QStringList(size, fill);
    values.legendDescriptions = QStringList(size, fill);
    values.legendIsSoil = QList<bool>(size, false);
}

// The slot of item i: its "ID" rounded, i when empty; -1 when not a usable number.
int itemSlot(const QString& id, int i)
{
    const QString text = id.trimmed();
    if (text.isEmpty())
        return i;
    const auto number = text::parseNumber(text.toStdString());
    if (!number)
        return -1;
    const auto slot = text::toInt32(*number);
    // An ID of 999 is accepted, while 1000 or -1 gives -1, which makes the whole build fail.
    return slot && *slot >= 0 && *slot <= kLargestSlot ? *slot : -1;
}

} // namespace

bool buildMaterialLegend(const QString& templatePath, TemplateState& values)
{
    XmlNode root = XmlNode::create();
    return root && root.loadFile(templatePath) && buildMaterialLegend(root, values);
}

// Returns true with values untouched when no legend has the material title. With several such
// legends the last one determines the lists, since each clears them first.
bool buildMaterialLegend(const XmlNode& root, TemplateState& values)
{
    const double version = numberOf(root.attr(QStringLiteral("Version")));
    XmlNode key = root.childWithTag(QStringLiteral("Key"));
    if (!key)
        return false;

    for (const XmlNode& legend : key.childrenWithTag(QStringLiteral("SymbolLegend"))) {
        if (legend.attr(QStringLiteral("Title")) != kMaterialLegendTitle)
            continue;
        const QList<XmlNode> itemNodes = legend.childrenWithTag(QStringLiteral("Item"));
        const int items = int(itemNodes.size());
        if (items == 0)
            return false;
        clearLegend(values, items, QStringLiteral("Unused"));
        // Fewer than 49 items are padded to slots 0 to 48. With 10 items, 0 to 9 hold "Unused", 10
        // to 46 are empty, and 47 and 48 get fixed entries that an item with that ID can still
        // replace.
        if (items - 1 < 48) {
            resizeLegend(values, 49);
            values.legendSymbols[47] = values.legendDescriptions[47] = QStringLiteral("Granite");
            values.legendSymbols[48] = values.legendDescriptions[48] = QStringLiteral("Unused");
        }
        // Older templates ignore their own items: slots 1 to 45 take the standard types and slot 0
        // stays empty.
        if (version < 2.9) {
            clearLegend(values, 46, QString());
            for (int i = 1; i <= 45; ++i) {
                const SoilTypeName standard = soilTypeNames(i);
                values.legendSymbols[i] = standard.code;
                values.legendDescriptions[i] = standard.description;
                values.legendIsSoil[i] = standard.isSoil;
            }
            continue;
        }
        for (int i = 0; i < items; ++i) {
            const XmlNode& item = itemNodes[i];
            const int slot = itemSlot(item.attr(QStringLiteral("ID")), i);
            // Items before the failing one stay written in values.
            if (slot < 0)
                return false;
            // IDs may exceed the item count: with 49 entries, ID 60 grows the lists to 61. A
            // repeated ID overwrites the earlier item.
            if (slot >= values.legendSymbols.size())
                resizeLegend(values, slot + 1);
            const QString symbol = item.attr(QStringLiteral("Symbol")).trimmed();
            const QString description = item.attr(QStringLiteral("Description")).trimmed();
            values.legendSymbols[slot] = symbol;
            values.legendDescriptions[slot] = description;
            values.legendIsSoil[slot] = item.attr(QStringLiteral("SymbolType")).trimmed() == QStringLiteral("Soil");
            for (int user = 0; user < 3; ++user) {
                // User1 to User3 map to soilClasses 21 to 23 and to user descriptions 0 to 2,
                // whatever slot the item has.
                if (symbol == QStringLiteral("User%1").arg(user + 1)) {
                    values.soilClasses[size_t(21 + user)] = item.attr(QStringLiteral("UserType")).trimmed();
                    values.userMaterialDescriptions[size_t(user)] = description;
                }
            }
        }
    }
    return true;
}

} // namespace stratik
