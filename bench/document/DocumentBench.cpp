// Times what users wait on with a project file, through the main window's own
// commands, beside pugixml doing the same work: documents of 10, 200 and 5,300
// logs (60 layers and 30 samples each, about 19 KB a log; 5,300 logs are 100 MB).
// - Read: the document file read, checked and parsed into the program's tree (whose
//   nodes hold every attribute's value), paired with a pugixml load that reads
//   every attribute: the reading alone, the same work on both sides.
// - Open: File > Open of the file (read, checked, parsed, its first log shown and
//   its logs listed), beside the same pugixml load. Showing the first log (its
//   template, grids and the logs tree) is a few milliseconds the peer does not do,
//   so at 10 and 200 logs this line measures the window more than the reading.
// - Save: File > Save of one changed log (the file replaced at its full size, on
//   disk), paired with a pugixml save of the same file made as durable
//   (temporary, fsync, rename, folder fsync).
// Pairs run in turn first after warm-up runs, on one heap that keeps what is
// freed (bench/common/PairedTiming.h). Each line gives medians with quartiles, the
// median paired ratio with its spread, and whether the aim holds: open <= 1.2x,
// save <= 1.3x. A click on a log is timed too, alone: it should cost the same
// whatever the number of logs.
// "document_bench [logs...] [--runs N]": the sizes to time (default 10 200 5300),
// N timed pairs each (default 15; 7 at 5,300 logs). "--profile read|open|save" runs
// only ours of that line, N times, untimed: for a profiler.
#include "PairedTiming.h"

#include "core/DocumentFile.h"
#include "core/HeadlessResponder.h"
#include "core/ProgramState.h"
#include "document/DocumentWriter.h"
#include "document/frmDocument.h"
#include "main/IndexedTree.h"
#include "main/Startup.h"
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
#include <cstring>
#include <string>
#include <vector>

using namespace stratik;

