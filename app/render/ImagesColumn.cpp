/*
 * Paints the pictures planned for one log page: sheetPlan has already settled each place and size,
 * so nothing is measured here, and reportingFailures wraps each paint separately, so that one
 * failing picture leaves the rest of the loop to run.
 */
#include "render/ImagesColumn.h"

#include "render/FontSize.h"
#include "render/PagePlan.h"
#include "render/PrintJobState.h"
#include "render/RenderErrors.h"

#include <draw/DrawingSurface.h>

namespace stratik {
namespace {

const QString kSource = QStringLiteral("Stratik.general.printusingtemplate_images");

} // namespace

void drawImagesColumn(draw::DrawingSurface& surface, const PrintJobState& job, const LogReader&,
                      int pageNumber)
{
    setFontSize(surface, job.logTextSize, job.previewMode);
    for (const PlacedPicture& picture : sheetPlan(job, pageNumber).pictures)
        reportingFailures(kSource, [&] {
            job.pictures.paint(surface, picture.file, picture.x, picture.y, picture.width, picture.height);
        });
}

} // namespace stratik
