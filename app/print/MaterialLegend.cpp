#include "print/MaterialLegend.h"

#include "core/ProgramState.h"
#include "core/XmlNode.h"
#include "print/KeyBlock.h"
#include "render/PrintValues.h"
#include "print/SoilTypeNames.h"

#include <text/numbers.h>

namespace stratik {
namespace {

// Item slots above this fail: an "ID" is a legend position, and a stray large one
// must not grow the legend without bound.
constexpr int kLargestSlot = 999;

double numberOf(const QString& text) { return text::val(text.toStdString()); }

void resizeLegend(qsizetype size)
{
    legendSymbols.resize(size);
    legendDescriptions.resize(size);
    legendIsSoil.resize(size);  // new entries are false
}

void clearLegend(qsizetype size, const QString& fill)
{
    legendSymbols = QStringList(size, fill);
    legendDescriptions = QStringList(size, fill);
    legendIsSoil = QList<bool>(size, false);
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
    return slot && *slot >= 0 && *slot <= kLargestSlot ? *slot : -1;
}

} // namespace

bool buildMaterialLegend(const QString& templatePath)
{
    XmlNode root = XmlNode::create();
    return root && root.loadFile(templatePath) && buildMaterialLegend(root);
}

bool buildMaterialLegend(const XmlNode& root)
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
        clearLegend(items, QStringLiteral("Unused"));
        if (items - 1 < 48) {
            resizeLegend(49);
            legendSymbols[47] = legendDescriptions[47] = QStringLiteral("Granite");
            legendSymbols[48] = legendDescriptions[48] = QStringLiteral("Unused");
        }
        if (version < 2.9) {
            clearLegend(46, QString());
            for (int i = 1; i <= 45; ++i) {
                const SoilTypeName standard = soilTypeNames(i);
                legendSymbols[i] = standard.code;
                legendDescriptions[i] = standard.description;
                legendIsSoil[i] = standard.isSoil;
            }
            continue;
        }
        for (int i = 0; i < items; ++i) {
            const XmlNode& item = itemNodes[i];
            const int slot = itemSlot(item.attr(QStringLiteral("ID")), i);
            if (slot < 0)
                return false;
            if (slot >= legendSymbols.size())
                resizeLegend(slot + 1);
            const QString symbol = item.attr(QStringLiteral("Symbol")).trimmed();
            const QString description = item.attr(QStringLiteral("Description")).trimmed();
            legendSymbols[slot] = symbol;
            legendDescriptions[slot] = description;
            legendIsSoil[slot] = item.attr(QStringLiteral("SymbolType")).trimmed() == QStringLiteral("Soil");
            for (int user = 0; user < 3; ++user) {
                if (symbol == QStringLiteral("User%1").arg(user + 1)) {
                    soilClasses[size_t(21 + user)] = item.attr(QStringLiteral("UserType")).trimmed();
                    userMaterialDescriptions[size_t(user)] = description;
                }
            }
        }
    }
    return true;
}

} // namespace stratik
