// The wait for a short log's first page in a program that has not printed yet: the
// Print Preview command (code 2) until its first page is painted, paired with the same
// log printed to a PDF file until the file is written. A 15-foot log (8 layers of
// 30-word descriptions, 3 samples) through the shipped boring log template: one page.
//
// Every measurement runs in a program of its own, started afresh (the clock starts at
// the command, after the program and the log are loaded and the log's window has been
// painted, as it is before the user can give a command); each repetition runs the PDF
// and the preview, in turn first. The table gives the medians and the median of the
// paired ratios (preview / PDF). Aim: the preview no slower than the PDF (ratio <= 1).
// FIRST_PAGE_BENCH_REPETITIONS sets the repetitions (default 11); QT_QPA_PLATFORM
// chooses the display (offscreen by default; xcb on a real or virtual display).
#include "BenchProgram.h"
#include "document/DatasetLoader.h"
#include "document/WindowLog.h"
#include "document/frmDocument.h"
#include "print/MaterialLegend.h"
#include "print/PrintJob.h"
#include "print/SamplerLegend.h"

#include <draw/PrinterSettings.h>
#include <preview/frmPrintPreview.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

QString shortLog()
{
    static const char* const kWords[] = {"silty", "SAND", "with", "gravel", "brown", "moist", "dense",
                                         "fine",  "to",   "coarse", "trace", "clay", "gray", "stiff"};
    QString x = "<Document Title=\"Stratik\" Version=\"2.9.70\"><Dataset Label=\"SHORT-1\" FontSizeOverride=\"Default\">"
                "<Template Name=\"Bench\"></Template><Units Input=\"ft/in\" Output=\"ft/in\"></Units>"
                "<Figure Number=\"A-1\" Date=\"June 2026\"></Figure><Header>"
                "<Data Index=\"1\" Value=\"Benchmark project\"></Data><Data Index=\"4\" Value=\"SHORT-1\"></Data>"
                "<Data Index=\"16\" Value=\"15 feet\"></Data></Header><Soil_Layers>";
    static const char* const kSoils[] = {"SM", "CL", "SP", "ML"};
    for (int i = 0; i < 8; ++i) {
        QStringList words;
        for (int w = 0; w < 30; ++w)
            words << QLatin1String(kWords[(i * 5 + w * 3) % std::size(kWords)]);
        x += QStringLiteral("<Data Top=\"%1\" Type=\"Known (---)\" Bottom=\"\" Soil_Type=\"%2\" Consistency=\"stiff\" "
                            "Description=\"%3\" FontSize=\"Default\"></Data>")
                 .arg(i * 1.75)
                 .arg(QLatin1String(kSoils[i % 4]), words.join(' '));
    }
    x += "<Data Top=\"15\" Type=\"Bottom\" Soil_Type=\"\" Description=\"Bottom of Boring at 15 feet\"></Data>"
         "</Soil_Layers><Samples>";
    for (int i = 0; i < 3; ++i)
        x += QStringLiteral("<Data Top=\"%1\" Type=\"SPT\" Number=\"%2\" Length=\"18\" Blows=\"5-8-12\" Consistency=\"\" "
                            "Lab1=\"12\" Remarks=\"moist\" Style=\"Normal\" Offset=\"0\" FontSize=\"Default\"></Data>")
                 .arg(i * 5 + 1)
                 .arg(i + 1);
    x += "</Samples></Dataset></Document>";
    return x;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Notes when the preview's page view has painted stored page 1: the paint is run here,
// so the time taken includes it. The clock stops only when the event loop pass that
// painted it has ended, after the window's picture was handed to the display.
class FirstPaint : public QObject {
public:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        const frmPrintPreview* window = frmPrintPreview::existing();
        if (painted || event->type() != QEvent::Paint || !window || object != window->picture() ||
            window->pageOnShow() != 1)
            return false;
        object->event(event);  // QObject::event is public; the widget paints here
        painted = true;
        return true;
    }
    bool painted = false;
};

