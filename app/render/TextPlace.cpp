/*
 * Measures wrapped text, cuts it to a height and searches for a free spot on the page, without
 * printing anything itself. Cutting uses the wrapped height as its test, and placing a text is
 * placing a block of its measured size. Results depend on the surface's current font and on what
 * is already printed, so set the font and print the text to be avoided first.
 */
#include "render/TextPlace.h"

#include "render/WordWrap.h"

#include <draw/DrawingSurface.h>

#include <QRegularExpression>

#include <vector>

namespace stratik {

double wrappedHeight(const draw::DrawingSurface& surface, const QString& text, double width)
{
    // CR LF comes first in the pattern so that it counts as one break; "a\r\nb" gives two
    // paragraphs, not three.
    static const QRegularExpression lineBreak(QStringLiteral("\\r\\n|\\r|\\n"));
    int lines = 0;
    for (const QString& paragraph : text.split(lineBreak))
        lines += findWordBreak(surface, paragraph, width);
    return lines * surface.TextHeight(QStringLiteral("A"));
}

std::pair<QString, QString> splitAtHeight(const draw::DrawingSurface& surface, const QString& text, double width,
                                          double height)
{
    auto gap = [](QChar c) { return c == u' ' || c == u'\r' || c == u'\n'; };
    // A cut at the end of a word keeps every word whole.
    std::vector<qsizetype> ends;
    // Collects the position just past each word: "ab cd" gives 2 and 5.
    for (qsizetype i = 0; i < text.size(); ++i)
        if (!gap(text[i]) && (i + 1 == text.size() || gap(text[i + 1])))
            ends.push_back(i + 1);
    // The most words whose lines fit, found in as few measurements as there are bits in
    // the word count: a text of a million words is measured some twenty times.
    size_t fitting = 0, over = ends.size() + 1;
    // The first "fitting" words are known to fit, and "over" is a count that does not, or one past
    // the last word. With 3 words, over starts at 4 and 2 words are tried first; if they fit, 3
    // are tried next.
    while (over - fitting > 1) {
        const size_t words = (fitting + over) / 2;
        if (wrappedHeight(surface, text.left(ends[words - 1]), width) <= height)
            fitting = words;
        else
            over = words;
    }
    // Text without any word also ends here, as the loop above never runs for it.
    if (fitting == 0)
        return {QString(), text};
    qsizetype restStart = ends[fitting - 1];
    while (restStart < text.size() && gap(text[restStart]))
        ++restStart;
    return {text.left(ends[fitting - 1]), text.mid(restStart)};
}

std::optional<double> clearBlockY(const draw::DrawingSurface& surface, double x, double y, double width,
                                  double height, double reach)
{
    const double step = surface.TextHeight(QStringLiteral("A")) / 4;
    // Without a positive step the search below would never get past reach; y is then returned
    // unchecked.
    if (!(step > 0))
        return y;
    // Tries y, then one step below before one step above. With a step of 2 and a reach of 5 the
    // offsets are 0, +2, -2, +4, -4.
    for (int k = 0; k * step <= reach; ++k)
        for (const double candidate : {y + k * step, y - k * step})
            if (!surface.TextPrintedIn(x, candidate, x + width, candidate + height))
                return candidate;
    return std::nullopt;
}

std::optional<double> clearTextY(const draw::DrawingSurface& surface, double x, double y, const QString& text,
                                 double reach)
{
    return clearBlockY(surface, x, y, surface.TextWidth(text), surface.TextHeight(text), reach);
}

} // namespace stratik
