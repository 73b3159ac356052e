// The print job end to end: codes, templates, PDF pages and the preview.
#include "PrintFixture.h"
#include "core/TemplateState.h"

#include "document/WindowLog.h"
#include "print/PrintJob.h"

#include <draw/RecordingSurface.h>
#include <preview/QV_PageView.h>
#include <preview/frmPrintPreview.h>

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QTimer>

#include <QComboBox>
#include <QFileInfo>
#include <QProcess>

#include <sys/inotify.h>
#include <unistd.h>

using namespace stratik;

namespace {

class PrintJobTest : public PrintFixture {
protected:
    // Range1 20, Range2 30 and a 75-foot log: log pages 0-20, 20-50, 50-80.
    void SetUp() override
    {
        PrintFixture::SetUp();
        writeTemplate("Twenty", {{"Range1=\"25\" Range2=\"34\"", "Range1=\"20\" Range2=\"30\""}});
        loadLog(writeLog("b7.stk", "75"));
    }
};

TEST_F(PrintJobTest, ASeventyFiveFootLogPrintsTheKeyAndThreeLetterPagesToPdf)
{
    const QString pdf = file("b7.pdf");
    printToPdf({PrintPages::KeyAndLog}, pdf);
    EXPECT_TRUE(responder_.messageTexts().isEmpty()) << responder_.messageTexts().join("\n").toStdString();
    EXPECT_EQ(pdfPages(pdf), "4 612 x 792");
    EXPECT_EQ(lastJob().pageCount, 3);
    EXPECT_EQ(lastJob().pageBreak(1), 20);
    EXPECT_EQ(lastJob().pageBreak(2), 50);
    // The first two pages, for a person to look at.
    QFile::remove(outputFolder() + "/b7 key.png");
    QProcess::execute("pdftoppm", {"-png", "-r", "60", "-f", "1", "-l", "2", pdf, outputFolder() + "/b7"});
    EXPECT_TRUE(QFileInfo::exists(outputFolder() + "/b7-1.png") || QFileInfo::exists(outputFolder() + "/b7-01.png"));
}

TEST_F(PrintJobTest, TheRequestChoosesThePages)
{
    const struct {
        PrintPages what;
        bool fit;
        const char* pages;
    } cases[] = {{PrintPages::Key, false, "1 612 x 792"},      {PrintPages::Log, false, "3 612 x 792"},
                 {PrintPages::KeyAndLog, false, "4 612 x 792"}, {PrintPages::KeyAndLog, true, "2 612 x 792"},
                 {PrintPages::Log, true, "1 612 x 792"},        {PrintPages::Key, true, "1 612 x 792"}};
    for (const auto& c : cases) {
        const QString pdf = file(QStringLiteral("pages%1 fit%2.pdf").arg(int(c.what)).arg(int(c.fit)));
        printToPdf({c.what, c.fit}, pdf);
        EXPECT_EQ(pdfPages(pdf), c.pages) << int(c.what) << c.fit;
    }
    // The fit alone asks for no page at all: no file is written.
    printToPdf({PrintPages::None, true}, file("code10.pdf"));
    EXPECT_FALSE(QFileInfo::exists(file("code10.pdf")));
}

TEST_F(PrintJobTest, DepthsFiftyAndFiftyAndAHalfGiveTwoAndThreeLogPages)
{
    for (const auto& [depth, pages] : {std::pair<const char*, int>{"50", 2}, {"50.5", 3}}) {
        loadLog(writeLog("d.stk", depth));
        printToPdf({PrintPages::Log}, file("d.pdf"));
        EXPECT_EQ(lastJob().pageCount, pages) << depth;
        EXPECT_EQ(pdfPages(file("d.pdf")).section(' ', 0, 0).toInt(), pages) << depth;
    }
}

TEST_F(PrintJobTest, AFiftyFootLogFittedToOneSheetRunsTo55)
{
    loadLog(writeLog("f.stk", "50"));
    printToPdf({PrintPages::Log, true}, file("f.pdf"));
    EXPECT_EQ(pdfPages(file("f.pdf")), "1 612 x 792");
    EXPECT_EQ(lastJob().pageBreak(0), 0);
    EXPECT_EQ(lastJob().pageBreak(1), 55);
}

TEST_F(PrintJobTest, NoTemplateOrAMissingFileDrawsNoPage)
{
    for (const QString& name : {QString(), QStringLiteral("Not There")}) {
        link_.templateName = name;
        responder_.answerMessage(ui::Answer::Ok);
        printToPdf({PrintPages::KeyAndLog}, file("none.pdf"));
        EXPECT_FALSE(QFileInfo::exists(file("none.pdf")));
    }
    // No template chosen asks for one; a chosen one whose file is gone is named with it.
    const QStringList said = responder_.messageTexts();
    ASSERT_EQ(said.size(), 2);
    EXPECT_EQ(said[0], "Please choose a valid template.");
    EXPECT_TRUE(said[1].startsWith("The template \"Not There\" cannot be printed with: its file \"")) << said[1].toStdString();
    EXPECT_TRUE(said[1].endsWith("Not There.tpl\" is gone. Please choose another template. Nothing was printed."));
}

TEST_F(PrintJobTest, ATemplateWithoutDepthPerPageIsReportedAndNothingPrinted)
{
    for (const QString& range : {QStringLiteral("Range1=\"0\""), QStringLiteral("Range1=\"-5\"")}) {
        writeTemplate("Flat", {{"Range1=\"25\"", range}});
        responder_.answerMessage(ui::Answer::Ok);
        printToPdf({PrintPages::KeyAndLog}, file("flat.pdf"));
        EXPECT_FALSE(QFileInfo::exists(file("flat.pdf")));
    }
    ASSERT_EQ(responder_.messageTexts().size(), 2);
    EXPECT_TRUE(responder_.messageTexts()[0].contains("Flat.tpl"));
}

TEST_F(PrintJobTest, ATemplateThatDoesNotLoadIsNamedAndNothingPrinted)
{
    write("templates/Broken.tpl", "<StratikTemplate><Global>");
    link_.templateName = "Broken";
    responder_.answerMessage(ui::Answer::Ok);
    printToPdf({PrintPages::KeyAndLog}, file("broken.pdf"));
    EXPECT_FALSE(QFileInfo::exists(file("broken.pdf")));
    ASSERT_EQ(responder_.messageTexts().size(), 1);
    EXPECT_TRUE(responder_.messageTexts()[0].contains("Broken.tpl"));
}

TEST_F(PrintJobTest, UnknownSamplerTypesAreListedOnceTheJobEnds)
{
    const QString path = write("sampler.stk", "<Document Title=\"Stratik\" Version=\"2.9.70\"><Dataset Label=\"B-8\">"
                               "<Units Input=\"ft/in\" Output=\"ft/in\"></Units><Header><Data Index=\"16\" Value=\"10\"></Data></Header>"
                               "<Samples><Data Top=\"5\" Type=\"Auger Sleeve\" Number=\"1\" Length=\"18\"></Data></Samples>"
                               "</Dataset></Document>");
    loadLog(path);
    responder_.answerMessage(ui::Answer::Ok);
    printToPdf({PrintPages::Log}, file("sampler.pdf"));
    ASSERT_EQ(responder_.messageTexts().size(), 1);
    const QString text = responder_.messageTexts()[0];
    EXPECT_TRUE(text.startsWith("There were undefined sampler types:\r\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("Auger Sleeve"));
    EXPECT_TRUE(text.endsWith("\r\nPlease check and correct if necessary."));
    // The next job starts without the report.
    printToPdf({PrintPages::Key}, file("key.pdf"));
    EXPECT_EQ(responder_.messageTexts().size(), 1);
}

TEST_F(PrintJobTest, AMissingPatternFileIsSaidOnceAndTheLogStillPrints)
{
    const QString hatch = file("hatch.ini");
    ASSERT_TRUE(QFile::remove(hatch));
    responder_.answerMessage(ui::Answer::Ok);
    printToPdf({PrintPages::KeyAndLog}, file("nohatch.pdf"));
    EXPECT_EQ(pdfPages(file("nohatch.pdf")), "4 612 x 792");
    ASSERT_EQ(responder_.messageTexts().size(), 1);
    EXPECT_EQ(responder_.messageTexts()[0],
              "The hatch pattern file \"" + hatch + "\" is missing, so material patterns cannot be drawn.");
}

TEST_F(PrintJobTest, PrintToPdfAsksForTheFileAndCancelDrawsNothing)
{
    printerChoice().deviceName = QString::fromLatin1(draw::kPrintToPdf);
    printerChoice().pdfFileName.clear();
    responder_.cancelFile();
    printLogs({PrintPages::KeyAndLog});
    const QString asked = file("asked.pdf");
    responder_.answerFile(asked);
    printLogs({PrintPages::Key});
    EXPECT_EQ(pdfPages(asked), "1 612 x 792");
    ASSERT_EQ(responder_.prompts().size(), 2u);
    EXPECT_EQ(responder_.prompts()[0].filter, "PDF Files (*.pdf)|*.pdf");
}

TEST_F(PrintJobTest, PrintingLeavesTheLogUnchangedAndTheTemplateAsItWas)
{
    QFile tpl(file("templates/Twenty.tpl"));
    ASSERT_TRUE(tpl.open(QIODevice::ReadOnly));
    const QByteArray before = tpl.readAll();
    tpl.close();
    doc_->modified(false);
    printToPdf({PrintPages::KeyAndLog}, file("same.pdf"));
    EXPECT_FALSE(doc_->changeddata());
    ASSERT_TRUE(tpl.open(QIODevice::ReadOnly));
    EXPECT_EQ(tpl.readAll(), before);
}

// The log text size the current template gives is the template's alone: a job prints
// with the log's own size where the log names one, and leaves the template's as it was.
TEST_F(PrintJobTest, PrintingLeavesTheTemplatesLogTextSizeAsItWas)
{
    ASSERT_EQ(currentTemplate().logTextSize, 7);   // the shipped template's, read when it became current
    const struct {
        const char* logFontSize;
        double printedSize;
    } cases[] = {{"Default", 7}, {"10", 10}, {"4", 4}};
    for (const auto& [fontSize, printedSize] : cases) {
        doc_->cmbFontDefault()->setCurrentText(fontSize);
        printToPdf({PrintPages::KeyAndLog}, file("size.pdf"));
        EXPECT_TRUE(responder_.messageTexts().isEmpty()) << fontSize;
        EXPECT_EQ(lastJob().logTextSize, printedSize) << fontSize;
        EXPECT_EQ(currentTemplate().logTextSize, 7) << fontSize;
    }
}

// The first dark pixel from the top along column x, and from the left along row y.
int firstDarkRow(const QImage& image, int x)
{
    for (int y = 0; y < image.height(); ++y)
        if (qGray(image.pixel(x, y)) < 128)
            return y;
    return -1;
}
int firstDarkColumn(const QImage& image, int y)
{
    for (int x = 0; x < image.width(); ++x)
        if (qGray(image.pixel(x, y)) < 128)
            return x;
    return -1;
}

TEST_F(PrintJobTest, PreviewHoldsTheLogPagesAndShowsTheFirstWhereThePdfHasThem)
{
    lastJob_ = printLogs({.pages = PrintPages::Log, .preview = true});
    EXPECT_TRUE(lastJob().previewMode);
    EXPECT_TRUE(responder_.messageTexts().isEmpty());
    frmPrintPreview* window = frmPrintPreview::existing();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->storedPages(), 3);
    EXPECT_EQ(window->currentPage(), 1);
    const QImage shown = window->pageImage(1);
    ASSERT_FALSE(shown.isNull());

    // The same page printed, read back at the preview's 120 dpi.
    const QString pdf = file("lines.pdf");
    printToPdf({PrintPages::Log}, pdf);
    ASSERT_EQ(QProcess::execute("pdftoppm", {"-png", "-r", "120", "-f", "1", "-l", "1", "-singlefile", pdf,
                                             file("lines")}),
              0);
    const QImage printed(file("lines.png"));
    ASSERT_EQ(printed.size(), shown.size());
    // The frame's top side half way across, and its left side half way down.
    const int middleX = shown.width() / 2, middleY = shown.height() / 2;
    EXPECT_NEAR(firstDarkRow(shown, middleX), firstDarkRow(printed, middleX), 2);
    EXPECT_NEAR(firstDarkColumn(shown, middleY), firstDarkColumn(printed, middleY), 2);
    EXPECT_NEAR(firstDarkRow(shown, middleX), 120 * 0.5, 2);   // Y-Offset 0.5 inch
}

// Each paint of the preview's page view: the stored page on show and how many pages
// were stored by then.
class PaintWatch : public QObject {
public:
    struct Paint {
        int onShow;
        int stored;
    };
    explicit PaintWatch(frmPrintPreview& window) : window_(window) { window.picture()->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            paints.push_back({window_.pageOnShow(), window_.storedPages()});
        return false;
    }
    std::vector<Paint> paints;

private:
    frmPrintPreview& window_;
};

TEST_F(PrintJobTest, ThePreviewPaintsItsFirstPageWhileTheLaterPagesAreDrawn)
{
    PaintWatch watch(*frmPrintPreview::instance());
    printLogs({.pages = PrintPages::Log, .preview = true});
    frmPrintPreview* window = frmPrintPreview::existing();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->storedPages(), 3);
    const auto firstShown = std::find_if(watch.paints.begin(), watch.paints.end(),
                                         [](const PaintWatch::Paint& paint) { return paint.onShow == 1; });
    ASSERT_NE(firstShown, watch.paints.end()) << "page 1 was never painted during the job";
    EXPECT_EQ(firstShown->stored, 1);  // before page 2 was stored
    // The job ends on page 1, and the later pages can be paged to.
    EXPECT_EQ(window->pageOnShow(), 1);
    EXPECT_EQ(window->currentPage(), 1);
    EXPECT_EQ(window->pageMark(), 4);
    window->runCommand(QStringLiteral("Next"));
    EXPECT_EQ(window->pageOnShow(), 2);
    EXPECT_TRUE(responder_.messageTexts().isEmpty());
}

// The first page is shown as drawn, before it is stored compactly: paged away from and
// back to, it shows exactly the same.
TEST_F(PrintJobTest, TheFirstPageShownIsThePagePagedBackTo)
{
    printLogs({.pages = PrintPages::Log, .preview = true});
    frmPrintPreview* window = frmPrintPreview::existing();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->storedPages(), 3);
    ASSERT_EQ(window->pageOnShow(), 1);
    const QImage first = window->picture()->grab().toImage();
    window->runCommand(QStringLiteral("Next"));
    ASSERT_EQ(window->pageOnShow(), 2);
    EXPECT_NE(window->picture()->grab().toImage(), first);
    window->runCommand(QStringLiteral("Previous"));
    ASSERT_EQ(window->pageOnShow(), 1);
    EXPECT_EQ(window->picture()->grab().toImage(), first);
    EXPECT_EQ(window->pageImage(1), window->page(1).image());
}

