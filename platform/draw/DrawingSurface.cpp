#include "draw/DrawingSurface.h"

#include <QRegularExpression>

#include "draw/FontMap.h"
#include "MeasuredWidths.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPolygon>

#include <QPaintEngine>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <cmath>
#include <numbers>

namespace draw {
namespace {

QColor toQColor(Color c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

// A number as the system prints it: shortest form, no leading zero before the point.
QString shortestNumber(double v) {
    QString s = QString::number(v, 'g', 15);
    if (s.startsWith(QLatin1String("0."))) s.remove(0, 1);
    s.replace(QLatin1Char('e'), QLatin1Char('E'));
    return s;
}

QString num(double v) { return QString::number(v, 'g', 10); }

// CR LF, a lone CR and a lone LF each end a line.
QStringList splitLines(const QString& text) {
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t.split(QLatin1Char('\n'));
}

bool holdsLineBreak(const QString& text) {
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

// The lines splitLines finds, counted without splitting.
qsizetype lineCount(const QString& text) {
    qsizetype lines = 1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\n' || (c == u'\r' && !(i + 1 < text.size() && text.at(i + 1) == u'\n'))) ++lines;
    }
    return lines;
}

Qt::PenStyle penStyle(int drawStyle, int width) {
    if (drawStyle == 5) return Qt::NoPen;
    if (width > 1) return Qt::SolidLine;  // patterned lines exist only at width 1
    switch (drawStyle) {
    case 1: return Qt::DashLine;
    case 2: return Qt::DotLine;
    case 3: return Qt::DashDotLine;
    case 4: return Qt::DashDotDotLine;
    default: return Qt::SolidLine;
    }
}

// The pixels a round pen tip covers on an image, by where its centre falls within a
// pixel (to a sixteenth of a pixel), as the raster engine draws the tip there.
class DotShapes {
public:
    static constexpr int kSteps = 16;
    static constexpr double kLargest = 8;  // wider tips are drawn one by one

    explicit DotShapes(const QPen& pen) : pen_(pen) {}
    const QPen& pen() const { return pen_; }
    // The covered pixels of a tip centred at (ix + qx / kSteps, iy + qy / kSteps), less (ix, iy).
    const std::vector<QPoint>& shape(int qx, int qy) {
        if (!drawn_) drawAll();
        return shapes_[size_t(qx * kSteps + qy)];
    }

private:
    // Every tip drawn once, one after another on one cell wiped between them: one
    // image and one painter, where a job's first dots of a size would otherwise make
    // hundreds. Each tip is drawn where it always was in its cell, so it rasterises the
    // same.
    void drawAll() {
        const int side = int(std::ceil(kLargest)) + 6, mid = side / 2;
        QImage cell(side, side, QImage::Format_RGB32);
        const QRgb white = QColor(Qt::white).rgb();
        QPainter p(&cell);
        QPen black = pen_;
        black.setColor(Qt::black);
        p.setPen(black);
        for (int qx = 0; qx < kSteps; ++qx)
            for (int qy = 0; qy < kSteps; ++qy) {
                cell.fill(white);  // in place: the painter draws on the same pixels
                p.drawPoint(QPointF(mid + double(qx) / kSteps, mid + double(qy) / kSteps));
                std::vector<QPoint>& s = shapes_[size_t(qx * kSteps + qy)];
                for (int y = 0; y < side; ++y) {
                    const auto* row = reinterpret_cast<const QRgb*>(cell.constScanLine(y));
                    for (int x = 0; x < side; ++x)
                        if (row[x] != white) s.emplace_back(x - mid, y - mid);
                }
            }
        drawn_ = true;
    }

    QPen pen_;
    bool drawn_ = false;
    std::array<std::vector<QPoint>, kSteps * kSteps> shapes_;
};

// Draws round pen tips of pen at each centre on an image by setting the pixels each
// covers: the raster engine would turn every tip into curves. False (nothing drawn)
// on any other device, with antialiasing or a transformation, or for a wide tip.
bool stampDots(QPainter& p, const std::vector<QPointF>& centres, const QPen& pen) {
    if (!p.paintEngine() || p.paintEngine()->type() != QPaintEngine::Raster ||
        p.testRenderHint(QPainter::Antialiasing) || !p.transform().isIdentity() || pen.widthF() > DotShapes::kLargest)
        return false;
    static std::vector<std::unique_ptr<DotShapes>> known;  // a few tip sizes per job
    auto it = std::find_if(known.begin(), known.end(), [&](const auto& d) { return d->pen().widthF() == pen.widthF(); });
    if (it == known.end()) {
        if (known.size() >= 16) known.erase(known.begin());
        known.push_back(std::make_unique<DotShapes>(pen));
        it = known.end() - 1;
    }
    DotShapes& shapes = **it;
    std::vector<QPoint> pixels;
    pixels.reserve(centres.size() * 4);
    for (const QPointF& c : centres) {
        const double fx = std::floor(c.x() * DotShapes::kSteps + 0.5), fy = std::floor(c.y() * DotShapes::kSteps + 0.5);
        if (!(std::fabs(fx) < 1e9 && std::fabs(fy) < 1e9)) continue;  // far off the page, or not a number
        const long long qx = static_cast<long long>(fx), qy = static_cast<long long>(fy);
        const int ix = int(qx >> 4), iy = int(qy >> 4);
        for (const QPoint& o : shapes.shape(int(qx & 15), int(qy & 15))) pixels.emplace_back(ix + o.x(), iy + o.y());
    }
    p.setPen(QPen(pen.color(), 0));  // one pixel each
    p.drawPoints(pixels.data(), int(pixels.size()));
    return true;
}

int sixteenthsOfDegree(double radians) { return int(std::lround(radians * 180.0 / std::numbers::pi * 16.0)); }

}  // namespace

Qt::BrushStyle brushStyle(int fillStyle) {
    switch (fillStyle) {
    case 0: return Qt::SolidPattern;
    case 2: return Qt::HorPattern;
    case 3: return Qt::VerPattern;
    case 4: return Qt::BDiagPattern;
    case 5: return Qt::FDiagPattern;
    case 6: return Qt::CrossPattern;
    case 7: return Qt::DiagCrossPattern;
    default: return Qt::NoBrush;
    }
}

DrawingSurface::DrawingSurface(double dpi, double pageWidthInches, double pageHeightInches, int scaleMode,
                               double textDpi)
    : dpi_(dpi), textDpi_(textDpi), pageWpx_(pageWidthInches * dpi), pageHpx_(pageHeightInches * dpi),
      scaleMode_(scaleMode), fontPx_(std::max(1, int(std::lround(10.0 * textDpi / 72.0)))),
      measured_(std::make_unique<MeasuredWidths>()) {}

DrawingSurface::~DrawingSurface() = default;

void DrawingSurface::setPageInches(double width, double height) {
    pageWpx_ = width * dpi_;
    pageHpx_ = height * dpi_;
}

bool DrawingSurface::setScaleMode(int mode) {
    if (unitsPerInch(mode) == 0.0) return false;
    scaleMode_ = mode;
    report("ScaleMode", {double(mode)});
    return true;
}

double DrawingSurface::ScaleWidth() const { return fromPx(pageWpx_); }
double DrawingSurface::ScaleHeight() const { return fromPx(pageHpx_); }
double DrawingSurface::Width() const { return pageWpx_ / dpi_ * 1440.0; }
double DrawingSurface::Height() const { return pageHpx_ / dpi_ * 1440.0; }

double DrawingSurface::ScaleX(double value, int fromMode, int toMode) const {
    const double from = unitsPerInch(fromMode), to = unitsPerInch(toMode);
    if (from == 0.0 || to == 0.0) return value;
    return value / from * to;
}

double DrawingSurface::ScaleY(double value, int fromMode, int toMode) const {
    return ScaleX(value, fromMode, toMode);  // square device pixels
}

double DrawingSurface::CurrentX() const { return fromPx(curX_); }
double DrawingSurface::CurrentY() const { return fromPx(curY_); }
void DrawingSurface::setCurrentX(double x) { curX_ = toPx(x); }
void DrawingSurface::setCurrentY(double y) { curY_ = toPx(y); }

const QFont& DrawingSurface::font() const {
    if (!font_) {
        font_ = std::make_unique<QFont>(fontFamilyFor(fontName_));
        font_->setPixelSize(fontPx_);
        font_->setBold(bold_);
        font_->setUnderline(underline_);
        // Unhinted outlines scale linearly, so text measures alike at 120 and 600 dpi.
        font_->setHintingPreference(QFont::PreferNoHinting);
    }
    return *font_;
}

const QFontMetricsF& DrawingSurface::metrics() const {
    if (!metrics_) metrics_ = std::make_unique<QFontMetricsF>(font());
    return *metrics_;
}

void DrawingSurface::fontChanged() {
    font_.reset();
    metrics_.reset();
    measuredFont_ = nullptr;
}

MeasuredFont& DrawingSurface::measuredFont() const {
    if (!measuredFont_) measuredFont_ = &measured_->of({fontName_, fontPx_, bold_, underline_, textDpi_});
    return *measuredFont_;
}

double DrawingSurface::lineWidth(const QString& line) const {
    QHash<QString, double>& widths = measuredFont().widths;
    if (const auto known = widths.constFind(line); known != widths.constEnd()) return *known;
    measuredCharacters_ += line.size();
    const double width = metrics().horizontalAdvance(line);
    MeasuredWidths::keep(widths, line, width);
    return width;
}

QStringList DrawingSurface::wrapped(const QString& text, double width,
                                    const std::function<QStringList()>& wrap) const {
    const WrapKey key{text, width, scaleMode_, dpi_};
    QHash<WrapKey, QStringList>& known = measuredFont().wrapped;
    if (const auto found = known.constFind(key); found != known.constEnd()) return *found;
    QStringList lines = wrap();
    MeasuredWidths::keep(known, key, lines);
    return lines;
}

void DrawingSurface::setFontName(const QString& name) {
    fontName_ = name;
    fontChanged();
    report("FontName", {}, {}, QLatin1Char('"') + name + QLatin1Char('"'));
}

double DrawingSurface::FontSize() const { return fontPx_ * 72.0 / textDpi_; }

void DrawingSurface::setFontSize(double points) {
    if (!(points > 0)) return;  // also refuses NaN
    const int pixels = std::max(1, int(std::lround(std::min(points, 2000.0) * textDpi_ / 72.0)));
    if (pixels != fontPx_) {  // fitting text tries sizes that round to the size it has
        fontPx_ = pixels;
        fontChanged();
    }
    report("FontSize", {points}, {double(fontPx_)});
}

void DrawingSurface::setFontBold(bool on) {
    bold_ = on;
    fontChanged();
    report("FontBold", {double(on)});
}

void DrawingSurface::setFontUnderline(bool on) {
    underline_ = on;
    fontChanged();
    report("FontUnderline", {double(on)});
}

void DrawingSurface::setDrawStyle(int style) {
    drawStyle_ = style;
    report("DrawStyle", {double(style)});
}

void DrawingSurface::setDrawWidth(int pixels) {
    drawWidth_ = std::max(1, pixels);
    report("DrawWidth", {double(drawWidth_)});
}

void DrawingSurface::setFillStyle(int style) {
    fillStyle_ = style;
    report("FillStyle", {double(style)});
}

void DrawingSurface::setFillColor(Color c) {
    fillColor_ = c;
    report("FillColor", {double(c)});
}

void DrawingSurface::setForeColor(Color c) {
    foreColor_ = c;
    report("ForeColor", {double(c)});
}

double DrawingSurface::TextWidth(const QString& text) const {
    if (!holdsLineBreak(text)) return fromPx(layoutToPx(lineWidth(text)));
    double widest = 0;
    for (const QString& line : splitLines(text)) widest = std::max(widest, lineWidth(line));
    return fromPx(layoutToPx(widest));
}

double DrawingSurface::TextHeight(const QString& text) const {
    // A layout turns between a few sizes many times: the font is not made again for each.
    double& spacing = measuredFont().lineSpacing;
    if (spacing < 0) spacing = metrics().lineSpacing();
    return fromPx(layoutToPx(spacing * lineCount(text)));
}

void DrawingSurface::printLine(QPainter* p, const QString& line) {
    if (p && !line.isEmpty()) {
        p->setFont(font());
        p->setPen(toQColor(foreColor_));
        if (dpi_ == textDpi_) {
            p->drawText(QPointF(curX_, curY_ + metrics().ascent()), line);
        } else {
            // The font of the layout, scaled to the device: the line is as long as printed.
            p->save();
            p->translate(curX_, curY_);
            p->scale(dpi_ / textDpi_, dpi_ / textDpi_);
            p->drawText(QPointF(0, metrics().ascent()), line);
            p->restore();
        }
    }
    curX_ += layoutToPx(lineWidth(line));
}

void DrawingSurface::Print(const QString& text, bool stayOnLine) {
    report("Print", {fromPx(curX_), fromPx(curY_)}, {curX_, curY_},
           QLatin1Char('"') + text + QLatin1Char('"') + (stayOnLine ? QLatin1String(";") : QLatin1String("")));
    QPainter* p = painter();
    const double lineHeight = layoutToPx(metrics().lineSpacing());
    const QStringList lines = splitLines(text);
    // Later lines start below the first, not at the left edge: a text printed into a
    // column stays in it.
    const double x0 = curX_;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            curX_ = x0;
            curY_ += lineHeight;
        }
        printLine(p, lines[i]);
    }
    if (!stayOnLine) {
        curX_ = 0;
        curY_ += lineHeight;
    }
}

