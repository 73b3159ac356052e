// The File menu's print commands on the sample document: which jobs run, with which
// options, for which log; each printed job is written to its own PDF.
#include "MainWindowFixture.h"

#include "print/PrintJob.h"
#include "templates/TemplateCatalog.h"

#include <draw/PrinterSettings.h>
#include <preview/frmPrintPreview.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLineEdit>
#include <QMap>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>

#include <functional>

using namespace stratik;

namespace {

int pdfPageCount(const QString& pdf)
{
    QProcess info;
    info.start("pdfinfo", {pdf});
    info.waitForFinished(60000);
    return QRegularExpression("Pages:\\s+(\\d+)").match(QString::fromUtf8(info.readAllStandardOutput())).captured(1).toInt();
}

QString pdfText(const QString& pdf)
{
    QProcess text;
    text.start("pdftotext", {"-layout", pdf, "-"});
    text.waitForFinished(60000);
    return QString::fromUtf8(text.readAllStandardOutput());
}

// The dialog's choices: boxes to tick (others unticked), copies, then the button.
std::function<void(QDialog&)> choose(bool key, bool log, bool fit, const char* button, int copies = 1,
                                     QString* seenTitle = nullptr, QString* seenFigure = nullptr)
{
    return [=](QDialog& d) {
        auto tick = [&](const char* name, bool on) {
            auto* box = d.findChild<QCheckBox*>(name);
            if (box->isChecked() != on)
                box->click();
        };
        tick("CheckKey", key);
        tick("checkFitToPage", fit);
        tick("CheckLog", log);
        d.findChild<QComboBox*>("cmbNumCopies")->setCurrentIndex(copies - 1);
        if (seenTitle)
            *seenTitle = d.findChild<QLineEdit*>("txtKeyTitle")->text();
        if (seenFigure)
            *seenFigure = d.findChild<QLineEdit*>("textKeyFigure")->text();
        d.findChild<QPushButton*>(button)->click();
    };
}

class PrintCommandsTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        printerChoice() = draw::PrinterSettings();  // "Print to PDF", a file asked per job
        open(sample_);
    }
    // Scripts the PDF file of the next n jobs; returns their paths.
    QStringList expectJobs(int n)
    {
        QStringList files;
        for (int i = 0; i < n; ++i) {
            files << home_.file(QStringLiteral("job%1-%2.pdf").arg(++jobs_).arg(i));
            responder_.answerFile(files.back());
        }
        return files;
    }
    int jobs_ = 0;
};

TEST_F(PrintCommandsTest, PrintCurrentLogRunsOneJobPerCopyIntoTheRunsFile)
{
    responder_.answerDialog(choose(true, true, false, "CmdPrint", 1));
    const QStringList one = expectJobs(1);
    main_->mnuFilePrint_Click();
    const int pages = pdfPageCount(one[0]);
    EXPECT_GE(pages, 2);  // the key page and at least one log page
    // Three copies: the file is asked for once and holds every copy.
    responder_.answerDialog(choose(true, true, false, "CmdPrint", 3));
    const QStringList three = expectJobs(1);
    main_->mnuFilePrint_Click();
    EXPECT_EQ(responder_.pending(), 0);
    EXPECT_EQ(pdfPageCount(three[0]), 3 * pages);
    EXPECT_FALSE(doc()->changeddata());
}

TEST_F(PrintCommandsTest, PreviewFromTheDialogIsOneJobIntoThePreview)
{
    responder_.answerDialog(choose(true, true, true, "cmdPreview", 4));
    main_->mnuFilePrint_Click();  // no file asked: nothing goes to the printer
    frmPrintPreview* preview = frmPrintPreview::existing();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->storedPages(), 2);  // the key page and the one fitted log page
}

