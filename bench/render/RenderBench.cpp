// Times material fills as users wait on them: whole pages drawn on the printer backend
// and written out as PDF (EndDoc included). For each material, a page of ten 1 by 10
// inch columns of it, as a median of repeated pages, per fill; then a page of 120 boxes
// cycling through every material, beside the same page of 120 solid boxes (the peer:
// what any fill costs at least). Aims: mean per fill under 2 ms, worst under 5 ms.
#include "render/PrintJobState.h"
#include "render/PrintValues.h"
#include "render/HatchPattern.h"
#include "render/MaterialFill.h"

#include <NorvaneXml.h>
#include <com/server.h>
#include <draw/PrinterSurface.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

const char* const kMaterials[] = {
    "Bentonite", "Bentonite (powder)", "User1", "User2", "User3", "Granite", "Unused", "Other", "Asphalt", "Grout",
    "Concrete", "SP", "SW", "SP-SM", "SW-SM", "SW-SC", "SP-SC", "SM", "SC", "SC/SM", "SM-ML", "SM-MH", "SC-CL",
    "SC-CH", "ML", "MH", "ML-MH", "OL", "OH", "OL-OH", "CL", "CH", "CL/ML", "CL-ML", "CH-MH", "CL-CH", "CL-OL",
    "CH-OH", "GP", "GW", "GM", "GC", "GC/GM", "GP-GM", "GW-GM", "GP-GC", "GW-GC", "GM-ML", "GM-MH", "GC-CL",
    "GC-CH"};
constexpr int kMaterialCount = int(std::size(kMaterials));
constexpr int kRepeats = 7;

QString pdfFile;
qint64 lastPdfBytes = 0;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Milliseconds for one page drawn by draw (device pixels) and written out, median of kRepeats.
double pageMs(const std::function<void(draw::PrinterSurface&)>& draw)
{
    std::vector<double> times;
    for (int r = 0; r < kRepeats; ++r) {
        QElapsedTimer timer;
        timer.start();
        draw::PrinterSettings settings;
        settings.pdfFileName = pdfFile;
        draw::PrinterSurface printer(settings);
        printer.setScaleMode(draw::kPixels);
        draw(printer);
        printer.EndDoc();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    lastPdfBytes = QFileInfo(pdfFile).size();
    return median(times);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir home;
    qputenv("STRATIK_HOME", home.path().toUtf8());
    qputenv("STRATIK_REGISTRY", (home.path() + "/registry").toUtf8());
    std::string error;
    if (FAILED(com::ensureRegistered(std::string(STRATIK_BIN_DIR_PATH) + "/libNorvaneXml.so", CLSID_XmlFactory,
                                     &error)))
        std::fprintf(stderr, "XML component not registered (%s): pattern fills draw nothing\n", error.c_str());
    stratik::hatchFile = QStringLiteral(STRATIK_BIN_DIR_PATH "/hatch.ini");
    if (!QFileInfo::exists(stratik::hatchFile))
        std::fprintf(stderr, "%s missing: build the shipped_files target\n", qPrintable(stratik::hatchFile));
    stratik::resetPrintValues();
    stratik::legendSymbols << "" << "Granite" << "Unused";
    stratik::printJob.hatchSize = 25;
    pdfFile = home.path() + "/bench.pdf";

    // An empty page written out, subtracted from the per-fill figures.
    const double emptyPage = pageMs([](draw::PrinterSurface&) {});
    std::printf("empty page written out: %.2f ms (median of %d)\n\n", emptyPage, kRepeats);
    std::printf("%-20s %14s %10s\n", "material", "ms per fill", "PDF KiB");
    std::vector<double> perFill;
    const QByteArray only = qgetenv("RENDER_BENCH_ONLY");  // one material, for profiling
    for (const char* name : kMaterials) {
        if (!only.isEmpty() && only != name) continue;
        const double page = pageMs([name](draw::PrinterSurface& p) {
            for (int c = 0; c < 10; ++c)
                stratik::HatchBox(p, stratik::printJob, 300 + 450 * c, 600, 300 + 450 * c + 600 - 1, 6600,
                                  QString::fromLatin1(name));
        });
        perFill.push_back(std::max(0.0, page - emptyPage) / 10);
        if (!only.isEmpty()) {  // kept for a look at what the fill writes
            QFile::remove(QDir::temp().filePath("render_bench.pdf"));
            QFile::copy(pdfFile, QDir::temp().filePath("render_bench.pdf"));
        }
        std::printf("%-20s %14.3f %10lld\n", name, perFill.back(), lastPdfBytes / 1024);
    }
    double sum = 0;
    for (double v : perFill) sum += v;
    std::printf("\nper fill: mean %.3f ms, median %.3f ms, worst %.3f ms (aims: mean 2 ms, worst 5 ms)\n",
                sum / perFill.size(), median(perFill), *std::max_element(perFill.begin(), perFill.end()));

    // A page of 120 boxes, 0.6 by 0.8 inch, 12 across and 10 down.
    auto boxes = [](const std::function<void(draw::PrinterSurface&, double, double, double, double, int)>& fill) {
        return [fill](draw::PrinterSurface& p) {
            for (int i = 0; i < 120; ++i) {
                const double x = 150 + (i % 12) * 380, y = 300 + (i / 12) * 570;
                fill(p, x, y, x + 360, y + 480, i);
            }
        };
    };
    const double fills = pageMs(boxes([](draw::PrinterSurface& p, double x1, double y1, double x2, double y2, int i) {
        stratik::HatchBox(p, stratik::printJob, x1, y1, x2, y2, QString::fromLatin1(kMaterials[i % kMaterialCount]));
    }));
    const qint64 fillBytes = lastPdfBytes;
    const double solid = pageMs(boxes([](draw::PrinterSurface& p, double x1, double y1, double x2, double y2, int) {
        p.Box(x1, y1, x2, y2, true);
    }));
    std::printf("page of 120 fills: %.1f ms (%lld KiB); page of 120 solid boxes: %.1f ms; ratio %.1fx\n", fills,
                fillBytes / 1024, solid, fills / solid);
    return 0;
}
