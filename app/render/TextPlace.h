#pragma once
// Finding a place for a short label where it covers no text already printed on the
// page (water-level labels, sample labels of samples at overlapping depths).
#include <QString>

#include <optional>
#include <utility>

namespace draw {
class DrawingSurface;
}

namespace stratik {

// The y nearest to y, at most reach above or below it in steps of a quarter line, at
// which text printed with its top left at (x, y) covers no text printed on the page
// so far; none when every such place is taken.
std::optional<double> clearTextY(const draw::DrawingSurface& surface, double x, double y, const QString& text,
                                 double reach);

// Height of text wrapped at spaces into width, paragraph by paragraph (CR LF, CR or
// LF), as printwrap prints it in the surface's current font.
double wrappedHeight(const draw::DrawingSurface& surface, const QString& text, double width);

// text cut after its last word with which it wraps into width at most height high
// (wrappedHeight): the words that fit and the rest, without the spaces and line breaks
// between them. All of text in the first when it fits, in the second when no word does.
std::pair<QString, QString> splitAtHeight(const draw::DrawingSurface& surface, const QString& text, double width,
                                          double height);

// The y nearest to y, at most reach above or below it in steps of a quarter line, at
// which a block width wide and height high with its top left at (x, y) covers no
// text printed on the page so far; none when every such place is taken.
std::optional<double> clearBlockY(const draw::DrawingSurface& surface, double x, double y, double width,
                                  double height, double reach);

} // namespace stratik
