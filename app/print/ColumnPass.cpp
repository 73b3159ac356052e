#include "print/ColumnPass.h"

#include "core/ProgramState.h"
#include "core/Units.h"
#include "core/XmlNode.h"
#include "render/PrintJobState.h"
#include "print/TemplateValues.h"
#include "render/ColumnHeadings.h"
#include "render/DescriptionColumn.h"
#include "render/SamplesColumn.h"
#include "render/WellColumn.h"
#include "render/Primitives.h"
#include "render/RenderErrors.h"

#include <draw/DrawingSurface.h>
#include <text/numbers.h>

#include <stdexcept>

namespace stratik {
namespace {

const QString kPassSource = QStringLiteral("Stratik.printroutines.printLogs");


} // namespace

void printColumns(draw::DrawingSurface& surface, PrintJobState& job, const XmlNode& root, const XmlNode& pageNode,
                  int page)
{
    const XmlNode area = pageNode.childWithTag(QStringLiteral("Column"));
    job.columnTop = templateNumber(area, "Top");
    job.columnLength = templateNumber(area, "Length");

    const XmlNode print = root.childWithTag(QStringLiteral("Print"));
    logTextSize = templateNumber(print.childWithTag(QStringLiteral("LogFont")), "TextSize");
    const QString fontBox = job.log.logFontSize.toLower();
    if (fontBox != QLatin1String("default") && !fontBox.isEmpty())
        logTextSize = text::val(fontBox.toStdString());

    const int count = print.countWithTag(QStringLiteral("Column"));
    job.columnLayout.clearLabPresent();
    int counter = 1;
    for (int i = 0; i < count; ++i) {
        const XmlNode column = print.nthChildWithTag(QStringLiteral("Column"), i);
        if (!isEnabled(column.attr("Enabled")))
            continue;
        HeadingColumn c;
        c.titleFontSize = templateNumber(column, "TitleFontSize");
        const QString bold = column.attr("TitleFontBold");
        c.titleBold = text::toBoolean((bold.isEmpty() ? QStringLiteral("False") : bold).toStdString()).value_or(false);
        const QString offsetText = column.attr("VerticalTextOffset");
        job.verticalTextOffset = templateNumber(column, "VerticalTextOffset");
        c.type = column.attr("Type");
        c.caption = replaceUnitPlaceholders(column.attr("Caption"), job.log.units);
        const double x = templateNumber(column, "XCoord");
        c.width = templateNumber(column, "Width");
        c.rotation = templateNumber(column, "RotationAngle");
        c.tickMarks = column.attr("TickMarks");
        c.tickLabels = column.attr("TickLabels");
        c.left = x + job.pageOffsetX;
        c.top = job.columnTop + job.pageOffsetY;
        c.columnLength = job.columnLength;
        c.widthFactor = job.widthFactor;
        if (c.type == QLatin1String("lab")) {
            reportingFailures(kPassSource, [&] {
                setLabColumn(job.columnLayout, static_cast<int>(templateNumber(column, "ID")), c.left, c.top, c.width);
            });
        } else {
            setColumnLayout(job.columnLayout, c.type, c.left, c.top, c.width);
        }
        c.titleWidth = c.rotation == 0 ? c.width - 0.05 : 0.7;
        if (c.rotation == 0)
            job.verticalTextOffset *= 2;
        if (!offsetText.trimmed().isEmpty())
            c.verticalTextOffset = job.verticalTextOffset;
        if (job.previousColumnType == QLatin1String("materialdescription"))
            c.tickMarks = QStringLiteral("left");
        printusingtemplate_column(surface, job, c, page);

        if (page == 0) {
            reportingFailures(kPassSource, [&] {
                const double boxWidth = 1.1 * surface.TextWidth(QStringLiteral("10"));
                double x1 = c.left + c.width / 2 - boxWidth / 2;
                if (c.type == QLatin1String("depth"))
                    x1 -= 0.1;
                const double y1 = c.top + 0.1;
                printCenteredText(surface, QString::number(counter), x1, y1, x1 + boxWidth,
                                  y1 + surface.TextHeight(QStringLiteral("10")));
            });
            ++counter;
        }
        job.previousColumnType = c.type;
    }

    const XmlNode global = root.childWithTag(QStringLiteral("Global"));
    BoundaryStyle boundaryStyle;
    if (const XmlNode boundary = global.childWithTag(QStringLiteral("Boundary"))) {
        boundaryStyle.width = boundary.attr("Width");
        boundaryStyle.doubleBottom = boundary.attr("DoubleBottom");
    }
    if (boundaryStyle.width.isEmpty())
        boundaryStyle.width = QStringLiteral("Normal");
    if (boundaryStyle.doubleBottom.isEmpty())
        boundaryStyle.doubleBottom = QStringLiteral("False");
    bool waterOnLog = true;
    if (const XmlNode water = global.childWithTag(QStringLiteral("printwater")))
        waterOnLog = templateNumber(water, "printonlog") != 0;

    if (job.blankLog || page <= 0)
        return;
    reportingFailures(kPassSource, [&] {
        printusingtemplate_descriptions(surface, job, job.log, page, boundaryStyle, job.widthFactor,
                                        job.shrinkConsistency, job.shrinkUscs);
    });
    reportingFailures(kPassSource, [&] { printusingtemplate_samples(surface, job, job.log, page, waterOnLog, job.shrinkBlowCount); });
    if (job.columnLayout.column(QStringLiteral("well")).present)
        reportingFailures(kPassSource, [&] { printusingtemplate_well(surface, job, job.log, page); });
}

} // namespace stratik
