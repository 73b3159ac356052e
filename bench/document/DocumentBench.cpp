// Times what users wait on with a project file, through the main window's own
// commands: documents of 10 and 200 logs (60 layers and 30 samples each, about
// 19 KB a log) are built through the document window, then opened in the main
// window; a click on a log in "Logs in File" and File > Save of one changed log
// (replaced in place, the file at its full size, on disk) are timed. Each Save is
// paired with a pugixml save of the same file made as durable (temporary, fsync,
// rename, folder fsync), its floor; the program
// prints medians and the median of the paired ratios. A click should cost the
// same whatever the number of logs: the ratio of the two files' clicks is printed.
// "document_bench 10 [runs]" times the 10-log file only, runs times (for a profiler).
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

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace stratik;

namespace {

constexpr int kLogs = 200;
int runs = 21;  // paired repetitions of each timing; "document_bench 10 N" sets N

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
    const size_t n = ms.size();
    return n % 2 ? ms[n / 2] : (ms[n / 2 - 1] + ms[n / 2]) / 2;
}

template <class F>
double elapsedMs(F&& run)
{
    QElapsedTimer t;
    t.start();
    if (!run())
        return -1;
    return double(t.nsecsElapsed()) / 1e6;
}

// A pugixml save of doc to path with the same durable steps as the program's
// writer: a temporary beside the file, synced, renamed over it, the folder synced
// (a rename is not on disk until its folder is).
bool pugiSave(const pugi::xml_document& doc, const QByteArray& path, const QByteArray& folder)
{
    const QByteArray temporary = path + ".new";
    if (!doc.save_file(temporary.constData(), "  "))
        return false;
    const int fd = ::open(temporary.constData(), O_RDONLY | O_CLOEXEC);
    bool done = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0)
        done = ::close(fd) == 0 && done;
    done = done && ::rename(temporary.constData(), path.constData()) == 0;
    const int dir = done ? ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
    done = dir >= 0 && ::fsync(dir) == 0;
    if (dir >= 0)
        ::close(dir);
    return done;
}

struct Timing {
    double click = 0, save = 0, peer = 0, ratio = 0;
};

// The project file of logs logs, built log by log through the document window.
bool buildProject(const QString& file, int logs)
{
    frmDocument doc;
    doc.setCaption("Document 1");
    activeDocument = &doc;
    bool ok = true;
    for (int log = 0; log < logs && ok; ++log) {
        fillLog(doc, log);
        ok = writeDocument(doc, file, std::nullopt);
    }
    activeDocument = nullptr;
    return ok;
}

// Opens file in main, then times clicks on its logs and File > Save of one log,
// each Save paired with a durable pugixml save of the same file.
bool timeProject(frmMain& main, const QString& file, int logs, Timing& out)
{
    startupFile = file;
    if (!main.mnuFileOpen_Click() || main.tvLogs()->nodeCount() != logs)
        return false;
    std::vector<double> clicks;
    for (int i = 0; i < runs; ++i) {
        const int log = 1 + (i * 37) % logs;
        clicks.push_back(elapsedMs([&] {
            main.tvLogs()->selectNode(log);
            main.tvLogs_Click();
            return activeDocument && activeDocument->Tag() == QString::number(log);
        }));
        if (clicks.back() < 0)
            return false;
    }

    main.tvLogs()->selectNode(logs / 2);
    main.tvLogs_Click();
    pugi::xml_document xml;
    const QByteArray path = QFile::encodeName(file);
    const QByteArray peerPath = path + ".pugi";
    const QByteArray peerFolder = QFile::encodeName(QFileInfo(file).absolutePath());
    if (!xml.load_file(path.constData()))
        return false;
    pugi::xml_node dataset = xml.document_element().first_child();
    pugi::xml_attribute label = dataset.attribute("Label") ? dataset.attribute("Label") : dataset.append_attribute("Label");
    std::vector<double> saves, peers, ratios;
    for (int i = 0; i < runs; ++i) {
        saves.push_back(elapsedMs([&] {
            activeDocument->inputvalue(1)->setEditText(QString("Changed %1").arg(i));
            activeDocument->modified(true);
            return main.mnuFileSave_Click() && !activeDocument->changeddata();
        }));
        peers.push_back(elapsedMs([&] {
            label.set_value(("Changed " + std::to_string(i)).c_str());
            return pugiSave(xml, peerPath, peerFolder);
        }));
        if (saves.back() < 0 || peers.back() < 0)
            return false;
        ratios.push_back(saves.back() / peers.back());
    }
    if (main.tvLogs()->nodeCount() != logs)
        return false;
    out = {median(clicks), median(saves), median(peers), median(ratios)};
    return true;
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
    const bool smallOnly = argc > 1 && std::string(argv[1]) == "10";
    if (smallOnly && argc > 2)
        runs = std::max(1, std::atoi(argv[2]));
    const std::vector<int> sizes = smallOnly ? std::vector<int>{10} : std::vector<int>{10, kLogs};
    QStringList files;
    for (int logs : sizes) {
        files << home.path() + QString("/project-%1.stk").arg(logs);
        if (!buildProject(files.back(), logs)) {
            std::fprintf(stderr, "building the %d-log project failed\n", logs);
            return 1;
        }
    }

    registry::saveSetting(registry::kSettingsApp, registry::kSettingsSection, "AutoCheckForUpdates", "False");
    prepareProgram({});
    frmMain main;
    main.show();
    main.LoadNewDoc();

    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        char buf[64] = {};
        if (std::fgets(buf, sizeof buf, f))
            std::printf("load average: %s", buf);
        std::fclose(f);
    }
    Timing timing[2];
    for (size_t n = 0; n < sizes.size(); ++n) {
        if (!timeProject(main, files[n], sizes[n], timing[n])) {
            std::fprintf(stderr, "timing the %d-log project failed\n", sizes[n]);
            return 1;
        }
        const Timing& t = timing[n];
        std::printf("%3d logs (%.2f MB): click on a log %6.2f ms; File > Save of one log %6.2f ms, "
                    "pugixml durable save %6.2f ms, paired ratio %.2f (medians of %d)\n",
                    sizes[n], QFileInfo(files[n]).size() / 1e6, t.click, t.save, t.peer, t.ratio, runs);
    }
    if (sizes.size() == 2)
        std::printf("click on a log, %d logs against 10: ratio %.2f\n", kLogs, timing[1].click / timing[0].click);
    return 0;
}
