#include "render/WordWrap.h"

#include "render/RenderErrors.h"

#include <draw/DrawingSurface.h>

#include <QRegularExpression>
#include <QStringList>

#include <stdexcept>

namespace stratik {
namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kA = QStringLiteral("A");

// Takes the next word (up to the next space) off the front of rest, the space removed.
QString nextWord(QString& rest)
{
    const qsizetype space = rest.indexOf(u' ');
    QString word = space < 0 ? rest : rest.left(space);
    rest = space < 0 ? QString() : rest.mid(space + 1);
    return word;
}

// The word as it joins a line: followed by a space while text remains.
QString joined(const QString& word, const QString& rest) { return rest.isEmpty() ? word : word + u' '; }

void lowerFont(draw::DrawingSurface& surface, double by) { surface.setFontSize(surface.FontSize() - by); }

// Breaks text at spaces into lines of at most width: a word that does not fit ends
// the line (an empty one when the first word alone is too wide), which goes to
// lineEnded, and starts the next; the last line is returned.
template <class LineEnded>
QString wrapAtSpaces(const draw::DrawingSurface& surface, const QString& text, double width, LineEnded lineEnded)
{
    QString line, rest = text;
    while (!rest.isEmpty()) {
        const QString word = nextWord(rest);
        const QString candidate = line + joined(word, rest);
        if (surface.TextWidth(candidate) <= width) {
            line = candidate;
            continue;
        }
        lineEnded(line);
        line = word + u' ';
    }
    return line;
}

} // namespace

int findWordBreak(const draw::DrawingSurface& surface, const QString& text, std::optional<double> width)
{
    if (!width || surface.TextWidth(text) <= *width)
        return 1;
    int lines = 1;
    wrapAtSpaces(surface, text, *width, [&](const QString&) { ++lines; });
    return lines;
}

void printwrapm(draw::DrawingSurface& surface, const QString& text, const WrapOptions& options, bool raiseAfter,
                double heightDivisor)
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
        for (; lines > options.maxLines && steps <= 20 && surface.FontSize() - 0.5 > 0; ++steps) {
            lowerFont(surface, 0.5);
            lines = findWordBreak(surface, text, width);
        }
        if (width) {
            for (const QString& word : text.split(u' '))
                for (; surface.TextWidth(word) > *width && steps <= 20 && surface.FontSize() - 0.5 > 0; ++steps)
                    lowerFont(surface, 0.5);
        }
        if (options.height > 0 && heightDivisor > 0) {
            for (int k = 0; k <= 75 && surface.FontSize() - 0.05 > 0.05 &&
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
        if (!width || surface.TextWidth(text) <= *width) {
            if (options.centre)
                surface.setCurrentX(x0 - surface.TextWidth(text) / 2);
            if (!options.measureOnly)
                surface.Print(text);
            if (raiseAfter)
                surface.setCurrentY(surface.CurrentY() - surface.TextHeight(kA) / 3.5);
            return;
        }
        if (*width != 0 && options.p6 < 0 && options.p5 != 1234)
            surface.setCurrentY(surface.CurrentY() + surface.TextHeight(text) * (lines - 1.5) * options.p6);
        printLine(wrapAtSpaces(surface, text, *width, [&](const QString& line) {
            printLine(line);
            surface.setCurrentX(x0);
        }));
        if (options.maxLines == -1 && !options.measureOnly)
            surface.Print();
    });
    surface.setFontSize(s0);
}

void printwrap(draw::DrawingSurface& surface, const QString& input, const WrapOptions& options)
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
             options.height > 0 && surface.TextHeight(text) > options.height && steps <= 75 && s0 + shrink > 0.05;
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
            printwrapm(surface, part, paragraph);
        });
    }
    surface.setFontSize(s0);
}

} // namespace stratik
