#pragma once
// One surface for the printer, the preview page and the test recorder. Members keep
// the names the renderers call them by. Coordinates are in the current scale mode
// (1 twips, 3 device pixels, 5 inches) with the origin at the page's top left and y
// growing downwards; the device calls take device pixels.
#include <QPen>
#include <QPoint>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

class QFont;
class QImage;
class QFontMetricsF;
class QPainter;

namespace draw {

class MeasuredWidths;
struct MeasuredFont;

inline constexpr int kTwips = 1;
inline constexpr int kPixels = 3;
inline constexpr int kInches = 5;

inline constexpr int kFillSolid = 0;
inline constexpr int kFillTransparent = 1;

// The Qt brush a fill style paints with: 0 solid, 1 transparent, 2-7 hatches.
Qt::BrushStyle brushStyle(int fillStyle);

inline constexpr int kPolyAlternate = 1;
inline constexpr int kPolyWinding = 2;

// A colour as 0x00BBGGRR.
using Color = uint32_t;
constexpr Color rgb(int r, int g, int b) {
    return Color(r & 0xFF) | Color(g & 0xFF) << 8 | Color(b & 0xFF) << 16;
}

class DrawingSurface {
public:
    virtual ~DrawingSurface();
    DrawingSurface(const DrawingSurface&) = delete;
    DrawingSurface& operator=(const DrawingSurface&) = delete;

    // Device pixels per inch.
    double dpi() const { return dpi_; }
    // Text is sized and measured at this resolution on every surface, whatever its
    // device: the preview wraps a text into the lines the printer wraps it into.
    static constexpr double kLayoutDpi = 600.0;
    // The resolution text is sized and measured at on this surface.
    double textDpi() const { return textDpi_; }

    // Current scale mode: 1, 3 or 5.
    int ScaleMode() const { return scaleMode_; }
    // Sets 1, 3 or 5 and returns true; any other mode is refused (false, unchanged).
    bool setScaleMode(int mode);
    // Page width and height in the current units.
    double ScaleWidth() const;
    double ScaleHeight() const;
    // Page width and height in twips.
    double Width() const;
    double Height() const;
    // value converted from one scale mode to another; an unknown mode leaves it unchanged.
    double ScaleX(double value, int fromMode, int toMode) const;
    double ScaleY(double value, int fromMode, int toMode) const;

    // The current point in current units; text is drawn with its top there.
    double CurrentX() const;
    double CurrentY() const;
    void setCurrentX(double x);
    void setCurrentY(double y);

    // Prints text at the current point; CR LF, CR and LF each start a new line below
    // the first, at the x where the text started.
    // stayOnLine (";"): the point stays behind the text; otherwise it goes to the left
    // edge, one text height down.
    void Print(const QString& text, bool stayOnLine = false);
    // Prints a number in its shortest form, with a leading space or minus sign and a
    // trailing space.
    void Print(double number, bool stayOnLine = false);
    // Ends the line: left edge, one line down.
    void Print();
    // Width of the widest line and height of all lines of text, in current units.
    double TextWidth(const QString& text) const;
    double TextHeight(const QString& text) const;
    // The lines text wraps into at width (current units) in the current font: wrap
    // computes them the first time, from this surface's widths alone; they are kept
    // while the font's widths are.
    QStringList wrapped(const QString& text, double width, const std::function<QStringList()>& wrap) const;
    // Characters measured so far (a text measured before in the same font costs
    // nothing): what laying out text has cost.
    qint64 measuredCharacters() const { return measuredCharacters_; }

    // Font; "Arial", "Times New Roman", "Courier New" and "MS Sans Serif" map to
    // installed fonts of the same metrics.
    QString FontName() const { return fontName_; }
    void setFontName(const QString& name);
    // Size in points actually used (whole pixels at textDpi()).
    double FontSize() const;
    void setFontSize(double points);
    bool FontBold() const { return bold_; }
    void setFontBold(bool on);
    bool FontUnderline() const { return underline_; }
    void setFontUnderline(bool on);

    // Line style: 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 none, 6 solid.
    int DrawStyle() const { return drawStyle_; }
    void setDrawStyle(int style);
    // Line width in device pixels (at least 1).
    int DrawWidth() const { return drawWidth_; }
    void setDrawWidth(int pixels);
    // Fill: 0 solid, 1 transparent, 2 horizontal, 3 vertical, 4 and 5 diagonal,
    // 6 cross, 7 diagonal cross lines.
    int FillStyle() const { return fillStyle_; }
    void setFillStyle(int style);
    Color FillColor() const { return fillColor_; }
    void setFillColor(Color c);
    Color ForeColor() const { return foreColor_; }
    void setForeColor(Color c);

    // A line in the foreground colour; the current point moves to its end.
    void Line(double x1, double y1, double x2, double y2);
    // A line from the current point.
    void LineTo(double x2, double y2);
    // A box outline filled by FillStyle/FillColor, or filled with the foreground
    // colour when filledWithForeColor.
    void Box(double x1, double y1, double x2, double y2, bool filledWithForeColor = false);
    // A circle filled by FillStyle/FillColor; radius in horizontal units.
    void Circle(double x, double y, double radius);
    // Circles of one radius at each centre, drawn and recorded as that many Circle calls
    // but handed to the device in one go (dot fills draw tens of thousands).
    void Circles(std::vector<QPointF> centres, double radius);
    // A counter-clockwise arc from start to end (radians, 0 pointing right); equal
    // angles draw the whole circle.
    void Circle(double x, double y, double radius, double start, double end);
    // Draws the image file scaled into the rectangle; false when it cannot be read.
    bool PaintPicture(const QString& file, double x, double y, double width, double height);
    // Draws a picture read before (name is what a recording shows for it).
    void PaintPicture(const QImage& picture, const QString& name, double x, double y, double width, double height);

