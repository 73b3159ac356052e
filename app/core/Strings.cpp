/*
 * Stateless helpers that split, search and trim text, and convert between text and numbers through
 * the text library.
 */
#include "core/Strings.h"

#include <text/numbers.h>

namespace stratik {

QStringList SplitAny(const QString& text, const QString& delimiters)
{
    QStringList tokens;
    // -1 means no token is open. The loop runs one step past the end to close the last token, and
    // empty tokens are not produced: "a,,b" split at "," gives "a" and "b".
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
    // contains finds an empty part in any text; the first test makes empty text contain nothing.
    return !text.isEmpty() && text.contains(part);
}

QString TrimWhitespace(const QString& text)
{
    auto isBlank = [](QChar c) { return c == u' ' || c == u'\t'; };
    qsizetype first = 0;
    while (first < text.size() && isBlank(text[first]))
        ++first;
    QString result = text.mid(first);
    // Done between the two trims, so a break at the end is cut but one at the start stays as a
    // blank: "\nab\n" gives " ab".
    result.replace(u'\n', u' ');
    qsizetype end = result.size();
    while (end > 0 && isBlank(result[end - 1]))
        --end;
    result.truncate(end);
    return result;
}

double leadingNumber(const QString& text)
{
    // A depth or count as typed is short and plain: read from a buffer on the stack,
    // as its UTF-8 bytes would be, since a long log reads one for every row.
    const QStringView trimmed = QStringView(text).trimmed();
    char ascii[64];
    if (trimmed.size() <= qsizetype(sizeof ascii)) {
        qsizetype n = 0;
        for (const QChar c : trimmed) {
            if (c.unicode() >= 0x80)
                break;
            ascii[n++] = char(c.unicode());
        }
        // A smaller n means a non-ASCII character stopped the copying; such text, like text over
        // 64 characters, takes the full conversion below.
        if (n == trimmed.size())
            return text::val(std::string_view(ascii, size_t(n)));
    }
    return text::val(trimmed.toString().toStdString());
}

bool isNumber(const QString& text) { return text::isNumeric(text.toStdString()); }

QString numberText(double x) { return QString::fromStdString(text::numberText(x)); }

} // namespace stratik
