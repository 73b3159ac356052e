#include "core/Units.h"

#include "core/Strings.h"

#include <QRegularExpression>
#include <text/numbers.h>

#include <algorithm>
#include <utility>

namespace stratik {
namespace {

struct UnitName {
    const char* imperial;
    const char* metric;
    Measure measure;
};

// Each unit word or abbreviation and its counterpart in the other system; the
// first of two names of one unit is the one a conversion writes.
constexpr UnitName kUnitNames[] = {
    {"feet", "meters", Measure::Depth},         {"foot", "meter", Measure::Depth},
    {"ft", "m", Measure::Depth},                {"feet", "metres", Measure::Depth},
    {"foot", "metre", Measure::Depth},          {"inches", "centimeters", Measure::Length},
    {"inch", "centimeter", Measure::Length},    {"in", "cm", Measure::Length},
    {"inches", "centimetres", Measure::Length}, {"inch", "centimetre", Measure::Length},
    {"pounds", "kilograms", Measure::Weight},   {"pound", "kilogram", Measure::Weight},
    {"lb", "kg", Measure::Weight},              {"lbs", "kg", Measure::Weight},
};

// Metric units per imperial unit.
double metricPerImperial(Measure measure)
{
    switch (measure) {
    case Measure::Depth: return 0.3048;
    case Measure::Length: return 2.54;
    case Measure::Weight: break;
    }
    return 0.45359237;
}

struct Unit {
    Measure measure;
    bool imperial;
    QString counterpart;  // the other system's word, in the same letter case
};

// The unit a word (or the mark ' or ") names; nothing when it names none.
std::optional<Unit> unitOf(const QString& word)
{
    if (word == QLatin1String("'"))
        return Unit{Measure::Depth, true, QStringLiteral(" m")};
    if (word == QLatin1String("\""))
        return Unit{Measure::Length, true, QStringLiteral(" cm")};
    const QString lower = word.toLower();
    for (const UnitName& name : kUnitNames) {
        const bool imperial = lower == QLatin1String(name.imperial);
        if (!imperial && lower != QLatin1String(name.metric))
            continue;
        QString other = QLatin1String(imperial ? name.metric : name.imperial);
        if (word == word.toUpper())
            other = other.toUpper();
        else if (word.at(0).isUpper())
            other[0] = other.at(0).toUpper();
        return Unit{name.measure, imperial, other};
    }
    return std::nullopt;
}

int decimalsOf(const QString& number)
{
    const qsizetype point = number.indexOf(u'.');
    return point < 0 ? 0 : int(number.size() - point - 1);
}

// A number (digits with "." and thousands commas), a fraction, and a value: a mixed
// number ("3-1/4", "3 1/4"), a number or a fraction.
const QString kNumber = QStringLiteral(R"((?:\d{1,3}(?:,\d{3})+|\d+)(?:\.\d+)?|\.\d+)");
const QString kValue = QStringLiteral(R"((?:(?:%1)[ -]\d+/\d+|\d+/\d+|(?:%1)))").arg(kNumber);

// One value of a quantity converted; a fraction counts as typed with two decimals.
QString convertValue(const QString& value, Measure measure, bool toMetric)
{
    static const QRegularExpression parts(QStringLiteral(R"(^(?:([\d,.]+)(?=[ -]\d+/|$))?[ -]?(?:(\d+)/(\d+))?$)"));
    const QRegularExpressionMatch m = parts.match(value);
    QString whole = m.captured(1);
    whole.remove(u',');
    double number = whole.toDouble();
    int decimals = decimalsOf(whole);
    if (!m.captured(2).isEmpty()) {
        const double denominator = m.captured(3).toDouble();
        number += denominator > 0 ? m.captured(2).toDouble() / denominator : 0;
        decimals = std::max(decimals, 2);
    }
    return convertedNumber(number, decimals, measure, toMetric);
}

} // namespace

bool isImperial(const QString& unitText) { return unitText == kImperialUnits; }

QString replaceUnitPlaceholders(QString text, const UnitWords& units)
{
    text.replace(QStringLiteral("[LENGTH1]"), units.outputDepthUnit)
        .replace(QStringLiteral("[L1]"), units.outputDepthUnitShort)
        .replace(QStringLiteral("[LENGTH2]"), units.outputSmallUnit)
        .replace(QStringLiteral("[L2]"), units.outputSmallUnitShort)
        .replace(QStringLiteral("[BLOWS]"), units.outputFootWord);
    if (!text.contains(u'['))
        return text;
    // The drive is a length, printed in the output units like every length; laboratory
    // values are printed as typed, so their units are those of the input.
    const bool metricOut = units.outputSmallUnitShort == QLatin1String("cm");
    const bool metricIn = units.inputSmallUnitShort == QLatin1String("cm");
    return text.replace(QStringLiteral("[DRIVE]"), metricOut ? QStringLiteral("15 cm") : QStringLiteral("6 in"))
        .replace(QStringLiteral("[UW]"), metricIn ? QStringLiteral("kN/m\u00B3") : QStringLiteral("pcf"))
        .replace(QStringLiteral("[UNITWEIGHT]"), metricIn ? QStringLiteral("kilonewtons per cubic meter")
                                                          : QStringLiteral("pounds per cubic foot"))
        .replace(QStringLiteral("[STRESS]"), metricIn ? QStringLiteral("kilopascals")
                                                      : QStringLiteral("tons per square foot"));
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


QString convertedNumber(double value, int typedDecimals, Measure measure, bool toMetric, int maxDecimals)
{
    const double factor = metricPerImperial(measure);
    // A meter is longer than a foot and a kilogram heavier than a pound; an inch is
    // longer than a centimeter.
    const bool metricLarger = factor < 1 || measure == Measure::Depth;
    const int extra = toMetric == metricLarger ? 1 : 0;
    const int decimals = std::clamp(typedDecimals + extra, 0, std::max(0, maxDecimals));
    // Written with all its decimals, so that the next conversion knows its precision.
    // Zero is zero in every unit: it stays as typed.
    if (value == 0)
        return QString::number(0.0, 'f', std::clamp(typedDecimals, 0, std::max(0, maxDecimals)));
    const double converted = toMetric ? value * factor : value / factor;
    return QString::number(text::roundHalfEven(converted, decimals) + 0.0, 'f', decimals);
}

QString convertCell(const QString& cell, Measure measure, bool toMetric, int maxDecimals)
{
    static const QRegularExpression leading(QStringLiteral(R"(^(\s*[-+]?)(\d+(?:\.\d*)?|\.\d+))"));
    const QRegularExpressionMatch m = leading.match(cell);
    if (!m.hasMatch())
        return cell;
    const QString number = m.captured(2);
    return m.captured(1) + convertedNumber(number.toDouble(), decimalsOf(number), measure, toMetric, maxDecimals) +
           cell.mid(m.capturedEnd(2));
}

QString convertQuantities(const QString& text, bool toMetric, std::optional<Measure> bareLeading)
{
    // Values joined by "-", an en dash or "to", then a unit word or a mark; a minus
    // may go before the first. A quantity never starts inside a word, a number, a
    // date ("3/18/2024") or a range.
    static const QRegularExpression quantity(
        QStringLiteral(R"((?<![\w.\/-])(?<!\d,)(-?%1(?:(?:\s*[-–]\s*|\s+to\s+)%1)*)(?:([ \t]?)([A-Za-z]+)(?![A-Za-z])|(['"])))")
            .arg(kValue),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression value(kValue);
    static const QRegularExpression bare(QStringLiteral(R"(^(\s*-?)(%1)(?![\d\/]))").arg(kNumber));

