// Times material fills as users wait on them: whole pages drawn on the printer backend
// and written out as PDF (EndDoc included). For each material, a page of ten 1 by 10
// inch columns of it, as a median of repeated pages, per fill; then a page of 120 boxes
// cycling through every material, paired in each repetition with its peer: the same
// page's calls, recorded once, drawn by a bare QPainter on a 600-dpi QPdfWriter.
// Aims: mean per fill under 2 ms, worst under 5 ms.
#include "BarePainterPeer.h"
#include "BenchProgram.h"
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

// The job the fills draw for: the printer's hatch cell.
const stratik::PrintJobState& printerJob()
{
    static const stratik::PrintJobState job = [] {
        stratik::PrintJobState j;
        j.hatchSize = 25;
        j.templateState.resetLegends();
        j.templateState.legendSymbols << "" << "Granite" << "Unused";
        return j;
    }();
    return job;
}
qint64 lastPdfBytes = 0;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Milliseconds for one page drawn by draw (device pixels) and written out.
double onePageMs(const std::function<void(draw::DrawingSurface&)>& draw)
{
    QElapsedTimer timer;
    timer.start();
    draw::PrinterSettings settings;
    settings.pdfFileName = pdfFile;
    draw::PrinterSurface printer(settings);
    printer.setScaleMode(draw::kPixels);
    draw(printer);
    printer.EndDoc();
    const double ms = timer.nsecsElapsed() / 1e6;
    lastPdfBytes = QFileInfo(pdfFile).size();
    return ms;
}

// The same, median of kRepeats.
double pageMs(const std::function<void(draw::DrawingSurface&)>& draw)
{
    std::vector<double> times;
    for (int r = 0; r < kRepeats; ++r)
        times.push_back(onePageMs(draw));
    return median(times);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir home;
    bench::setUpProgramHome(home);  // without the component, pattern fills draw nothing
    stratik::resetPrintValues();
    pdfFile = home.path() + "/bench.pdf";

    // An empty page written out, subtracted from the per-fill figures.
    const double emptyPage = pageMs([](draw::DrawingSurface&) {});
    std::printf("empty page written out: %.2f ms (median of %d)\n\n", emptyPage, kRepeats);
    std::printf("%-20s %14s %10s\n", "material", "ms per fill", "PDF KiB");
    std::vector<double> perFill;
    const QByteArray only = qgetenv("RENDER_BENCH_ONLY");  // one material, for profiling
    for (const char* name : kMaterials) {
        if (!only.isEmpty() && only != name) continue;
        const double page = pageMs([name](draw::DrawingSurface& p) {
            for (int c = 0; c < 10; ++c)
                stratik::HatchBox(p, printerJob(), 300 + 450 * c, 600, 300 + 450 * c + 600 - 1, 6600,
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

    // A page of 120 boxes, 0.6 by 0.8 inch, 12 across and 10 down, of every material.
    const auto page = [](draw::DrawingSurface& p) {
        for (int i = 0; i < 120; ++i) {
            const double x = 150 + (i % 12) * 380, y = 300 + (i / 12) * 570;
            stratik::HatchBox(p, printerJob(), x, y, x + 360, y + 480,
                              QString::fromLatin1(kMaterials[i % kMaterialCount]));
        }
    };
    bench::CallRecorder recorder(600, 8.5, 11, draw::kPixels);
    page(recorder);
    if (!recorder.finish())
        return 1;
    const QString peerFile = home.path() + "/peer.pdf";
    std::vector<double> ours, peer, ratios;
    for (int r = 0; r < kRepeats; ++r) {
        ours.push_back(onePageMs(page));
        QElapsedTimer timer;
        timer.start();
        // The program's PDF is written durably (synced, renamed, folder synced): so is the peer's.
        if (!bench::drawOnPdfWriterDurably(recorder, peerFile)) {
            std::fprintf(stderr, "the peer's PDF could not be written\n");
            return 1;
        }
        peer.push_back(timer.nsecsElapsed() / 1e6);
        ratios.push_back(ours.back() / peer.back());
    }
    std::printf("page of 120 fills: %.1f ms (%lld KiB); the same calls on a bare QPdfWriter, finished as durably: %.1f ms (%lld KiB); "
                "paired ratio %.2fx (medians of %d)\n",
                median(ours), lastPdfBytes / 1024, median(peer), QFileInfo(peerFile).size() / 1024, median(ratios),
                kRepeats);
    return 0;
}
