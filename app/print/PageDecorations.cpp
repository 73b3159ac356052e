/*
 * Draws the decorations a template places on the page and reads the page's depth ranges. Each
 * drawing routine looks up its element under Global, adds the job's page offsets to the template
 * position and prints in the font it needs. An exception inside a routine's try block ends in a
 * message box, and the caller carries on with the page. The logo routine also writes its box into
 * the shared PageContext, so it has to run before the frame is drawn around that box.
 */
#include "print/PageDecorations.h"

#include "core/XmlNode.h"
#include "render/FontSize.h"
#include "render/PageContext.h"
#include "render/PrintJobState.h"
#include "print/TemplateValues.h"
#include "render/PictureFile.h"
#include "render/Primitives.h"

#include <draw/DrawingSurface.h>
#include <text/numbers.h>
#include <ui/Dialogs.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace stratik {
namespace {

// The element Global/tag; throws when the template lacks it.
XmlNode globalElement(const XmlNode& root, const char* tag)
{
    // The null test sits here so that callers can read attributes straight away; inside their try
    // blocks the exception becomes the message box of routineFailed.
    const XmlNode element = templateChild(root, QStringLiteral("Global"), QLatin1String(tag));
    if (!element)
        throw std::runtime_error(std::string("The template has no Global/") + tag + " element.");
    return element;
}

// Called from the catch blocks. It names the routine but not the exception's own text, and it does
// not rethrow.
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
        // The position is tested as the template gives it, before the offsets. With an offset of
        // 0.5 an unplaced footer would otherwise sit at 0.5, 0.5 and be drawn.
        if (tx == 0 && ty == 0)
            return;
        const double x = tx + job.pageOffsetX, y = ty + job.pageOffsetY;
        // Caption "B-1" with template "Std" gives "B-1 [Std.tpl]". The trim removes the leading
        // blank that an empty caption would leave.
        QString text = job.log.caption;
        if (!job.templateName.isEmpty())
            text = (text + QStringLiteral(" [") + job.templateName + QStringLiteral(".tpl]")).trimmed();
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
    // Name and size are taken before the first change, since the lines after the try block put
    // them back.
    const QString savedName = surface.FontName();
    const double savedSize = surface.FontSize();
    try {
        const QString fontName = figure.attr("FontName").trimmed();
        if (!fontName.isEmpty())
            surface.setFontName(fontName);
        if (label.isEmpty())
            label = QStringLiteral("Figure");
        if (tx == 0 && ty == 0) {
            // Only the font name has been changed by this point, so it alone is put back before
            // leaving.
            surface.setFontName(savedName);
            return;
        }
        const double x = tx + job.pageOffsetX, y = ty + job.pageOffsetY;
        const QString number = page == 0 ? job.keyFigure : job.log.figureNumber;
        // Without a number the alignment matches none of the three printable values, so nothing is
        // drawn, yet control still reaches the lines that restore the font.
        if (number.isEmpty())
            alignment = QStringLiteral("noprint");
        const QString text = label.trimmed() + u' ' + number;
        // Size and bold come before TextWidth, because right and center alignment depend on the
        // width in the final font.
        setFontSize(surface, text::val(size.toStdString()), job.previewMode);
        if (bold.toLower() == QLatin1String("true"))
            surface.setFontBold(true);
        const double width = surface.TextWidth(text);
        const bool printed = alignment == QLatin1String("left") || alignment == QLatin1String("right") ||
                             alignment == QLatin1String("center");
        if (printed) {
            // With x at 4 and a text 1 wide, left starts at 4, right at 3 and center at 3.5.
            surface.setCurrentX(alignment == QLatin1String("left")    ? x
                                : alignment == QLatin1String("right") ? x - width
                                                                      : x - width / 2);
            surface.setCurrentY(y);
            surface.Print(text);
        }
    } catch (const std::exception&) {
        routineFailed("printfigure");
    }
    // Placed after the catch, so the font is also put back when drawing failed part way.
    surface.setFontBold(false);
    surface.setFontName(savedName);
    setFontSize(surface, savedSize, job.previewMode);
}

void printsheet(draw::DrawingSurface& surface, const PrintJobState& job, const PageContext& context,
                const XmlNode& root, int page)
{
    const double savedSize = surface.FontSize();
    try {
        const XmlNode sheet = globalElement(root, "SheetNumber");
        const double tx = templateNumber(sheet, "XCoord"), ty = templateNumber(sheet, "YCoord");
        const double x = tx + job.pageOffsetX, y = ty + job.pageOffsetY;
        // The first test uses the bare template position, the second the position with offsets.
        // Leaving here needs no clean-up, as the font size is still untouched.
        if ((tx == 0 && ty == 0) || (x == -1 && y == -1))
            return;
        const QString text = sheetText(job, page, context.keySheet);
        // The size is set before the text is measured; otherwise the centring would use the width
        // in the previous font size.
        setFontSize(surface, 12, job.previewMode);
        surface.setCurrentX(x - surface.TextWidth(text) / 2);
        surface.setCurrentY(y);
        surface.Print(text);
    } catch (const std::exception&) {
        routineFailed("printsheet");
    }
    setFontSize(surface, savedSize, job.previewMode);
}

QString sheetText(const PrintJobState& job, int page, int keySheet)
{
    // keySheet counts from 0, so 1 of 3 key sheets reads "Sheet 2 of 3". The lower bound of 1
    // keeps a job with keySheets 0 from printing "of 0".
    return page == 0 ? QStringLiteral("Sheet %1 of %2").arg(keySheet + 1).arg(std::max(1, job.keySheets))
                     : QStringLiteral("Sheet %1 of %2").arg(page).arg(job.pageCount);
}

void printlogo(draw::DrawingSurface& surface, const PrintJobState& job, PageContext& context, const XmlNode& root)
{
    try {
        surface.setScaleMode(draw::kInches);
        const XmlNode logo = globalElement(root, "Logo");
        context.logoCenterX = templateNumber(logo, "XCoord") + job.pageOffsetX;
        context.logoCenterY = templateNumber(logo, "YCoord") + job.pageOffsetY;
        context.logoWidth = templateNumber(logo, "Width");
        const QString fileName = logo.attr("FileName");
        // A blank file name skips the lookup and takes the same path as a picture without known
        // proportions.
        const std::optional<double> ratio =
            fileName.trimmed().isEmpty() ? std::nullopt : job.pictures.aspect(fileName);
        if (!ratio) {
            // No picture, no gap in the frame.
            context.logoWidth = 0;
            context.logoHeight = 0;
            return;
        }
        // The ratio is height over width: 0.5 with a width of 2 gives a height of 1, and the
        // picture's corner lies 1 left of and 0.5 above the centre.
        context.logoHeight = *ratio * context.logoWidth;
        // One that cannot be read is named at the end of the job, not on every page.
        job.pictures.paint(surface, fileName, context.logoCenterX - context.logoWidth / 2,
                           context.logoCenterY - context.logoHeight / 2, context.logoWidth, context.logoHeight);
    } catch (const std::exception&) {
        routineFailed("printlogo");
    }
}

PageRange getPageRange(const XmlNode& root)
{
    const XmlNode page = templateChild(root, QStringLiteral("Global"), QStringLiteral("Page"));
    // The empty result is 0, 0, which splitPages turns down because a first range must be above 0.
    if (!page)
        return {};
    return {templateNumber(page, "Range1"), templateNumber(page, "Range2")};
}

} // namespace stratik
