#include "print/PageDecorations.h"

#include "core/XmlNode.h"
#include "print/FontSize.h"
#include "print/PrintJobState.h"
#include "print/TemplateValues.h"
#include "render/PictureFile.h"
#include "render/Primitives.h"

#include <draw/DrawingSurface.h>
#include <text/numbers.h>
#include <ui/Dialogs.h>

#include <cmath>
#include <stdexcept>

namespace stratik {
namespace {

// The element Global/tag; throws when the template lacks it.
XmlNode globalElement(const XmlNode& root, const char* tag)
{
    const XmlNode element = templateChild(root, QStringLiteral("Global"), QLatin1String(tag));
    if (!element)
        throw std::runtime_error(std::string("The template has no Global/") + tag + " element.");
    return element;
}

void routineFailed(const char* routine)
{
    ui::messageBox(QStringLiteral("There was an error in the ") + QLatin1String(routine) +
                       QStringLiteral(" routine.  Please check your output for errors.  (codetoprint=)"),
                   ui::Buttons::Ok, ui::Icon::None, ui::applicationTitle());
}

} // namespace

void printfooter(draw::DrawingSurface& surface, const PrintJobState& job, const XmlNode& root)
{
    try {
        const XmlNode footer = globalElement(root, "Footer");
        const double tx = templateNumber(footer, "XCoord"), ty = templateNumber(footer, "YCoord");
        if (tx == 0 && ty == 0)
            return;
        const double x = tx + job.pageOffsetX, y = ty + job.pageOffsetY;
        QString text = job.log.caption;
        if (!job.templateName.isEmpty())
            text += QStringLiteral(" [") + job.templateName + QStringLiteral(".tpl]");
        surface.setScaleMode(draw::kInches);
        surface.setCurrentX(x);
        surface.setCurrentY(y);
        surface.Print();
        printRotatedText(surface, job, x, y, text, templateNumber(footer, "Rotation"),
                         templateNumber(footer, "FontSize"));
    } catch (const std::exception&) {
        routineFailed("printfooter");
    }
}

void printfigure(draw::DrawingSurface& surface, const PrintJobState& job, const XmlNode& root, int page)
{
    // A template without Global/Figure fails in the job's error exit.
    const XmlNode figure = globalElement(root, "Figure");
    const double tx = templateNumber(figure, "XCoord"), ty = templateNumber(figure, "YCoord");
    QString alignment = figure.attr("Alignment").toLower();
    const QString size = figure.attr("FontSize");
    QString label = figure.attr("FigureText");
    const QString bold = figure.attr("FontBold");
    const QString savedName = surface.FontName();
    const double savedSize = surface.FontSize();
    try {
        const QString fontName = figure.attr("FontName").trimmed();
        if (!fontName.isEmpty())
            surface.setFontName(fontName);
        if (label.isEmpty())
            label = QStringLiteral("Figure");
        if (tx == 0 && ty == 0) {
            surface.setFontName(savedName);
            return;
        }
        const double x = tx + job.pageOffsetX, y = ty + job.pageOffsetY;
        const QString number = page == 0 ? job.keyFigure : job.log.figureNumber;
        if (number.isEmpty())
            alignment = QStringLiteral("noprint");
        const QString text = label.trimmed() + u' ' + number;
        setFontSize(surface, text::val(size.toStdString()), job.previewMode);
        if (bold.toLower() == QLatin1String("true"))
            surface.setFontBold(true);
        const double width = surface.TextWidth(text);
        const bool printed = alignment == QLatin1String("left") || alignment == QLatin1String("right") ||
                             alignment == QLatin1String("center");
        if (printed) {
            surface.setCurrentX(alignment == QLatin1String("left")    ? x
                                : alignment == QLatin1String("right") ? x - width
                                                                      : x - width / 2);
            surface.setCurrentY(y);
            surface.Print(text);
        }
    } catch (const std::exception&) {
        routineFailed("printfigure");
    }
    surface.setFontBold(false);
    surface.setFontName(savedName);
    setFontSize(surface, savedSize, job.previewMode);
}

void printsheet(draw::DrawingSurface& surface, const PrintJobState& job, const XmlNode& root, int page)
{
    const double savedSize = surface.FontSize();
    try {
        const XmlNode sheet = globalElement(root, "SheetNumber");
        const double tx = templateNumber(sheet, "XCoord"), ty = templateNumber(sheet, "YCoord");
        const double x = tx + job.pageOffsetX, y = ty + job.pageOffsetY;
        if ((tx == 0 && ty == 0) || (x == -1 && y == -1))
            return;
        const QString text = page == 0 ? QStringLiteral("Sheet 1 of 1")
                                       : QStringLiteral("Sheet %1 of %2").arg(page).arg(job.pageCount);
        setFontSize(surface, 12, job.previewMode);
        surface.setCurrentX(x - surface.TextWidth(text) / 2);
        surface.setCurrentY(y);
        surface.Print(text);
    } catch (const std::exception&) {
        routineFailed("printsheet");
    }
    setFontSize(surface, savedSize, job.previewMode);
}

void printlogo(draw::DrawingSurface& surface, PrintJobState& job, const XmlNode& root)
{
    try {
        surface.setScaleMode(draw::kInches);
        const XmlNode logo = globalElement(root, "Logo");
        job.logoCenterX = templateNumber(logo, "XCoord") + job.pageOffsetX;
        job.logoCenterY = templateNumber(logo, "YCoord") + job.pageOffsetY;
        job.logoWidth = templateNumber(logo, "Width");
        const std::optional<PictureFile> picture = loadPicture(logo.attr("FileName"));
        if (!picture) {
            // No picture, no gap in the frame.
            job.logoWidth = 0;
            job.logoHeight = 0;
            return;
        }
        job.logoHeight = picture->ratio * job.logoWidth;
        if (!surface.PaintPicture(picture->path, job.logoCenterX - job.logoWidth / 2,
                                  job.logoCenterY - job.logoHeight / 2, job.logoWidth, job.logoHeight))
            throw std::runtime_error("The logo picture could not be drawn.");
    } catch (const std::exception&) {
        routineFailed("printlogo");
    }
}

PageRange getPageRange(const XmlNode& root)
{
    const XmlNode page = templateChild(root, QStringLiteral("Global"), QStringLiteral("Page"));
    if (!page)
        return {};
    return {templateNumber(page, "Range1"), templateNumber(page, "Range2")};
}

void drawDashedPolyline(draw::DrawingSurface& surface, const std::vector<double>& xs, const std::vector<double>& ys,
                        double dash, double gap, bool queried)
{
    DashState state{false, dash};
    const size_t n = std::min(xs.size(), ys.size());
    for (size_t i = 1; i < n; ++i)
        drawDashedSegment(surface, dash, gap, xs[i - 1], ys[i - 1], xs[i], ys[i], state, queried);
}

void drawDashedSegment(draw::DrawingSurface& surface, double dash, double gap, double x1, double y1, double x2,
                       double y2, DashState& state, bool queried)
{
    if (queried)
        gap *= 4;
    const double dx = x2 - x1, dy = y2 - y1;
    double left = std::sqrt(dx * dx + dy * dy);
    if (!(left >= 0.00001) || !(dash > 0) || !(gap > 0))
        return;
    const double ux = dx / left, uy = dy / left;
    double x = x1, y = y1;
    // Each pass ends a dash or a gap, or the segment; dash and gap are above 0, so the
    // passes are bounded by the segment's length.
    while (true) {
        double step = std::min(left, state.toGo);
        if (state.penUp) {
            step = std::min(step, gap);
        } else {
            step = std::min(step, dash);
            const double ex = x + step * ux, ey = y + step * uy;
            surface.Line(x, y, ex, ey);
            if (queried) {
                const double saved = surface.FontSize();
                surface.setFontSize(4);
                const QString mark = QStringLiteral("?");
                const double markX = ex + gap / 2 - surface.TextWidth(mark) / 2;
                surface.setCurrentX(markX);
                if (!(markX > x2 - surface.TextWidth(mark))) {
                    surface.setCurrentY(ey - surface.TextHeight(mark) / 2);
                    surface.Print(mark);
                }
                surface.setFontSize(saved);
            }
        }
        x += step * ux;
        y += step * uy;
        state.toGo -= step;
        left -= step;
        if (state.toGo > 0)
            return;
        state.penUp = !state.penUp;
        state.toGo = state.penUp ? gap : dash;
        if (left <= 0)
            return;
    }
}

} // namespace stratik
