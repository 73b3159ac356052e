#include "print/PrintJob.h"

#include "core/WholeFile.h"
#include "core/ProgramFolder.h"
#include "core/ProgramState.h"
#include "core/Strings.h"
#include "core/XmlNode.h"
#include "print/ColumnPass.h"
#include "print/FarTexts.h"
#include "print/HeaderPlan.h"
#include "render/CancelCheck.h"
#include "render/FontSize.h"
#include "render/HatchPattern.h"
#include "render/PagePlan.h"
#include "print/KeyPage.h"
#include "print/PageDecorations.h"
#include "print/PageFrame.h"
#include "render/LogReader.h"
#include "render/PageContext.h"
#include "render/PrintJobState.h"
#include "print/TemplateChecks.h"
#include "print/TemplateValues.h"
#include "print/UnprintedColumns.h"
#include "render/Primitives.h"
#include "render/RenderErrors.h"
#include "render/SamplesColumn.h"
#include "render/SheetCount.h"

#include <cmath>

#include <draw/MeasuringSurface.h>
#include <draw/PrinterSurface.h>
#include <preview/QV_PageView.h>
#include <text/numbers.h>
#include <ui/Dialogs.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>

#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <utility>

namespace stratik {
namespace {

const QString kSource = QStringLiteral("Stratik.printroutines.printLogs");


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

// The size the job prints the log's texts at: the log's own where it names one, else
// the template's.
double jobLogTextSize(const XmlNode& root, const LogReader& log)
{
    const QString fontBox = log.logFontSize.toLower();
    if (fontBox != QLatin1String("default") && !fontBox.isEmpty())
        return text::val(fontBox.toStdString());
    return templateNumber(root.childWithTag(QStringLiteral("Print")).childWithTag(QStringLiteral("LogFont")),
                          "TextSize");
}

// The template file as the last job read it. Each job reads the file's bytes again
// and has them checked and parsed anew only when they differ from these: an edit made
// in the program is saved to the file first (the template editor, the header labels),
// so the next job sees it. Only print jobs share the tree, one at a time, and they
// read it without changing it.
struct KeptJobTemplate {
    KeptTemplateRead read;
    // What the numbers check said of read's tree: checked again only with a new tree.
    QString numbersProblem;
};
KeptJobTemplate& keptJobTemplate()
{
    static KeptJobTemplate kept;
    return kept;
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
    // The count said is the one the depth and the pages' range give: a job held to
    // kMaxSheets is refused, not printed short of its depth.
    const double needed = sheetsNeeded(depth, job.firstPageRange, job.remainingPageRange);
    const QString figures = QStringLiteral("%1 is %2 %3, and each page after the first covers %4 %3")
                                .arg(source, numberText(depth), unit, numberText(job.remainingPageRange));
    if (!(needed <= kMaxSheets)) {
        ui::messageBox(QStringLiteral("This log cannot be printed: ") + figures +
                           QStringLiteral(", which would take %1 pages; a print takes at most %2. Please correct the "
                                          "depth. Nothing was printed.")
                               .arg(std::isfinite(needed) ? numberText(needed) : QStringLiteral("endless"))
                               .arg(kMaxSheets),
                       ui::Buttons::Ok, ui::Icon::Exclamation);
        return false;
    }
    const QString text = QStringLiteral("This log would print on %1 pages: ").arg(job.pageCount) + figures +
                         QStringLiteral(".\n\nPrint all %1 pages?").arg(job.pageCount);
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

// Says, once a run for each column, which columns the log holds values for that the
// template leaves off: those values are not printed.
void sayUnprintedColumns(PrintRun& run, const PrintJobState& job, const XmlNode& root)
{
    QStringList columns;
    for (const QString& caption : unprintedColumns(root, job.log))
        if (!run.saidColumns.contains(job.templateName + u'\n' + caption)) {
            run.saidColumns.insert(job.templateName + u'\n' + caption);
            columns << u'"' + caption + u'"';
        }
    if (columns.isEmpty())
        return;
    const bool one = columns.size() == 1;
    const QString list = one ? columns.first()
                             : columns.mid(0, columns.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") +
                                   columns.last();
    ui::messageBox(QStringLiteral("The log \"%1\" holds values for the %2 %3, which the template \"%4\" leaves off: "
                                  "they are not printed. Switch %5 on in the template to print them.")
                       .arg(job.log.inputvalue(4).trimmed(), one ? QStringLiteral("column") : QStringLiteral("columns"),
                            list, job.templateName, one ? QStringLiteral("it") : QStringLiteral("them")),
                   ui::Buttons::Ok, ui::Icon::Information);
}

// Names the header fields whose values fit their boxes only below the smallest text
// size, once for the copies of a run: Yes prints them smaller, whole; No at the smallest
// size, cut short at their boxes; Cancel nothing.
ui::Answer askOverflowChoice(PrintRun& run, const QStringList& fields)
{
    QStringList quoted;
    for (const QString& field : fields)
        quoted << u'"' + field + u'"';
    const QString list = quoted.size() == 1 ? quoted.first()
                                            : quoted.mid(0, quoted.size() - 1).join(QStringLiteral(", ")) +
                                                  QStringLiteral(" and ") + quoted.last();
    const QString text =
        QStringLiteral("The %1 %2 %3 not fit %4 even with text of %5 points.\n\nYes: print %6 smaller, whole.\n"
                       "No: print %6 at %5 points, cut short at the end of %4.\nCancel: nothing is printed.")
            .arg(quoted.size() == 1 ? QStringLiteral("value of") : QStringLiteral("values of"), list,
                 quoted.size() == 1 ? QStringLiteral("does") : QStringLiteral("do"),
                 quoted.size() == 1 ? QStringLiteral("its box") : QStringLiteral("their boxes"))
            .arg(kSmallestTextSize)
            .arg(quoted.size() == 1 ? QStringLiteral("it") : QStringLiteral("them"));
    return run.ask({text, {}, ui::Buttons::YesNoCancel, ui::Icon::Question, 1});
}

// What the user chose for a log that fits one sheet only with text below the smallest size.
enum class FitChoice { NormalSize, Smaller, Nothing };

// Asks, once for the copies of a run, where the one sheet would need text below the
// smallest size (head says so): print at the normal size on sheets sheets, on the one
// sheet with text of smallerSize points (0: no size holds it), or nothing.
FitChoice askSheetsOrSmaller(PrintRun& run, const QString& head, int sheets, double smallerSize)
{
    QString text = head + QStringLiteral("\n\nPrint it at its normal size on %1 sheets instead?").arg(sheets);
    if (!(smallerSize > 0)) {
        text += QStringLiteral("\n\nNo text size fits it on one sheet: No prints nothing.");
        return run.ask({text, {}, ui::Buttons::YesNo, ui::Icon::Question, 1}) == ui::Answer::Yes ? FitChoice::NormalSize
                                                                                                 : FitChoice::Nothing;
    }
    text += QStringLiteral("\n\nYes: at its normal size on %1 sheets.\nNo: on one sheet, with text of %2 "
                           "points.\nCancel: nothing is printed.")
                .arg(sheets)
                .arg(numberText(std::floor(smallerSize * 10) / 10));
    switch (run.ask({text, {}, ui::Buttons::YesNoCancel, ui::Icon::Question, 1})) {
    case ui::Answer::Yes:
        return FitChoice::NormalSize;
    case ui::Answer::No:
        return FitChoice::Smaller;
    default:
        return FitChoice::Nothing;
    }
}

void sayPrintFailure(const QString& error)
{
    ui::messageBox(QStringLiteral("The log could not be printed: ") + error, ui::Buttons::Ok, ui::Icon::Exclamation);
}

// Lays the job's log pages out before the first is drawn, on the sheets the template
// gives its first and later pages; the sheet count follows (sheets are added for
// texts that go on past the log's depth).
void layOutPages(PrintJobState& job, const XmlNode& root, bool fit, double smallestTextSize = kSmallestTextSize)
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
    options.smallestTextSize = smallestTextSize;
    draw::MeasuringSurface measure;
    job.plan = std::make_shared<const JobPlan>(
        paginate(measure, job, job.log, [sheets](int page) { return sheets[page == 1 ? 0 : 1]; }, options));
    if (!job.blankLog)
        job.pageCount = std::max(job.pageCount, job.plan->sheets());
}

// Names every sample of the job's log that has no length, once.
QString samplesWithoutLengthText(const PrintJobState& job)
{
    const LogReader& log = job.log;
    QStringList samples;
    for (int r : job.plan->samplesWithoutLength) {
        const QString label = log.samples.TextMatrix(r, 3).trimmed();
        const double depth = leadingNumber(log.samples.TextMatrix(r, 1)) * log.units.depthFactor;
        samples << numberText(depth) + QLatin1Char(' ') + log.units.outputDepthUnit +
                       (label.isEmpty() ? QString() : QStringLiteral(" (") + label + QLatin1Char(')'));
    }
    return QStringLiteral("These samples have a zero length:\r\n") + samples.join(QStringLiteral("\r\n")) +
           QStringLiteral("\r\nEach prints its symbol at its depth; assign it a length to show the interval it "
                          "was taken from.");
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

// The steps of one job, in the order printLog takes them: check the template, set the
// job up, lay its pages out, draw them. A step that returns false ends the job, having
// said why where the user must know.
class JobSteps {
public:
    JobSteps(PrintJobState& job, const PrintSource& source, const PrintRequest& request, PrintRun& run)
        : job_(job), source_(source), request_(request), run_(run), previewPage_(source.previewPage)
    {
    }

    bool check();
    bool setUp();
    bool layOut();
    void draw();

private:
    void placeOnSheets();
    bool layOutOnce(bool fitted, double smallestTextSize = kSmallestTextSize);
    bool layOutLogPages();
    bool chooseFitOrSheets();
    bool layOutKey();
    bool layOutHeaders();
    void sayBeforeDrawing();
    bool openTarget(Target& target);
    void prepareSurface(draw::DrawingSurface& surface);
    void drawSheets(Target& target);
    void drawPage(draw::DrawingSurface& surface, int page, int keySheet);
    void finish(Target& target);

    PrintJobState& job_;
    const PrintSource& source_;
    const PrintRequest& request_;
    PrintRun& run_;
    // The events a progress window or a message lets run may close the preview's window.
    const QPointer<QV_PageView> previewPage_;
    QString templatePath_;
    XmlNode root_;
    // The type of the last column the column pass met, carried from page to page.
    QString previousColumnType_;
};

bool JobSteps::check()
{
    job_.templateName = mainForm ? mainForm->currentTemplateName() : QString();
    templatePath_ = programFolder() + QStringLiteral("/templates/") + job_.templateName + QStringLiteral(".tpl");
    if (job_.templateName.isEmpty() || !source_.log) {
        ui::messageBox(QStringLiteral("Please choose a valid template."));
        return false;
    }
    if (!QFileInfo(templatePath_).isFile()) {
        ui::messageBox(QStringLiteral("The template \"") + job_.templateName +
                           QStringLiteral("\" cannot be printed with: its file \"") + templatePath_ +
                           QStringLiteral("\" is gone. Please choose another template. Nothing was printed."),
                       ui::Buttons::Ok, ui::Icon::Exclamation);
        return false;
    }
    // A first preview's window waits on fresh memory for its page: that starts now,
    // beside the template's reading and the layout. The layout stays on this thread,
    // though the window could be made meanwhile: Qt keeps the fonts it has loaded per
    // thread, so the page would load again every font the layout measured with.
    if (request_.preview && !source_.surface && source_.previewPage)
        source_.previewPage->prepare();
    // The job reads its template once: the checks and the tree come from the same bytes.
    KeptJobTemplate& kept = keptJobTemplate();
    bool readAnew = true;
    TemplateFile read = readTemplateFile(templatePath_, kept.read, &readAnew);
    if (!read.problem.isEmpty()) {
        ui::messageBox(read.problem + QStringLiteral(" Nothing was printed."), ui::Buttons::Ok, ui::Icon::Exclamation);
        return false;
    }
    root_ = read.root;
    if (!root_ || !read.loaded) {
        ui::messageBox(QStringLiteral("The template \"") + templatePath_ +
                       QStringLiteral("\" could not be read. Nothing was printed.") +
                       (root_ ? QStringLiteral("\n") + root_.errorText() : QString()));
        return false;
    }
    if (readAnew)
        kept.numbersProblem = templateNumbersProblem(root_, templatePath_);
    if (!kept.numbersProblem.isEmpty()) {
        ui::messageBox(kept.numbersProblem, ui::Buttons::Ok, ui::Icon::Exclamation);
        return false;
    }
    return true;
}

// The key page's title and figure, the log (or a blank form), the template's values
// and the depth each page covers.
bool JobSteps::setUp()
{
    job_.keyTitle = printOptions().keyTitle;
    job_.keyFigure = printOptions().keyFigure;
    job_.blankLog = request_.blankLogDepth.has_value();
    job_.maxDepth = request_.blankLogDepth.value_or(-1);
    if (job_.blankLog) {
        // A blank form carries none of the open log's data: only its units, which say
        // how the depths are written.
        job_.log = LogReader();
        job_.log.units = source_.log->units;
    } else {
        job_.log = *source_.log;
    }
    job_.templateState = source_.templateState ? *source_.templateState : TemplateState();
    readTemplateValues(job_, root_);
    job_.logTextSize = jobLogTextSize(root_, job_.log);
    QString rangeError;
    if (!splitPages(job_, root_, request_.fitToOneSheet, &rangeError)) {
        ui::messageBox(QStringLiteral("The log cannot be printed with the template \"") + templatePath_ +
                       QStringLiteral("\". Nothing was printed.\n") + rangeError);
        return false;
    }
    return true;
}

// Where the job draws, and so how wide its lines and how large its page are.
void JobSteps::placeOnSheets()
{
    job_.previewMode = request_.preview;
    job_.lineScale = request_.preview ? 0.2 : 1;
    job_.hatchSize = request_.preview ? 5 : 25;
    if (job_.hatchDensity != 0)
        job_.hatchSize /= job_.hatchDensity;
    double pageWidth = 8.5, pageHeight = 11;
    if (source_.surface) {
        pageWidth = source_.surface->ScaleX(source_.surface->Width(), draw::kTwips, draw::kInches);
        pageHeight = source_.surface->ScaleY(source_.surface->Height(), draw::kTwips, draw::kInches);
    } else if (!request_.preview) {
        draw::paperInches(printerChoice(), draw::kPortrait, pageWidth, pageHeight);
    }
    applyPageGeometry(job_, root_, pageWidth, pageHeight);
}

// Everything that stands on a page is placed before the first page is drawn.
bool JobSteps::layOut()
{
    placeOnSheets();
    if (request_.logPages() && !layOutLogPages())
        return false;
    if (request_.keyPage() && !layOutKey())
        return false;
    return layOutHeaders();
}

// A long layout (a huge description) can be cancelled; the events its progress window
// lets run may close the preview's window, which ends the job too.
bool JobSteps::layOutOnce(bool fitted, double smallestTextSize)
{
    ui::ProgressWindow progress(QStringLiteral("Printing"), 1);
    const CancelCheck check([&] { return progress.step(0, QStringLiteral("Laying out the pages...")); });
    try {
        layOutPages(job_, root_, fitted, smallestTextSize);
    } catch (const JobCancelled&) {
        run_.cancelled = true;
    }
    return !run_.cancelled && !(source_.previewPage && !previewPage_);
}

bool JobSteps::layOutLogPages()
{
    // A depth typed a thousand times too deep is asked about before the pages are laid out.
    if (!confirmPageCount(job_))
        return false;
    const int depthSheets = job_.pageCount;
    if (!layOutOnce(request_.fitToOneSheet))
        return false;
    if (request_.fitToOneSheet && job_.plan->tooSmall && !chooseFitOrSheets())
        return false;
    // Texts that would stand more than a sheet below their depths are asked about,
    // with a closer scale to choose where one keeps them within a sheet.
    if (!settleFarTexts(job_, [&] { return layOutOnce(false); }))
        return false;
    // Texts that go on past the log's depth may add sheets enough to ask about.
    if (depthSheets <= kPagesWithoutAsking && !confirmPageCount(job_))
        return false;
    if (!job_.plan->samplesWithoutLength.empty())
        ui::messageBox(samplesWithoutLengthText(job_), ui::Buttons::Ok, ui::Icon::Information);
    return true;
}

// No text is made smaller than the smallest size without asking: the user chooses
// between the log at its own size on the sheets it needs, the one sheet with smaller
// text (where any size holds it), and nothing.
bool JobSteps::chooseFitOrSheets()
{
    if (!layOutOnce(true, kTiniestTextSize))
        return false;
    const std::shared_ptr<const JobPlan> fitted = job_.plan->tooSmall ? nullptr : job_.plan;
    splitPages(job_, root_, false);
    if (!layOutOnce(false))
        return false;
    const QString head =
        QStringLiteral("Fitting this log to one sheet would need text smaller than %1 points.").arg(kSmallestTextSize);
    switch (askSheetsOrSmaller(run_, head, job_.pageCount, fitted ? job_.logTextSize * fitted->textScale : 0)) {
    case FitChoice::NormalSize:
        return true;
    case FitChoice::Smaller:
        splitPages(job_, root_, true);
        job_.plan = fitted;
        job_.pageCount = 1;
        return true;
    case FitChoice::Nothing:
        return false;
    }
    return false;
}

// The key page is laid out before it is drawn: smaller as a whole where that keeps its
// text legible, else on the sheets it needs or smaller, as the user chooses.
bool JobSteps::layOutKey()
{
    const KeyLayouts key = planKey(job_, root_);
    std::optional<KeyPlan> chosen = key.chosen;
    if (!chosen) {
        const QString head =
            QStringLiteral("The key does not fit one sheet with text of %1 points or more.").arg(kSmallestTextSize);
        switch (askSheetsOrSmaller(run_, head, int(key.normal.sheets.size()), key.oneSheet ? key.smallestText : 0)) {
        case FitChoice::NormalSize:
            chosen = key.normal;
            break;
        case FitChoice::Smaller:
            chosen = key.oneSheet;
            break;
        case FitChoice::Nothing:
            return false;
        }
    }
    job_.keySheets = int(chosen->sheets.size());
    if (job_.keySheets > kPagesWithoutAsking &&
        ui::messageBox({QStringLiteral("The key would print on %1 sheets.\n\nPrint all %1 sheets?").arg(job_.keySheets),
                        {}, ui::Buttons::YesNo, ui::Icon::Question, 2}) != ui::Answer::Yes)
        return false;
    job_.keyPlan = std::make_shared<const KeyPlan>(*std::move(chosen));
    return true;
}

// Every header slot is placed before the first page is drawn; values that fit their
// boxes only below the smallest size print as the user chooses.
bool JobSteps::layOutHeaders()
{
    std::vector<int> pageKinds;
    if (request_.keyPage())
        pageKinds.push_back(0);
    if (request_.logPages())
        pageKinds.push_back(1);
    if (request_.logPages() && job_.pageCount > 1)
        pageKinds.push_back(2);
    QStringList overflowing;
    HeaderPlan headers = planHeaders(job_, root_, pageKinds, OverflowChoice::Cut, &overflowing);
    if (!overflowing.isEmpty()) {
        switch (askOverflowChoice(run_, overflowing)) {
        case ui::Answer::Yes:
            headers = planHeaders(job_, root_, pageKinds, OverflowChoice::Smaller);
            break;
        case ui::Answer::No:
            break;
        default:
            return false;
        }
    }
    job_.headerPlan = std::make_shared<const HeaderPlan>(std::move(headers));
    return true;
}

// What the user learns about the log before its pages come out, once a run.
void JobSteps::sayBeforeDrawing()
{
    const bool ends = !request_.logPages() || endsAtTotalDepth(job_.log, job_.totalDepthColumn);
    if (!ends && !run_.noEndSaid) {
        ui::messageBox(QStringLiteral("The log \"") + job_.log.inputvalue(4) +
                           QStringLiteral("\" has no \"Bottom\" row and no total depth below its last layer, so "
                                          "the log has no end: its last layer is drawn down to the foot of its "
                                          "last sheet. A \"Bottom\" row or the total depth ends it."),
                       ui::Buttons::Ok, ui::Icon::Information);
        run_.noEndSaid = true;
    }
    if (request_.logPages() && !job_.blankLog)
        sayUnprintedColumns(run_, job_, root_);
}

// The preview's page, the given surface, or the printer (a printer that is gone is
// said before any page is drawn).
bool JobSteps::openTarget(Target& target)
{
    if (request_.preview) {
        target.preview = source_.surface ? nullptr : previewPage_.data();
        target.surface = source_.surface ? source_.surface : target.preview ? target.preview->initialize() : nullptr;
        if (!target.surface)
            return false;
        target.surface->setFontName(QStringLiteral("Arial"));
        return true;
    }
    target.surface = source_.surface;
    if (!target.surface && !openPrinter(target, run_, jobName(job_, *source_.log))) {
        run_.cancelled = true;
        return false;
    }
    if (target.printer && !target.printer->errorText().isEmpty()) {
        run_.failed = true;
        sayPrintFailure(target.printer->errorText());
        return false;
    }
    return true;
}

void JobSteps::prepareSurface(draw::DrawingSurface& surface)
{
    surface.setScaleMode(draw::kInches);
    setFontSize(surface, 8, job_.previewMode);
    surface.setDrawStyle(0);
    surface.setDrawWidth(1);
    surface.Print();
}

void JobSteps::draw()
{
    sayBeforeDrawing();
    Target target;
    if (!openTarget(target))
        return;
    // Said once a run, before the pages: without the pattern file every patterned fill
    // prints blank.
    if (!run_.patternFileSaid) {
        if (const QString problem = hatchFileProblem(hatchFilePath()); !problem.isEmpty()) {
            ui::messageBox(problem, ui::Buttons::Ok, ui::Icon::Exclamation);
            run_.patternFileSaid = true;
        }
    }
    prepareSurface(*target.surface);
    drawSheets(target);
}

// Draws the key page's sheets, then the log pages. Between pages the progress window
// lets events run, and so does showing the preview's first page: the preview (and its
// page, the surface) may go with its window there, or the user may close the preview
// window; either ends the job quietly, as nobody would see the later pages. A job
// drawn on a given surface has no preview window to lose.
void JobSteps::drawSheets(Target& target)
{
    const int last = request_.logPages() ? job_.pageCount : 0;
    std::vector<std::pair<int, int>> sheets;  // page, key sheet
    for (int page = request_.keyPage() ? 0 : 1; page <= last; ++page)
        for (int keySheet = 0; keySheet < (page == 0 ? job_.keySheets : 1); ++keySheet)
            sheets.emplace_back(page, keySheet);
    const int pages = int(sheets.size());
    ui::ProgressWindow progress(QStringLiteral("Printing"), pages);
    QString step;
    int pagesDone = 0;
    // A page that runs long is asked about while it is drawn, as between pages; a
    // preview window gone or closed meanwhile ends the page before it draws again.
    const bool drawsInPreviewWindow = target.preview != nullptr;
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
    for (const auto& [page, keySheet] : sheets) {
        step = QStringLiteral("Printing page %1 of %2...").arg(pagesDone + 1).arg(pages);
        const bool cancelled = !progress.step(pagesDone, step);
        if (cancelled)
            run_.cancelled = true;
        if (cancelled || previewGone())
            return stop();
        check.restart();
        try {
            drawPage(*target.surface, page, keySheet);
        } catch (const JobCancelled&) {
            run_.cancelled = true;
            return stop();
        }
        if (target.preview) {
            target.preview->nextpage();
            if (pagesDone == 0)
                showFirstPage(*target.preview);
        } else {
            newPage(*target.surface);
        }
        ++pagesDone;
    }
    finish(target);
}

// The page's context is set by the job's steps as the page goes: the logo's box by the
// logo, the columns' places and the log area before the columns are drawn. The
// routines that draw the page read it, and the job, as const.
void JobSteps::drawPage(draw::DrawingSurface& surface, int page, int keySheet)
{
    PageContext context;
    context.keySheet = keySheet;
    printfooter(surface, job_, root_);
    reportingFailures(kSource, [&] { printfigure(surface, job_, root_, page); });
    printsheet(surface, job_, context, root_, page);
    printlogo(surface, job_, context, root_);
    reportingFailures(kSource, [&] { printPageBoxes(surface, job_, context, root_, page); });
    const XmlNode pageNode = pageElement(root_, page);
    reportingFailures(kSource, [&] { printKeyBlocks(surface, job_, context, root_, pageNode, page); });
    reportingFailures(kSource, [&] { printPageLegends(surface, job_, context, root_, pageNode, page); });
    reportingFailures(kSource, [&] {
        placeColumns(context, job_, root_, pageNode, page);
        printColumns(surface, job_, context, root_, page, previousColumnType_);
    });
}

// Sample types the template does not define, once for each log sheet they fall on.
QStringList undefinedSamplers(const PrintJobState& job, const PrintRequest& request)
{
    if (request.logPages() && job.plan && !job.blankLog)
        return job.plan->undefinedSamplers;
    return {};
}

// Ends the printed document (the run's PDF ends with the run) and says what the pages
// could not show.
void JobSteps::finish(Target& target)
{
    if (target.preview) {
        target.preview->setimage();
    } else if (target.surface != run_.pdf.get()) {
        endDoc(*target.surface);
        if (target.printer && !target.printer->errorText().isEmpty()) {
            run_.failed = true;
            sayPrintFailure(target.printer->errorText());
        }
    }
    if (!job_.pictures.problems().isEmpty())
        ui::messageBox(job_.pictures.problems().join(u'\n'), ui::Buttons::Ok, ui::Icon::Exclamation);
    if (const QStringList samples = undefinedSamplers(job_, request_); !samples.isEmpty())
        ui::messageBox(QStringLiteral("There were undefined sampler types:\r\n") +
                       samples.join(QStringLiteral("\r\n")) +
                       QStringLiteral("\r\nPlease check and correct if necessary."));
}

} // namespace

PrintRun::PrintRun() = default;

ui::Answer PrintRun::ask(const ui::MessageRequest& request)
{
    const auto said = answers.constFind(request.text);
    if (said != answers.constEnd())
        return *said;
    const ui::Answer answer = ui::messageBox(request);
    answers.insert(request.text, answer);
    return answer;
}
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

PrintOptions& printOptions()
{
    static PrintOptions options;
    return options;
}

draw::PrinterSettings& printerChoice()
{
    static draw::PrinterSettings choice = draw::defaultPrinterSettings();
    return choice;
}

std::shared_ptr<const PrintJobState> printLog(const PrintSource& source, const PrintRequest& request)
{
    // The progress window lets events run between pages; none of them starts a second
    // job (on the printer, in the run) while the first runs.
    static bool printing = false;
    if (printing)
        return nullptr;
    printing = true;
    const std::unique_ptr<bool, void (*)(bool*)> done(&printing, [](bool* flag) { *flag = false; });
    PrintRun ownRun;
    PrintRun& run = source.run ? *source.run : ownRun;
    if (run.stopped())
        return nullptr;
    const auto job = std::make_shared<PrintJobState>();
    JobSteps steps(*job, source, request, run);
    if (!steps.check() || !steps.setUp())
        return job;
    // The fit only changes how the log pages print.
    if (!request.keyPage() && !request.logPages())
        return job;
    if (steps.layOut())
        steps.draw();
    return job;
}

} // namespace stratik
