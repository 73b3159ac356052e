/*
 * Turns a job's traced drawing calls into a compact binary recording and plays it back through a
 * bare QPainter. While the job draws, each trace line is parsed, packed into a buffer and spilled
 * to a temporary file; finish() writes what is left and maps the file. The replay then walks the
 * mapped bytes in order, keeping its own font, pen and fill state, and draws on a PDF writer or an
 * image. finish() has to succeed before a recording is replayed, because until then the replay
 * finds no calls.
 */
#include "BarePainterPeer.h"

#include <algorithm>
#include <cmath>

#include <draw/DrawingSurface.h>
#include <draw/FontMap.h>

#include <QColor>
#include <QHash>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>

namespace bench {
namespace {

// One recorded call as the peer reads it back, in device pixels.
struct RecordedCall {
    CallName name = CallName::Other;
    bool flag = false;       // Box filled with the fore colour; Print that stays on its line
    QString text;            // Print, RotatedText, PaintPicture, FontName
    std::vector<double> v;   // the values after the name (device pixels where given)
    std::vector<QPoint> points;
};

// How a call is kept in the recording: this header, then its values (doubles), its
// text (UTF-16) and its points (two int32 each).
struct CallHeader {
    // These counts are all the reader has to find where the next call starts, so append() and
    // CallReader::read() must keep the same order and sizes.
    std::uint8_t name;
    std::uint8_t flag;
    std::uint16_t values;
    std::uint32_t textChars;
    std::uint32_t points;
};

// The table is built on the first call; a name it lacks gives Other, for which replay() draws
// nothing.
CallName callName(QStringView name)
{
    static const QHash<QString, CallName> names = {
        {"Line", CallName::Line},           {"Print", CallName::Print},
        {"Circle", CallName::Circle},       {"Box", CallName::Box},
        {"Arc", CallName::Arc},             {"Polygon", CallName::Polygon},
        {"Polyline", CallName::Polyline},   {"PaintPicture", CallName::PaintPicture},
        {"RotatedText", CallName::RotatedText}, {"FontName", CallName::FontName},
        {"FontSize", CallName::FontSize},   {"FontBold", CallName::FontBold},
        {"FontUnderline", CallName::FontUnderline}, {"DrawWidth", CallName::DrawWidth},
        {"DrawStyle", CallName::DrawStyle}, {"ForeColor", CallName::ForeColor},
        {"FillStyle", CallName::FillStyle}, {"FillColor", CallName::FillColor},
        {"SetPolyFillMode", CallName::SetPolyFillMode}, {"NewPage", CallName::NewPage},
        {"EndDoc", CallName::EndDoc}};
    return names.value(name.toString(), CallName::Other);
}

// A part that is no number becomes 0 rather than being dropped, so the values after it keep their
// places.
std::vector<double> numbers(const QString& s)
{
    std::vector<double> out;
    for (const QString& part : s.split(u' ', Qt::SkipEmptyParts))
        out.push_back(part.toDouble());
    return out;
}

// A traced line: "Name [text] args-in-current-units | args-in-device-pixels".
RecordedCall parse(const QString& line)
{
    RecordedCall op;
    const QString name = line.section(u' ', 0, 0);
    op.name = callName(name);
    QString rest = line.mid(name.size());
    if (rest.startsWith(QLatin1String(" \""))) {
        // Printed text may hold quotes itself, so its end is the last quote on the line: "6" pipe"
        // gives 6" pipe. For other calls the first quote after the opening one ends the text.
        const qsizetype close = op.name == CallName::Print ? rest.lastIndexOf(u'"') : rest.indexOf(u'"', 2);
        op.text = rest.mid(2, close - 2);
        rest = rest.mid(close + 1);
        if (rest.startsWith(u';')) {
            op.flag = true;
            rest = rest.mid(1);
        }
    } else if (rest.startsWith(QLatin1String(" F "))) {
        op.flag = true;
        // Two characters go, not three: the blank before the first value stays.
        rest = rest.mid(2);
    }
    if (op.name == CallName::Polygon || op.name == CallName::Polyline) {
        // Points come as x,y pairs in whole numbers, so "10,20 30,40" gives two points; op.v stays
        // empty for these calls.
        for (const QString& pt : rest.split(u' ', Qt::SkipEmptyParts))
            op.points.emplace_back(pt.section(u',', 0, 0).toInt(), pt.section(u',', 1, 1).toInt());
    } else {
        // With a bar, only the device pixels after it are kept: "1 1 2 1 | 600 600 1200 600"
        // leaves the last four values. Without one, everything after the name counts.
        const qsizetype bar = rest.indexOf(QLatin1String(" |"));
        op.v = numbers(bar < 0 ? rest : rest.mid(bar + 2));
    }
    return op;
}

// The parts follow each other without padding. A Line with four values and no text takes 12 bytes
// of header and 32 of values, 44 in all.
void append(QByteArray& out, const RecordedCall& op)
{
    const CallHeader header{std::uint8_t(op.name), std::uint8_t(op.flag), std::uint16_t(op.v.size()),
                            std::uint32_t(op.text.size()), std::uint32_t(op.points.size())};
    out.append(reinterpret_cast<const char*>(&header), sizeof header);
    out.append(reinterpret_cast<const char*>(op.v.data()), qsizetype(op.v.size() * sizeof(double)));
    out.append(reinterpret_cast<const char*>(op.text.utf16()), op.text.size() * 2);
    for (const QPoint& p : op.points) {
        const std::int32_t xy[2] = {p.x(), p.y()};
        out.append(reinterpret_cast<const char*>(xy), sizeof xy);
    }
}

// Reads the recording's calls in order; peek() is the one after the current.
class CallReader {
public:
    // The first call is read ahead here, so that peek() and advance() work from the start, also on
    // an empty recording.
    explicit CallReader(const CallRecorder& calls) : at_(calls.data()), end_(calls.data() + calls.size())
    {
        haveNext_ = read(next_);
    }
    bool advance(RecordedCall& current)
    {
        if (!haveNext_)
            return false;
        // Swapping hands over the call read ahead and gives its old vectors back to next_, whose
        // storage the following read can use again.
        std::swap(current, next_);
        haveNext_ = read(next_);
        return true;
    }
    const RecordedCall* peek() const { return haveNext_ ? &next_ : nullptr; }

private:
    // Only the header is checked against the end; the values, text and points it announces are
    // taken to be there, so the bytes must be whole calls from append().
    bool read(RecordedCall& op)
    {
        CallHeader h;
        if (end_ - at_ < qint64(sizeof h))
            return false;
        // Calls lie packed, so a header or a double may start at an address that does not suit its
        // type; copying avoids reading it in place. Each part has an even size, which is why the
        // text can be read directly as QChar.
        std::memcpy(&h, at_, sizeof h);
        at_ += sizeof h;
        op.name = CallName(h.name);
        op.flag = h.flag != 0;
        op.v.resize(h.values);
        std::memcpy(op.v.data(), at_, h.values * sizeof(double));
        at_ += h.values * sizeof(double);
        op.text = h.textChars ? QString(reinterpret_cast<const QChar*>(at_), h.textChars) : QString();
        at_ += h.textChars * 2;
        op.points.resize(h.points);
        for (QPoint& p : op.points) {
            std::int32_t xy[2];
            std::memcpy(xy, at_, sizeof xy);
            p = QPoint(xy[0], xy[1]);
            at_ += sizeof xy;
        }
        return true;
    }

