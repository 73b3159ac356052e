// Prints a generated 500-foot log (250 layers of 40-word descriptions, 100 samples
// with laboratory values and remarks, a two-pipe well with slotted intervals and
// backfill, 10 pictures) through a template with every column enabled, Range1 20 and
// Range2 30, with code 3 (the key page and 17 log pages): once to a PDF at 600 dpi and
// once into the preview control, each in a process of its own so that its peak
// memory is its own. Targets: at least 10 pages per second to PDF, the preview at
// least as fast.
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

#include <NorvaneXml.h>
#include <com/server.h>
#include <draw/PrinterSettings.h>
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

#include <cstdio>
#include <string>

namespace {

constexpr int kPages = 18;

class BenchLink : public stratik::MainWindowLink {
public:
    QString currentTemplateName() const override { return QStringLiteral("Bench"); }
    QString activeDocumentCaption() const override { return stratik::commandDocumentCaption(); }
    QStringList templateNodeTexts() const override { return {QStringLiteral("Bench")}; }
    void selectTemplateNode(int) override {}
    void fillrecords(const QString&) override {}
    int logNodeCount() const override { return 0; }
    void selectLogNode(int) override {}
    void showModifiedIcon(bool) override {}
    bool isMinimized() const override { return false; }
    bool saveActiveDocument() override { return true; }
    void applySelectedTemplate() override {}
};

// Message boxes (the undefined-sampler note) are counted, not shown.
class QuietResponder : public ui::DialogResponder {
public:
    int messages = 0;
    ui::Answer message(const ui::MessageRequest&) override { return ++messages, ui::Answer::Ok; }
    QString input(const ui::InputRequest&) override { return {}; }
    ui::FileResult file(const ui::FileRequest&, bool) override { return {}; }
    bool printer(QPrinter&, const QString&) override { return false; }
    int dialog(QDialog&) override { return 0; }
};

QString attr(const QString& name, const QString& value)
{
    QString escaped = value;
    escaped.replace('&', "&amp;").replace('"', "&quot;").replace('<', "&lt;");
    return QStringLiteral(" %1=\"%2\"").arg(name, escaped);
}

QString words(int count, int seed)
{
    static const char* const kWords[] = {"silty",  "SAND",   "with",    "gravel", "brown",  "moist", "dense",
                                         "fine",   "to",     "coarse",  "grained", "trace", "clay",  "lenses",
                                         "gray",   "wet",    "medium",  "stiff",  "lean",   "CLAY",  "oxidized"};
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << QLatin1String(kWords[(seed * 7 + i * 3) % std::size(kWords)]);
    return out.join(' ');
}

QString generatedLog(const QString& folder)
{
    static const char* const kSoils[] = {"SM", "CL", "SP", "ML", "GW", "SW-SM", "CH", "GP", "SC", "MH"};
    static const char* const kTypes[] = {"Known (---)", "Inferred (- -)", "Known (---)", "Queried (-?-)"};
    static const char* const kSamplers[] = {"SPT", "Modified California", "Shelby Tube", "Grab Sample"};
    QString x = "<Document Title=\"Stratik\" Version=\"2.9.70\"><Dataset Label=\"BENCH-1\" FontSizeOverride=\"Default\">"
                "<Template Name=\"Bench\"></Template><Units Input=\"ft/in\" Output=\"ft/in\"></Units>"
                "<Figure Number=\"A-1\" Date=\"June 2026\"></Figure><Header>";
    const std::pair<int, const char*> header[] = {
        {1, "Benchmark project"}, {4, "BENCH-1"}, {8, "14.5 ft ATD, 12.0 ft after 24 hours"},
        {16, "500 feet"},         {17, "212.5 feet"}};
    for (const auto& [index, value] : header)
        x += "<Data" + attr("Index", QString::number(index)) + attr("Value", value) + "></Data>";
    x += "</Header><HeaderChecks><Sampler Auto=\"0\"></Sampler><Depth Auto=\"0\"></Depth></HeaderChecks><Soil_Layers>";
    for (int i = 0; i < 250; ++i)
        x += "<Data" + attr("Top", QString::number(2 * i)) + attr("Type", kTypes[i % 4]) + attr("Bottom", "") +
             attr("Soil_Type", kSoils[i % 10]) + attr("Consistency", i % 2 ? "medium dense" : "stiff") +
             attr("Description", words(40, i)) + attr("FontSize", "Default") + "></Data>";
    x += "<Data Top=\"500\" Type=\"Bottom\" Soil_Type=\"\" Description=\"Bottom of Boring at 500 feet\"></Data>";
    x += "</Soil_Layers><Samples>";
    for (int i = 0; i < 100; ++i) {
        x += "<Data" + attr("Top", QString::number(5 * i + 1)) + attr("Type", kSamplers[i % 4]) +
             attr("Number", QString::number(i + 1)) + attr("Length", "18") + attr("Blows", "5-8-12") +
             attr("Consistency", "");
        for (int lab = 1; lab <= 7; ++lab)
            x += attr(QStringLiteral("Lab%1").arg(lab), lab % 2 ? QStringLiteral("%1").arg(10 + i % 20) : "45:12");
        x += attr("Remarks", words(12, i)) + attr("Style", "Normal") + attr("Offset", "0") +
             attr("FontSize", "Default") + "></Data>";
    }
    x += "</Samples><Images>";
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter(&picture).drawEllipse(20, 20, 360, 260);
    for (int i = 0; i < 10; ++i) {
        const QString file = folder + QStringLiteral("/picture%1.png").arg(i);
        picture.save(file);
        x += "<Data" + attr("Top", QString::number(50 * i + 10)) +
             attr("Column", i % 2 ? "Remarks" : "Material Description") + attr("Justify", "Center") +
             attr("Height", "4") + attr("Filename", file) + "></Data>";
    }
    x += "</Images><Well_Completion txtCasing0=\"214.5\" txtCasing1=\"214\" txtStickup=\"2\" txtStickup2=\"1.5\" "
         "txtStickupProtector=\"3\" OffsetDepth=\"0\" chkDoubleCasing=\"0\">"
         "<Pipe1 Enabled=\"1\" Depth=\"480\" WellBox=\"1\" EndCap=\"1\">"
         "<SlottedSections Top=\"400\" Bottom=\"480\"></SlottedSections></Pipe1>"
         "<Pipe2 Enabled=\"1\" Depth=\"300\" WellBox=\"1\" EndCap=\"1\">"
         "<SlottedSections Top=\"250\" Bottom=\"300\"></SlottedSections></Pipe2>";
    const std::pair<int, const char*> fills[] = {{0, "Concrete"},  {2, "Grout"}, {200, "Bentonite (chips)"},
                                                 {240, "Sand"},    {310, "Grout"}, {390, "Sand"}};
    for (size_t k = 0; k < std::size(fills); ++k)
        x += "<Backfill" + attr("Top", QString::number(fills[k].first)) +
             attr("Bottom", QString::number(k + 1 < std::size(fills) ? fills[k + 1].first : 490)) +
             attr("Backfill", fills[k].second) + "></Backfill>";
    for (int i = 0; i < 20; ++i)
        x += "<Labels" + attr("Depth", QString::number(25 * i + 3)) + attr("PointsTo", i % 2 ? "Pipe 1" : "Right Fill") +
             attr("Label", words(6, i)) + attr("FontSizeOverride", "Default") + "></Labels>";
    x += "</Well_Completion></Dataset></Document>";
    return x;
}

// The shipped well template with every column enabled and pages of 20 and 30 feet.
bool writeTemplate(const QString& path)
{
    QFile in(QStringLiteral(STRATIK_SOURCE_DIR_PATH "/shipped/files/templates/Standard Well Log.tpl"));
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QString text = QString::fromUtf8(in.readAll());
    text.replace(QStringLiteral("Enabled=\"No\""), QStringLiteral("Enabled=\"Yes\""));
    text.replace(QStringLiteral("Range1=\"25\" Range2=\"34\""), QStringLiteral("Range1=\"20\" Range2=\"30\""));
    QFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(text.toUtf8()) > 0;
}

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

int runOne(const QString& mode)
{
    QTemporaryDir home;
    qputenv("STRATIK_HOME", home.path().toUtf8());
    qputenv("STRATIK_REGISTRY", (home.path() + "/registry").toUtf8());
    std::string error;
    if (FAILED(com::ensureRegistered(std::string(STRATIK_BIN_DIR_PATH) + "/libNorvaneXml.so", CLSID_XmlFactory,
                                     &error))) {
        std::fprintf(stderr, "XML component not registered: %s\n", error.c_str());
        return 1;
    }
    QDir(home.path()).mkpath("templates");
    QFile::copy(QStringLiteral(STRATIK_BIN_DIR_PATH "/hatch.ini"), home.path() + "/hatch.ini");
    stratik::hatchFile = home.path() + "/hatch.ini";
    const QString templ = home.path() + "/templates/Bench.tpl";
    const QString document = home.path() + "/bench.stk";
    QFile doc(document);
    if (!writeTemplate(templ) || !doc.open(QIODevice::WriteOnly) || doc.write(generatedLog(home.path()).toUtf8()) <= 0) {
        std::fprintf(stderr, "could not write the benchmark files\n");
        return 1;
    }
    doc.close();

    QuietResponder quiet;
    BenchLink link;
    stratik::resetProgramState();
    stratik::resetPrintValues();
    stratik::mainForm = &link;
    stratik::frmDocument window;
    stratik::activeDocument = stratik::documentForm = &window;
    QString loadError;
    if (!stratik::loadxml(window, document, 0, &loadError)) {
        std::fprintf(stderr, "could not load the log: %s\n", qPrintable(loadError));
        return 1;
    }
    window.setCaption(document);
    stratik::buildSamplerLegend(templ, stratik::activeHeaderCaptions());
    stratik::buildMaterialLegend(templ);

    const QString pdf = home.path() + "/bench.pdf";
    if (mode == QLatin1String("pdf")) {
        draw::PrinterSettings settings;
        settings.pdfFileName = pdf;
        stratik::printerChoice() = settings;
    }
    QElapsedTimer timer;
    timer.start();
    stratik::printLogs(3, std::nullopt, mode == QLatin1String("preview"));
    const double seconds = timer.nsecsElapsed() / 1e9;
    const qint64 pdfBytes = QFileInfo(pdf).size();
    const int pages = stratik::printJob.pageCount + 1;
    if (pages != kPages || quiet.messages > 0)
        std::fprintf(stderr, "expected %d pages without messages: %d pages, %d messages\n", kPages, pages,
                     quiet.messages);
    std::printf("%-8s %6d pages %8.3f s %8.1f pages/s %8.1f MB peak %10s\n", qPrintable(mode), pages, seconds,
                pages / seconds, peakMegabytes(),
                mode == QLatin1String("pdf") ? qPrintable(QStringLiteral("%1 KB PDF").arg(pdfBytes / 1024)) : "");
    stratik::activeDocument = stratik::documentForm = nullptr;
    stratik::mainForm = nullptr;
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc > 1)
        return runOne(QString::fromLocal8Bit(argv[1]));
    std::printf("Generated 500-foot log, every column, code 3 (%d pages); target: 10 pages/s to PDF, preview as fast\n",
                kPages);
    std::fflush(stdout);
    int failed = 0;
    for (const char* mode : {"pdf", "preview"}) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(mode)});
        child.waitForFinished(-1);
        failed += child.exitCode() != 0;
    }
    return failed;
}