void DrawingSurface::Print(double number, bool stayOnLine) {
    const QString sign = number < 0 ? QStringLiteral("-") : QStringLiteral(" ");
    Print(sign + shortestNumber(std::fabs(number)) + QLatin1Char(' '), stayOnLine);
}

void DrawingSurface::Print() {
    report("Print", {fromPx(curX_), fromPx(curY_)}, {curX_, curY_});
    curX_ = 0;
    curY_ += layoutToPx(metrics().lineSpacing());
}

void DrawingSurface::preparePen(QPainter& p) const {
    const PenOf of{foreColor_, drawWidth_, drawStyle_};
    if (of != penOf_) {
        pen_ = QPen(toQColor(foreColor_), drawWidth_, penStyle(drawStyle_, drawWidth_), Qt::RoundCap, Qt::RoundJoin);
        penOf_ = of;
    }
    p.setPen(pen_);
}

void DrawingSurface::prepareBrush(QPainter& p) const {
    p.setBrush(QBrush(toQColor(fillColor_), brushStyle(fillStyle_)));
}

void DrawingSurface::Line(double x1, double y1, double x2, double y2) {
    const QPointF a(toPx(x1), toPx(y1)), b(toPx(x2), toPx(y2));
    report("Line", {x1, y1, x2, y2}, {a.x(), a.y(), b.x(), b.y()});
    if (QPainter* p = painter()) {
        preparePen(*p);
        p->drawLine(a, b);
    }
    curX_ = b.x();
    curY_ = b.y();
}

