/*
 * Turns the state of the document window into values that code outside it can use. readLog copies
 * the boxes and grids into a LogReader, and getDepthRange and printLogs work on such a copy. Two
 * globals choose the window: printing and the caption take activeDocument and fall back to
 * documentForm, the depth range and the editor's grids use documentForm, and the caption setter
 * uses activeDocument.
 */
#include "document/WindowLog.h"

#include "document/frmDocument.h"
#include "core/TemplateState.h"
#include "render/PrintJobState.h"
#include "render/SheetCount.h"

#include <grid/QV_Grid.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>

namespace stratik {
namespace {

LogTable copyGrid(const QV_Grid* grid)
{
    LogTable table;
    table.setRows(grid->Rows());
    table.setFixedRows(grid->FixedRows());
    table.setCurrentCell(grid->Row(), grid->Col());
    const int cols = grid->Cols();
    for (int row = 0; row < grid->Rows(); ++row) {
        QStringList cells;
        cells.reserve(cols);
        for (int col = 0; col < cols; ++col)
            cells << grid->TextMatrix(row, col);
        table.setRow(row, std::move(cells));
    }
    return table;
}

// checkValue gives 2 for a partially checked box, so such a box counts as not ticked.
bool ticked(const QCheckBox* box) { return frmDocument::checkValue(box) == 1; }

frmDocument* commandDocument() { return activeDocument ? activeDocument : documentForm; }

} // namespace

LogReader readLog(const frmDocument& doc)
{
    LogReader log;
    log.caption = doc.Caption();
    // Header fields are numbered 1 to 18, as in the window, so slot 0 is not filled here.
    for (int i = 1; i <= 18; ++i)
        log.header[static_cast<size_t>(i)] = doc.inputvalue(i)->currentText();
    log.autoDepth = ticked(doc.checkDepth());
    log.autoSampling = ticked(doc.checkSampling());
    log.figureNumber = doc.textFigure()->text();
    log.figureDate = doc.txtFigureDate()->text();
    log.logFontSize = doc.cmbFontDefault()->currentText();
    log.layers = copyGrid(doc.QV_Grid1());
    log.samples = copyGrid(doc.QV_Grid2());
    log.images = copyGrid(doc.QV_Grid3());
    for (int p = 0; p < 2; ++p) {
        log.pipeInstalled[p] = ticked(doc.checkPipe(p));
        log.pipeDepth[p] = doc.txtDepth(p)->text();
        log.casingElevation[p] = doc.txtCasing(p)->text();
        log.stickup[p] = doc.txtStickup(p)->text();
        log.endCap[p] = ticked(doc.checkEndCap(p));
        log.slotted[p] = copyGrid(doc.qv_gridPipe(p));
    }
    log.doubleCasing = ticked(doc.chkDoubleCasing());
    log.wellBox = ticked(doc.checkWellBox());
    log.protectorHeight = doc.txtStickupProtector()->text();
    log.offsetDepth = doc.txtOffsetDepth()->text();
    log.backfill = copyGrid(doc.QV_GridBackfill());
    log.wellLabels = copyGrid(doc.QV_GridLabels());
    log.units = doc.units();
    return log;
}

QString commandDocumentCaption()
{
    const frmDocument* doc = commandDocument();
    return doc ? doc->Caption() : QString();
}

int getDepthRange(const PrintJobState& job, double depth)
{
    if (!documentForm)
        return 1;
    return getDepthRange(readLog(*documentForm), job, depth);
}

std::shared_ptr<const PrintJobState> printLogs(const PrintRequest& request, PrintRun* run)
{
    frmDocument* doc = commandDocument();
    std::optional<LogReader> log;
    if (doc)
        log = readLog(*doc);
    // printLog gets a pointer to the local copy, so log has to stay in scope for the whole call;
    // without a window both the log and the preview pointer are null.
    return printLog({log ? &*log : nullptr, doc ? doc->QV_PageView1() : nullptr, nullptr, run, &currentTemplate()}, request);
}

HeaderCaptionSetter activeHeaderCaptions()
{
    if (!activeDocument)
        return {};
    // The window is fixed when the setter is made, whichever one is active later. QPointer turns
    // null once that window is destroyed, and a call then does nothing.
    return [doc = QPointer<frmDocument>(activeDocument)](int index, const QString& caption) {
        if (doc)
            doc->setHeaderCaption(index, caption);
    };
}

LogGrids documentFormGrids()
{
    if (!documentForm)
        return {};
    // These are the live grids of the window, not copies as in readLog.
    return {documentForm->QV_Grid1(), documentForm->QV_Grid2()};
}

} // namespace stratik
