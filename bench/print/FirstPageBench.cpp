// The wait for the preview's first page as the log grows: the Print Preview command
// (code 3: the key page, then the log sheets) on the generated logs of print_bench
// (bench/common/GeneratedLog.h), until its first page is painted.
//
// Every measurement runs in a program of its own, started afresh (the clock starts at
// the command, after the program and the log are loaded and the log's window has been
// painted, as it is before the user can give a command), and ends its program once
// the first page is painted. Each repetition runs every log, the order turned round
// from one repetition to the next; the peer of each log is the shortest log's first
// page in the same repetition, so the ratio says how much the log's length adds to
// the wait. Aim: the first page under 300 ms at every length.
//
// --memory runs each log's whole preview once more and prints what its stored pages
// hold in memory and the program's resident high-water mark. Arguments: the logs
// (feet, or "deep"; default 50 5000 deep). FIRST_PAGE_BENCH_REPETITIONS sets the
// repetitions (default 7). QT_QPA_PLATFORM chooses the display (offscreen by default).
#include "BenchProgram.h"
#include "core/TemplateState.h"
#include "GeneratedLog.h"
#include "PairedTiming.h"
#include "document/DatasetLoader.h"
#include "document/WindowLog.h"
#include "document/frmDocument.h"
#include "print/MaterialLegend.h"
#include "print/PrintJob.h"
#include "print/SamplerLegend.h"
#include "render/PrintJobState.h"

#include <draw/PrinterSettings.h>
#include <preview/frmPrintPreview.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr double kAimMs = 300;

// Takes the time once the preview's page view has painted stored page 1 (the paint is
// run here, so the time taken includes it); the job's pages are laid out before the first.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(const QElapsedTimer& timer) : timer_(timer) {}
    bool eventFilter(QObject* object, QEvent* event) override
    {
        frmPrintPreview* window = frmPrintPreview::existing();
        if (ms >= 0 || event->type() != QEvent::Paint || !window || object != window->picture() ||
            window->pageOnShow() != 1)
            return false;
        object->event(event);  // QObject::event is public; the widget paints here
        ms = timer_.nsecsElapsed() / 1e6;
        std::printf("%.3f ", ms);
        std::fflush(stdout);
        return true;
    }

    // The milliseconds to the first page; negative until it is painted.
    double ms = -1;

private:
    const QElapsedTimer& timer_;
};

// The high-water mark of this process's resident memory, in megabytes.
double peakMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

// One preview of the log in this program: prints the milliseconds to its first page
// and ends the program there; with whole, lets the job end and prints its pages, what
// the stored pages hold in memory and the peak. Non-zero on failure.
int runOne(const QString& logName, bool whole)
{
    QTemporaryDir home;
    if (!bench::setUpProgramHome(home))
        return 1;
    const QString templ = home.path() + "/templates/Bench.tpl";
    const QString document = home.path() + "/bench.stk";
    QFile doc(document);
    if (!bench::writeTemplate(templ) || !doc.open(QIODevice::WriteOnly) ||
        doc.write(bench::generatedLog(home.path(), bench::shapeOf(logName)).toUtf8()) <= 0)
        return 1;
    doc.close();
    bench::BenchSession session;
    stratik::frmDocument& window = session.window();
    if (!stratik::loadxml(window, document, 0, nullptr))
        return 1;
    window.setCaption(document);
    // As in the program, the log's window is on screen, painted, before any command.
    window.show();
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 5000 && !(window.windowHandle() && window.windowHandle()->isExposed()))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    QCoreApplication::processEvents();
    window.repaint();
    stratik::buildSamplerLegend(templ, stratik::activeHeaderCaptions(), stratik::currentTemplate());
    stratik::buildMaterialLegend(templ, stratik::currentTemplate());

    QElapsedTimer timer;
    FirstPaint watch(timer);
    int sheets = 0;  // the sheets the job draws, as its progress window counts them
    if (!whole) {
        qApp->installEventFilter(&watch);
        // Once the first page is painted, the job is cancelled at its next step, as the
        // user's Cancel would: the later pages take the rest of a long job's minute.
        session.quiet.onProgress = [&](const QString& text, int steps) {
            if (text.startsWith(QLatin1String("Printing page")))
                sheets = steps;
            return watch.ms < 0;
        };
    }
    timer.start();
    stratik::printLogs({.pages = stratik::PrintPages::KeyAndLog, .preview = true});
    if (!whole) {
        // The command returns to the event loop, which paints what is not painted yet.
        while (watch.ms < 0 && timer.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        if (watch.ms >= 0 && sheets > 0) {
            std::printf("%d\n", sheets);
            std::fflush(stdout);
            std::_Exit(0);
        }
        const frmPrintPreview* shown = frmPrintPreview::existing();
        std::fprintf(stderr, "%s: no first page painted (%d pages stored, page %d on show, %d messages)\n",
                     qPrintable(logName), shown ? shown->storedPages() : -1, shown ? shown->pageOnShow() : -1,
                     session.quiet.messages);
        for (const QString& text : session.quiet.texts)
            std::fprintf(stderr, "  %s\n", qPrintable(text.simplified()));
        return 1;
    }
    const frmPrintPreview* shown = frmPrintPreview::existing();
    if (!shown)
        return 1;
    std::printf("%d pages in %.1f s: stored pages hold %.1f MB in memory; peak %.0f MB\n", shown->storedPages(),
                timer.nsecsElapsed() / 1e9, shown->storedBytesInMemory() / 1048576.0, peakMegabytes());
    return 0;
}

