#include "core/Units.h"

#include "core/Strings.h"

#include <QRegularExpression>
#include <text/numbers.h>

#include <algorithm>
#include <cmath>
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

// A conversion keeps three decimals more than were typed into the larger unit, two
// into the smaller: a meter is longer than a foot and a kilogram heavier than a pound;
// an inch is longer than a centimeter.
int addedDecimals(Measure measure, bool toMetric)
{
    const bool intoLarger = toMetric == (measure != Measure::Length);
    return intoLarger ? 3 : 2;
}

// value (not negative) with decimals decimals, rounded to the nearest; trimmed: without
// the zeros at their end. (A conversion's exact result never lies half-way between
// two such numbers: the only place rounding could be close is far below them.)
QString plainNumber(double value, int decimals, bool trimmed)
{
    QString text = QString::number(value, 'f', decimals);
    if (trimmed && text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return text;
}

// What a conversion writes for value (not negative) typed with decimals decimals.
QString convertedText(double value, int decimals, Measure measure, bool toMetric, int maxDecimals)
{
    const double factor = metricPerImperial(measure);
    const double converted = toMetric ? value * factor : value / factor;
    return plainNumber(converted, std::clamp(decimals + addedDecimals(measure, toMetric), 0, std::max(0, maxDecimals)),
                       true);
}

// value (not negative) typed with decimals decimals, converted. digits, the number as
// typed, is what a conversion the other way may have written: then the number that
// conversion began from is the answer. Empty digits (a fraction) go by arithmetic only.
QString convertValue(double value, int decimals, const QString& digits, Measure measure, bool toMetric,
                     int maxDecimals)
{
    if (!digits.isEmpty()) {
        const double factor = metricPerImperial(measure);
        const double estimate = toMetric ? value * factor : value / factor;
        const int first = std::max(0, decimals - addedDecimals(measure, !toMetric));
        for (int e = first; e <= std::min(decimals, std::max(0, maxDecimals)); ++e) {
            const double step = std::pow(10.0, -e);
            const double centre = std::round(estimate / step) * step;
            for (double candidate : {centre, centre - step, centre + step})
                if (candidate > 0 && convertedText(candidate, e, measure, !toMetric, maxDecimals) == digits)
                    return plainNumber(candidate, e, false);
        }
    }
    return convertedText(value, decimals, measure, toMetric, maxDecimals);
}

// A number (digits with "." and thousands commas), a fraction, and a value: a mixed
// number ("3-1/4", "3 1/4"), a number or a fraction.
const QString kNumber = QStringLiteral(R"((?:\d{1,3}(?:,\d{3})+|\d+)(?:\.\d+)?|\.\d+)");
const QString kValue = QStringLiteral(R"((?:(?:%1)[ -]\d+/\d+|\d+/\d+|(?:%1)))").arg(kNumber);

// The digits of a number text as a conversion writes them: no thousands commas, a
// leading "0" before a bare decimal point.
QString writtenForm(QString number)
{
    number.remove(u',');
    if (number.startsWith(u'.'))
        number.prepend(u'0');
    return number;
}

// One value of a quantity converted; a fraction counts as typed with two decimals.
QString convertValueText(const QString& value, Measure measure, bool toMetric)
{
    static const QRegularExpression parts(QStringLiteral(R"(^(?:([\d,.]+)(?=[ -]\d+/|$))?[ -]?(?:(\d+)/(\d+))?$)"));
    const QRegularExpressionMatch m = parts.match(value);
    const QString whole = writtenForm(m.captured(1));
    double number = whole.toDouble();
    int decimals = decimalsOf(whole);
    if (number == 0 && m.captured(2).isEmpty())
        return value;  // zero is zero in every unit
    if (m.captured(2).isEmpty())
        return convertValue(number, decimals, whole, measure, toMetric, kMostConvertedDecimals);
    const double denominator = m.captured(3).toDouble();
    number += denominator > 0 ? m.captured(2).toDouble() / denominator : 0;
    decimals = std::max(decimals, 2);
    return convertValue(number, decimals, QString(), measure, toMetric, kMostConvertedDecimals);
}

// The names of the units of one system, for the patterns below.
QString unitNames(bool imperial)
{
    QStringList names;
    for (const UnitName& name : kUnitNames)
        names << QLatin1String(imperial ? name.imperial : name.metric);
    names.removeDuplicates();
    return names.join(u'|');
}

// Quantities of the system a text leaves that a conversion could not read for sure:
// a unit glued to its number by a hyphen ("3-inch"), feet and inches written together
// (5'6"); and numbers that share the unit of the quantity after them ("5 and 6 ft").
bool hasUncertainQuantity(const QString& text, bool toMetric)
{
    const QString units = unitNames(toMetric);
    const QRegularExpression glued(QStringLiteral(R"(\d-(?:%1)(?![A-Za-z]))").arg(units),
                                   QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression feetAndInches(QStringLiteral(R"(\d\s*'\s*\d)"));
    return text.contains(glued) || (toMetric && text.contains(feetAndInches));
}

// True when the text before a quantity ends with a number of its own and a word that
// lists it with the quantity: the number then shares the quantity's unit.
bool listedBefore(QStringView before)
{
    static const QRegularExpression listed(QStringLiteral(R"((?<![\w./-])\d[\d,.]*\s*(?:,|&|\band\b|\bor\b)\s*$)"),
                                           QRegularExpression::CaseInsensitiveOption);
    return listed.match(before.toString()).hasMatch();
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


QString convertNumber(const QString& number, Measure measure, bool toMetric, int maxDecimals)
{
    static const QRegularExpression form(QStringLiteral(R"(^([-+]?)(\d+(?:\.\d*)?|\.\d+)$)"));
    const QRegularExpressionMatch m = form.match(number);
    if (!m.hasMatch())
        return number;
    const QString digits = writtenForm(m.captured(2));
    const double value = digits.toDouble();
    if (value == 0)
        return number;  // zero is zero in every unit: it stays as typed
    return m.captured(1) + convertValue(value, decimalsOf(digits), digits, measure, toMetric, maxDecimals);
}

QString convertCell(const QString& cell, Measure measure, bool toMetric, int maxDecimals)
{
    static const QRegularExpression leading(QStringLiteral(R"(^(\s*)([-+]?(?:\d+(?:\.\d*)?|\.\d+)))"));
    const QRegularExpressionMatch m = leading.match(cell);
    if (!m.hasMatch())
        return cell;
    return m.captured(1) + convertNumber(m.captured(2), measure, toMetric, maxDecimals) + cell.mid(m.capturedEnd(2));
}

QString convertQuantities(const QString& text, bool toMetric, std::optional<Measure> bareLeading, bool* uncertain)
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

    if (uncertain)
        *uncertain = false;
    // A text that cannot be converted whole is left as it is, for the user to see to.
    const auto leaveAsTyped = [&] {
        if (uncertain)
            *uncertain = true;
        return text;
    };
    if (hasUncertainQuantity(text, toMetric))
        return leaveAsTyped();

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
        if (listedBefore(QStringView(text).left(m.capturedStart())))
            return leaveAsTyped();
        // Each value of a range converts on its own; what joins them stays.
        const QString values = m.captured(1);
        QString converted;
        qsizetype at = 0;
        for (QRegularExpressionMatchIterator v = value.globalMatch(values); v.hasNext();) {
            const QRegularExpressionMatch one = v.next();
            converted += values.mid(at, one.capturedStart() - at) +
                         convertValueText(one.captured(), unit->measure, toMetric);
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
    return lead.captured(1) + convertValueText(lead.captured(2), *bareLeading, toMetric) + out.mid(lead.capturedEnd(2));
}

} // namespace stratik
