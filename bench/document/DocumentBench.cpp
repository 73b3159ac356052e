// Times what users wait on with a big project file, through the main window's
// own commands: a document of 200 logs (60 layers and 30 samples each, about
// 3.8 MB) is built through the document window, then opened in the main window;
// a click on a log in "Logs in File" and File > Save of one changed log (replaced
// in place, the file at its full size) are timed as medians of repeated runs,
// beside a pugixml parse of the same file as the floor.
#include "document/DocumentWriter.h"
#include "core/HeadlessResponder.h"
#include "core/ProgramState.h"
#include "main/Startup.h"
#include "document/frmDocument.h"
#include "main/IndexedTree.h"
#include "main/frmMain.h"

#include <com/server.h>
#include <grid/QV_Grid.h>
#include <pugixml.hpp>
#include <registry/settings.h>
#include <ui/DialogResponder.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace stratik;

namespace {

constexpr int kLogs = 200;
constexpr int kRuns = 41;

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

double median(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

template <class F>
double medianMs(F&& run)
{
    std::vector<double> ms;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer t;
        t.start();
        if (!run(i))
            return -1;
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    return median(ms);
}

void copyTemplates(const QString& home)
{
    const QString from = QString::fromUtf8(STRATIK_SOURCE_DIR "/shipped/files/templates");
    QDir().mkpath(home + "/templates");
    for (const QString& name : QDir(from).entryList({"*.tpl"}))
        QFile::copy(from + '/' + name, home + "/templates/" + name);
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
    HeadlessResponder headless;   // any question would be a fault of the run: it is printed
    ui::setDialogResponder(&headless);
    std::string error;
    if (com::registerServer(std::string(STRATIK_BIN_DIR) + "/libNorvaneXml.so", false, &error) != S_OK) {
        std::fprintf(stderr, "cannot register the XML component: %s\n", error.c_str());
        return 1;
    }
    copyTemplates(home.path());
    const QString file = home.path() + "/project.stk";

    // The project file, built log by log through the document window.
    {
        frmDocument doc;
        doc.setCaption("Document 1");
        activeDocument = &doc;
        for (int log = 0; log < kLogs; ++log) {
            fillLog(doc, log);
            if (!writeDocument(doc, file, std::nullopt)) {
                std::fprintf(stderr, "building log %d failed\n", log);
                return 1;
            }
        }
        activeDocument = nullptr;
    }
    const double megabytes = QFileInfo(file).size() / 1e6;

    registry::saveSetting(registry::kSettingsApp, registry::kSettingsSection, "AutoCheckForUpdates", "False");
    prepareProgram({});
    frmMain main;
    main.show();
    main.LoadNewDoc();
    startupFile = file;
    if (!main.mnuFileOpen_Click() || main.tvLogs()->nodeCount() != kLogs) {
        std::fprintf(stderr, "opening the project failed\n");
        return 1;
    }

    // A click on a log: every run shows another log of the file.
    const double clickMs = medianMs([&](int i) {
        main.tvLogs()->selectNode(1 + (i * 37) % kLogs);
        main.tvLogs_Click();
        return activeDocument && activeDocument->Tag() == QString::number(1 + (i * 37) % kLogs);
    });

    // File > Save of the log on screen after a change: the log is replaced in place.
    main.tvLogs()->selectNode(kLogs / 2);
    main.tvLogs_Click();
    const double saveMs = medianMs([&](int i) {
        activeDocument->inputvalue(1)->setEditText(QString("Changed %1").arg(i));
        activeDocument->modified(true);
        return main.mnuFileSave_Click() && !activeDocument->changeddata();
    });
    if (main.tvLogs()->nodeCount() != kLogs) {
        std::fprintf(stderr, "the file lost logs\n");
        return 1;
    }

    const QByteArray path = QFile::encodeName(file);
    const double pugiMs = medianMs([&](int) {
        pugi::xml_document xml;
        return bool(xml.load_file(path.constData()));
    });

    std::printf("document file of %d logs: %.1f MB\n", kLogs, megabytes);
    std::printf("click on a log:           %7.2f ms median of %d (target 20)\n", clickMs, kRuns);
    std::printf("File > Save of one log:   %7.2f ms median of %d (target 20)\n", saveMs, kRuns);
    std::printf("pugixml parse (floor):    %7.2f ms median of %d\n", pugiMs, kRuns);
    std::printf("ratio to pugixml: click %.1f, save %.1f\n", clickMs / pugiMs, saveMs / pugiMs);
    return 0;
}