    const uchar* at_;
    const uchar* end_;
    RecordedCall next_;
    bool haveNext_ = false;
};

// Red is the low byte, then green, then blue: 255 is pure red and 16711680 (0xFF0000) pure blue.
QColor colour(double value)
{
    const auto c = quint32(value);
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// The peer: every recorded call drawn with a bare QPainter. newPage ends a page.
// The recording sizes text in pixels of 600 dpi on every surface (its text resolution);
// the peer draws it in pixels of its own dpi.
void replay(const CallRecorder& calls, QPainter& p, const std::function<void()>& newPage, int dpi)
{
    // The state in force until the recording sets another. Only font sizes are converted to dpi
    // below; positions, radii and line widths reach the painter as recorded, so the recording must
    // have been made at the target's resolution.
    QString family = draw::fontFamilyFor(QStringLiteral("Arial"));
    int fontPx = 10;
    bool bold = false, underline = false;
    QColor fore = Qt::black, fill = Qt::black;
    int drawWidth = 1, drawStyle = 0, fillStyle = 1;
    Qt::FillRule rule = Qt::OddEvenFill;
    QFont font;
    std::optional<QFontMetricsF> metrics;
    // State calls only mark the font or pen as stale, so several changes in a row cost one
    // rebuild, at the next call that draws.
    bool fontDirty = true, penDirty = true;
    // Brings the painter up to date before a drawing call. The brush has no stale mark: it is set
    // each time a shape asks for it, which also undoes the fore-coloured brush left by a filled
    // box.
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
            // Style 5 is tested first, so it drops the outline at every width. Dashes hold only
            // for pens up to 1 wide: style 2 gives Qt::PenStyle 3 (dots) at width 1, but a solid
            // line at width 3.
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
    // A NewPage is held back until another call follows it. A NewPage at the end therefore leaves
    // no blank page, and two in a row begin only one.
    bool pending = false;
    std::vector<QPointF> dots;
    double dotRadius = 0;
    CallReader reader(calls);
    RecordedCall op;
    while (reader.advance(op)) {
        const CallName n = op.name;
        const auto& v = op.v;
        if (pending && n != CallName::EndDoc && n != CallName::NewPage) {
            newPage();
            pending = false;
        }
        if (n == CallName::Line) {
            ready(false);
            p.drawLine(QPointF(v[0], v[1]), QPointF(v[2], v[3]));
        } else if (n == CallName::Print && !op.text.isEmpty()) {
            ready(false);
            // Text takes the pen's colour and would not show with a NoPen pen, so it gets a plain
            // one; marking the pen stale restores the outline pen for the next shape.
            p.setPen(fore);
            penDirty = true;
            double x = v[0], y = v[1];
            for (const QString& line : QString(op.text).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(u'\n')) {
                // The recorded y is the top of the text while drawText wants the baseline. With y
                // 100, ascent 18 and line spacing 23, the baselines are 118 and 141; lines after
                // the first start at x 0.
                p.drawText(QPointF(x, y + metrics->ascent()), line);
                x = 0;
                y += metrics->lineSpacing();
            }
        } else if (n == CallName::Circle) {
            dots.emplace_back(v[0], v[1]);
            dotRadius = v[2];
            // Circles are gathered while the very next call is one of the same radius, and the
            // last of the run draws them all. Any other call in between ends the run, so one
            // colour and pen hold for all its dots.
            if (const RecordedCall* next = reader.peek(); next && next->name == n && next->v[2] == dotRadius)
                continue;
            // A run of filled dots: round pen tips, the outline's colour and then the
            // fill's, as a plain program draws many dots; other fills as ellipses.
            ready(true);
            if (fillStyle == 0) {
                const bool outlined = drawStyle != 5;
                if (outlined) {
                    // The outline straddles the circle's edge. For radius 5 and width 2 the first
                    // pass is 12 wide and the second 8, which leaves a ring 2 wide; without an
                    // outline the dot is 10 wide.
                    p.setPen(QPen(fore, 2 * dotRadius + drawWidth, Qt::SolidLine, Qt::RoundCap));
                    p.drawPoints(dots.data(), int(dots.size()));
                }
                // An outlined dot whose fill has the outline's colour is complete after the first
                // pass.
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
        } else if (n == CallName::Box) {
            // A flagged box is filled with the fore colour, so the fill brush is neither needed
            // nor set.
            ready(!op.flag);
            if (op.flag)
                p.setBrush(fore);
            p.drawRect(QRectF(QPointF(v[0], v[1]), QPointF(v[2], v[3])));
        } else if (n == CallName::Arc) {
            ready(false);
            // The values are centre, radius, start and span. QPainter counts angles in sixteenths
            // of a degree, so 90 degrees become 1440.
            p.drawArc(QRectF(v[0] - v[2], v[1] - v[2], 2 * v[2], 2 * v[2]), int(std::lround(v[3] * 16)),
                      int(std::lround(v[4] * 16)));
        } else if (n == CallName::Polygon && op.points.size() >= 2) {
            ready(true);
            p.drawPolygon(op.points.data(), int(op.points.size()), rule);
        } else if (n == CallName::Polyline && op.points.size() >= 2) {
            ready(false);
            p.drawPolyline(op.points.data(), int(op.points.size()));
        } else if (n == CallName::PaintPicture) {
            QImage picture;
            // The picture is loaded anew for each call, and one that does not load is skipped.
            // normalized() turns a negative width or height into the same area with positive
            // sides.
            if (picture.load(op.text))
                p.drawImage(QRectF(v[0], v[1], v[2], v[3]).normalized(), picture);
        } else if (n == CallName::RotatedText) {
            // Rotated text has a font of its own, with the current family but neither bold nor
            // underline; save() and restore() keep it, the shift and the turn away from later
            // calls.
            QFont rotated(family);
            rotated.setPixelSize(std::max(1, int(v[3])));
            rotated.setHintingPreference(QFont::PreferNoHinting);
            p.save();
            p.translate(v[0], v[1]);
            // QPainter turns clockwise for positive angles; the minus makes a recorded 90 read
            // upwards.
            p.rotate(-v[2]);
            p.setFont(rotated);
            p.setPen(fore);
            p.drawText(QPointF(0, QFontMetricsF(rotated).ascent()), op.text);
            p.restore();
        } else if (n == CallName::FontName) {
            family = draw::fontFamilyFor(op.text);
            fontDirty = true;
        } else if (n == CallName::FontSize) {
            // With a layout of 600 dpi, a recorded 50 becomes 10 at 120 dpi. The floor of 1 is
            // there because setPixelSize() needs a size above zero.
            fontPx = std::max(1, int(std::lround(v[0] * dpi / draw::DrawingSurface::kLayoutDpi)));
            fontDirty = true;
        } else if (n == CallName::FontBold) {
            bold = v[0] != 0;
            fontDirty = true;
        } else if (n == CallName::FontUnderline) {
            underline = v[0] != 0;
            fontDirty = true;
        } else if (n == CallName::DrawWidth) {
            drawWidth = int(v[0]);
            penDirty = true;
        } else if (n == CallName::DrawStyle) {
            drawStyle = int(v[0]);
            penDirty = true;
        } else if (n == CallName::ForeColor) {
            fore = colour(v[0]);
            penDirty = true;
        } else if (n == CallName::FillStyle) {
            fillStyle = int(v[0]);
        } else if (n == CallName::FillColor) {
            fill = colour(v[0]);
        } else if (n == CallName::SetPolyFillMode) {
            // Mode 2 fills by winding, and every other value by the odd-even rule.
            rule = v[0] == 2 ? Qt::WindingFill : Qt::OddEvenFill;
        } else if (n == CallName::NewPage) {
            pending = true;
        }
    }
}

} // namespace

CallRecorder::CallRecorder(double dpi, double pageWidthInches, double pageHeightInches, int scaleMode)
    : RecordingSurface(dpi, pageWidthInches, pageHeightInches, scaleMode)
{
    if (!file_.open()) {
        std::fprintf(stderr, "the recording cannot be written: %s\n", qPrintable(file_.errorString()));
        failed_ = true;
    }
}

void CallRecorder::trace(const QString& line)
{
    // After a failure or after finish() calls are dropped, so the counts and the mapped bytes no
    // longer change.
    if (failed_ || data_)
        return;
    const RecordedCall op = parse(line);
    append(pending_, op);
    ++calls_;
    newPages_ += op.name == CallName::NewPage;
    // Writing out at 1 MiB keeps the memory used small however long the job is.
    if (pending_.size() >= (1 << 20))
        flush();
}

bool CallRecorder::flush()
{
    // A short write counts as a failure too. The buffer is emptied in either case, so it cannot
    // grow once writing has failed.
    if (!failed_ && file_.write(pending_) != pending_.size()) {
        std::fprintf(stderr, "the recording cannot be written: %s\n", qPrintable(file_.errorString()));
        failed_ = true;
    }
    pending_.clear();
    return !failed_;
}

bool CallRecorder::finish()
{
    if (data_)
        return true;
    // First the recorder's own buffer, then the file's: both must have reached the file before its
    // size is taken and it is mapped.
    if (!flush() || !file_.flush())
        return false;
    // An empty file cannot be mapped. This byte gives data_ a value other than null, which marks
    // the recording as finished, while size_ stays 0.
    static const uchar nothing = 0;
    size_ = file_.size();
    data_ = size_ ? file_.map(0, size_) : &nothing;
    if (!data_) {
        std::fprintf(stderr, "the recording cannot be mapped: %s\n", qPrintable(file_.errorString()));
        failed_ = true;
    }
    return !failed_;
}

void drawOnPdfWriter(const CallRecorder& calls, const QString& file, int dpi)
{
    QPdfWriter writer(file);
    writer.setResolution(dpi);
    writer.setPageSize(QPageSize(QPageSize::Letter));
    // Without margins, pixel 0,0 of the recording is the corner of the sheet.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    // Declared after the writer, the painter is destroyed first and ends the PDF while the writer
    // still exists.
    QPainter p(&writer);
    replay(calls, p, [&] { writer.newPage(); }, dpi);
}

namespace {

bool syncPath(const QString& path, int flags)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    // close() stands first so that the descriptor is released even when the sync failed.
    return ::close(fd) == 0 && synced;
}

} // namespace

bool drawOnPdfWriterDurably(const CallRecorder& calls, const QString& file, int dpi)
{
    const QString part = file + QStringLiteral(".part");
    drawOnPdfWriter(calls, part, dpi);
    // The order matters: the contents are on disk before the name changes, and the folder sync
    // then makes the rename last. If the first step fails, file is untouched and the .part file
    // stays behind.
    return syncPath(part, O_RDONLY) &&
           ::rename(QFile::encodeName(part).constData(), QFile::encodeName(file).constData()) == 0 &&
           syncPath(QFileInfo(file).absolutePath(), O_RDONLY | O_DIRECTORY);
}

void drawOnImage(const CallRecorder& calls)
{
    // 8.5 by 11 inches at 120 dpi are 1020 by 1320 pixels, and 120 dpi are about 4724 dots per
    // metre.
    QImage page(1020, 1320, QImage::Format_RGB32);
    page.setDotsPerMeterX(4724);
    page.setDotsPerMeterY(4724);
    page.fill(Qt::white);
    QPainter p(&page);
    // A new page only paints the same image white again, so one image serves all pages.
    replay(
        calls, p, [&] { p.fillRect(page.rect(), Qt::white); }, 120);
}

} // namespace bench
