/*
 * Draws captions, wrapped and turned text, header slots and boxes straight onto the surface passed
 * in. Nothing is kept here between calls; what carries over is the surface's own current position
 * and font, so upright text is placed by setting CurrentX and CurrentY before Print. It is printed
 * line by line as it wraps, while turned text is gathered into lines first, because its offset
 * depends on their number, and then placed in device pixels.
 */
#include "render/Primitives.h"

#include "core/Strings.h"
#include "render/FontSize.h"
#include "render/HeaderSlot.h"
#include "render/PageContext.h"
#include "render/PrintJobState.h"
#include "render/WordWrap.h"

#include <draw/DrawingSurface.h>
#include <text/numbers.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace stratik {
namespace {

constexpr double kPi = 3.14159;
const QString kCrLf = QStringLiteral("\r\n");
const QString kA = QStringLiteral("A");

} // namespace

void printCenteredText(draw::DrawingSurface& surface, const QString& text, double x1, double y1, double x2,
                       double y2)
{
    surface.Line(x1, y1, x2, y1);
    surface.LineTo(x2, y2);
    surface.LineTo(x1, y2);
    surface.LineTo(x1, y1);
    surface.setCurrentX((x1 + x2) / 2 - surface.TextWidth(text) / 2);
    surface.setCurrentY((y1 + y2) / 2 - surface.TextHeight(text) / 2);
    surface.Print(text);
}

// Text without a width, or strictly narrower than it, goes out in one Print; anything else is
// gathered word by word, and a line is printed once the next word no longer fits.
double printTextAt(draw::DrawingSurface& surface, double x, double y, const QString& text,
                   std::optional<double> width, bool centre, double raiseFactor, double raiseSign,
                   std::optional<double> nextLineX)
{
    surface.setCurrentX(x);
    surface.setCurrentY(y);
    const double nextX = nextLineX.value_or(x);
    if (!width || surface.TextWidth(text) < *width) {
        if (centre && width)
            surface.setCurrentX(x + (*width - surface.TextWidth(text)) / 2);
        surface.Print(text);
        return surface.CurrentY();
    }
    double lineWidth = *width;
    // Moves the left edge while the right edge stays: x 1, width 3 and nextLineX 1.5 leave 2.5 for
    // later lines, which end at 4 like the first.
    const double laterWidth = x != nextX ? x + *width - nextX : *width;
    if (surface.TextWidth(text) > *width && *width != 0 && raiseSign < 0)
        surface.setCurrentY(surface.CurrentY() + raiseSign * raiseFactor * 0.6 * surface.TextHeight(text));

    double lineX = x;
    auto printLine = [&](const QString& line) {
        // Centring measures the line without its trailing blank, which would otherwise shift the
        // words left by half a blank.
        surface.setCurrentX(centre ? lineX + (lineWidth - surface.TextWidth(line.trimmed())) / 2 : lineX);
        surface.Print(line);
    };
    QString line, rest = text;
    while (!rest.isEmpty()) {
        const qsizetype space = rest.indexOf(u' ');
        const QString word = space < 0 ? rest : rest.left(space);
        rest = space < 0 ? QString() : rest.mid(space + 1);
        // Two spaces in a row yield an empty word, so the extra blank survives. The trailing blank
        // counts in the width test, so a line needs room for it too.
        const QString candidate = line + word + u' ';
        if (surface.TextWidth(candidate) < lineWidth) {
            line = candidate;
            continue;
        }
        printLine(line);
        lineX = nextX;
        lineWidth = laterWidth;
        line = word + u' ';
    }
    lineX = nextX;
    printLine(line);
    return surface.CurrentY();
}

void printRotatedText(draw::DrawingSurface& surface, const PrintJobState& job, double x, double y,
                      const QString& text, double angle, double fontSize, std::optional<double> width)
{
    const double w = width.value_or(surface.TextWidth(text + u' '));
    const double size = fontSize > 0 ? fontSize : 10;
    setFontSize(surface, size, job.previewMode);

    const QStringList words = text.split(u' ');
    std::vector<QStringList> lines{QStringList{words.first()}};
    if (surface.TextWidth(text) <= w) {
        lines.front() = words;
    } else {
        for (qsizetype k = 1; k < words.size(); ++k) {
            QStringList& line = lines.back();
            if (surface.TextWidth(line.join(u' ') + u' ' + words[k]) < w) {
                line << words[k];
                continue;
            }
            // Checked before a line is added, so a sixth line throws while nothing has been drawn,
            // though the font size is already set.
            if (lines.size() == 5)
                throw std::out_of_range("Subscript out of range: more than five lines of rotated text");
            lines.push_back(QStringList{words[k]});
        }
    }
    const int n = static_cast<int>(lines.size());
    // The shift to the left that spreads turned lines around x. With a text height of 1, three
    // lines give 4 / 1.6 = 2.5, less 5 percent = 2.375, so at a pitch of 0.85 they stand at
    // -1.525, -0.675 and 0.175 from x.
    double b = (n + 1) * surface.TextHeight(QStringLiteral(" ")) / 1.6;
    b += b * 0.05 * (2 - n);
    if (angle == 0)
        y -= surface.TextHeight(kA) / 2;
    else
        x -= b;

    const int mode = surface.ScaleMode();
    const double px = surface.ScaleX(x, mode, draw::kPixels);
    const double py = surface.ScaleY(y, mode, draw::kPixels);
    const double h = surface.ScaleY(surface.TextHeight(kA), mode, draw::kPixels);
    // The character height in pixels, never under 6.
    double height = text::roundHalfEven(-20 * size / surface.ScaleY(1, draw::kPixels, draw::kTwips));
    // At 15 twips per pixel, 10 points give -200 / 15, rounded to -13, and 4 points give -5, which
    // becomes -6. The sign is dropped again for the pitch and for RotatedText.
    if (height > -6.5)
        height = -6;
    // Lines 0.85 text heights apart, but never closer than the height of the characters
    // drawn: at a coarse resolution (the preview) the rounded font sizes would otherwise
    // set the lines over each other.
    const double pitch = std::max(0.85 * h, -height);
    for (int k = 1; k <= n; ++k) {
        // Horizontal lines stack downwards from the first; turned ones side by side.
        const double lx = angle == 0 ? px + pitch : px + k * pitch;
        const double ly = angle == 0 ? py + (k - 1) * pitch : py;
        surface.RotatedText(static_cast<int>(std::lround(lx)), static_cast<int>(std::lround(ly)),
                            lines[static_cast<size_t>(k - 1)].join(u' '), angle, static_cast<int>(-height));
    }
}

