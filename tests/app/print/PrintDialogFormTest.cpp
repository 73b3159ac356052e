// The print options dialog as the print commands use it: scripted through the dialog
// service, controls found by name.
#include "print/PrintDialogForm.h"
#include "print/PrintJob.h"
#include "render/PrintJobState.h"

#include <ui/ScriptedResponder.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>

using stratik::PrintDialogForm;
using stratik::printOptions;

namespace {

// Looks a control up by object name and widget class together, so asking for the wrong class fails
// like a wrong name. A miss is recorded with the name, but the null pointer is still returned, as
// gtest's ASSERT macros cannot be used in a function that returns a value.
template <class W>
W* child(QDialog& d, const char* name)
{
    W* w = d.findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Brings a box to the wanted state by a click, so that the dialog's click handling runs as for a
// user. The state is compared first because a click toggles: clicking a box that is already right
// would undo it.
void tick(QDialog& d, const char* name, bool on)
{
    QCheckBox* box = child<QCheckBox>(d, name);
    if (box->isChecked() != on)
        box->click();
}

void click(QDialog& d, const char* name) { child<QPushButton>(d, name)->click(); }

// Tests drive the dialog through run() and read the outcome from the request it returns or from
// the process-wide print options and printer choice. The options start from their defaults in each
// test, while the printer is only saved and put back, so a test that needs a certain printer must
// set it itself.
class PrintDialogFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        printOptions() = stratik::PrintOptions();
        savedPrinter = stratik::printerChoice();
    }
    // The dialog keeps what it was given in the print options; later tests in this
    // process must not print with this test's key title and figure.
    void TearDown() override
    {
        stratik::printerChoice() = savedPrinter;
        printOptions() = stratik::PrintOptions();
    }

    // Queues the script before the form opens, since returnval() does not come back until the
    // dialog has ended. Locals a script captures by reference are therefore filled in when run()
    // returns. An empty result means nothing is to be printed. The figure is fixed at A-1, which
    // CaptionsAndDesignState expects to find.
    std::optional<stratik::PrintRequest> run(std::function<void(QDialog&)> script, bool blank = false,
                           const QString& title = QStringLiteral("Key to Log of Boring"))
    {
        ui::ScriptedResponder responder;
        responder.answerDialog(std::move(script));
        PrintDialogForm form;
        return form.returnval(1, blank, title, QStringLiteral("A-1"));
    }

    draw::PrinterSettings savedPrinter;
};