TEST_F(PrintCommandsTest, TheTemplatesKeyTitleOpensTheDialogAndStaysForTheNext)
{
    // A template with a key title of its own, and one with none.
    auto writeKeyTitle = [&](const QString& name, const QString& labelType, const QString& label,
                             const QString& number) {
        XmlNode root = XmlNode::create();
        ASSERT_TRUE(root.loadFile(home_.file("templates/Standard Boring Log.tpl")));
        const XmlNode key = root.childWithTag("Key");
        for (int i = 0; i < key.countWithTag("Text"); ++i) {
            XmlNode text = key.nthChildWithTag("Text", i);
            if (text.attr("LabelType") == "KeyTitle") {
                text.updateAttribute("LabelType", labelType);
                text.updateAttribute("Label", label);
                text.updateAttribute("Number", number);
            }
        }
        ASSERT_TRUE(root.save(home_.file("templates/" + name + ".tpl")));
    };
    writeKeyTitle("Titled", "KeyTitle", "Legend Sheet", "A-7");
    writeKeyTitle("Plain", "Text", "", "");
    main_->filltemplates();
    const QStringList names = main_->tvTemplates()->nodeTexts();

    QString title, figure;
    main_->tvTemplates()->selectNode(names.indexOf("Titled") + 1);
    main_->tvtemplates_Click();
    responder_.answerDialog(choose(true, true, false, "CmdCancel", 1, &title, &figure));
    main_->mnuFilePrint_Click();
    EXPECT_EQ(title, "Legend Sheet");
    EXPECT_EQ(figure, "A-7");

    main_->tvTemplates()->selectNode(names.indexOf("Plain") + 1);
    main_->tvtemplates_Click();
    responder_.answerDialog(choose(true, true, false, "CmdCancel", 1, &title, &figure));
    main_->mnuFilePrint_Click();
    EXPECT_EQ(title, "Legend Sheet");  // not cleared between prints
    EXPECT_EQ(figure, "");
}

TEST_F(PrintCommandsTest, DetectionLeavesAProtectedTemplateAsItIsAndStillPrints)
{
    const QString file = home_.file("templates/" + main_->currentTemplateName() + ".tpl");
    const QByteArray before = home_.read("templates/" + main_->currentTemplateName() + ".tpl");
    ASSERT_TRUE(before.contains("Template=\"true\"")) << file.toStdString();
    responder_.answerDialog([](QDialog& d) {
        d.findChild<QCheckBox*>("CheckKey")->click();
        d.findChild<QCheckBox*>("checkAutoSoil")->click();
        d.findChild<QCheckBox*>("checkAutoSampler")->click();
        d.findChild<QPushButton*>("CmdPrint")->click();
    });
    responder_.answerMessage(ui::Answer::Ok);
    const QStringList pdfs = expectJobs(1);
    main_->mnuFilePrint_Click();
    EXPECT_TRUE(responder_.messageTexts().value(0).startsWith("Please copy this template"));
    EXPECT_EQ(home_.read("templates/" + main_->currentTemplateName() + ".tpl"), before);
    EXPECT_GE(pdfPageCount(pdfs[0]), 2);
}

TEST_F(PrintCommandsTest, NoTemplateMeansNothingPrinted)
{
    // The selected template's file is gone: the message names it and where it was.
    const QString name = main_->currentTemplateName();
    ASSERT_TRUE(QFile::remove(home_.file("templates/" + name + ".tpl")));
    responder_.answerMessage(ui::Answer::Ok);
    main_->mnuFilePrint_Click();
    ASSERT_EQ(responder_.messageTexts().size(), 1);
    const QString said = responder_.messageTexts()[0];
    EXPECT_TRUE(said.contains('"' + name + '"') && said.contains(templatePath(name)) && said.contains("is gone"))
        << said.toStdString();
    // Print Preview, which asks nothing first, says the same.
    responder_.answerMessage(ui::Answer::Ok);
    main_->mnuFilePrintPreview_Click();
    ASSERT_EQ(responder_.messageTexts().size(), 2);
    EXPECT_TRUE(responder_.messageTexts()[1].contains('"' + name + '"')) << responder_.messageTexts()[1].toStdString();
}

