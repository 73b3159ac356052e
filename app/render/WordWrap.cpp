#include "render/WordWrap.h"

#include "render/CancelCheck.h"
#include "render/FontSize.h"
#include "render/RenderErrors.h"

#include <draw/DrawingSurface.h>

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <utility>

#include <stdexcept>

namespace stratik {
namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kA = QStringLiteral("A");

void lowerFont(draw::DrawingSurface& surface, double by) { surface.setFontSize(surface.FontSize() - by); }

// Characters whose width depends on where they stand (tabs), that break the line
// (CR, LF, the line and paragraph separators) or end what is measured (C1 controls):
// a line holding one is measured whole.
bool placeDependent(QStringView s)
{
    return std::any_of(s.begin(), s.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == 0x2028 || u == 0x2029;
    });
}

// A word or paragraph longer than this is first measured by its beginning alone: when
// that is wider than a line, so is the whole, which is then never measured at once.
constexpr qsizetype kLongText = 1024;

// The em of the surface's font, in its units: more than two neighbouring characters'
// kerning can take from their widths.
double emOf(const draw::DrawingSurface& surface)
{
    return surface.ScaleX(surface.FontSize() / 72.0, draw::kInches, surface.ScaleMode());
}

// True when text is wider than width.
bool widerThan(const draw::DrawingSurface& surface, QStringView text, double width)
{
    if (text.size() > kLongText && surface.TextWidth(text.left(kLongText).toString()) > width + emOf(surface))
        return true;
    return surface.TextWidth(text.toString()) > width;
}

// How many characters of word fit width from its start, at least one; word.size() when
// all do. The search starts at hint (the piece before's length) and measures only
// prefixes near the answer, so a word of any length costs about its line.
qsizetype fittingLength(const draw::DrawingSurface& surface, QStringView word, double width, qsizetype hint)
{
    auto fits = [&](qsizetype k) { return surface.TextWidth(word.left(k).toString()) <= width; };
    const qsizetype size = word.size();
    qsizetype in = 0, out = size + 1;  // a prefix of in characters fits, one of out does not
    qsizetype k = std::clamp<qsizetype>(hint, 1, size);
    if (fits(k)) {
        in = k;
        for (qsizetype step = 1; in < size; step *= 2) {
            k = std::min(size, in + step);
            if (!fits(k)) {
                out = k;
                break;
            }
            in = k;
        }
    } else {
        out = k;
        for (qsizetype step = 1; out > 1; step *= 2) {
            k = std::max<qsizetype>(1, out - step);
            if (fits(k)) {
                in = k;
                break;
            }
            out = k;
        }
    }
    if (in == size)
        return size;
    while (out - in > 1) {
        const qsizetype middle = (in + out) / 2;
        (fits(middle) ? in : out) = middle;
    }
    return std::max<qsizetype>(in, 1);
}

// The piece of a word too wide for its line that goes on the line: up to its last
// hyphen that fits width, else the most characters that do (at least one, a surrogate
// pair kept whole).
qsizetype fittingPrefix(const draw::DrawingSurface& surface, QStringView word, double width, qsizetype hint)
{
    qsizetype fits = std::min(fittingLength(surface, word, width, hint), word.size() - 1);
    fits = std::max<qsizetype>(fits, 1);
    if (const qsizetype hyphen = word.left(fits).lastIndexOf(u'-'); hyphen > 0)
        return hyphen + 1;
    if (fits < word.size() && word[fits - 1].isHighSurrogate())
        ++fits;
    return fits;
}