// One measurement in this program: milliseconds from the command to the first page
// shown (preview) or the file written (pdf); negative when it failed.
double runOne(bool preview)
{
    QTemporaryDir home;
    if (!bench::setUpProgramHome(home))
        return -1;
    const QString templ = home.path() + "/templates/Bench.tpl";
    const QString document = home.path() + "/short.stk";
    QFile::remove(templ);
    QFile doc(document);
    if (!QFile::copy(QStringLiteral(STRATIK_SOURCE_DIR_PATH "/shipped/files/templates/Standard Boring Log.tpl"), templ) ||
        !doc.open(QIODevice::WriteOnly) || doc.write(shortLog().toUtf8()) <= 0)
        return -1;
    doc.close();
    bench::BenchSession session;
    stratik::frmDocument& window = session.window();
    if (!stratik::loadxml(window, document, 0, nullptr))
        return -1;
    window.setCaption(document);
    // As in the program, the log's window is on screen, painted, before any command.
    window.show();
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 5000 && !(window.windowHandle() && window.windowHandle()->isExposed()))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    QCoreApplication::processEvents();
    window.repaint();
    stratik::buildSamplerLegend(templ, stratik::activeHeaderCaptions());
    stratik::buildMaterialLegend(templ);
    draw::PrinterSettings settings;
    settings.pdfFileName = home.path() + "/short.pdf";
    stratik::printerChoice() = settings;

    FirstPaint watch;
    qApp->installEventFilter(&watch);
    QElapsedTimer timer;
    timer.start();
    stratik::printLogs({.pages = stratik::PrintPages::Log, .preview = preview});
    // The command returns to the event loop, which paints what is not painted yet.
    while (preview && !watch.painted && timer.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    const double ms = timer.nsecsElapsed() / 1e6;
    const bool done = preview ? watch.painted : QFileInfo(settings.pdfFileName).size() > 0;
    if (!done || session.quiet.messages > 0)
        return -1;
    return ms;
}

// The system's load averages, for reading the figures: the machine is shared.
QString machineLoad()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("unknown");
    return QString::fromLatin1(file.readLine()).section(u' ', 0, 2);
}

// Runs one measurement in a program of its own.
double inFreshProgram(const char* mode)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(mode)});
    child.waitForFinished(-1);
    bool ok = false;
    const double ms = QString::fromLatin1(child.readAllStandardOutput()).trimmed().toDouble(&ok);
    return ok && child.exitCode() == 0 ? ms : -1;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc > 1) {
        const double ms = runOne(QLatin1String(argv[1]) == QLatin1String("preview"));
        std::printf("%.3f\n", ms);
        return ms < 0;
    }
    const int asked = qEnvironmentVariableIntValue("FIRST_PAGE_BENCH_REPETITIONS");
    const int repetitions = asked > 0 ? asked : 11;
    std::printf("A 15-foot log's first page in a fresh program (%s), %d repetitions; medians\n",
                qPrintable(QGuiApplication::platformName()), repetitions);
    std::printf("aim: the preview's first page shown no later than the PDF written (ratio <= 1)\n");
    std::printf("machine load (1, 5, 15 min): %s\n", qPrintable(machineLoad()));
    std::fflush(stdout);
    std::vector<double> pdf, preview, ratios;
    for (int r = 0; r < repetitions; ++r) {
        const bool previewFirst = r % 2;
        const double a = inFreshProgram(previewFirst ? "preview" : "pdf");
        const double b = inFreshProgram(previewFirst ? "pdf" : "preview");
        const double pdfMs = previewFirst ? b : a, previewMs = previewFirst ? a : b;
        if (pdfMs < 0 || previewMs < 0) {
            std::fprintf(stderr, "repetition %d failed\n", r + 1);
            return 1;
        }
        pdf.push_back(pdfMs);
        preview.push_back(previewMs);
        ratios.push_back(previewMs / pdfMs);
    }
    std::printf("pdf written %8.1f ms | preview's first page shown %8.1f ms | paired ratio %.2fx\n", median(pdf),
                median(preview), median(ratios));
    std::printf("machine load (1, 5, 15 min): %s\n", qPrintable(machineLoad()));
    return 0;
}
