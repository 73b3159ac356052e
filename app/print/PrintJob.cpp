#include "print/PrintJob.h"

#include "core/WholeFile.h"
#include "core/ProgramFolder.h"
#include "core/ProgramState.h"
#include "core/Strings.h"
#include "core/XmlNode.h"
#include "print/ColumnPass.h"
#include "render/CancelCheck.h"
#include "render/FontSize.h"
#include "render/HatchPattern.h"
#include "render/PagePlan.h"
#include "print/KeyPage.h"
#include "print/PageDecorations.h"
#include "print/PageFrame.h"
#include "render/LogReader.h"
#include "render/PrintJobState.h"
#include "print/TemplateChecks.h"
#include "print/TemplateValues.h"
#include "render/Primitives.h"
#include "render/RenderErrors.h"
#include "render/SheetCount.h"

#include <draw/MeasuringSurface.h>
#include <draw/PrinterSurface.h>
#include <preview/QV_PageView.h>
#include <text/numbers.h>
#include <ui/Dialogs.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>

#include <array>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <utility>

namespace stratik {
namespace {

const QString kSource = QStringLiteral("Stratik.printroutines.printLogs");


// A fresh job state that keeps what the print options chose.
void resetJob(PrintJobState& job)
{
    const int copies = job.printCopies;
    const QString title = job.keyTitle, figure = job.keyFigure;
    job = PrintJobState();
    job.printCopies = copies;
    job.keyTitle = title;
    job.keyFigure = figure;
}

// Global's child tag holds "false" (any case).
bool switchedOff(const XmlNode& global, const char* tag)
{
    return global.childWithTag(QLatin1String(tag)).content().trimmed().toLower() == QLatin1String("false");
}

// The template-wide values read once per job.
void readTemplateValues(PrintJobState& job, const XmlNode& root)
{
    const XmlNode global = root.childWithTag(QStringLiteral("Global"));
    const std::string densityText =
        global.childWithTag(QStringLiteral("HatchDensity")).content().trimmed().toStdString();
    job.hatchDensity = text::isNumeric(densityText) ? text::val(densityText) : 1.0;
    const XmlNode location = global.childWithTag(QStringLiteral("ColumnLocation"));
    job.totalDepthColumn = static_cast<int>(templateNumber(location, "TotalDepthCol"));
    job.elevationColumn = static_cast<int>(templateNumber(location, "ElevationCol"));
    job.shrinkConsistency = !switchedOff(global, "ShrinkConsistency");
    job.shrinkUscs = !switchedOff(global, "ShrinkUSCS");
    job.shrinkBlowCount = !switchedOff(global, "ShrinkBlowCount");
}

// Where a job draws: the printer (owned here) or the preview's page.
struct Target {
    std::unique_ptr<draw::PrinterSurface> printer;
    QPointer<QV_PageView> preview;
    draw::DrawingSurface* surface = nullptr;
};

// More log pages than this are a slip (a depth typed a thousand times too deep) as
// often as they are wanted: the job asks first.
constexpr int kPagesWithoutAsking = 100;

// True when the job's log pages are few, or the user wants them all: the question names
// the count and the depth that causes it.
bool confirmPageCount(const PrintJobState& job)
{
    if (job.pageCount <= kPagesWithoutAsking)
        return true;
    const QString unit = job.log.units.outputDepthUnitShort;
    const double depth = job.blankLog ? job.maxDepth : logDepth(job.log, job.totalDepthColumn);
    const QString source =
        job.blankLog ? QStringLiteral("the maximum depth to print") : deepestDepthSource(job.log, job.totalDepthColumn);
    const QString text =
        QStringLiteral("This log would print on %1 pages: %2 is %3 %4, and each page after the first covers %5 %4.\n\n"
                       "Print all %1 pages?")
            .arg(job.pageCount)
            .arg(source, numberText(depth), unit, numberText(job.remainingPageRange));
    return ui::messageBox({text, {}, ui::Buttons::YesNo, ui::Icon::Question, 2}) == ui::Answer::Yes;
}

// What the printer's queue shows for the job: the log's name and its file.
QString jobName(const PrintJobState& job, const LogReader& log)
{
    const QString file = QFileInfo(log.caption).fileName();
    const QString name = job.blankLog ? QStringLiteral("Blank log") : log.inputvalue(4).trimmed();
    if (name.isEmpty() || file.isEmpty())
        return name.isEmpty() ? file : name;
    return name + QStringLiteral(" - ") + file;
}

// Opens where the job prints: the run's PDF file (asked for when none was chosen for
// this run), or a job of its own on the printer. False when the file dialog was cancelled.
bool openPrinter(Target& target, PrintRun& run, const QString& name)
{
    if (!run.pdf) {
        draw::PrinterSettings settings = printerChoice();
        settings.orientation = draw::kPortrait;
        if (settings.deviceName != QLatin1String(draw::kPrintToPdf)) {
            target.printer = std::make_unique<draw::PrinterSurface>(settings, name);
            target.surface = target.printer.get();
            return true;
        }
        // A file chosen in the printer set-up is for the run that follows it only.
        settings.pdfFileName = std::exchange(printerChoice().pdfFileName, QString());
        if (settings.pdfFileName.isEmpty()) {
            const ui::FileResult file =
                ui::saveFileDialog({QStringLiteral("Print to PDF"), QStringLiteral("PDF Files (*.pdf)|*.pdf"), {}, {}});
            if (!file.accepted || file.path.isEmpty())
                return false;
            settings.pdfFileName = file.path;
        }
        run.pdf = std::make_unique<draw::PrinterSurface>(settings, name);
    }
    target.surface = run.pdf.get();
    return true;
}

void sayPrintFailure(const QString& error)
{
    ui::messageBox(QStringLiteral("The log could not be printed: ") + error, ui::Buttons::Ok, ui::Icon::Exclamation);
}

// Lays the job's log pages out before the first is drawn, on the sheets the template
// gives its first and later pages; the sheet count follows (sheets are added for
// texts that go on past the log's depth).
void layOutPages(PrintJobState& job, const XmlNode& root, bool fit)
{
    const std::array<SheetGeometry, 2> sheets = {sheetGeometry(job, root, pageElement(root, 1)),
                                                 sheetGeometry(job, root, pageElement(root, 2))};
    PlanOptions options;
    options.printWater = waterOnLog(root);
    options.shrinkConsistency = job.shrinkConsistency;
    options.shrinkUscs = job.shrinkUscs;
    options.shrinkBlowCount = job.shrinkBlowCount;
    options.pages = job.pageCount;
    options.fitted = fit;
    // The log text size as the column pass sets it for every page.
    const XmlNode print = root.childWithTag(QStringLiteral("Print"));
    logTextSize = templateNumber(print.childWithTag(QStringLiteral("LogFont")), "TextSize");
    const QString fontBox = job.log.logFontSize.toLower();
    if (fontBox != QLatin1String("default") && !fontBox.isEmpty())
        logTextSize = text::val(fontBox.toStdString());
    draw::MeasuringSurface measure;
    job.plan = std::make_shared<const JobPlan>(
        paginate(measure, job, job.log, [&](int page) { return sheets[page == 1 ? 0 : 1]; }, options));
    if (!job.blankLog)
        job.pageCount = std::max(job.pageCount, job.plan->sheets());
}

// Shows the first stored page while the later ones are drawn, painted now: a long
// job's preview is not blank until its end. Only paints and timers run here (the
// user's input waits for the progress window); the preview may go with its window
// meanwhile, which the page loop checks.
void showFirstPage(QV_PageView& preview)
{
    preview.setimage();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

PrintRun::PrintRun() = default;
PrintRun::~PrintRun() { finish(); }

void PrintRun::finish()
{
    const std::unique_ptr<draw::PrinterSurface> file = std::move(pdf);
    if (!file)
        return;
    if (cancelled) {
        file->Abort();
        return;
    }
    file->EndDoc();
    if (!file->errorText().isEmpty())
        sayPrintFailure(file->errorText());
}

draw::PrinterSettings& printerChoice()
{
    static draw::PrinterSettings choice = draw::defaultPrinterSettings();
    return choice;
}

void printLog(const PrintSource& source, int what, std::optional<double> maxDepth, bool preview)
{
    // The progress window lets events run between pages; none of them starts a second
    // job on the one job state while the first runs.
    static bool printing = false;
    if (printing)
        return;
    printing = true;
    const std::unique_ptr<bool, void (*)(bool*)> done(&printing, [](bool* flag) { *flag = false; });
    PrintRun ownRun;
    PrintRun& run = source.run ? *source.run : ownRun;
    if (run.stopped())
        return;
    PrintJobState& job = printJob;
    resetJob(job);
    bool fit = false;
    if (what > 9) {
        fit = true;
        what -= 10;
    } else if (what < -9) {
        fit = true;
        what += 10;
    }
    what = std::abs(what);
    const bool keyPage = what == 1 || what == 3, logPages = what == 2 || what == 3;
    job.blankLog = maxDepth.has_value();
    job.maxDepth = maxDepth.value_or(-1);

    job.templateName = mainForm ? mainForm->currentTemplateName() : QString();
    const QString templatePath = programFolder() + QStringLiteral("/templates/") + job.templateName + QStringLiteral(".tpl");
    if (job.templateName.isEmpty() || !QFileInfo(templatePath).isFile() || !source.log) {
        ui::messageBox(QStringLiteral("Please choose a valid template."));
        return;
    }
    // A first preview's window waits on fresh memory for its page: that starts now,
    // beside the template's reading and the layout. The layout stays on this thread,
    // though the window could be made meanwhile: Qt keeps the fonts it has loaded per
    // thread, so the page would load again every font the layout measured with.
    if (preview && !source.surface && source.previewPage)
        source.previewPage->prepare();
    if (const QString open = unclosedAtEndOfFile(templatePath); !open.isEmpty()) {
        ui::messageBox(QStringLiteral("The template \"") + templatePath + QStringLiteral("\" is cut short (") + open +
                       QStringLiteral("). Nothing was printed."));
        return;
    }
    XmlNode root = XmlNode::create();
    if (!root || !root.loadFile(templatePath)) {
        ui::messageBox(QStringLiteral("The template \"") + templatePath +
                       QStringLiteral("\" could not be read. Nothing was printed.") +
                       (root ? QStringLiteral("\n") + root.errorText() : QString()));
        return;
    }
    if (const QString problem = templateNumbersProblem(root, templatePath); !problem.isEmpty()) {
        ui::messageBox(problem, ui::Buttons::Ok, ui::Icon::Exclamation);
        return;
    }
    if (job.blankLog) {
        // A blank form carries none of the open log's data: only its units, which say
        // how the depths are written.
        job.log = LogReader();
        job.log.units = source.log->units;
    } else {
        job.log = *source.log;
    }
    readTemplateValues(job, root);
    QString rangeError;
    if (!splitPages(job, root, fit, &rangeError)) {
        ui::messageBox(QStringLiteral("The log cannot be printed with the template \"") + templatePath +
                       QStringLiteral("\". Nothing was printed.\n") + rangeError);
        return;
    }
    // The fit only changes how the log pages print.
    const int first = keyPage ? 0 : 1;
    if (!keyPage && !logPages)
        return;
    const bool ends = !logPages || endsAtTotalDepth(job.log, job.totalDepthColumn);

    // Where the job draws, and so how wide its lines and how large its page are.
    job.previewMode = preview;
    job.lineScale = preview ? 0.2 : 1;
    job.hatchSize = preview ? 5 : 25;
    if (job.hatchDensity != 0)
        job.hatchSize /= job.hatchDensity;
    double pageWidth = 8.5, pageHeight = 11;
    if (source.surface) {
        pageWidth = source.surface->ScaleX(source.surface->Width(), draw::kTwips, draw::kInches);
        pageHeight = source.surface->ScaleY(source.surface->Height(), draw::kTwips, draw::kInches);
    } else if (!preview) {
        draw::paperInches(printerChoice(), draw::kPortrait, pageWidth, pageHeight);
    }
    applyPageGeometry(job, root, pageWidth, pageHeight);

    // A depth typed a thousand times too deep is asked about before the pages are laid out.
    if (logPages && !confirmPageCount(job))
        return;
    // A long layout (a huge description) can be cancelled; the events its progress
    // window lets run may close the preview's window.
    const QPointer<QV_PageView> previewPage = source.previewPage;
    auto layOut = [&](bool fitted) {
        ui::ProgressWindow progress(QStringLiteral("Printing"), 1);
        const CancelCheck check([&] { return progress.step(0, QStringLiteral("Laying out the pages...")); });
        try {
            layOutPages(job, root, fitted);
        } catch (const JobCancelled&) {
            run.cancelled = true;
        }
        return !run.cancelled && !(source.previewPage && !previewPage);
    };
    if (logPages) {
        const int depthSheets = job.pageCount;
        if (!layOut(fit))
            return;
        if (fit && job.plan->tooSmall) {
            // No text is made smaller than the smallest size without asking: the log can
            // print at its own size on the sheets it needs instead.
            splitPages(job, root, false);
            if (!layOut(false))
                return;
            const QString text = QStringLiteral("Fitting this log to one sheet would need text smaller than %1 "
                                                "points.\n\nPrint it at its normal size on %2 sheets instead?")
                                     .arg(kSmallestTextSize)
                                     .arg(job.pageCount);
            if (ui::messageBox({text, {}, ui::Buttons::YesNo, ui::Icon::Question, 1}) != ui::Answer::Yes)
                return;
        }
        // Texts that go on past the log's depth may add sheets enough to ask about.
        if (depthSheets <= kPagesWithoutAsking && !confirmPageCount(job))
            return;
    }
    const int last = logPages ? job.pageCount : 0;
    if (!ends && !run.noEndSaid) {
        ui::messageBox(QStringLiteral("The log \"") + job.log.inputvalue(4) +
                           QStringLiteral("\" has no \"Bottom\" row and no total depth below its last layer, so "
                                          "the log has no end: its last layer is drawn down to the foot of its "
                                          "last sheet. A \"Bottom\" row or the total depth ends it."),
                       ui::Buttons::Ok, ui::Icon::Information);
        run.noEndSaid = true;
    }

    Target target;
    if (preview) {
        target.preview = source.surface ? nullptr : previewPage.data();
        target.surface = source.surface ? source.surface : target.preview ? target.preview->initialize() : nullptr;
        if (!target.surface)
            return;
        target.surface->setFontName(QStringLiteral("Arial"));
    } else {
        target.surface = source.surface;
        if (!target.surface && !openPrinter(target, run, jobName(job, *source.log))) {
            run.cancelled = true;
            return;
        }
        // A printer that is gone is said before any page is drawn.
        if (target.printer && !target.printer->errorText().isEmpty()) {
            run.failed = true;
            sayPrintFailure(target.printer->errorText());
            return;
        }
    }
    // Said once a run, before the pages: without the pattern file every patterned fill
    // prints blank.
    if (!run.patternFileSaid) {
        if (const QString problem = hatchFileProblem(hatchFilePath()); !problem.isEmpty()) {
            ui::messageBox(problem, ui::Buttons::Ok, ui::Icon::Exclamation);
            run.patternFileSaid = true;
        }
    }
    draw::DrawingSurface& surface = *target.surface;
    surface.setScaleMode(draw::kInches);
    setFontSize(surface, 8, job.previewMode);
    surface.setDrawStyle(0);
    surface.setDrawWidth(1);
    surface.Print();

    job.columnLayout.clearPresent();
    job.undefinedSamplers = false;
    job.undefinedSamplerText = QStringLiteral("There were undefined sampler types:");

    // Between pages the progress window lets events run, and so does showing the
    // preview's first page: the preview (and its page, the surface) may go with its
    // window there, or the user may close the preview window; either ends the job
    // quietly, as nobody would see the later pages. A job drawn on a given surface has
    // no preview window to lose.
    const bool drawsInPreviewWindow = target.preview != nullptr;
    const int pages = last - first + 1;
    ui::ProgressWindow progress(QStringLiteral("Printing"), pages);
    QString step;
    int pagesDone = 0;
    // A page that runs long is asked about while it is drawn, as between pages; a
    // preview window gone or closed meanwhile ends the page before it draws again.
    const auto previewGone = [&] {
        return drawsInPreviewWindow && (!target.preview || target.preview->runWindowClosed());
    };
    CancelCheck check([&] { return progress.step(pagesDone, step) && !previewGone(); });
    auto stop = [&] {
        if (target.printer)
            target.printer->Abort();
        else if (target.preview)
            target.preview->setimage();  // the pages drawn so far stay to be seen
    };
    for (int page = first; page <= last; ++page) {
        pagesDone = page - first;
        step = QStringLiteral("Printing page %1 of %2...").arg(pagesDone + 1).arg(pages);
        const bool cancelled = !progress.step(pagesDone, step);
        if (cancelled)
            run.cancelled = true;
        if (cancelled || previewGone()) {
            stop();
            return;
        }
        check.restart();
        try {
            printfooter(surface, job, root);
            reportingFailures(kSource, [&] { printfigure(surface, job, root, page); });
            printsheet(surface, job, root, page);
            printlogo(surface, job, root);
            reportingFailures(kSource, [&] { printPageBoxes(surface, job, root, page); });
            const XmlNode pageNode = pageElement(root, page);
            reportingFailures(kSource, [&] { printKeyBlocks(surface, job, root, pageNode, page); });
            reportingFailures(kSource, [&] { printPageLegends(surface, job, root, pageNode, page); });
            reportingFailures(kSource, [&] { printColumns(surface, job, root, pageNode, page); });
        } catch (const JobCancelled&) {
            run.cancelled = true;
            stop();
            return;
        }
        if (target.preview) {
            target.preview->nextpage();
            if (page == first)
                showFirstPage(*target.preview);
        } else {
            newPage(surface);
        }
    }
    if (target.preview) {
        target.preview->setimage();
    } else if (target.surface != run.pdf.get()) {  // the run's PDF ends with the run
        endDoc(surface);
        if (target.printer && !target.printer->errorText().isEmpty()) {
            run.failed = true;
            sayPrintFailure(target.printer->errorText());
        }
    }
    if (!job.pictures.problems().isEmpty())
        ui::messageBox(job.pictures.problems().join(u'\n'), ui::Buttons::Ok, ui::Icon::Exclamation);
    if (job.undefinedSamplers)
        ui::messageBox(job.undefinedSamplerText + QStringLiteral("\r\nPlease check and correct if necessary."));
}

} // namespace stratik