TEST_F(PrintCommandsTest, PrintAllPrintsEachLogOnceWithTheKeyOnlyFirst)
{
    ASSERT_EQ(main_->tvLogs()->nodeCount(), 3);
    clickLog(2, 2);  // a right click: the menu's click does nothing
    const QString shownBefore = input(1);
    const int selectedBefore = main_->tvLogs()->selectedIndex();
    responder_.answerDialog(choose(true, true, false, "CmdPrint"));
    const QStringList pdfs = expectJobs(1);  // one file for the run
    EXPECT_TRUE(main_->mnuFilePrintAll_Click());
    ASSERT_TRUE(QFileInfo::exists(pdfs[0]));
    const QString text = pdfText(pdfs[0]);
    for (const QString& label : main_->tvLogs()->nodeTexts())
        EXPECT_TRUE(text.contains(label)) << label.toStdString();
    // Only the first log has a key page in front of its log pages.
    EXPECT_EQ(text.count("Key to"), 1);
    EXPECT_TRUE(text.left(text.indexOf('\f')).contains("Key to"));
    EXPECT_EQ(main_->tvLogs()->selectedIndex(), selectedBefore);
    EXPECT_EQ(input(1), shownBefore);
    EXPECT_FALSE(doc()->changeddata());
}

TEST_F(PrintCommandsTest, PrintAllOfTheKeyAloneGivesAKeyPageForEachLog)
{
    responder_.answerDialog(choose(true, false, false, "CmdPrint"));
    const QStringList pdfs = expectJobs(1);
    EXPECT_TRUE(main_->mnuFilePrintAll_Click());
    EXPECT_EQ(pdfPageCount(pdfs[0]), 3);
}

TEST_F(PrintCommandsTest, PrintAllWithPreviewPrintsNothing)
{
    auto previewPages = [] { return frmPrintPreview::existing() ? frmPrintPreview::existing()->storedPages() : 0; };
    const int before = previewPages();
    responder_.answerDialog(choose(true, true, false, "cmdPreview"));
    EXPECT_TRUE(main_->mnuFilePrintAll_Click());  // an unscripted PDF file prompt would fail the test
    EXPECT_EQ(previewPages(), before);
}

// The PDF files the run asked for.
int filePrompts(const ui::ScriptedResponder& responder)
{
    int n = 0;
    for (const ui::Prompt& p : responder.prompts())
        n += p.kind == ui::Prompt::Kind::SaveFile;
    return n;
}

TEST_F(PrintCommandsTest, AMissingPatternFileIsSaidOnceARun)
{
    ASSERT_TRUE(QFile::remove(home_.file("hatch.ini")));
    // Print All of the three logs: the message comes with the first job only, after the
    // run's file is chosen.
    responder_.answerDialog(choose(true, true, false, "CmdPrint"));
    responder_.answerFile(home_.file("all.pdf"));
    responder_.answerMessage(ui::Answer::Ok);
    EXPECT_TRUE(main_->mnuFilePrintAll_Click());
    // Two copies of the current log are one run as well.
    responder_.answerDialog(choose(true, true, false, "CmdPrint", 2));
    responder_.answerFile(home_.file("copies.pdf"));
    responder_.answerMessage(ui::Answer::Ok);
    main_->mnuFilePrint_Click();
    EXPECT_EQ(responder_.pending(), 0);
    EXPECT_EQ(responder_.messageTexts().filter("hatch pattern file").size(), 2)
        << responder_.messageTexts().join("\n").toStdString();
    for (const char* pdf : {"all.pdf", "copies.pdf"})
        EXPECT_TRUE(QFileInfo::exists(home_.file(pdf))) << pdf;
}

TEST_F(PrintCommandsTest, ACancelStopsTheWholeRun)
{
    // Print All: the first log's job is cancelled at its second page; no other log's
    // job begins, and the log shown before comes back.
    clickLog(2, 2);
    const QString shownBefore = input(1);
    responder_.answerDialog(choose(true, true, false, "CmdPrint"));
    const QStringList cancelled = expectJobs(1);
    responder_.cancelProgressAt(1);
    EXPECT_TRUE(main_->mnuFilePrintAll_Click());
    EXPECT_EQ(filePrompts(responder_), 1);
    EXPECT_EQ(responder_.progressTexts().size(), 2) << responder_.progressTexts().join("\n").toStdString();
    EXPECT_FALSE(QFileInfo::exists(cancelled[0])) << "a cancelled run writes no file";
    EXPECT_EQ(input(1), shownBefore);
    EXPECT_FALSE(doc()->changeddata());

    // Three copies of the current log: the cancel of the first ends the others.
    responder_.answerDialog(choose(true, true, false, "CmdPrint", 3));
    expectJobs(1);
    main_->mnuFilePrint_Click();
    EXPECT_EQ(filePrompts(responder_), 2);
    EXPECT_EQ(responder_.pending(), 0);
}

