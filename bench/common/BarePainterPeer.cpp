#include "BarePainterPeer.h"

#include <algorithm>
#include <cmath>

#include <draw/DrawingSurface.h>
#include <draw/FontMap.h>

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>
#include <functional>
#include <optional>

namespace bench {
namespace {

std::vector<double> numbers(const QString& s)
{
    std::vector<double> out;
    for (const QString& part : s.split(u' ', Qt::SkipEmptyParts))
        out.push_back(part.toDouble());
    return out;
}

std::vector<RecordedCall> parse(const QStringList& lines)
{
    std::vector<RecordedCall> ops;
    for (const QString& line : lines) {
        RecordedCall op;
        op.name = line.section(u' ', 0, 0);
        QString rest = line.mid(op.name.size());
        if (rest.startsWith(QLatin1String(" \""))) {
            const qsizetype close = op.name == QLatin1String("Print") ? rest.lastIndexOf(u'"') : rest.indexOf(u'"', 2);
            op.text = rest.mid(2, close - 2);
            rest = rest.mid(close + 1);
            if (rest.startsWith(u';')) {
                op.flag = true;
                rest = rest.mid(1);
            }
        } else if (rest.startsWith(QLatin1String(" F "))) {
            op.flag = true;
            rest = rest.mid(2);
        }
        if (op.name == QLatin1String("Polygon") || op.name == QLatin1String("Polyline")) {
            for (const QString& pt : rest.split(u' ', Qt::SkipEmptyParts))
                op.points.emplace_back(pt.section(u',', 0, 0).toInt(), pt.section(u',', 1, 1).toInt());
        } else {
            const qsizetype bar = rest.indexOf(QLatin1String(" |"));
            op.v = numbers(bar < 0 ? rest : rest.mid(bar + 2));
        }
        ops.push_back(std::move(op));
    }
    return ops;
}

QColor colour(double value)
{
    const auto c = quint32(value);
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// The peer: every recorded call drawn with a bare QPainter. newPage ends a page.
// The recording sizes text in pixels of 600 dpi on every surface (its text resolution);
// the peer draws it in pixels of its own dpi.
void replay(const std::vector<RecordedCall>& ops, QPainter& p, const std::function<void()>& newPage, int dpi)
{
    QString family = draw::fontFamilyFor(QStringLiteral("Arial"));
    int fontPx = 10;
    bool bold = false, underline = false;
    QColor fore = Qt::black, fill = Qt::black;
    int drawWidth = 1, drawStyle = 0, fillStyle = 1;
    Qt::FillRule rule = Qt::OddEvenFill;
    QFont font;
    std::optional<QFontMetricsF> metrics;
    bool fontDirty = true, penDirty = true;
    const auto ready = [&](bool withBrush) {
        if (fontDirty) {
            font = QFont(family);
            font.setPixelSize(fontPx);
            font.setBold(bold);
            font.setUnderline(underline);
            font.setHintingPreference(QFont::PreferNoHinting);
            p.setFont(font);
            metrics.emplace(font);
            fontDirty = false;
        }
        if (penDirty) {
            const Qt::PenStyle style = drawStyle == 5 ? Qt::NoPen
                                       : drawWidth > 1 || drawStyle == 0 || drawStyle == 6
                                           ? Qt::SolidLine
                                           : Qt::PenStyle(drawStyle + 1);
            p.setPen(QPen(fore, drawWidth, style, Qt::RoundCap, Qt::RoundJoin));
            penDirty = false;
        }
        if (withBrush)
            p.setBrush(QBrush(fill, draw::brushStyle(fillStyle)));
    };
    bool pending = false;
    std::vector<QPointF> dots;
    double dotRadius = 0;
    for (const RecordedCall& op : ops) {
        const QString& n = op.name;
        const auto& v = op.v;
        if (pending && n != QLatin1String("EndDoc") && n != QLatin1String("NewPage")) {
            newPage();
            pending = false;
        }
        if (n == QLatin1String("Line")) {
            ready(false);
            p.drawLine(QPointF(v[0], v[1]), QPointF(v[2], v[3]));
        } else if (n == QLatin1String("Print") && !op.text.isEmpty()) {
            ready(false);
            p.setPen(fore);
            penDirty = true;
            double x = v[0], y = v[1];
            for (const QString& line : QString(op.text).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(u'\n')) {
                p.drawText(QPointF(x, y + metrics->ascent()), line);
                x = 0;
                y += metrics->lineSpacing();
            }
        } else if (n == QLatin1String("Circle")) {
            dots.emplace_back(v[0], v[1]);
            dotRadius = v[2];
            if (&op != &ops.back() && (&op + 1)->name == n && (&op + 1)->v[2] == dotRadius)
                continue;
            // A run of filled dots: round pen tips, the outline's colour and then the
            // fill's, as a plain program draws many dots; other fills as ellipses.
            ready(true);
            if (fillStyle == 0) {
                const bool outlined = drawStyle != 5;
                if (outlined) {
                    p.setPen(QPen(fore, 2 * dotRadius + drawWidth, Qt::SolidLine, Qt::RoundCap));
                    p.drawPoints(dots.data(), int(dots.size()));
                }
                if (!outlined || fill != fore) {
                    p.setPen(QPen(fill, outlined ? 2 * dotRadius - drawWidth : 2 * dotRadius, Qt::SolidLine, Qt::RoundCap));
                    p.drawPoints(dots.data(), int(dots.size()));
                }
                penDirty = true;
            } else {
                for (const QPointF& c : dots)
                    p.drawEllipse(c, dotRadius, dotRadius);
            }
            dots.clear();
        } else if (n == QLatin1String("Box")) {
            ready(!op.flag);
            if (op.flag)
                p.setBrush(fore);
            p.drawRect(QRectF(QPointF(v[0], v[1]), QPointF(v[2], v[3])));
        } else if (n == QLatin1String("Arc")) {
            ready(false);
            p.drawArc(QRectF(v[0] - v[2], v[1] - v[2], 2 * v[2], 2 * v[2]), int(std::lround(v[3] * 16)),
                      int(std::lround(v[4] * 16)));
        } else if (n == QLatin1String("Polygon") && op.points.size() >= 2) {
            ready(true);
            p.drawPolygon(op.points.data(), int(op.points.size()), rule);
        } else if (n == QLatin1String("Polyline") && op.points.size() >= 2) {
            ready(false);
            p.drawPolyline(op.points.data(), int(op.points.size()));
        } else if (n == QLatin1String("PaintPicture")) {
            QImage picture;
            if (picture.load(op.text))
                p.drawImage(QRectF(v[0], v[1], v[2], v[3]).normalized(), picture);
        } else if (n == QLatin1String("RotatedText")) {
            QFont rotated(family);
            rotated.setPixelSize(std::max(1, int(v[3])));
            rotated.setHintingPreference(QFont::PreferNoHinting);
            p.save();
            p.translate(v[0], v[1]);
            p.rotate(-v[2]);
            p.setFont(rotated);
            p.setPen(fore);
            p.drawText(QPointF(0, QFontMetricsF(rotated).ascent()), op.text);
            p.restore();
        } else if (n == QLatin1String("FontName")) {
            family = draw::fontFamilyFor(op.text);
            fontDirty = true;
        } else if (n == QLatin1String("FontSize")) {
            fontPx = std::max(1, int(std::lround(v[0] * dpi / draw::DrawingSurface::kLayoutDpi)));
            fontDirty = true;
        } else if (n == QLatin1String("FontBold")) {
            bold = v[0] != 0;
            fontDirty = true;
        } else if (n == QLatin1String("FontUnderline")) {
            underline = v[0] != 0;
            fontDirty = true;
        } else if (n == QLatin1String("DrawWidth")) {
            drawWidth = int(v[0]);
            penDirty = true;
        } else if (n == QLatin1String("DrawStyle")) {
            drawStyle = int(v[0]);
            penDirty = true;
        } else if (n == QLatin1String("ForeColor")) {
            fore = colour(v[0]);
            penDirty = true;
        } else if (n == QLatin1String("FillStyle")) {
            fillStyle = int(v[0]);
        } else if (n == QLatin1String("FillColor")) {
            fill = colour(v[0]);
        } else if (n == QLatin1String("SetPolyFillMode")) {
            rule = v[0] == 2 ? Qt::WindingFill : Qt::OddEvenFill;
        } else if (n == QLatin1String("NewPage")) {
            pending = true;
        }
    }
}

} // namespace

std::vector<RecordedCall> parseRecording(const QStringList& lines) { return parse(lines); }

void drawOnPdfWriter(const std::vector<RecordedCall>& ops, const QString& file, int dpi)
{
    QPdfWriter writer(file);
    writer.setResolution(dpi);
    writer.setPageSize(QPageSize(QPageSize::Letter));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p(&writer);
    replay(ops, p, [&] { writer.newPage(); }, dpi);
}

void drawOnImage(const std::vector<RecordedCall>& ops)
{
    QImage page(1020, 1320, QImage::Format_RGB32);
    page.setDotsPerMeterX(4724);
    page.setDotsPerMeterY(4724);
    page.fill(Qt::white);
    QPainter p(&page);
    replay(
        ops, p, [&] { p.fillRect(page.rect(), Qt::white); }, 120);
}

} // namespace bench
