/*
 * Pulls numbers and notes out of free header text by splitting it at spaces and testing each word,
 * keeping no state between calls. parseNumbers and waterLevelText both read a word through
 * leading; waterLevelText looks for a dated reading first, so such text never reaches the depth
 * count.
 */
#include "render/TextRoutines.h"

#include "core/Strings.h"

#include <text/numbers.h>

namespace stratik {
namespace {

double leading(const QString& text) { return text::val(text.toStdString()); }

} // namespace

bool isNotParenthesized(const QString& text)
{
    return !(text.startsWith(u'(') && text.endsWith(u')'));
}

double parseNumbers(const QString& text)
{
    for (const QString& token : text.split(u' ', Qt::SkipEmptyParts)) {
        const double value = leading(token);
        // A word without a number and the word 0 both read as 0 here, so a zero is passed over: "0
        // ft 7" gives 7.
        if (value != 0)
            return value;
    }
    return -1;
}

std::array<QVariant, 4> waterLevelText(const QString& text, const QString& depthUnit, const QString& depthUnitShort)
{
    if (text.contains(QLatin1String("measured on"))) {
        const QStringList words = text.split(u' ');
        QStringList date;
        for (qsizetype i = 1; i + 1 < words.size(); ++i) {
            if (words[i] != QLatin1String("measured") || words[i + 1] != QLatin1String("on"))
                continue;
            for (qsizetype k = i + 2; k < words.size(); ++k)
                if (!words[k].isEmpty())
                    date << words[k];
        }
        return {4, -12345.0, words.value(0), date.join(u' ')};
    }

    int count = 0;
    std::array<QVariant, 3> slot{-1.0, -1.0, QVariant()};
    QVariant note;
    const bool hasUnit = text.contains(depthUnit) || text.contains(depthUnitShort);
    qsizetype pos = 0;
    while (pos < text.size()) {
        if (text[pos] == u' ') {
            ++pos;
            continue;
        }
        qsizetype end = text.indexOf(u' ', pos);
        if (end < 0)
            end = text.size();
        const QString token = text.mid(pos, end - pos);
        // What follows the space that ends this token.
        const QString rest = end < text.size() ? text.mid(end + 1) : QString();
        pos = end;
        const double value = leading(token);
        if (count <= 2 && isNumber(token) && (value != 0 || token == QLatin1String("0"))) {
            slot[count++] = value;
            // Without a unit the count goes back to 0 after each number, so none is kept and the
            // result has count 0.
            if (count == 1 && !hasUnit) {
                slot[0] = QString();
                count = 0;
            }
            // Kept in case no third number follows: "5 ft 10 ft" ends with count 2, 5 in slot[0]
            // and "10 ft" as the note.
            if (count == 2)
                note = numberText(value) + u' ' + rest;
        }
        if (count == 3) {
            slot[2] = numberText(slot[2].toDouble()) + u' ' + rest;
            break;
        }
    }
    if (count == 3)
        return {3, slot[0], slot[1], slot[2]};
    if (count == 2)
        return {2, -1.0, slot[0], note};
    return {count, slot[0], slot[1], slot[2]};
}

} // namespace stratik