namespace {

constexpr double kOpenAim = 1.2, kSaveAim = 1.3;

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

// A pugixml open that reads what the program's does: the file parsed, every
// attribute's value read (the sum of their lengths keeps the reads).
bool pugiOpen(const QByteArray& path, size_t& total)
{
    pugi::xml_document doc;
    if (!doc.load_file(path.constData()))
        return false;
    total = 0;
    std::vector<pugi::xml_node> pending{doc.document_element()};
    while (!pending.empty()) {
        const pugi::xml_node node = pending.back();
        pending.pop_back();
        for (const pugi::xml_attribute a : node.attributes())
            total += std::strlen(a.value());
        for (const pugi::xml_node child : node.children())
            if (child.type() == pugi::node_element)
                pending.push_back(child);
    }
    return total > 0;
}

// The 10-log file built log by log through the document window.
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

// A file of logs logs from the logs of base (as the program wrote them), repeated.
bool repeatLogs(const QString& base, int baseLogs, const QString& file, int logs)
{
    QFile in(base);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = in.readAll();
    const qsizetype first = bytes.indexOf("<Dataset");
    const qsizetype end = bytes.lastIndexOf("</Dataset>") + qsizetype(std::strlen("</Dataset>"));
    if (first < 0 || end < first)
        return false;
    QFile out(file);
    return out.open(QIODevice::WriteOnly) &&
           out.write(bytes.left(first) + bytes.mid(first, end - first).repeated(logs / baseLogs) + bytes.mid(end)) > 0;
}

// Ours of the read, open or save line alone, runs times, for a profiler.
bool repeatOurs(frmMain& main, const QString& file, int logs, int runs, const std::string& what)
{
    if (what == "save") {
        startupFile = file;
        if (!main.mnuFileOpen_Click())
            return false;
        main.tvLogs()->selectNode(logs / 2);
        main.tvLogs_Click();
        for (int i = 0; i < runs; ++i) {
            activeDocument->inputvalue(1)->setEditText(QString("Changed %1").arg(i));
            activeDocument->modified(true);
            if (!main.mnuFileSave_Click() || activeDocument->changeddata())
                return false;
        }
        return true;
    }
    for (int i = 0; i < runs; ++i) {
        DocumentFile::forgetLastDocument();
        if (what == "read") {
            DocumentFile document;
            if (!document.open(file) || document.count() != logs)
                return false;
        } else {
            startupFile = file;
            if (!main.mnuFileOpen_Click() || main.tvLogs()->nodeCount() != logs)
                return false;
        }
    }
    return true;
}

struct Figures {
    double click = 0;
};

bool timeProject(frmMain& main, const QString& file, int logs, int runs, Figures& out)
{
    const QByteArray path = QFile::encodeName(file);
    char label[64];

    // Read: the program's reading of the file alone, afresh each time.
    size_t attributeBytes = 0;
    auto readOurs = [&] {
        return elapsedMs([&] {
            DocumentFile::forgetLastDocument();
            DocumentFile document;
            return document.open(file) && document.count() == logs;
        });
    };
    auto openPeer = [&] { return elapsedMs([&] { return pugiOpen(path, attributeBytes); }); };
    bench::PairedTimes reads;
    if (!bench::timePairs(2, runs, readOurs, openPeer, reads))
        return false;
    std::snprintf(label, sizeof label, "%5d logs (%6.1f MB) read", logs, QFileInfo(file).size() / 1e6);
    bench::printPairs(label, reads, kOpenAim);

    // Open: each of ours reads the file afresh (the kept tree of the last document forgotten).
    auto openOurs = [&] {
        return elapsedMs([&] {
            DocumentFile::forgetLastDocument();
            startupFile = file;
            return main.mnuFileOpen_Click() && main.tvLogs()->nodeCount() == logs;
        });
    };
    bench::PairedTimes opens;
    if (!bench::timePairs(2, runs, openOurs, openPeer, opens))
        return false;
    std::snprintf(label, sizeof label, "%5d logs (%6.1f MB) open", logs, QFileInfo(file).size() / 1e6);
    bench::printPairs(label, opens, kOpenAim);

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
    out.click = bench::spreadOf(clicks).median;

    // Save: one log changed and saved, the peer's one attribute changed and saved.
    main.tvLogs()->selectNode(logs / 2);
    main.tvLogs_Click();
    pugi::xml_document xml;
    const QByteArray peerPath = path + ".pugi";
    const QByteArray peerFolder = QFile::encodeName(QFileInfo(file).absolutePath());
    if (!xml.load_file(path.constData()))
        return false;
    pugi::xml_node dataset = xml.document_element().first_child();
    pugi::xml_attribute peerLabel = dataset.attribute("Label") ? dataset.attribute("Label") : dataset.append_attribute("Label");
    int change = 0;
    auto saveOurs = [&] {
        return elapsedMs([&] {
            activeDocument->inputvalue(1)->setEditText(QString("Changed %1").arg(++change));
            activeDocument->modified(true);
            return main.mnuFileSave_Click() && !activeDocument->changeddata();
        });
    };
    auto savePeer = [&] {
        return elapsedMs([&] {
            peerLabel.set_value(("Changed " + std::to_string(++change)).c_str());
            return pugiSave(xml, peerPath, peerFolder);
        });
    };
    bench::PairedTimes saves;
    if (!bench::timePairs(2, runs, saveOurs, savePeer, saves))
        return false;
    std::snprintf(label, sizeof label, "%5d logs (%6.1f MB) save", logs, QFileInfo(file).size() / 1e6);
    bench::printPairs(label, saves, kSaveAim);
    QFile::remove(QString::fromLocal8Bit(peerPath));
    return main.tvLogs()->nodeCount() == logs;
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
    bench::keepFreedMemory();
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
    std::vector<int> sizes;
    int runs = 0;
    std::string profile;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--profile") == 0 && i + 1 < argc)
            profile = argv[++i];
        else if (std::atoi(argv[i]) >= 10)
            sizes.push_back(std::atoi(argv[i]) / 10 * 10);
    }
    if (sizes.empty())
        sizes = {10, 200, 5300};

    const QString base = home.path() + "/project-10.stk";
    if (!buildProject(base, 10)) {
        std::fprintf(stderr, "building the 10-log project failed\n");
        return 1;
    }
    registry::saveSetting(registry::kSettingsApp, registry::kSettingsSection, "AutoCheckForUpdates", "False");
    prepareProgram({});
    frmMain main;
    main.show();
    main.LoadNewDoc();

    std::printf("load average at the start: %s\n", bench::loadAverage().c_str());
    std::vector<double> clicks;
    for (const int logs : sizes) {
        const QString file = home.path() + QString("/project-%1.stk").arg(logs);
        if (logs != 10 && !repeatLogs(base, 10, file, logs)) {
            std::fprintf(stderr, "building the %d-log project failed\n", logs);
            return 1;
        }
        if (!profile.empty()) {
            if (!repeatOurs(main, logs == 10 ? base : file, logs, runs ? runs : 15, profile))
                return 1;
            continue;
        }
        Figures figures;
        if (!timeProject(main, logs == 10 ? base : file, logs, runs ? runs : logs > 1000 ? 7 : 15, figures)) {
            std::fprintf(stderr, "timing the %d-log project failed\n", logs);
            return 1;
        }
        clicks.push_back(figures.click);
        std::printf("%5d logs: click on a log %.2f ms (median); load average now %s\n", logs, figures.click,
                    bench::loadAverage().c_str());
        if (logs != 10)
            QFile::remove(file);
    }
    if (clicks.size() > 1)
        std::printf("click on a log, %d logs against %d: ratio %.2f\n", sizes.back(), sizes.front(),
                    clicks.back() / clicks.front());
    return 0;
}
