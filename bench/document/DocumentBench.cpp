// Times the path users wait on with a big project file: each of 200 logs (60
// layers and 30 samples) is saved into one document file through the window,
// then each is loaded back into the window. Prints milliseconds per log.
#include "core/DatasetLoader.h"
#include "core/DocumentWriter.h"
#include "core/ProgramState.h"
#include "document/frmDocument.h"

#include <com/server.h>
#include <grid/QV_Grid.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

using namespace stratik;

namespace {

constexpr int kLogs = 200;

void fillLog(frmDocument& doc, int log)
{
    doc.cleardata();
    for (int i = 1; i <= 18; ++i)
        doc.inputvalue(i)->setEditText(QString("Log %1 header %2").arg(log).arg(i));
    doc.QV_Grid1()->Rows(61);
    for (int r = 1; r <= 60; ++r) {
        doc.QV_Grid1()->TextMatrix(r, 1, QString::number(r * 0.5));
        doc.QV_Grid1()->TextMatrix(r, 2, "Known (---)");
        doc.QV_Grid1()->TextMatrix(r, 4, "SM");
        doc.QV_Grid1()->TextMatrix(r, 5, "medium dense");
        doc.QV_Grid1()->TextMatrix(r, 6, QString("Silty sand, brown, moist, layer %1 of log %2").arg(r).arg(log));
        doc.QV_Grid1()->TextMatrix(r, 7, "Default");
    }
    for (int r = 1; r <= 30; ++r)
        for (int c = 1; c <= 17; ++c)
            doc.QV_Grid2()->TextMatrix(r, c, QString("%1.%2").arg(r).arg(c));
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("STRATIK_HOME", home.path().toUtf8());
    qputenv("STRATIK_REGISTRY", (home.path() + "/registry").toUtf8());
    QApplication app(argc, argv);
    std::string error;
    if (com::registerServer(std::string(STRATIK_BIN_DIR) + "/libNorvaneXml.so", false, &error) != S_OK) {
        std::fprintf(stderr, "cannot register the XML component: %s\n", error.c_str());
        return 1;
    }

    frmDocument doc;
    doc.setCaption("Document 1");
    activeDocument = &doc;
    const QString file = home.path() + "/project.stk";

    QElapsedTimer fillTimer;
    qint64 fillNs = 0, saveNs = 0, loadNs = 0;
    for (int log = 0; log < kLogs; ++log) {
        fillTimer.start();
        fillLog(doc, log);
        fillNs += fillTimer.nsecsElapsed();
        QElapsedTimer t;
        t.start();
        if (!writeDocument(doc, file, std::nullopt)) {
            std::fprintf(stderr, "save %d failed\n", log);
            return 1;
        }
        saveNs += t.nsecsElapsed();
    }
    for (int log = 0; log < kLogs; ++log) {
        QElapsedTimer t;
        t.start();
        if (!loadDataset(file, log)) {
            std::fprintf(stderr, "load %d failed\n", log);
            return 1;
        }
        loadNs += t.nsecsElapsed();
    }
    const double perLog = 1e6 * kLogs;
    std::printf("document file of %d logs: %.1f MB\n", kLogs, QFileInfo(file).size() / 1e6);
    std::printf("save through the window: %.2f ms per log (target 20)\n", saveNs / perLog);
    std::printf("load into the window:    %.2f ms per log (target 20)\n", loadNs / perLog);
    std::printf("filling the grids (not timed above): %.2f ms per log\n", fillNs / perLog);
    return 0;
}
