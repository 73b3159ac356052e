/*
 * Turns the template's Print/Column elements into placed columns and draws them page by page.
 * enabledColumns is the one source of positions: sheetGeometry and placeColumns store its result
 * in layout tables, and printColumns runs it again for the headings, so planning and drawing
 * agree. placeColumns has to fill the context before printColumns is called with it.
 */
#include "print/ColumnPass.h"

#include "core/Units.h"
#include "core/XmlNode.h"
#include "render/PageContext.h"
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
#include <vector>

namespace stratik {
namespace {

const QString kPassSource = QStringLiteral("Stratik.printroutines.printLogs");


// An enabled column of the template's Print element with its place on a page.
struct LaidOutColumn {
    // Kept beside the heading because storeColumns and printColumns still read attributes from it.
    XmlNode node;
    HeadingColumn heading;
    QString offsetText;
};

// The enabled columns of print, each placed as the page's column area starting at
// columnTop places it.
std::vector<LaidOutColumn> enabledColumns(const PrintJobState& job, const XmlNode& print, double columnTop,
                                          double columnLength)
{
    std::vector<LaidOutColumn> columns;
    for (const XmlNode& column : print.childrenWithTag(QStringLiteral("Column"))) {
        if (!isEnabled(column.attr("Enabled")))
            continue;
        HeadingColumn c;
        c.titleFontSize = templateNumber(column, "TitleFontSize");
        const QString bold = column.attr("TitleFontBold");
        // An empty attribute counts as "False", and text that toBoolean cannot read also gives a
        // title that is not bold.
        c.titleBold = text::toBoolean((bold.isEmpty() ? QStringLiteral("False") : bold).toStdString()).value_or(false);
        c.type = column.attr("Type");
        c.caption = replaceUnitPlaceholders(column.attr("Caption"), job.log.units);
        const double x = templateNumber(column, "XCoord");
        c.width = templateNumber(column, "Width");
        c.rotation = templateNumber(column, "RotationAngle");
        c.tickMarks = column.attr("TickMarks");
        c.tickLabels = column.attr("TickLabels");
        // The page offset is added here, once, so callers pass columnTop without it. An XCoord of
        // 1.5 with a pageOffsetX of 0.25 gives a left edge of 1.75.
        c.left = x + job.pageOffsetX;
        c.top = columnTop + job.pageOffsetY;
        c.columnLength = columnLength;
        c.widthFactor = job.widthFactor;
        // The offset is kept as raw text so that printColumns can tell an empty attribute from a
        // 0.
        columns.push_back({column, c, column.attr("VerticalTextOffset")});
    }
    return columns;
}

// Stores where each of columns sits in layout (a laboratory column by its ID).
void storeColumns(const std::vector<LaidOutColumn>& columns, ColumnLayoutTables& layout)
{
    for (const LaidOutColumn& column : columns) {
        const HeadingColumn& c = column.heading;
        // Laboratory columns share the type "lab", so the type alone could not tell them apart.
        if (c.type == QLatin1String("lab")) {
            reportingFailures(kPassSource, [&] {
                setLabColumn(layout, static_cast<int>(templateNumber(column.node, "ID")), c.left, c.top, c.width);
            });
        } else {
            setColumnLayout(layout, c.type, c.left, c.top, c.width);
        }
    }
}

} // namespace

SheetGeometry sheetGeometry(const PrintJobState& job, const XmlNode& root, const XmlNode& pageNode)
{
    const XmlNode area = pageNode.childWithTag(QStringLiteral("Column"));
    SheetGeometry geometry;
    geometry.columnLength = templateNumber(area, "Length");
    storeColumns(enabledColumns(job, root.childWithTag(QStringLiteral("Print")), templateNumber(area, "Top"),
                                geometry.columnLength),
                 geometry.columns);
    return geometry;
}

BoundaryStyle boundaryStyle(const XmlNode& root)
{
    const XmlNode global = root.childWithTag(QStringLiteral("Global"));
    BoundaryStyle style;
    // The two defaults below are applied separately: a Boundary with a Width but an empty
    // DoubleBottom keeps its Width and gets "False".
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
    // Without a printwater element the marks are drawn.
    if (const XmlNode water = root.childWithTag(QStringLiteral("Global")).childWithTag(QStringLiteral("printwater")))
        return templateNumber(water, "printonlog") != 0;
    return true;
}

void placeColumns(PageContext& context, const PrintJobState& job, const XmlNode& root, const XmlNode& pageNode,
                  int page)
{
    const XmlNode area = pageNode.childWithTag(QStringLiteral("Column"));
    // Stored without pageOffsetY, because enabledColumns adds it to each column; adding it here as
    // well would shift the columns twice.
    context.columnTop = templateNumber(area, "Top");
    context.columnLength = templateNumber(area, "Length");
    storeColumns(enabledColumns(job, root.childWithTag(QStringLiteral("Print")), context.columnTop,
                                context.columnLength),
                 context.columnLayout);
    // The key page (page 0) and blank logs get columns but no log area from this step.
    if (job.blankLog || page <= 0)
        return;
    // The log area of the page, as the plan laid it out: every renderer maps depths into it.
    if (const PagePlan* plan = job.plan ? job.plan->page(page) : nullptr) {
        context.logTop = plan->logTop;
        context.logBottom = plan->logBottom;
    } else {
        // Here the page offset has to be added by hand. A columnTop of 2, an offset of 0.25 and a
        // length of 7 give a log area from 2.25 to 9.25.
        context.logTop = context.columnTop + job.pageOffsetY;
        context.logBottom = context.logTop + context.columnLength;
    }
}

void printColumns(draw::DrawingSurface& surface, const PrintJobState& job, const PageContext& context,
                  const XmlNode& root, int page, QString& previousColumnType)
{
    const XmlNode print = root.childWithTag(QStringLiteral("Print"));
    int counter = 1;
    // The list is built afresh for this call, so the changes made to c below last for this page
    // only and never reach the layout tables.
    for (LaidOutColumn& column : enabledColumns(job, print, context.columnTop, context.columnLength)) {
        HeadingColumn& c = column.heading;
        double verticalTextOffset = templateNumber(column.node, "VerticalTextOffset");
        // An upright caption may use the column's width less 0.05, so 1.15 in a column 1.2 wide; a
        // rotated one gets a fixed 0.7.
        c.titleWidth = c.rotation == 0 ? c.width - 0.05 : 0.7;
        if (c.rotation == 0)
            verticalTextOffset *= 2;
        // An empty attribute leaves the heading's own initial offset in place. A given 0.1 becomes
        // 0.2 for an upright caption and stays 0.1 for a rotated one.
        if (!column.offsetText.trimmed().isEmpty())
            c.verticalTextOffset = verticalTextOffset;
        // Has to come before drawColumnFrame, which is handed these tick marks.
        if (previousColumnType == QLatin1String("materialdescription"))
            c.tickMarks = QStringLiteral("left");
        drawColumnFrame(surface, job, context, c, page);

        if (page == 0) {
            reportingFailures(kPassSource, [&] {
                // The box is sized for two digits and centred on the column: with left 2, width 1
                // and a box 0.2 wide, x1 is 2.4, or 2.3 for the depth column.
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
        previousColumnType = c.type;
    }

    if (job.blankLog || page <= 0)
        return;
    const BoundaryStyle boundary = boundaryStyle(root);
    reportingFailures(kPassSource, [&] {
        drawDescriptionColumn(surface, job, context, job.log, page, boundary, job.widthFactor);
    });
    reportingFailures(kPassSource,
                      [&] { drawSamplesColumn(surface, job, context, job.log, page, waterOnLog(root)); });
    // The well is drawn only where the layout marks its column as present; the two renderers above
    // are called without such a test.
    if (context.columnLayout.column(QStringLiteral("well")).present)
        reportingFailures(kPassSource, [&] { drawWellColumn(surface, job, context, job.log, page); });
}

} // namespace stratik