// What runs while the first page is painted may close the preview or the document
// window: the job ends or draws on without harm, and the next preview is whole.
TEST_F(PrintJobTest, ClosingAWindowWhileThePreviewIsDrawnEndsNothingBadly)
{
    // Either ends the job at the next page, before it draws there: nobody would see
    // the later pages of a closed preview. A closed document window takes the preview
    // control and leaves the preview window with the first page on show.
    const struct {
        const char* closed;
        int stepsReached;
        int pagesLeftOnShow;  // -1: no preview window is left
    } cases[] = {{"preview", 2, -1}, {"document", 2, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.closed);
        if (!doc_) {
            doc_ = std::make_unique<frmDocument>();
            activeDocument = documentForm = doc_.get();
            loadLog(writeLog("b7.stk", "75"));
        }
        const qsizetype before = responder_.progressTexts().size();
        QTimer::singleShot(0, [&] {
            if (QLatin1String(c.closed) == QLatin1String("preview")) {
                frmPrintPreview::existing()->close();
            } else {
                activeDocument = documentForm = nullptr;
                doc_.reset();
            }
        });
        printLogs({.pages = PrintPages::Log, .preview = true});
        EXPECT_EQ(responder_.progressTexts().size() - before, c.stepsReached);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        frmPrintPreview* window = frmPrintPreview::existing();
        if (c.pagesLeftOnShow < 0) {
            EXPECT_EQ(window, nullptr);
        } else {
            ASSERT_NE(window, nullptr);
            EXPECT_EQ(window->storedPages(), c.pagesLeftOnShow);
            EXPECT_EQ(window->pageOnShow(), 1);
        }
        EXPECT_TRUE(responder_.messageTexts().isEmpty()) << responder_.messageTexts().join("\n").toStdString();
    }
    // A preview after both shows all three pages.
    doc_ = std::make_unique<frmDocument>();
    activeDocument = documentForm = doc_.get();
    loadLog(writeLog("b7.stk", "75"));
    printLogs({.pages = PrintPages::Log, .preview = true});
    ASSERT_NE(frmPrintPreview::existing(), nullptr);
    EXPECT_EQ(frmPrintPreview::existing()->storedPages(), 3);
    EXPECT_EQ(frmPrintPreview::existing()->pageOnShow(), 1);
}