void DrawingSurface::LineTo(double x2, double y2) { Line(fromPx(curX_), fromPx(curY_), x2, y2); }

void DrawingSurface::Box(double x1, double y1, double x2, double y2, bool filledWithForeColor) {
    const QRectF r = QRectF(QPointF(toPx(x1), toPx(y1)), QPointF(toPx(x2), toPx(y2))).normalized();
    report("Box", {x1, y1, x2, y2}, {r.left(), r.top(), r.right(), r.bottom()},
           filledWithForeColor ? QStringLiteral("F") : QString());
    if (QPainter* p = painter()) {
        preparePen(*p);
        if (filledWithForeColor)
            p->setBrush(toQColor(foreColor_));
        else
            prepareBrush(*p);
        p->drawRect(r);
    }
    curX_ = toPx(x2);
    curY_ = toPx(y2);
}

void DrawingSurface::Circle(double x, double y, double radius) {
    const QPointF c(toPx(x), toPx(y));
    const double r = toPx(radius);
    report("Circle", {x, y, radius}, {c.x(), c.y(), r});
    if (QPainter* p = painter()) {
        preparePen(*p);
        prepareBrush(*p);
        p->drawEllipse(c, r, r);
    }
    curX_ = c.x();
    curY_ = c.y();
}

void DrawingSurface::Circles(std::vector<QPointF> centres, double radius) {
    if (centres.empty()) return;
    const double r = toPx(radius);
    // Converted where they lie: a fill's dots are not copied.
    for (QPointF& centre : centres) {
        const QPointF px(toPx(centre.x()), toPx(centre.y()));
        report("Circle", {centre.x(), centre.y(), radius}, {px.x(), px.y(), r});
        centre = px;
    }
    curX_ = centres.back().x();
    curY_ = centres.back().y();
    QPainter* p = painter();
    if (!p) return;
    if (fillStyle_ != kFillSolid) {
        preparePen(*p);
        prepareBrush(*p);
        for (const QPointF& c : centres) p->drawEllipse(c, r, r);
        return;
    }
    // A solid dot is a round pen tip: the outline's outer edge in the pen colour, then
    // the inside in the fill colour. One drawPoints per colour keeps the PDF small and
    // fast, where an ellipse per dot costs a path of four curves. (In one call: a PDF
    // viewer smooths the edges of one stroke's dots as one shape, and of two strokes'
    // each on its own, so dots split across calls would print a shade darker where
    // they touch.)
    const bool outlined = drawStyle_ != 5;
    const auto tip = [&](Color colour, double diameter) {
        if (diameter <= 0) return;
        const QPen pen(toQColor(colour), diameter, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        if (stampDots(*p, centres, pen)) return;
        p->setPen(pen);
        p->drawPoints(centres.data(), int(centres.size()));
    };
    if (outlined) tip(foreColor_, 2 * r + drawWidth_);
    if (!outlined || fillColor_ != foreColor_) tip(fillColor_, outlined ? 2 * r - drawWidth_ : 2 * r);
}

void DrawingSurface::Circle(double x, double y, double radius, double start, double end) {
    const QPointF c(toPx(x), toPx(y));
    const double r = toPx(radius);
    double span = end - start;
    if (span <= 0) span += 2 * std::numbers::pi;
    report("Arc", {x, y, radius, start, end}, {c.x(), c.y(), r, start * 180 / std::numbers::pi, span * 180 / std::numbers::pi});
    if (QPainter* p = painter()) {
        preparePen(*p);
        p->drawArc(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), sixteenthsOfDegree(start), sixteenthsOfDegree(span));
    }
    curX_ = c.x();
    curY_ = c.y();
}