// Breaks text at spaces into lines: line k at most widthOf(k) wide. A word that does
// not fit the line ends it (which goes to lineEnded with where the next line starts in
// text; false stops the wrap) and starts the next; a word wider than a whole line is
// broken at its edge, so no word runs past the column. The last line is returned, none
// when stopped. A word joins a line when TextWidth(line & word, followed by a space
// while text remains) <= width.
//
// The text is walked once, without copying what remains of it, and a line is not
// measured whole for every word: its width is the width it had plus the word's
// measured after a space, less a space. Joining can change the sum only where the
// two meet (kerning after the space), far less than an eighth of an em; the line is
// measured whole only when the sum, give or take that much per word joined since
// the last whole measurement, does not settle the question. A word longer than any
// line is read only as far as its pieces go, so a wrap stopped early costs the lines
// it gave, however long the text.
template <class WidthOf, class LineEnded>
std::optional<QString> wrapAtSpaces(const draw::DrawingSurface& surface, QStringView text, WidthOf widthOf,
                                    LineEnded lineEnded)
{
    const double joinSlack = emOf(surface) / 8;
    const double spaceWidth = surface.TextWidth(QStringLiteral(" "));
    int lineIndex = 0;
    double width = widthOf(0);
    bool stopped = false;
    auto endLine = [&](const QString& line, qsizetype next) {
        stopped = !lineEnded(line, next);
        width = widthOf(++lineIndex);
    };
    QString line;
    double lineWidth = 0, lineSlack = 0;  // the line's width lies within lineWidth +- lineSlack
    bool lineWhole = false;               // the line must be measured whole
    bool broken = false;                  // a word was broken at the line's edge: its rest starts a line
    qsizetype piece = 0;                  // the length of the last piece broken off
    // The word as it joins a line (followed by a space while text remains), and the
    // same after a space: reused from word to word, as a layout wraps many.
    QString joined, spaced;
    const qsizetype n = text.size();
    for (qsizetype pos = 0; pos < n && !stopped;) {
        keepGoing();
        // A word with no space in its first kLongText characters, and wider than the
        // line in them: broken off piece by piece, the rest read when its turn comes.
        if (width > 0 && n - pos > kLongText) {
            const QStringView start = text.mid(pos, kLongText + 1);
            if (!start.contains(u' ') && widerThan(surface, start.left(kLongText), width)) {
                if (pos > 0 && !broken) {
                    endLine(line, pos);
                    if (stopped)
                        break;
                }
                piece = fittingPrefix(surface, start, width, piece);
                endLine(start.left(piece).toString(), pos + piece);
                pos += piece;
                broken = true;
                continue;
            }
        }
        const qsizetype space = text.indexOf(u' ', pos);
        const qsizetype wordEnd = space < 0 ? n : space, next = space < 0 ? n : space + 1;
        const qsizetype wordStart = pos;
        QStringView word = text.mid(pos, wordEnd - pos);
        const bool firstWord = pos == 0;
        pos = next;
        const bool wordWhole = placeDependent(word);
        if (!std::exchange(broken, false)) {
            joined.resize(0);
            joined.append(word);
            if (next < n)
                joined.append(u' ');
            if (firstWord) {
                const double width1 = surface.TextWidth(joined);
                if (width1 <= width) {
                    line = joined;
                    lineWidth = width1;
                    lineWhole = wordWhole;
                    continue;
                }
            } else {
                double width1 = 0, slack1 = 0;
                bool known = false;
                if (!lineWhole && !wordWhole) {
                    spaced.resize(0);
                    spaced.append(u' ');
                    spaced.append(joined);
                    width1 = lineWidth + surface.TextWidth(spaced) - spaceWidth;
                    slack1 = lineSlack + joinSlack;
                    known = width1 + slack1 <= width || width1 - slack1 > width;
                }
                if (!known) {
                    width1 = surface.TextWidth(line + joined);
                    slack1 = 0;
                }
                if (width1 <= width) {
                    line += joined;
                    lineWidth = width1;
                    lineSlack = slack1;
                    lineWhole = lineWhole || wordWhole;
                    continue;
                }
                endLine(line, wordStart);
                if (stopped)
                    break;
            }
        }
        // The word starts a line; one wider than the line is broken at its edge.
        qsizetype at = wordStart;
        while (!stopped && width > 0 && word.size() > 1 && widerThan(surface, word, width)) {
            piece = fittingPrefix(surface, word, width, piece);
            at += piece;
            endLine(word.left(piece).toString(), at);
            word = word.mid(piece);
        }
        line = word.toString() + u' ';
        lineWidth = surface.TextWidth(line);
        lineSlack = 0;
        lineWhole = wordWhole;
    }
    if (stopped)
        return std::nullopt;
    return line;
}

// The lines text wraps into at width, none when it fits whole. Measuring a
// description's height and printing it wrap the same text in the same font, so the
// surface keeps the lines.
QStringList wrappedLines(const draw::DrawingSurface& surface, const QString& text, double width)
{
    return surface.wrapped(text, width, [&] {
        if (!widerThan(surface, text, width))
            return QStringList();
        return firstParagraphLines(surface, text, [width](int) { return width; }).lines;
    });
}

} // namespace

WrappedParagraph firstParagraphLines(const draw::DrawingSurface& surface, QStringView paragraph,
                                     const std::function<double(int)>& widthOf, qsizetype maxLines)
{
    WrappedParagraph wrapped;
    if (maxLines < 1)
        return wrapped;
    wrapped.starts.push_back(0);
    if (!widerThan(surface, paragraph, widthOf(0))) {
        wrapped.lines.append(paragraph.toString());
        return wrapped;
    }
    std::optional<QString> last = wrapAtSpaces(surface, paragraph, widthOf, [&](const QString& line, qsizetype next) {
        wrapped.lines.append(line);
        wrapped.starts.push_back(next);
        wrapped.more = wrapped.lines.size() >= maxLines;
        return !wrapped.more;
    });
    if (last)
        wrapped.lines.append(std::move(*last));
    return wrapped;
}

QStringList paragraphLines(const draw::DrawingSurface& surface, const QString& paragraph,
                           const std::function<double(int)>& widthOf)
{
    return firstParagraphLines(surface, paragraph, widthOf).lines;
}