    // Ends the page (printer); the current point returns to the top left.
    virtual void NewPage();
    // Ends the document (printer).
    virtual void EndDoc();

    // Device calls, in device pixels.
    // Sets 1 (alternate) or 2 (winding) for Polygon; returns the previous mode, 0 if refused.
    int SetPolyFillMode(int mode);
    int PolyFillMode() const { return polyFillMode_; }
    // A closed polygon with the current pen and fill.
    void Polygon(const std::vector<QPoint>& points);
    // Connected lines with the current pen.
    void Polyline(const std::vector<QPoint>& points);
    // Text in the current font face, normal weight, charHeight pixels high, turned
    // counter-clockwise by angle degrees about the top left of the unrotated text.
    void RotatedText(int x, int y, const QString& text, double angleDegrees, int charHeight);

protected:
    DrawingSurface(double dpi, double pageWidthInches, double pageHeightInches, int scaleMode,
                   double textDpi = kLayoutDpi);
    // The painter to draw with, or null to draw nothing.
    virtual QPainter* painter() = 0;
    // Receives one line per call when tracing is on.
    virtual void trace(const QString&) {}
    void setTracing(bool on) { tracing_ = on; }
    void setPageInches(double width, double height);
    // A blank page begins: the current point at the top left.
    void beginBlankPage() { curX_ = curY_ = 0; }

private:
    double unitsPerInch(int mode) const
    {
        switch (mode) {
        case kTwips: return 1440.0;
        case kPixels: return dpi_;
        case kInches: return 1.0;
        default: return 0.0;
        }
    }
    double toPx(double v) const { return toTenMillionthPixel(v * dpi_ / unitsPerInch(scaleMode_)); }
    // To a ten-millionth of a pixel: a depth such as 9.9 in comes out as 5940, not 5939.99999
    // (binary noise a PDF writes out in full, larger and slower to compress). Rounded
    // half away from zero, as std::round, without its library call (every point of a
    // page passes here).
    static double toTenMillionthPixel(double px)
    {
        if (!(std::abs(px) < 1e8)) return px;
        const double v = px * 1e7;  // under 2^53: whole numbers are exact, and so is v - t
        double t = double(static_cast<long long>(v));
        if (std::abs(v - t) >= 0.5) t += v < 0 ? -1 : 1;
        return std::copysign(t, v) / 1e7;
    }
    double fromPx(double px) const { return px * unitsPerInch(scaleMode_) / dpi_; }
    // A length measured in text layout pixels, in device pixels.
    double layoutToPx(double layoutPx) const { return layoutPx * dpi_ / textDpi_; }
    void printLine(QPainter* p, const QString& line);
    void preparePen(QPainter& p) const;
    void prepareBrush(QPainter& p) const;
    const QFont& font() const;
    const QFontMetricsF& metrics() const;
    // The font is set anew: built, measured and looked up again on first use.
    void fontChanged();
    // What was measured in the current font.
    MeasuredFont& measuredFont() const;
    // Width of one line in layout pixels, each text measured once per font.
    double lineWidth(const QString& line) const;
    // Traces a call; its numbers are not even gathered when nobody traces.
    void report(const char* name, std::initializer_list<double> units, std::initializer_list<double> px = {},
                const QString& extra = QString())
    {
        if (tracing_) reportTraced(name, units, px, extra);
    }
    void reportTraced(const char* name, std::initializer_list<double> units, std::initializer_list<double> px,
                      const QString& extra);

    double dpi_;
    double textDpi_;
    double pageWpx_, pageHpx_;
    int scaleMode_;
    double curX_ = 0, curY_ = 0;  // device pixels
    QString fontName_ = QStringLiteral("Arial");
    int fontPx_;  // at textDpi_
    bool bold_ = false, underline_ = false;
    int drawStyle_ = 0, drawWidth_ = 1, fillStyle_ = kFillTransparent;
    Color fillColor_ = 0, foreColor_ = 0;
    int polyFillMode_ = kPolyAlternate;
    bool tracing_ = false;
    mutable qint64 measuredCharacters_ = 0;
    mutable std::unique_ptr<QFont> font_;  // built on first use after a font change
    mutable std::unique_ptr<QFontMetricsF> metrics_;
    mutable std::unique_ptr<MeasuredWidths> measured_;
    mutable MeasuredFont* measuredFont_ = nullptr;  // measured_'s tables of the current font
    // The pen of the last line, kept while its colour, width and style stay: lines come by
    // the thousand, and handing the painter the pen it already holds costs next to nothing.
    struct PenOf {
        Color colour;
        int width, style;
        bool operator==(const PenOf&) const = default;
    };
    mutable QPen pen_;
    mutable std::optional<PenOf> penOf_;
};

}  // namespace draw