bool DrawingSurface::PaintPicture(const QString& file, double x, double y, double width, double height) {
    QImage image;
    const bool read = image.load(file);
    PaintPicture(image, file, x, y, width, height);
    return read;
}

void DrawingSurface::PaintPicture(const QImage& picture, const QString& name, double x, double y, double width,
                                  double height) {
    const QRectF target(toPx(x), toPx(y), toPx(width), toPx(height));
    report("PaintPicture", {x, y, width, height}, {target.x(), target.y(), target.width(), target.height()},
           QLatin1Char('"') + name + QLatin1Char('"'));
    if (picture.isNull()) return;
    QPainter* p = painter();
    if (!p) return;
    // A picture larger than its place is shrunk as it is drawn: smoothly on a page image
    // (a printer or PDF keeps the pixels and shrinks them itself).
    const bool raster = p->paintEngine() && p->paintEngine()->type() == QPaintEngine::Raster;
    const QRectF place = target.normalized();
    const bool smooth = raster && (picture.width() > place.width() + 1 || picture.height() > place.height() + 1);
    if (smooth) {
        p->save();
        p->setRenderHint(QPainter::SmoothPixmapTransform);
    }
    p->drawImage(place, picture, picture.rect());
    if (smooth) p->restore();
}

void DrawingSurface::NewPage() {
    report("NewPage", {});
    beginBlankPage();
}