// Runs one measurement in a program of its own: its milliseconds, negative on failure,
// and the job's pages.
double inFreshProgram(const QString& logName, int& pages)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--one"), logName});
    child.waitForFinished(-1);
    const QStringList figures = QString::fromLatin1(child.readAllStandardOutput()).split(u' ');
    bool ok = false;
    const double ms = figures.size() == 2 ? figures[0].toDouble(&ok) : -1;
    pages = figures.value(1).trimmed().toInt();
    return ok && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0 ? ms : -1;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList logs = app.arguments().mid(1);
    if (logs.size() == 2 && (logs[0] == QLatin1String("--one") || logs[0] == QLatin1String("--whole")))
        return runOne(logs[1], logs[0] == QLatin1String("--whole"));
    const bool memory = logs.removeAll(QStringLiteral("--memory")) > 0;
    if (logs.isEmpty())
        logs = {QStringLiteral("50"), QStringLiteral("5000"), QStringLiteral("deep")};
    const int asked = qEnvironmentVariableIntValue("FIRST_PAGE_BENCH_REPETITIONS");
    const int repetitions = asked > 0 ? asked : 7;
    std::printf("The preview's first page (code 3) in a fresh program (%s), %d repetitions, logs in turn first\n",
                qPrintable(QGuiApplication::platformName()), repetitions);
    std::printf("aim: under %.0f ms at every length; peer: the %s-ft log's first page in the same repetition\n", kAimMs,
                qPrintable(logs.first()));
    std::printf("load at the start (1, 5, 15 min): %s\n", bench::loadAverage().c_str());
    std::fflush(stdout);
    std::vector<std::vector<double>> times(size_t(logs.size()));
    std::vector<int> pages(size_t(logs.size()));
    for (int r = 0; r < repetitions; ++r)
        for (qsizetype i = 0; i < logs.size(); ++i) {
            const qsizetype at = (i + r) % logs.size();
            const double ms = inFreshProgram(logs[at], pages[size_t(at)]);
            if (ms < 0) {
                std::fprintf(stderr, "%s: repetition %d failed\n", qPrintable(logs[at]), r + 1);
                return 1;
            }
            times[size_t(at)].push_back(ms);
        }
    for (qsizetype i = 0; i < logs.size(); ++i) {
        std::vector<double> ratios;
        for (size_t r = 0; r < times[size_t(i)].size(); ++r)
            ratios.push_back(times[size_t(i)][r] / times[0][r]);
        const bench::Spread ms = bench::spreadOf(times[size_t(i)]), ratio = bench::spreadOf(ratios);
        std::printf("%-6s %5d pages: first page %7.1f ms (middle half %.1f-%.1f, all %.1f-%.1f) | ratio to the %s-ft "
                    "log %.2fx (middle half %.2f-%.2f) | aim < %.0f ms: %s\n",
                    qPrintable(logs[i]), pages[size_t(i)], ms.median, ms.low, ms.high, ms.min, ms.max, qPrintable(logs.first()),
                    ratio.median, ratio.low, ratio.high, kAimMs, ms.median < kAimMs ? "holds" : "missed");
    }
    std::printf("load at the end (1, 5, 15 min): %s\n", bench::loadAverage().c_str());
    std::fflush(stdout);
    if (memory)
        for (const QString& log : logs) {
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedChannels);
            child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--whole"), log});
            child.waitForFinished(-1);
            std::fflush(stdout);
        }
    return 0;
}
