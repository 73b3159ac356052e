// Prints generated logs of 50, 500, 1500 and 5000 feet (a layer of 40-word
// descriptions every 2 feet, a sample with laboratory values and remarks every 5 feet,
// a two-pipe well with slotted intervals and backfill, 10 pictures) and a log of
// 100,000 thin layers (one a foot, 6-word descriptions), through a template with
// every column enabled, Range1 20 and Range2 30, with code 3 (the key page and the log
// sheets), to a PDF at 600 dpi; the 500-foot log also into the preview control. Each
// log and mode runs in a process of its own.
//
// The peer draws the same primitives with a bare QPainter: the job is recorded once on
// a recording surface at the mode's resolution, and each recorded call (line, box,
// circle, arc, polygon, text, rotated text, picture) is replayed with the QPainter call
// a plain program would make (a run of filled dots as round pen tips in one call), on
// a QPdfWriter at 600 dpi or on a 120-dpi image. The peer's PDF is finished as the
// program finishes its own: written under another name, synced, renamed over the
// file, the folder synced.
// Each repetition times ours and the peer, in turn first, after an untimed run of each, on a
// heap that keeps what is freed (bench/common/PairedTiming.h); the
// table gives the medians, the time per page and the median of the paired ratios, and
// the resident high-water mark of the program after one untimed print of its own.
// Aims: PDF within 1.2x its peer at every depth, with the time per page flat from 50
// to 5000 feet; the preview at least as fast as the PDF, within 3x its peer, at most
// 0.5 MB per stored page. PRINT_BENCH_REPETITIONS sets the repetitions (default 7;
// the 100,000-layer log runs once unless it is set); PRINT_BENCH_KEEP names a folder
// that keeps both PDFs.
#include "BarePainterPeer.h"
#include "core/TemplateState.h"
#include "BenchProgram.h"
#include "GeneratedLog.h"
#include "PairedTiming.h"
#include "document/DatasetLoader.h"
#include "core/ProgramState.h"
#include "document/WindowLog.h"
#include "document/frmDocument.h"
#include "print/MaterialLegend.h"
#include "print/PrintJob.h"
#include "render/PrintJobState.h"
#include "render/PrintValues.h"
#include "print/SamplerLegend.h"
#include "render/HatchPattern.h"
#include "render/LogReader.h"

#include <NorvaneXml.h>
#include <com/server.h>
#include <draw/PrinterSettings.h>
#include <draw/StoredPage.h>
#include <preview/QV_PageView.h>
#include <preview/frmPrintPreview.h>
#include <ui/DialogResponder.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>
#include <string>

namespace {

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}