void DrawingSurface::EndDoc() {
    report("EndDoc", {});
    beginBlankPage();
}

int DrawingSurface::SetPolyFillMode(int mode) {
    if (mode != kPolyAlternate && mode != kPolyWinding) return 0;
    const int previous = polyFillMode_;
    polyFillMode_ = mode;
    report("SetPolyFillMode", {}, {double(mode)});
    return previous;
}

static QString pointList(const std::vector<QPoint>& points) {
    QStringList parts;
    for (const QPoint& pt : points) parts << QString::number(pt.x()) + QLatin1Char(',') + QString::number(pt.y());
    return parts.join(QLatin1Char(' '));
}

void DrawingSurface::Polygon(const std::vector<QPoint>& points) {
    if (tracing_) report("Polygon", {}, {}, pointList(points));
    if (points.size() < 2) return;
    if (QPainter* p = painter()) {
        preparePen(*p);
        prepareBrush(*p);
        p->drawPolygon(points.data(), int(points.size()),
                       polyFillMode_ == kPolyWinding ? Qt::WindingFill : Qt::OddEvenFill);
    }
}

void DrawingSurface::Polyline(const std::vector<QPoint>& points) {
    if (tracing_) report("Polyline", {}, {}, pointList(points));
    if (points.size() < 2) return;
    if (QPainter* p = painter()) {
        preparePen(*p);
        p->drawPolyline(points.data(), int(points.size()));
    }
}

