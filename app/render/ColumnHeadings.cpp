/*
 * Draws the fixed parts of a single column in steps that run inside reportingFailures, so that one
 * failing step does not take the others with it. The sheet's depth range and the tick flags are
 * settled first, then the column's type picks one of three paths. Depth and elevation columns draw
 * a scale with the heading beside it and return early; any other column gets an outline, a centred
 * heading and optional ticks. All steps share the title font set on the surface at the start.
 */
#include "render/ColumnHeadings.h"

#include "render/FontSize.h"
#include "render/PageContext.h"
#include "render/PrintJobState.h"
#include "render/LogMarks.h"
#include "render/PagePlan.h"
#include "render/Primitives.h"
#include "render/RenderErrors.h"
#include "render/TextPlacer.h"
#include "render/TextRoutines.h"
#include "render/WordWrap.h"

#include <draw/DrawingSurface.h>
#include <text/numbers.h>

#include <algorithm>
#include <stdexcept>

namespace stratik {
namespace {

const QString kHeadingSource = QStringLiteral("Stratik.general.printusingtemplate_column");


} // namespace

void drawColumnFrame(draw::DrawingSurface& surface, const PrintJobState& job, const PageContext& context,
                     const HeadingColumn& c, int page)
{
    const double savedSize = surface.FontSize();
    const bool savedBold = surface.FontBold();
    setFontSize(surface, c.titleFontSize, job.previewMode);
    surface.setFontBold(c.titleBold);

    bool drawScale = true;
    // The key page is treated as page 1 from here on, so that page - 1 below does not go under 0;
    // drawScale remembers that only the heading is wanted.
    if (page < 1) {
        page = 1;
        drawScale = false;
    }
    // A sheet past the log's end keeps its columns' frames but shows no depths.
    const bool depths = drawScale && !sheetPlan(job, page).continuation;
    const double topDepth = job.pageBreak(page - 1), bottomDepth = job.pageBreak(page);
    const double textOffset = c.verticalTextOffset.value_or(0.1);

    // Tick flags: "not set" counts as false everywhere.
    bool ticksOn = false, leftTicks = false, rightTicks = false;
    if (c.tickMarks == QLatin1String("left")) {
        ticksOn = leftTicks = true;
    } else if (c.tickMarks == QLatin1String("right")) {
        ticksOn = rightTicks = true;
    } else if (c.tickMarks == QLatin1String("both")) {
        ticksOn = leftTicks = rightTicks = true;
    }
    // Only the exact word "none" drops the labels; an empty setting keeps them.
    bool labelsOn = c.tickLabels != QLatin1String("none");
    if (!drawScale)
        ticksOn = labelsOn = false;

    // Scale labels stand left of their ticks (0.1 long), clear of the column line or the
    // frame's rounded corner to their left.
    const ColumnPlace elevation = context.columnLayout.column(QStringLiteral("elevation"));
    const double frameLeft = job.pageOffsetX + 0.05 + TextPlacer::kGap;
    // The width left for a label between leftLimit and the outer end of the tick: with c.left at
    // 1.0 and a limit of 0.6 it is 1.0 - 0.1 - 0.6 = 0.3.
    auto labelRoom = [&](double leftLimit) { return c.left - 0.1 - leftLimit; };
    auto scaleHeading = [&] {
        reportingFailures(kHeadingSource, [&] {
            // The heading moves by a share of the text height, to the left of the column's edge
            // with left ticks and to the right of it otherwise.
            const double k = leftTicks ? -0.75 : 1.25;
            const double x = c.left + k * surface.TextHeight(QStringLiteral(" "));
            printRotatedText(surface, job, x, c.top - textOffset, c.caption, c.rotation, c.titleFontSize,
                             c.titleWidth);
        });
    };

    if (c.type == QLatin1String("depth")) {
        if (depths)
            reportingFailures(kHeadingSource, [&] {
                // An elevation column to the left takes up part of the space, so the labels must
                // stop at its line rather than at the frame.
                const bool besideElevation = elevation.present && elevation.left < c.left;
                drawScaleTicks(surface, job, c.left, c.top, c.columnLength, topDepth, bottomDepth, false, !leftTicks,
                               labelsOn, c.widthFactor,
                               labelRoom(besideElevation ? elevation.left + TextPlacer::kGap : frameLeft));
            });
        scaleHeading();
        return;
    }

    if (c.type == QLatin1String("elevation")) {
        // These values stand when the step below sets no others, so the ticks still have a range.
        // With a surface elevation of 100 after the unit factor and a sheet from depth 10 to 20,
        // start becomes 90 and end 90 - 20 + 10 = 80.
        double start = bottomDepth, end = topDepth;
        reportingFailures(kHeadingSource, [&] {
            const double n = parseNumbers(job.log.inputvalue(job.elevationColumn).trimmed());
            // A result of -1 drops the labels but not the ticks: the return leaves only this step,
            // and the scale is still drawn below.
            if (n == -1) {
                labelsOn = false;
                return;
            }
            const double elevation = text::val(text::numberText(n)) * job.log.units.depthFactor;
            start = text::roundHalfEven(elevation - topDepth, 1);
            // Derived from the rounded start, so the scale spans as many units as the sheet's
            // depths do.
            end = start - bottomDepth + topDepth;
        });
        if (depths)
            reportingFailures(kHeadingSource, [&] {
                drawScaleTicks(surface, job, c.left, c.top, c.columnLength, start, end, true, !leftTicks, labelsOn,
                               c.widthFactor, labelRoom(frameLeft));
            });
        scaleHeading();
        return;
    }

    if (drawScale)
        reportingFailures(kHeadingSource,
                          [&] { drawScaleLine(surface, c.left, c.top, c.width, c.columnLength, c.widthFactor); });
    reportingFailures(kHeadingSource, [&] {
        const double middle = c.left + c.width / 2;
        if (c.rotation == 90) {
            printRotatedText(surface, job, middle, c.top - textOffset, c.caption, c.rotation, c.titleFontSize,
                             c.titleWidth);
            return;
        }
        surface.setCurrentX(middle - surface.TextWidth(c.caption) / 2);
        surface.setCurrentY(c.top - textOffset);
        // A caption exactly as wide as titleWidth already goes to the wrapping branch.
        if (surface.TextWidth(c.caption) < c.titleWidth) {
            // A one-line heading stands above the column's top line, never on it.
            surface.setCurrentY(c.top - std::max(textOffset, surface.TextHeight(c.caption) + 0.01));
            surface.Print(c.caption);
        } else {
            surface.setCurrentX(middle);
            printWrapped(surface, c.caption,
                         {.width = c.titleWidth, .centre = true, .wrappedShift = -2, .maxLines = 0});
        }
    });
    // With "both" the two sides are drawn one after the other; the key page and continuation
    // sheets get neither.
    if (ticksOn && depths) {
        reportingFailures(kHeadingSource, [&] {
            if (leftTicks)
                drawScaleTicks(surface, job, c.left, c.top, c.columnLength, topDepth, bottomDepth, false, false,
                               labelsOn, c.widthFactor, 0);
            if (rightTicks)
                drawScaleTicks(surface, job, c.left, c.top, c.columnLength, topDepth, bottomDepth, false, true,
                               labelsOn, c.widthFactor, 0);
        });
    }
    setFontSize(surface, savedSize, job.previewMode);
    surface.setFontBold(savedBold);
}

} // namespace stratik