TEST_F(PrintDialogFormTest, CaptionsAndDesignState)
{
    // The checks sit inside the script because the controls live only as long as the form inside
    // run().
    run([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Printing Options");
        const std::pair<const char*, const char*> captions[] = {
            {"CheckKey", "Print Key"}, {"CheckLog", "Print Log of Borings"},
            {"checkFitToPage", "Fit Log to One Sheet"}, {"checkAutoSoil", "Auto- Detect Soil Types"},
            {"checkAutoSampler", "Auto- Detect Sampler Types"}};
        for (auto [name, caption] : captions)
            EXPECT_EQ(child<QCheckBox>(d, name)->text(), caption) << name;
        EXPECT_FALSE(child<QCheckBox>(d, "CheckKey")->isChecked());
        EXPECT_TRUE(child<QCheckBox>(d, "CheckLog")->isChecked());
        EXPECT_TRUE(child<QCheckBox>(d, "checkFitToPage")->isVisible());
        // A widget in a window that is not shown also reports itself invisible. The fit box found
        // visible just above proves the dialog is up, so these are hidden in their own right. They
        // are looked up as plain QWidget because the list mixes labels, edits, check boxes and a
        // combo box.
        for (const char* hidden : {"Label1", "Label2", "txtKeyTitle", "textKeyFigure", "checkAutoSoil",
                                   "checkAutoSampler", "ComboPrinters"})
            EXPECT_FALSE(d.findChild<QWidget*>(hidden)->isVisible()) << hidden;
        EXPECT_EQ(child<QLabel>(d, "Label2")->text(), "Title");
        EXPECT_EQ(child<QLabel>(d, "Label1")->text(), "Key Fig. No.");
        EXPECT_EQ(child<QLineEdit>(d, "txtKeyTitle")->text(), "Key to Log of Boring");
        EXPECT_EQ(child<QLineEdit>(d, "textKeyFigure")->text(), "A-1");
        QComboBox* copies = child<QComboBox>(d, "cmbNumCopies");
        EXPECT_EQ(copies->count(), 10);
        EXPECT_EQ(copies->currentText(), "1");
        // Items count from zero, so index 9 reads "10" and index 2 means 3 copies, which
        // ButtonsAskForTheTickedBoxes relies on.
        EXPECT_EQ(copies->itemText(9), "10");
        EXPECT_EQ(child<QComboBox>(d, "ComboPrinters")->count(), 0);
        EXPECT_EQ(child<QLabel>(d, "lblPrinter")->text(), stratik::printerChoice().deviceName);
        EXPECT_EQ(child<QPushButton>(d, "cmdPrinterSetup")->text(), "Setup/Change");
        EXPECT_TRUE(child<QPushButton>(d, "cmdPreview")->isEnabled());
        // Ticking the key shows its fields with the detection boxes; unticking hides them.
        tick(d, "CheckKey", true);
        for (const char* shown : {"txtKeyTitle", "textKeyFigure", "checkAutoSoil", "checkAutoSampler"})
            EXPECT_TRUE(d.findChild<QWidget*>(shown)->isVisible()) << shown;
        tick(d, "CheckKey", false);
        EXPECT_FALSE(child<QCheckBox>(d, "checkAutoSoil")->isVisible());
        click(d, "CmdCancel");
    });
}

// One row: the state to give each box, the button to press and the request expected. No request at
// all differs from a request for PrintPages::None.
struct RequestCase {
    bool key, log, fit;
    const char* button;
    std::optional<stratik::PrintRequest> request;
};

TEST_F(PrintDialogFormTest, ButtonsAskForTheTickedBoxes)
{
    using stratik::PrintPages;
    // The two rows with neither key nor log show the edge: with the fit box ticked, Print still
    // returns a request, for no pages; with nothing ticked it returns none. Cancel returns none
    // although key and log are ticked.
    const RequestCase cases[] = {
        {false, true, false, "CmdPrint", stratik::PrintRequest{PrintPages::Log, false, false}},
        {false, true, false, "cmdPreview", stratik::PrintRequest{PrintPages::Log, false, true}},
        {true, true, true, "CmdPrint", stratik::PrintRequest{PrintPages::KeyAndLog, true, false}},
        {true, true, true, "cmdPreview", stratik::PrintRequest{PrintPages::KeyAndLog, true, true}},
        {true, false, false, "CmdPrint", stratik::PrintRequest{PrintPages::Key, false, false}},
        {false, false, true, "CmdPrint", stratik::PrintRequest{PrintPages::None, true, false}},
        {false, false, false, "CmdPrint", std::nullopt},
        {true, true, false, "CmdCancel", std::nullopt},
    };
    for (const RequestCase& c : cases) {
        // 7 is neither the 1 the list opens with nor the 3 picked below, so a stored count can be
        // told from an untouched one: Print must leave 3, Preview and Cancel 7.
        printOptions().copies = 7;
        const std::optional<stratik::PrintRequest> request = run([&](QDialog& d) {
            tick(d, "CheckKey", c.key);
            tick(d, "checkFitToPage", c.fit);
            tick(d, "CheckLog", c.log);
            // Unticking the log hides the fit box; its tick still counts.
            EXPECT_EQ(child<QCheckBox>(d, "checkFitToPage")->isVisible(), c.log);
            child<QComboBox>(d, "cmbNumCopies")->setCurrentIndex(2);
            click(d, c.button);
        });
        // Names the failing row by its button and three flags: the row with only the fit box
        // ticked reads "CmdPrint 001".
        const std::string which = std::string(c.button) + " " + std::to_string(c.key) + std::to_string(c.log) +
                                  std::to_string(c.fit);
        // Has to stop the test on a mismatch: the comparisons below read c.request whenever the
        // dialog returned a request, so both must hold one.
        ASSERT_EQ(request.has_value(), c.request.has_value()) << which;
        if (request) {
            EXPECT_EQ(request->pages, c.request->pages) << which;
            EXPECT_EQ(request->fitToOneSheet, c.request->fitToOneSheet) << which;
            EXPECT_EQ(request->preview, c.request->preview) << which;
            EXPECT_FALSE(request->blankLogDepth) << which;
        }
        // Print takes the copies; Preview and Cancel leave them.
        EXPECT_EQ(printOptions().copies, std::string(c.button) == "CmdPrint" ? 3 : 7) << c.button;
    }
}