void DrawingSurface::RotatedText(int x, int y, const QString& text, double angleDegrees, int charHeight) {
    report("RotatedText", {}, {double(x), double(y), angleDegrees, double(charHeight)},
           QLatin1Char('"') + text + QLatin1Char('"'));
    QPainter* p = painter();
    if (!p || text.isEmpty()) return;
    const int height = std::max(1, charHeight);
    // Where the surface's plain font is larger (a preview's, sized for the layout) it
    // is scaled down to the height: a font of another size is a font lookup of about a
    // millisecond, and unhinted outlines scale linearly, so the letters are the same.
    const bool scaled = fontPx_ > height && !bold_ && !underline_;
    QFont f(fontFamilyFor(fontName_));
    f.setPixelSize(scaled ? fontPx_ : height);
    f.setHintingPreference(QFont::PreferNoHinting);
    p->save();
    p->translate(x, y);
    p->rotate(-angleDegrees);  // the device's y axis points down: negative turns counter-clockwise
    if (scaled) p->scale(double(height) / fontPx_, double(height) / fontPx_);
    p->setFont(f);
    p->setPen(toQColor(foreColor_));
    p->drawText(QPointF(0, QFontMetricsF(f).ascent()), text);
    p->restore();
}

void DrawingSurface::reportTraced(const char* name, std::initializer_list<double> units, std::initializer_list<double> px,
                                  const QString& extra) {
    QString line = QLatin1String(name);
    if (!extra.isEmpty()) line += QLatin1Char(' ') + extra;
    for (double v : units) line += QLatin1Char(' ') + num(v);
    if (px.size() > 0) {
        line += QLatin1String(" |");
        for (double v : px) line += QLatin1Char(' ') + num(v);
    }
    trace(line);
}

}  // namespace draw
