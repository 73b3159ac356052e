#include "render/DepthNote.h"

#include "core/Strings.h"

#include <QStringList>
#include <text/numbers.h>

#include <algorithm>
#include <optional>

namespace stratik {
namespace {

// The punctuation after the unit word when word is unit followed by no letter or
// digit ("feet", "feet.", "ft,"); no value when word is not the unit.
std::optional<QString> unitTail(const QString& word, const QString& unit)
{
    if (unit.isEmpty() || !word.startsWith(unit))
        return std::nullopt;
    const QString tail = word.mid(unit.size());
    if (std::any_of(tail.begin(), tail.end(), [](QChar c) { return c.isLetterOrNumber(); }))
        return std::nullopt;
    return tail;
}

} // namespace

QString convertDepthNote(const QString& text, const QString& inputWord, const QString& outputWord, double factor)
{
    QStringList words = text.split(QLatin1Char(' '));
    for (qsizetype i = 0; i + 1 < words.size(); ++i) {
        const std::optional<QString> tail = unitTail(words[i + 1], inputWord);
        if (!tail)
            continue;
        if (!text::parseNumber(words[i].toStdString()))
            continue;
        words[i] = convertedNumber(words[i], factor, 2);
        words[i + 1] = outputWord + *tail;
        ++i;
    }
    return words.join(QLatin1Char(' ')).trimmed();
}

QString convertedNumber(const QString& typed, double factor, int decimals)
{
    if (factor == 1)
        return typed;
    return numberText(text::roundHalfEven(leadingNumber(typed) * factor, decimals));
}

} // namespace stratik
