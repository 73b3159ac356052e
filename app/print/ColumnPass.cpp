#include "print/ColumnPass.h"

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

#include <functional>
#include <stdexcept>

namespace stratik {
namespace {

const QString kPassSource = QStringLiteral("Stratik.printroutines.printLogs");


// An enabled column of the template's Print element with its place on a page.
struct LaidOutColumn {
    XmlNode node;
    HeadingColumn heading;
    QString offsetText;
};

// Stores each enabled column of print in layout as the page's column area starting at
// columnTop places it, and hands it to each right after.
void layOutColumns(const PrintJobState& job, const XmlNode& print, double columnTop, ColumnLayoutTables& layout,
                   const std::function<void(LaidOutColumn&)>& each)
{
    layout.clearLabPresent();
    for (const XmlNode& column : print.childrenWithTag(QStringLiteral("Column"))) {
        if (!isEnabled(column.attr("Enabled")))
            continue;
        HeadingColumn c;
        c.titleFontSize = templateNumber(column, "TitleFontSize");
        const QString bold = column.attr("TitleFontBold");
        c.titleBold = text::toBoolean((bold.isEmpty() ? QStringLiteral("False") : bold).toStdString()).value_or(false);
        c.type = column.attr("Type");
        c.caption = replaceUnitPlaceholders(column.attr("Caption"), job.log.units);
        const double x = templateNumber(column, "XCoord");
        c.width = templateNumber(column, "Width");
        c.rotation = templateNumber(column, "RotationAngle");
        c.tickMarks = column.attr("TickMarks");
        c.tickLabels = column.attr("TickLabels");
        c.left = x + job.pageOffsetX;
        c.top = columnTop + job.pageOffsetY;
        c.columnLength = job.columnLength;
        c.widthFactor = job.widthFactor;
        if (c.type == QLatin1String("lab")) {
            reportingFailures(kPassSource, [&] {
                setLabColumn(layout, static_cast<int>(templateNumber(column, "ID")), c.left, c.top, c.width);
            });
        } else {
            setColumnLayout(layout, c.type, c.left, c.top, c.width);
        }
        LaidOutColumn laidOut{column, c, column.attr("VerticalTextOffset")};
        each(laidOut);
    }
}

} // namespace

SheetGeometry sheetGeometry(const PrintJobState& job, const XmlNode& root, const XmlNode& pageNode)
{
    const XmlNode area = pageNode.childWithTag(QStringLiteral("Column"));
    SheetGeometry geometry;
    geometry.columnLength = templateNumber(area, "Length");
    layOutColumns(job, root.childWithTag(QStringLiteral("Print")), templateNumber(area, "Top"), geometry.columns,
                  [](LaidOutColumn&) {});
    return geometry;
}

BoundaryStyle boundaryStyle(const XmlNode& root)
{
    const XmlNode global = root.childWithTag(QStringLiteral("Global"));
    BoundaryStyle style;
    if (const XmlNode boundary = global.childWithTag(QStringLiteral("Boundary"))) {
        style.width = boundary.attr("Width");
        style.doubleBottom = boundary.attr("DoubleBottom");
    }
    if (style.width.isEmpty())
        style.width = QStringLiteral("Normal");
    if (style.doubleBottom.isEmpty())
        style.doubleBottom = QStringLiteral("False");
    return style;
}

bool waterOnLog(const XmlNode& root)
{
    if (const XmlNode water = root.childWithTag(QStringLiteral("Global")).childWithTag(QStringLiteral("printwater")))
        return templateNumber(water, "printonlog") != 0;
    return true;
}

void printColumns(draw::DrawingSurface& surface, PrintJobState& job, const XmlNode& root, const XmlNode& pageNode,
                  int page)
{
    const XmlNode area = pageNode.childWithTag(QStringLiteral("Column"));
    job.columnTop = templateNumber(area, "Top");
    job.columnLength = templateNumber(area, "Length");

    const XmlNode print = root.childWithTag(QStringLiteral("Print"));

    int counter = 1;
    layOutColumns(job, print, job.columnTop, job.columnLayout, [&](LaidOutColumn& column) {
        HeadingColumn& c = column.heading;
        job.verticalTextOffset = templateNumber(column.node, "VerticalTextOffset");
        c.titleWidth = c.rotation == 0 ? c.width - 0.05 : 0.7;
        if (c.rotation == 0)
            job.verticalTextOffset *= 2;
        if (!column.offsetText.trimmed().isEmpty())
            c.verticalTextOffset = job.verticalTextOffset;
        if (job.previousColumnType == QLatin1String("materialdescription"))
            c.tickMarks = QStringLiteral("left");
        drawColumnFrame(surface, job, c, page);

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
    });

    if (job.blankLog || page <= 0)
        return;
    // The log area of the page, as the plan laid it out: every renderer maps depths into it.
    if (const PagePlan* plan = job.plan ? job.plan->page(page) : nullptr) {
        job.logTop = plan->logTop;
        job.logBottom = plan->logBottom;
    } else {
        job.logTop = job.columnTop + job.pageOffsetY;
        job.logBottom = job.logTop + job.columnLength;
    }
    const BoundaryStyle boundary = boundaryStyle(root);
    reportingFailures(kPassSource, [&] {
        drawDescriptionColumn(surface, job, job.log, page, boundary, job.widthFactor);
    });
    reportingFailures(kPassSource,
                      [&] { drawSamplesColumn(surface, job, job.log, page, waterOnLog(root)); });
    if (job.columnLayout.column(QStringLiteral("well")).present)
        reportingFailures(kPassSource, [&] { drawWellColumn(surface, job, job.log, page); });
}

} // namespace stratik
