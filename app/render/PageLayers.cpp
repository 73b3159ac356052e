#include "render/PageLayers.h"

#include "core/TemplateState.h"
#include "core/Strings.h"
#include "render/LogReader.h"

#include <algorithm>
#include <cmath>

namespace stratik {

PageLayers::PageLayers(const LogReader& log, double pageTop, double pageBottom, bool firstPage)
    : log_(log), layers_(log.layers), index_(log.layerIndex()), pageTop_(pageTop), pageBottom_(pageBottom),
      firstPage_(firstPage)
{
    const DepthIndex& index = index_;
    // A layer starting right at the page top leaves nothing to carry.
    const std::vector<int> rows = index.rowsBetween(pageTop_, pageBottom_);
    const bool startsAtTop = std::any_of(rows.begin(), rows.end(), [&](int r) { return index.depthOf(r) == pageTop_; });
    if (!startsAtTop)
        carried_ = index.lastAbove(pageTop_, [&](int r) { return !holds(typeOf(r), {"Thin", "Minor", "None"}); });
    for (int r : rows)
        if (r == carried_ || onPage(r))
            drawn_.push_back(r);
    if (carried_ >= 0 && !std::binary_search(drawn_.begin(), drawn_.end(), carried_))
        drawn_.insert(std::lower_bound(drawn_.begin(), drawn_.end(), carried_), carried_);
}

int PageLayers::rows() const
{
    return layers_.Rows();
}

double PageLayers::depthOf(int row) const
{
    // The index leaves out the rows without a depth, which read as 0.
    if (const double depth = index_.depthOf(row); !std::isnan(depth))
        return depth;
    return leadingNumber(layers_.TextMatrix(row, 1)) * log_.units.depthFactor;
}

QString PageLayers::typeOf(int row) const
{
    return row == 1 ? QStringLiteral("Known") : layers_.TextMatrix(row, 2).trimmed();
}

bool PageLayers::onPage(int row) const
{
    const double top = depthOf(row);
    const bool bottom = ContainsText(layers_.TextMatrix(row, 2).trimmed(), QStringLiteral("Bottom"));
    if (bottom && top == pageTop_ && !firstPage_)
        return false;  // drawn at the foot of the page before
    return !layers_.TextMatrix(row, 1).isEmpty() && depthOnPage(top, pageTop_, pageBottom_, bottom);
}

std::optional<double> PageLayers::roomEnd(int row) const
{
    if (row == carried_) {
        const QString soil = layers_.TextMatrix(row, 4).trimmed();
        for (int k = row; k < layers_.Rows(); ++k) {
            const QString type = layers_.TextMatrix(k, 2).trimmed();
            const QString other = layers_.TextMatrix(k, 4).trimmed();
            if (type.toLower().contains(QLatin1String("bottom")) ||
                (!ContainsText(type, QStringLiteral("racket")) && !other.isEmpty() && other != soil))
                return depthOf(k);
        }
        return std::nullopt;
    }
    if (row < layers_.Rows() - 1)
        return depthOf(row + 1);
    return std::nullopt;
}

bool PageLayers::holds(const QString& type, std::initializer_list<const char*> words)
{
    for (const char* word : words)
        if (type.contains(QLatin1String(word)))
            return true;
    return false;
}

QString PageLayers::symbolText(const TemplateState& values, const QString& soil)
{
    static const char* const rocks[] = {"Sandstone", "Siltstone", "Claystone"};
    // Each rock's key ("User1") and the key as the layer dialog spells it ("User 1").
    static const char* const keys[] = {"User1", "User2", "User3"};
    static const char* const spaced[] = {"User 1", "User 2", "User 3"};
    QString symbol = soil;
    for (int k = 0; k < 3; ++k) {
        const QLatin1String key(keys[k]), keySpaced(spaced[k]);
        if (soil != QLatin1String(rocks[k]) && soil != keySpaced && soil != key)
            continue;
        symbol = values.legendSymbols.value(3 + k);
        // A legend naming the rock by its key ("User1") prints the soil type: a rock's
        // name as typed, or for the key the template's name for that rock as the layer
        // dialog offers it (the rock's own name where the template has none).
        if (symbol != key && symbol != keySpaced)
            continue;
        const QString name = values.soilClasses[size_t(21 + k)].trimmed();
        const bool named = !name.isEmpty() && name != key && name != keySpaced;
        symbol = soil == QLatin1String(rocks[k]) ? soil : named ? name : QString::fromLatin1(rocks[k]);
    }
    if (symbol.endsWith(QLatin1Char('*')))
        symbol.chop(1);
    return symbol;
}

} // namespace stratik
