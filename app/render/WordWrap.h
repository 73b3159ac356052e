#pragma once
// Word wrap into a column: every text the log puts into a column or a box is printed
// through printWrapped, from the surface's current position, line by line.
#include <QString>

#include <QStringList>

#include <functional>
#include <limits>
#include <optional>
#include <vector>

namespace draw {
class DrawingSurface;
}

namespace stratik {

struct WrapOptions {
    // Column width in the surface's units; none: no wrapping.
    std::optional<double> width;
    // Centre every line on the x where printing started.
    bool centre = false;
    // A text that wraps starts wrappedShift x (lines - 1.5) text heights lower, so
    // higher from two lines on, where raiseWrapped holds and wrappedShift is below 0.
    bool raiseWrapped = true;
    double wrappedShift = -1;
    // Above 0: the font is lowered in 0.5 point steps until the paragraph needs no more
    // lines and each word fits; -1 ends a wrapped block with an empty line.
    int maxLines = -1;
    // Above 0: printWrapped lowers the font in 0.05 point steps (at most 76) until the
    // text's lines fit this height.
    double height = -1;
    // Measure only: nothing is printed.
    bool measureOnly = false;
    // With a height of at least 1.9 text heights, a text wider than the width is broken
    // after each of its hyphens.
    bool splitAtHyphens = false;
};

// Prints text wrapped by options from the current position; each paragraph (CR LF)
// starts at the x where printing started, below the one before. An empty text prints
// nothing and leaves the position as it was. The font size is restored. Failures go
// to the central error routine and the next step goes on.
void printWrapped(draw::DrawingSurface& surface, const QString& text, const WrapOptions& options = {});

// One paragraph of printWrapped. raiseAfter moves up a 3.5th of a text height after each
// line; heightDivisor above 0 also lowers the font in 0.05 point steps while
// lines x TextHeight("A") exceeds options.height / heightDivisor (maxLines above 0 only).
void printWrappedParagraph(draw::DrawingSurface& surface, const QString& text, const WrapOptions& options,
                           bool raiseAfter = false, double heightDivisor = 0);

// The lines one paragraph (no line break) is printed in when line k may be widthOf(k)
// wide: the paragraph whole when it fits the first line, else wrapped at spaces, a word
// wider than its line broken at the line's edge.
QStringList paragraphLines(const draw::DrawingSurface& surface, const QString& paragraph,
                           const std::function<double(int)>& widthOf);

// The first lines of one paragraph, as paragraphLines wraps it.
struct WrappedParagraph {
    QStringList lines;
    // Where each line starts in the paragraph, and after them where the rest starts
    // when there is more.
    std::vector<qsizetype> starts;
    // Lines were left out: only as many were wrapped as asked for.
    bool more = false;
};

// The first maxLines lines of paragraphLines(paragraph): what follows them is not
// wrapped, so a huge text costs only the lines asked for.
WrappedParagraph firstParagraphLines(const draw::DrawingSurface& surface, QStringView paragraph,
                                     const std::function<double(int)>& widthOf,
                                     qsizetype maxLines = std::numeric_limits<qsizetype>::max());

// The lines text needs when wrapped at spaces into width; 1 when it fits or width is none.
int findWordBreak(const draw::DrawingSurface& surface, const QString& text, std::optional<double> width = {});

} // namespace stratik