void drawLine(draw::DrawingSurface& surface, double x1, double y1, double x2, double y2)
{
    surface.Line(x1, y1, x2, y2);
}

void drawRectangle(draw::DrawingSurface& surface, double x1, double y1, double x2, double y2)
{
    surface.Line(x1, y1, x2, y1);
    surface.Line(x2, y1, x2, y2);
    surface.Line(x2, y2, x1, y2);
    surface.Line(x1, y2, x1, y1);
}

void printMarkedText(draw::DrawingSurface& surface, const PrintJobState& job, const PageContext& context, double x,
                     double y,
                     const QString& label, const QString& labelWidthSample, const QString& value,
                     double labelFontSize, std::optional<double> valueFontSize, bool centre, double rightEdge)
{
    HeaderSlot slot;
    slot.label = label;
    slot.labelWidthSample = labelWidthSample;
    slot.value = value;
    slot.x = x;
    slot.y = y;
    slot.rightEdge = rightEdge;
    slot.labelSize = labelFontSize;
    slot.valueSize = valueFontSize.value_or(labelFontSize);
    slot.labelBold = context.headerFontBold;
    slot.valueBold = context.headerValueFontBold;
    slot.centre = centre;
    printPlacedSlot(surface, job, layOutSlot(surface, slot, openSlotBox(slot, surface.ScaleWidth()), {}));
}

void drawRoundBox(draw::DrawingSurface& surface, const PageContext& context, double x1, double y1, double x2,
                  double y2, double r)
{
    const double left = x1 + r, right = x2 - r;
    // The logo's gap on a side at y, limited to the side; empty when the logo is not
    // drawn, lies above or below y, or beside the side.
    auto gap = [&](double y, double& g1, double& g2) {
        const double half = context.logoHeight / 2;
        if (!(context.logoWidth > 0) || y < context.logoCenterY - half || y > context.logoCenterY + half)
            return false;
        // A logo centred at 4 and 1 wide opens the side from 3.4 to 4.6. One wholly beside the
        // side leaves g1 at or past g2, and the side is drawn whole.
        g1 = std::max(context.logoCenterX - 1.2 * context.logoWidth / 2, left);
        g2 = std::min(context.logoCenterX + 1.2 * context.logoWidth / 2, right);
        return g1 < g2;
    };
    auto side = [&](double y, bool open, double g1, double g2) {
        if (!open) {
            surface.Line(left, y, right, y);
            return;
        }
        if (g1 > left)
            surface.Line(left, y, g1, y);
        if (right > g2)
            surface.Line(g2, y, right, y);
    };
    double g1 = 0, g2 = 0;
    const bool topOpen = gap(y1, g1, g2);
    side(y1, topOpen, g1, g2);
    surface.Line(x2, y1 + r, x2, y2 - r);
    // At most one side opens: once the top has a gap, the bottom is not tested. side ignores g1
    // and g2 when its side is closed, so values left from the top do not matter.
    const bool bottomOpen = !topOpen && gap(y2, g1, g2);
    side(y2, bottomOpen, g1, g2);
    surface.Line(x1, y1 + r, x1, y2 - r);

    // Angles run counter-clockwise from the right, so pi / 2 to pi is the top left quarter. Each
    // arc meets the straight sides, which stop r short of the corners.
    surface.Circle(x1 + r, y1 + r, r, kPi / 2, kPi);
    surface.Circle(x1 + r, y2 - r, r, kPi, 1.5 * kPi);
    surface.Circle(x2 - r, y1 + r, r, 0, kPi / 2);
    surface.Circle(x2 - r, y2 - r, r, 1.5 * kPi, 2 * kPi);
}

void newPage(draw::DrawingSurface& surface) { surface.NewPage(); }

void endDoc(draw::DrawingSurface& surface) { surface.EndDoc(); }

} // namespace stratik
