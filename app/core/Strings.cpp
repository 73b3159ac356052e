#include "core/Strings.h"

#include <text/numbers.h>

namespace stratik {

QStringList SplitAny(const QString& text, const QString& delimiters)
{
    QStringList tokens;
    qsizetype start = -1;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool atDelimiter = i == text.size() || delimiters.contains(text[i]);
        if (atDelimiter && start >= 0) {
            tokens << text.mid(start, i - start);
            start = -1;
        } else if (!atDelimiter && start < 0) {
            start = i;
        }
    }
    return tokens;
}

bool ContainsText(const QString& text, const QString& part)
{
    return !text.isEmpty() && text.contains(part);
}

QString TrimWhitespace(const QString& text)
{
    auto isBlank = [](QChar c) { return c == u' ' || c == u'\t'; };
    qsizetype first = 0;
    while (first < text.size() && isBlank(text[first]))
        ++first;
    QString result = text.mid(first);
    result.replace(u'\n', u' ');
    qsizetype end = result.size();
    while (end > 0 && isBlank(result[end - 1]))
        --end;
    result.truncate(end);
    return result;
}

double leadingNumber(const QString& text) { return text::val(text.trimmed().toStdString()); }

bool isNumber(const QString& text) { return text::isNumeric(text.toStdString()); }

QString numberText(double x) { return QString::fromStdString(text::numberText(x)); }

} // namespace stratik