TEST_F(PrintDialogFormTest, KeyTitleAndFigureAreStoredByPrintAndPreview)
{
    for (const char* button : {"CmdPrint", "cmdPreview"}) {
        // Cleared for each button, or the second round would pass on the texts the first one
        // stored.
        printOptions().keyTitle.clear();
        printOptions().keyFigure.clear();
        run([&](QDialog& d) {
            tick(d, "CheckKey", true);
            // Differs from the title and figure run() hands to the form, so finding "Legend" and
            // "7" afterwards proves that the typed text is stored, not the text the dialog opened
            // with.
            child<QLineEdit>(d, "txtKeyTitle")->setText(QStringLiteral("Legend"));
            child<QLineEdit>(d, "textKeyFigure")->setText(QStringLiteral("7"));
            click(d, button);
        });
        EXPECT_EQ(printOptions().keyTitle, "Legend") << button;
        EXPECT_EQ(printOptions().keyFigure, "7") << button;
    }
}

TEST_F(PrintDialogFormTest, BlankLogsCannotBePreviewedAndTheCloseBoxPrintsNothing)
{
    // The trailing true marks the run as a blank log. Closing the window must give the same empty
    // result as Cancel.
    const std::optional<stratik::PrintRequest> code = run(
        [](QDialog& d) {
            EXPECT_FALSE(child<QPushButton>(d, "cmdPreview")->isEnabled());
            d.close();
        },
        true);
    EXPECT_FALSE(code.has_value());
}

// What the printer set-up leaves, apart from the machine's printers: the names it
// knows are given here.
TEST(PrinterSetup, AnUnknownNameKeepsThePrinterAndCopiesTheRest)
{
    draw::PrinterSettings current;
    current.deviceName = QStringLiteral("Plotter");
    current.pdfFileName = QStringLiteral("/old/run.pdf");
    // The names are passed in as a list, so the result does not depend on which printers the
    // machine running the test has.
    const QStringList installed = {QStringLiteral("Plotter"), QStringLiteral("Office A4"),
                                   QString::fromLatin1(draw::kPrintToPdf)};
    // What the user picks, then the name and file expected after merging. "OFFICE a4" must come
    // back as "Office A4", the spelling in the installed list, and an empty chosen file keeps
    // /old/run.pdf.
    struct Case {
        const char* chosenName;
        const char* chosenFile;
        const char* name;
        const char* file;
    } cases[] = {
        {"No Such Printer", "", "Plotter", "/old/run.pdf"},  // unknown: the printer stays
        {"OFFICE a4", "", "Office A4", "/old/run.pdf"},      // letter case aside
        {draw::kPrintToPdf, "/new/run.pdf", draw::kPrintToPdf, "/new/run.pdf"},
    };
    for (const Case& c : cases) {
        draw::PrinterSettings chosen;
        chosen.deviceName = QString::fromLatin1(c.chosenName);
        chosen.pdfFileName = QString::fromLatin1(c.chosenFile);
        // Orientation, colour, paper and copies are expected from the chosen settings in each
        // case, even when the printer name is unknown and the old printer stays.
        chosen.orientation = draw::kLandscape;
        chosen.colorMode = draw::kMonochrome;
        chosen.paperSize = draw::kPaperLegal;
        chosen.copies = 4;
        const draw::PrinterSettings now = stratik::settingsAfterSetup(current, chosen, installed);
        EXPECT_EQ(now.deviceName, c.name) << c.chosenName;
        EXPECT_EQ(now.pdfFileName, c.file) << c.chosenName;
        EXPECT_EQ(now.orientation, draw::kLandscape);
        EXPECT_EQ(now.colorMode, draw::kMonochrome);
        EXPECT_EQ(now.paperSize, draw::kPaperLegal);
        EXPECT_EQ(now.copies, 4);
    }
    // A file chosen while "Print to PDF" was already the printer is taken too: it is the
    // next run's file.
    current.deviceName = QString::fromLatin1(draw::kPrintToPdf);
    // Copied from the current settings so that the file name is the sole difference: the file must
    // be taken even though the printer name does not change.
    draw::PrinterSettings chosen = current;
    chosen.pdfFileName = QStringLiteral("/newer/run.pdf");
    EXPECT_EQ(stratik::settingsAfterSetup(current, chosen, installed).pdfFileName, "/newer/run.pdf");
}