    qsizetype textStart = 0;
    while (textStart < text.size() && text.at(textStart).isSpace())
        ++textStart;
    bool leadingHasUnit = false;
    QString out;
    qsizetype pos = 0;
    for (QRegularExpressionMatchIterator it = quantity.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const std::optional<Unit> unit = unitOf(m.captured(4).isEmpty() ? m.captured(3) : m.captured(4));
        if (!unit)
            continue;
        if (m.capturedStart() == textStart)
            leadingHasUnit = true;
        if (unit->imperial != toMetric)
            continue;  // already in the units of the new system
        // Each value of a range converts on its own; what joins them stays.
        const QString values = m.captured(1);
        QString converted;
        qsizetype at = 0;
        for (QRegularExpressionMatchIterator v = value.globalMatch(values); v.hasNext();) {
            const QRegularExpressionMatch one = v.next();
            converted += values.mid(at, one.capturedStart() - at) + convertValue(one.captured(), unit->measure, toMetric);
            at = one.capturedEnd();
        }
        out += QStringView(text).mid(pos, m.capturedStart() - pos);
        out += converted + m.captured(2) + unit->counterpart;
        pos = m.capturedEnd();
    }
    out += QStringView(text).mid(pos);

    if (!bareLeading || leadingHasUnit)
        return out;
    const QRegularExpressionMatch lead = bare.match(out);
    if (!lead.hasMatch())
        return out;
    QString number = lead.captured(2);
    number.remove(u',');
    return lead.captured(1) + convertedNumber(number.toDouble(), decimalsOf(number), *bareLeading, toMetric) +
           out.mid(lead.capturedEnd(2));
}

} // namespace stratik