// Counts the opens of one file from its construction on, as the kernel reports them.
// Each open is followed by its close, so no two events in a row are alike and none
// is merged with the one before.
class FileOpens {
public:
    explicit FileOpens(const QString& path) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (fd_ >= 0)
            inotify_add_watch(fd_, QFile::encodeName(path).constData(), IN_OPEN | IN_CLOSE);
    }
    FileOpens(const FileOpens&) = delete;
    FileOpens& operator=(const FileOpens&) = delete;
    ~FileOpens()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool watching() const { return fd_ >= 0; }
    // The opens so far.
    int count()
    {
        alignas(inotify_event) char buffer[4096];
        for (ssize_t got; (got = ::read(fd_, buffer, sizeof buffer)) > 0;)
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                opens_ += (event->mask & IN_OPEN) ? 1 : 0;
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        return opens_;
    }

private:
    int fd_;
    int opens_ = 0;
};

// A job reads its template once: the checks, the tree it prints from and the values
// it prints with come from that read, whether it prints the key, the log or both.
TEST_F(PrintJobTest, AJobReadsItsTemplateOnce)
{
    const LogReader log = readLog(*doc_);
    for (const PrintPages pages : {PrintPages::KeyAndLog, PrintPages::Log, PrintPages::Key}) {
        FileOpens opens(file("templates/Twenty.tpl"));
        ASSERT_TRUE(opens.watching());
        draw::RecordingSurface recorder(120, 8.5, 11, draw::kInches);
        printLog({&log, nullptr, &recorder, nullptr, &currentTemplate()}, {.pages = pages, .preview = true});
        ASSERT_TRUE(responder_.messageTexts().isEmpty()) << responder_.messageTexts().join("\n").toStdString();
        EXPECT_EQ(opens.count(), 1) << int(pages);
    }
}