int findWordBreak(const draw::DrawingSurface& surface, const QString& text, std::optional<double> width)
{
    if (!width)
        return 1;
    return int(std::max<qsizetype>(1, wrappedLines(surface, text, *width).size()));
}

void printWrappedParagraph(draw::DrawingSurface& surface, const QString& text, const WrapOptions& options,
                           bool raiseAfter, double heightDivisor)
{
    const char* source = "Stratik.general.printwrapm";
    const double x0 = surface.CurrentX();
    const std::optional<double> width = options.width;
    int lines = 1;
    const double s0 = surface.FontSize();
    reportingFailures(QString::fromLatin1(source), [&] { lines = findWordBreak(surface, text, width); });

    reportingFailures(QString::fromLatin1(source), [&] {
        if (options.maxLines <= 0)
            return;
        int steps = 0;
        for (; lines > options.maxLines && steps <= 20 && surface.FontSize() - 0.5 >= kSmallestTextSize; ++steps) {
            lowerFont(surface, 0.5);
            lines = findWordBreak(surface, text, width);
        }
        if (width) {
            for (const QString& word : text.split(u' '))
                for (; surface.TextWidth(word) > *width && steps <= 20 && surface.FontSize() - 0.5 >= kSmallestTextSize;
                     ++steps)
                    lowerFont(surface, 0.5);
        }
        if (options.height > 0 && heightDivisor > 0) {
            for (int k = 0; k <= 75 && surface.FontSize() - 0.05 >= kSmallestTextSize &&
                            lines * surface.TextHeight(kA) > options.height / heightDivisor;
                 ++k) {
                lowerFont(surface, 0.05);
                lines = findWordBreak(surface, text, width);
            }
        }
    });

    auto printLine = [&](const QString& line) {
        if (options.centre)
            surface.setCurrentX(x0 - surface.TextWidth(line.trimmed()) / 2);
        if (!options.measureOnly && !line.trimmed().isEmpty())
            surface.Print(line);
        if (raiseAfter)
            surface.setCurrentY(surface.CurrentY() - surface.TextHeight(kA) / 3.5);
    };

    reportingFailures(QString::fromLatin1(source), [&] {
        const QStringList wrapped = width ? wrappedLines(surface, text, *width) : QStringList();
        if (wrapped.isEmpty()) {
            if (options.centre)
                surface.setCurrentX(x0 - surface.TextWidth(text) / 2);
            if (!options.measureOnly)
                surface.Print(text);
            if (raiseAfter)
                surface.setCurrentY(surface.CurrentY() - surface.TextHeight(kA) / 3.5);
            return;
        }
        if (*width != 0 && options.raiseWrapped && options.wrappedShift < 0)
            surface.setCurrentY(surface.CurrentY() + surface.TextHeight(text) * (lines - 1.5) * options.wrappedShift);
        for (qsizetype i = 0; i + 1 < wrapped.size(); ++i) {
            printLine(wrapped[i]);
            surface.setCurrentX(x0);
        }
        printLine(wrapped.back());
        if (options.maxLines == -1 && !options.measureOnly)
            surface.Print();
    });
    surface.setFontSize(s0);
}

void printWrapped(draw::DrawingSurface& surface, const QString& input, const WrapOptions& options)
{
    if (input.isEmpty())
        return;
    const char* source = "Stratik.general.printwrap";
    QString text = input;
    const double x0 = surface.CurrentX();
    const double a = surface.TextHeight(kA);
    const double width = options.width.value_or(surface.Width());

    reportingFailures(QString::fromLatin1(source), [&] {
        if (options.height >= 1.9 * a && options.splitAtHyphens && surface.TextWidth(text) > width) {
            const QStringList parts = text.split(u'-');
            if (parts.size() > 1)
                text = parts.join(QStringLiteral("-") + kCrLf) + u' ';
        }
    });

    const double s0 = surface.FontSize();
    reportingFailures(QString::fromLatin1(source), [&] {
        double shrink = 0;
        for (int steps = 0;
             options.height > 0 && surface.TextHeight(text) > options.height && steps <= 75 &&
             s0 + shrink - 0.05 >= kSmallestTextSize;
             ++steps) {
            shrink -= 0.05;
            surface.setFontSize(s0 + shrink);
        }
    });

    WrapOptions paragraph = options;
    paragraph.width = width;
    // A line typed in any convention (CR LF, CR, LF) starts a new line in the column.
    static const QRegularExpression kLineBreak(QStringLiteral("\r\n|\r|\n"));
    for (const QString& part : text.split(kLineBreak)) {
        reportingFailures(QString::fromLatin1(source), [&] {
            surface.setCurrentX(x0);
            printWrappedParagraph(surface, part, paragraph);
        });
    }
    surface.setFontSize(s0);
}

} // namespace stratik
