#include "render/SheetCount.h"

#include "core/ProgramState.h"
#include "document/frmDocument.h"
#include "print/PrintValues.h"

#include <grid/QV_Grid.h>
#include <text/numbers.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <algorithm>

namespace stratik {
namespace {

double number(const QString& text) { return text::val(text.trimmed().toStdString()); }

} // namespace

double logDepth(const LogDepths& log)
{
    const double total = log.autoDepth ? 0 : number(log.totalDepth) * log.depthFactor;
    double deepest = -100000;
    for (const QString& top : log.layerTops)
        deepest = std::max(deepest, number(top));
    for (int pipe = 0; pipe < 2; ++pipe)
        if (log.pipeInstalled[pipe])
            deepest = std::max(deepest, number(log.casingDepth[pipe]));
    return std::max(deepest * log.depthFactor, total);
}

int sheetCount(double depth, double firstPageDepth, double pageDepthSpan)
{
    if (depth <= firstPageDepth)
        return 1;
    if (pageDepthSpan <= 0)
        return 2;
    int sheets = 2;
    for (double rest = depth - firstPageDepth; rest > pageDepthSpan; rest -= pageDepthSpan)
        ++sheets;
    return sheets;
}

LogDepths readLogDepths(const frmDocument& doc, int totalDepthCol, double depthFactor)
{
    LogDepths log;
    log.autoDepth = frmDocument::checkValue(doc.checkDepth()) == 1;
    if (totalDepthCol >= 1 && totalDepthCol <= 18)
        log.totalDepth = doc.inputvalue(totalDepthCol)->currentText();
    const QV_Grid* layers = doc.QV_Grid1();
    for (int row = layers->FixedRows(); row < layers->Rows(); ++row)
        log.layerTops << layers->TextMatrix(row, 1);
    for (int pipe = 0; pipe < 2; ++pipe) {
        log.pipeInstalled[pipe] = frmDocument::checkValue(doc.checkPipe(pipe)) == 1;
        log.casingDepth[pipe] = doc.txtDepth(pipe)->text();
    }
    log.depthFactor = depthFactor;
    return log;
}

int getDepthRange(double depth)
{
    if (!documentForm)
        return 1;
    const LogDepths log = readLogDepths(*documentForm, totalDepthCol, units.depthFactor);
    return sheetCount(depth >= 0 ? depth : logDepth(log), firstPageDepth, pageDepthSpan);
}

} // namespace stratik