// A preview job drawn on a given surface (as recordings of the preview are made)
// draws every page, ending each as the preview would.
TEST_F(PrintJobTest, APreviewJobOnAGivenSurfaceDrawsEveryPage)
{
    const LogReader log = readLog(*doc_);
    draw::RecordingSurface recorder(120, 8.5, 11, draw::kInches);
    printLog({&log, nullptr, &recorder, nullptr, &currentTemplate()}, {.pages = PrintPages::Log, .preview = true});
    EXPECT_EQ(std::count_if(recorder.lines().begin(), recorder.lines().end(),
                            [](const QString& line) { return line.startsWith(QLatin1String("NewPage")); }),
              3);
    EXPECT_TRUE(responder_.messageTexts().isEmpty());
}

} // namespace

namespace {

class SampleLogsTest : public PrintFixture {};

TEST_F(SampleLogsTest, EveryLogOfTheSampleFilePrintsWithEveryShippedTemplate)
{
    const QString sample = QStringLiteral(STRATIK_SOURCE_DIR "/shipped/files/data/sample.stk");
    const QStringList shipped{"Standard Boring Log", "Standard Well Log"};
    for (const QString& name : shipped)
        writeTemplate(name, {}, name);
    for (const QString& name : shipped) {
        writeTemplate(name, {}, name);   // the current one
        QFile tpl(file("templates/" + name + ".tpl"));
        ASSERT_TRUE(tpl.open(QIODevice::ReadOnly));
        const QByteArray before = tpl.readAll();
        tpl.close();
        for (int index = 0; index < 3; ++index) {
            loadLog(sample, index);
            const QString label = doc_->inputvalue(4)->currentText();
            const QString pdf = outputFolder() + "/" + label + " - " + name + ".pdf";
            QFile::remove(pdf);
            // With the other template than its own, a log's columns left off are said.
            const bool own = (name == QLatin1String("Standard Well Log")) == (index == 1);
            if (!own)
                responder_.answerMessage(ui::Answer::Ok);
            const qsizetype said = responder_.messageTexts().size();
            printToPdf({PrintPages::KeyAndLog}, pdf);
            EXPECT_EQ(responder_.messageTexts().size() - said, own ? 0 : 1) << pdf.toStdString();
            const QString pages = pdfPages(pdf);
            EXPECT_EQ(pages.section(' ', 0, 0).toInt(), 1 + lastJob().pageCount) << pdf.toStdString();
            EXPECT_TRUE(pages.endsWith("612 x 792")) << pages.toStdString();
        }
        ASSERT_TRUE(tpl.open(QIODevice::ReadOnly));
        EXPECT_EQ(tpl.readAll(), before) << name.toStdString();
    }
    // No other message and no error report (an error form would be an unscripted dialog).
    for (const QString& text : responder_.messageTexts())
        EXPECT_TRUE(text.contains("leaves off: they are not printed")) << text.toStdString();
}

} // namespace
