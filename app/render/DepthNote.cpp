#include "render/DepthNote.h"

#include "core/Strings.h"
#include "core/Units.h"

#include <QStringList>
#include <text/numbers.h>

namespace stratik {

QString convertDepthNote(const QString& text, const QString& inputWord, const QString& outputWord, double factor)
{
    QStringList words = replaceWholeWord(text, inputWord, outputWord).split(QLatin1Char(' '));
    for (qsizetype i = 0; i + 1 < words.size(); ++i) {
        if (words[i + 1] != outputWord)
            continue;
        if (const auto value = text::parseNumber(words[i].toStdString()))
            words[i] = numberText(text::roundHalfEven(*value * factor, 2));
    }
    return words.join(QLatin1Char(' ')).trimmed();
}

} // namespace stratik