int runOne(const QString& mode, const QString& logName)
{
    const bool preview = mode == QLatin1String("preview");
    const bench::LogShape shape = bench::shapeOf(logName);
    QTemporaryDir home;
    if (!bench::setUpProgramHome(home))
        return 1;
    const QString templ = home.path() + "/templates/Bench.tpl";
    const QString document = home.path() + "/bench.stk";
    QFile doc(document);
    if (!bench::writeTemplate(templ) || !doc.open(QIODevice::WriteOnly) || doc.write(bench::generatedLog(home.path(), shape).toUtf8()) <= 0) {
        std::fprintf(stderr, "could not write the benchmark files\n");
        return 1;
    }
    doc.close();

    bench::BenchSession session;
    stratik::frmDocument& window = session.window();
    QString loadError;
    if (!stratik::loadxml(window, document, 0, &loadError)) {
        std::fprintf(stderr, "could not load the log: %s\n", qPrintable(loadError));
        return 1;
    }
    window.setCaption(document);
    stratik::buildSamplerLegend(templ, stratik::activeHeaderCaptions(), stratik::currentTemplate());
    stratik::buildMaterialLegend(templ, stratik::currentTemplate());

    const QString keep = qEnvironmentVariable("PRINT_BENCH_KEEP");
    const QString pdf = (keep.isEmpty() ? home.path() : keep) + "/bench.pdf";
    const QString peerFile = (keep.isEmpty() ? home.path() : keep) + "/peer.pdf";
    draw::PrinterSettings settings;
    settings.pdfFileName = pdf;

    // The memory our print needs, read before the recording below raises the
    // high-water mark: one untimed run.
    stratik::printerChoice() = settings;
    stratik::printLogs({.pages = stratik::PrintPages::KeyAndLog, .preview = preview});
    const double peak = peakMegabytes();
    double storedKb = 0;
    if (preview) {
        const frmPrintPreview& shown = *frmPrintPreview::existing();
        for (int page = 1; page <= shown.storedPages(); ++page)
            storedKb = std::max(storedKb, shown.page(page).byteSize() / 1024.0);
    }

    // The primitives of the job, recorded once where the job draws them.
    const stratik::LogReader log = stratik::readLog(window);
    bench::CallRecorder recorder(preview ? 120 : 600, 8.5, 11, preview ? draw::kInches : draw::kTwips);
    stratik::printLog({&log, nullptr, &recorder, nullptr, &stratik::currentTemplate()}, {.pages = stratik::PrintPages::KeyAndLog, .preview = preview});
    if (!recorder.finish())
        return 1;
    const int pages = recorder.newPages();

    const int asked = qEnvironmentVariableIntValue("PRINT_BENCH_REPETITIONS");
    const int repetitions = std::max(1, asked ? asked : logName == QLatin1String("deep") ? 1 : 7);
    // Our print, timed in milliseconds; negative when it printed nothing.
    std::shared_ptr<const stratik::PrintJobState> timedJob;
    auto runOurs = [&](int run) {
        // A job takes the chosen PDF file once (the next one asks again): choose it for
        // each run, and see that each run wrote it.
        QFile::remove(pdf);
        stratik::printerChoice() = settings;
        // The program keeps no job once it is printed: neither does the bench, beyond
        // reading its page count, so the timed job finds the heap as the program's would.
        timedJob.reset();
        QElapsedTimer timer;
        timer.start();
        timedJob = stratik::printLogs({.pages = stratik::PrintPages::KeyAndLog, .preview = preview});
        if (preview)
            frmPrintPreview::existing()->picture()->repaint();  // the first page on screen
        const double ms = timer.nsecsElapsed() / 1e6;
        if (preview ? frmPrintPreview::existing()->storedPages() != pages : QFileInfo(pdf).size() == 0) {
            std::fprintf(stderr, "%s: run %d printed nothing\n", qPrintable(logName), run);
            return -1.0;
        }
        return ms;
    };
    auto runPeer = [&] {
        QFile::remove(peerFile);
        QElapsedTimer timer;
        timer.start();
        if (preview) {
            bench::drawOnImage(recorder);
        } else if (!bench::drawOnPdfWriterDurably(recorder, peerFile)) {
            std::fprintf(stderr, "%s: the peer's PDF could not be written\n", qPrintable(logName));
            return -1.0;
        }
        return timer.nsecsElapsed() / 1e6;
    };
    // Each repetition runs both, in turn first: whichever runs second finds the caches
    // and the processor as the first left them. One untimed pair first warms both
    // on the heap that keeps what they free (neither pays first touches inside the clock).
    std::vector<double> ours, peer, ratios;
    if (runPeer() < 0)
        return 1;
    for (int r = 0; r < repetitions; ++r) {
        const bool peerFirst = r % 2;
        const double peerBefore = peerFirst ? runPeer() : 0;
        const double oursMs = runOurs(r + 1);
        if (oursMs < 0)
            return 1;
        const double peerMs = peerFirst ? peerBefore : runPeer();
        if (peerMs < 0)
            return 1;
        ours.push_back(oursMs);
        peer.push_back(peerMs);
        ratios.push_back(oursMs / peerMs);
    }
    const int printed = timedJob ? timedJob->pageCount + 1 : 0;
    const QString label = logName == QLatin1String("deep") ? QStringLiteral("100k layers") : logName + " ft";
    if (pages != printed)
        std::fprintf(stderr, "the recorded job has %d pages, the timed ones %d\n", int(pages), printed);
    // Each message the runs showed (a deep log asks whether to print its many pages, and
    // is answered Yes), once with its count.
    QStringList shown = session.quiet.texts;
    shown.removeDuplicates();
    for (const QString& text : shown)
        std::fprintf(stderr, "%s: message shown %lld times (answered Yes/OK): %s\n", qPrintable(label),
                     session.quiet.texts.count(text), qPrintable(text.simplified()));
    const double oursMs = median(ours), peerMs = median(peer);
    const bench::Spread ratio = bench::spreadOf(ratios);
    const double aim = preview ? 3.0 : 1.2;
    std::printf("%-7s %-11s %5d pages | ours %9.1f ms %6.2f ms/page | peer %9.1f ms %6.2f ms/page | paired ratio %.2fx "
                "(middle half %.2f-%.2f, all %.2f-%.2f), aim <= %.1fx: %s | load %s | our peak %.1f MB",
                qPrintable(mode), qPrintable(label), printed, oursMs, oursMs / printed, peerMs, peerMs / printed,
                ratio.median, ratio.low, ratio.high, ratio.min, ratio.max, aim, ratio.median <= aim ? "holds" : "missed",
                bench::loadAverage().c_str(), peak);
    if (preview)
        std::printf(" | largest stored page %.0f KB\n", storedKb);
    else
        std::printf(" | PDF %lld KB, peer's %lld KB\n", QFileInfo(pdf).size() / 1024, QFileInfo(peerFile).size() / 1024);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    bench::keepFreedMemory();
    QApplication app(argc, argv);
    if (argc > 2)
        return runOne(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    std::printf("Generated logs, every column, code 3; medians of paired repetitions\n");
    std::printf("aims: pdf within 1.2x its peer at every depth, time per page flat from 50 to 5000 ft; preview within 3x "
                "its peer, as fast as the pdf, <= 512 KB a page\n");
    std::fflush(stdout);
    int failed = 0;
    const std::pair<const char*, const char*> runs[] = {{"pdf", "50"},   {"pdf", "500"},  {"pdf", "1500"},
                                                        {"pdf", "5000"}, {"pdf", "deep"}, {"preview", "500"}};
    for (const auto& [mode, logName] : runs) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(mode), QString::fromLatin1(logName)});
        child.waitForFinished(-1);
        failed += child.exitCode() != 0;
    }
    return failed;
}