TEST_F(PrintDialogFormTest, PrinterSetupShowsThePrinterAndPaperChosen)
{
    // Default settings give the known starting paper, Letter; SetUp leaves the printer choice as
    // it was.
    stratik::printerChoice() = draw::PrinterSettings();
    run([](QDialog& d) {
        EXPECT_EQ(child<QLabel>(d, "lblPaper")->text(), "Paper: Letter");
        // A second responder, made while the first one's script is running, answers the printer
        // set-up that the button opens. Each answer is queued before the click, because the click
        // does not return until the set-up is over.
        ui::ScriptedResponder inner;
        inner.answerPrinter(true, [](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QStringLiteral("/tmp/chosen.pdf"));
            printer.setPageSize(QPageSize(QPageSize::A4));
            printer.setCopyCount(4);
        });
        click(d, "cmdPrinterSetup");
        EXPECT_EQ(child<QLabel>(d, "lblPrinter")->text(), draw::kPrintToPdf);
        EXPECT_EQ(child<QLabel>(d, "lblPaper")->text(), "Paper: A4");
        // A cancelled setup changes nothing.
        inner.answerPrinter(false);
        click(d, "cmdPrinterSetup");
        // Cancelling the options dialog does not undo the set-up: the PDF printer, file, A4 paper
        // and 4 copies checked below were stored when the set-up was accepted.
        click(d, "CmdCancel");
    });
    const draw::PrinterSettings& now = stratik::printerChoice();
    EXPECT_EQ(now.deviceName, draw::kPrintToPdf);
    EXPECT_EQ(now.pdfFileName, "/tmp/chosen.pdf");
    EXPECT_EQ(now.paperSize, draw::kPaperA4);
    EXPECT_EQ(now.copies, 4);
}

TEST_F(PrintDialogFormTest, APrinterThatIsGoneIsSaidAndTheDialogStaysForAnotherChoice)
{
    // A name no machine is expected to have installed. TearDown puts the real choice back.
    stratik::printerChoice().deviceName = QStringLiteral("Removed Since It Was Chosen");
    QStringList said;
    bool stayed = false;
    const std::optional<stratik::PrintRequest> code = run([&](QDialog& d) {
        ui::ScriptedResponder inner;
        inner.answerMessage(ui::Answer::Ok);
        click(d, "CmdPrint");
        // Copied out here, as the inner responder ends with the script. Visibility too can be read
        // only now, before the preview click ends the dialog.
        said = inner.messageTexts();
        stayed = d.isVisible();
        click(d, "cmdPreview");  // the preview needs no printer
    });
    EXPECT_TRUE(stayed);
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(code->pages, stratik::PrintPages::Log);
    // The request comes from the preview click; the refused Print returned nothing and left the
    // dialog open.
    EXPECT_TRUE(code->preview);
    EXPECT_EQ(said, QStringList{"The printer \"Removed Since It Was Chosen\" is no longer installed. Please choose "
                                "another printer with Setup/Change."});
}

} // namespace
