#include "render/ImagesColumn.h"

#include "core/ProgramState.h"
#include "core/Strings.h"
#include "render/FontSize.h"
#include "render/PrintJobState.h"
#include "render/LogReader.h"
#include "render/PictureFile.h"
#include "render/RenderErrors.h"

#include <draw/DrawingSurface.h>

#include <cmath>
#include <exception>

namespace stratik {
namespace {

const QString kSource = QStringLiteral("Stratik.general.printusingtemplate_images");


struct Target {
    ColumnPlace place;
    double margin = 0;
    bool eligible = false;
};

Target targetColumn(const ColumnLayoutTables& layout, const QString& name)
{
    if (name == QLatin1String("Material Description"))
        return {layout.column(QStringLiteral("materialdescription")), 0.1, true};
    if (name == QLatin1String("Remarks"))
        return {layout.column(QStringLiteral("remarks")), 0.1, true};
    for (int slot = 1; slot <= 4; ++slot)
        if (name == QStringLiteral("Laboratory %1").arg(slot))
            return {layout.lab[size_t(slot)], 0.025, layout.lab[size_t(slot)].present};
    return {};  // no column of that name: nowhere to place the picture
}

void placePicture(draw::DrawingSurface& surface, const PrintJobState& job, const LogReader& log, int page, int row)
{
    const LogTable& images = log.images;
    const double factor = log.units.depthFactor;
    const double top = leadingNumber(images.TextMatrix(row, 1)) * factor;
    const double y1 = job.depthY(top, page);
    const double y2 = job.depthY(top + leadingNumber(images.TextMatrix(row, 4)) * factor, page);
    double height = std::abs(y2 - y1);

    const Target target = targetColumn(job.columnLayout, images.TextMatrix(row, 2).trimmed());
    const double available = target.place.width - 2 * target.margin;
    const QString file = images.TextMatrix(row, 5).trimmed();
    if (file.isEmpty() || !target.eligible)
        return;
    const std::optional<double> aspect = job.pictures.aspect(file);
    if (!aspect)
        return;  // a missing file is skipped silently
    double width = height / *aspect;
    if (width > available) {
        width = available;
        height = *aspect * width;
    }
    const QString justify = images.TextMatrix(row, 3).trimmed();
    const double left = target.place.left, margin = target.margin;
    double x = left;
    if (justify == QLatin1String("Left"))
        x = left + margin;
    else if (justify == QLatin1String("Center"))
        x = left + margin + available / 2 - width / 2;
    else if (justify == QLatin1String("Right"))
        x = left + margin + available - width;
    // One that cannot be read is named at the end of the job.
    job.pictures.paint(surface, file, x, y1, width, height);
}

} // namespace

void printusingtemplate_images(draw::DrawingSurface& surface, const PrintJobState& job, const LogReader& log,
                               int pageNumber)
{
    setFontSize(surface, logTextSize, job.previewMode);
    const double pageTop = job.pageBreak(pageNumber - 1), pageBottom = job.pageBreak(pageNumber);
    const DepthIndex& index = log.imageIndex();
    for (int row : index.rowsBetween(pageTop, pageBottom)) {
        if (!depthOnPage(index.depthOf(row), pageTop, pageBottom))
            continue;
        reportingFailures(kSource, [&] { placePicture(surface, job, log, pageNumber, row); });
    }
}

} // namespace stratik