// The Print options dialog with a PDF file chosen under Setup/Change, then copies and Print.
std::function<void(QDialog&)> printIntoChosenFile(const QString& pdf, int copies)
{
    return [=](QDialog& d) {
        ui::ScriptedResponder setup;
        setup.answerPrinter(true, [&](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
        });
        d.findChild<QPushButton*>("cmdPrinterSetup")->click();
        choose(true, true, false, "CmdPrint", copies)(d);
    };
}

// Every file under folder with its content, but the program's own log and settings.
QMap<QString, QByteArray> filesIn(const QString& folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = it.fileName();
        if (name == "Log.txt" || name.startsWith("registry"))
            continue;
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            files[QDir(folder).relativeFilePath(path)] = file.readAll();
    }
    return files;
}

TEST_F(PrintCommandsTest, EveryPageOfARunGoesIntoTheFileChosenForItAndNoOtherFile)
{
    // A printer was chosen before; Setup/Change then chooses "Print to File (PDF)".
    printerChoice().deviceName = QStringLiteral("Office Laser");
    const QString copies = home_.file("two copies.pdf");
    responder_.answerDialog(printIntoChosenFile(copies, 2));
    QMap<QString, QByteArray> before = filesIn(home_.path());
    main_->mnuFilePrint_Click();
    EXPECT_EQ(responder_.pending(), 0);  // no file asked: it was chosen
    EXPECT_TRUE(responder_.messageTexts().isEmpty()) << responder_.messageTexts().join("\n").toStdString();
    const int pages = pdfPageCount(copies);
    EXPECT_GE(pages, 4);
    EXPECT_EQ(pdfText(copies).count("Key to"), 2);  // both copies, each with its key page
    QMap<QString, QByteArray> after = filesIn(home_.path());
    after.remove("two copies.pdf");
    EXPECT_EQ(after.keys(), before.keys());
    EXPECT_TRUE(after == before) << "a file other than the chosen one changed";

    // Print All, a new file chosen: every log in it, the earlier PDF left as it was.
    const QString all = home_.file("all logs.pdf");
    responder_.answerDialog(printIntoChosenFile(all, 1));
    before = filesIn(home_.path());
    EXPECT_TRUE(main_->mnuFilePrintAll_Click());
    EXPECT_EQ(responder_.pending(), 0);
    const QString text = pdfText(all);
    for (const QString& label : main_->tvLogs()->nodeTexts())
        EXPECT_TRUE(text.contains(label)) << label.toStdString();
    after = filesIn(home_.path());
    after.remove("all logs.pdf");
    before.remove("all logs.pdf");
    EXPECT_TRUE(after == before) << "a file other than the chosen one changed";
    EXPECT_EQ(pdfPageCount(copies), pages);

    // The next run, with no file chosen for it, asks for one rather than reuse either.
    responder_.answerDialog(choose(false, true, false, "CmdPrint"));
    responder_.cancelFile();
    main_->mnuFilePrint_Click();
    EXPECT_EQ(filePrompts(responder_), 1);
    EXPECT_EQ(responder_.pending(), 0);
}

TEST_F(PrintCommandsTest, BlankLogsNeedAPositiveDepth)
{
    for (const char* answer : {"abc", "-5", ""}) {
        responder_.answerInput(answer);
        main_->mnuBlankLogs_Click();
    }
    EXPECT_EQ(responder_.pending(), 0);

    // Blank forms are printed from an empty window: its empty fields print as underscores.
    main_->LoadNewDoc();
    responder_.answerInput("50");
    bool previewEnabled = true;
    responder_.answerDialog([&](QDialog& d) {
        previewEnabled = d.findChild<QPushButton*>("cmdPreview")->isEnabled();
        choose(false, true, false, "CmdPrint")(d);
    });
    const QStringList pdfs = expectJobs(1);
    main_->mnuBlankLogs_Click();
    EXPECT_FALSE(previewEnabled);
    const QString text = pdfText(pdfs[0]);
    EXPECT_TRUE(text.contains("______")) << text.left(3000).toStdString();
}

} // namespace
