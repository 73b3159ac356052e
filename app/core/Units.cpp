#include "core/Units.h"

#include <utility>
#include <vector>

namespace stratik {
namespace {

using Pairs = std::vector<std::pair<QString, QString>>; // imperial word, metric word

Pairs headerUnitWords(int inputIndex)
{
    switch (inputIndex) {
    case 8:
    case 17:
        return {{"feet", "meters"}};
    case 11:
        return {{"inch", "centimeter"}};
    case 18:
        return {{"in", "cm"}, {"lb", "kg"}};
    default:
        return {};
    }
}

QString convert(QString text, const Pairs& words, bool toMetric)
{
    for (const auto& [imperial, metric] : words)
        text = toMetric ? replaceWholeWord(text, imperial, metric) : replaceWholeWord(text, metric, imperial);
    return text;
}

} // namespace

bool isImperial(const QString& unitText) { return unitText == kImperialUnits; }

QString replaceUnitPlaceholders(QString text, const UnitWords& units)
{
    return text.replace(QStringLiteral("[LENGTH1]"), units.outputDepthUnit)
        .replace(QStringLiteral("[L1]"), units.outputDepthUnitShort)
        .replace(QStringLiteral("[LENGTH2]"), units.outputSmallUnit)
        .replace(QStringLiteral("[L2]"), units.outputSmallUnitShort)
        .replace(QStringLiteral("[BLOWS]"), units.outputFootWord);
}

UnitWords unitWordsFor(const QString& inputUnits, const QString& outputUnits, const UnitWords& base)
{
    UnitWords u = base;
    const bool inImperial = isImperial(inputUnits);
    u.inputDepthUnit = inImperial ? "feet" : "meters";
    u.inputDepthUnitShort = inImperial ? "ft" : "m";
    u.inputSmallUnit = inImperial ? "inch" : "centimeter";
    u.inputSmallUnitShort = inImperial ? "in" : "cm";
    u.inputWeightUnitShort = inImperial ? "lb" : "kg";

    const bool outImperial = isImperial(outputUnits);
    u.outputDepthUnit = outImperial ? "feet" : "meters";
    u.outputDepthUnitShort = outImperial ? "ft" : "m";
    u.outputSmallUnit = outImperial ? "inch" : "centimeter";
    u.outputSmallUnitShort = outImperial ? "in" : "cm";
    u.outputWeightUnitShort = outImperial ? "lb" : "kg";
    u.outputFootWord = outImperial ? "foot" : "0.3 meter";

    if (inImperial == outImperial) {
        u.depthFactor = u.lengthFactor = u.weightFactor = 1;
        u.outputSmallPerDepth = inImperial ? 12 : 100;
    } else if (inImperial) {
        u.depthFactor = 0.3048;
        u.lengthFactor = 2.54;
        u.weightFactor = 0.45359237;
        u.outputSmallPerDepth = 100;
    } else {
        u.depthFactor = 3.2808;
        u.lengthFactor = 0.3937;
        u.weightFactor = 2.20462262;
        u.outputSmallPerDepth = 12;
    }
    return u;
}

QString replaceWholeWord(const QString& text, const QString& from, const QString& to)
{
    if (from.isEmpty())
        return text;
    QString out;
    out.reserve(text.size());
    qsizetype pos = 0;
    while (pos < text.size()) {
        qsizetype hit = text.indexOf(from, pos);
        if (hit < 0)
            break;
        qsizetype end = hit + from.size();
        bool startsWord = hit == 0 || !text.at(hit - 1).isLetter();
        bool endsWord = end == text.size() || !text.at(end).isLetter();
        out += QStringView(text).mid(pos, hit - pos);
        out += (startsWord && endsWord) ? to : from;
        pos = end;
    }
    out += QStringView(text).mid(pos);
    return out;
}

QString convertHeaderUnits(int inputIndex, const QString& text, bool toMetric)
{
    return convert(text, headerUnitWords(inputIndex), toMetric);
}

QString convertBottomOfBoring(const QString& description, bool toMetric)
{
    if (!description.startsWith(QStringLiteral("Bottom of Boring")))
        return description;
    return convert(description, {{"feet", "meters"}}, toMetric);
}

} // namespace stratik
