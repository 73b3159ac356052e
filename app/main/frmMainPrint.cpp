// The print commands of the File menu and toolbar: the print options dialog, then
// the print job for the current log, every log of the file, or a blank log form.
#include "core/Strings.h"
#include "main/frmMain.h"

#include "core/ProgramFolder.h"
#include "core/TemplateState.h"
#include "core/XmlNode.h"
#include "document/WindowLog.h"
#include "document/frmDocument.h"
#include "main/IndexedTree.h"
#include "templates/TemplateCatalog.h"
#include "print/PrintDialogForm.h"
#include "print/PrintJob.h"
#include "templates/TemplateEditor.h"

#include <draw/PrinterSettings.h>
#include <ui/Dialogs.h>

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPrinter>

#include <stdexcept>

namespace stratik {

namespace {

const QString kDefaultKeyTitle = QStringLiteral("Key to Log of Boring");

// The template's file when the templates folder holds exactly that name (letter case
// included); empty otherwise.
QString existingTemplateFile(const QString& name)
{
    if (name.isEmpty())
        return {};
    const QString fileName = name + QStringLiteral(".tpl");
    return QDir(templatesFolder()).entryList(QDir::Files).contains(fileName) ? templatesFolder() + u'/' + fileName
                                                                             : QString();
}

// The key title and figure of the template's "Key"/"Text" elements whose LabelType is
// "KeyTitle" (the last one wins); the title is left as it was when there is none.
void readKeyTitle(const QString& templateFile, QString& title, QString& figure)
{
    figure.clear();
    XmlNode root = XmlNode::create();
    if (!root || !root.loadFile(templateFile))
        return;
    const XmlNode key = root.childWithTag(QStringLiteral("Key"));
    if (!key)
        return;
    const int count = key.countWithTag(QStringLiteral("Text"));
    for (int i = 0; i < count; ++i) {
        const XmlNode text = key.nthChildWithTag(QStringLiteral("Text"), i);
        if (text.attr(QStringLiteral("LabelType")) == QStringLiteral("KeyTitle")) {
            title = text.attr(QStringLiteral("Label"));
            figure = text.attr(QStringLiteral("Number"));
        }
    }
}

std::optional<PrintRequest> askPrintOptions(bool blankLogs, const QString& title, const QString& figure)
{
    PrintDialogForm form;
    // A protected template is left as it is (the message says to copy it first) and
    // the job prints with it.
    form.detectTypes = [](int code) {
        const QString name = mainForm ? mainForm->currentTemplateName() : QString();
        if (name.isEmpty())
            return QString();
        const DetectionResult result = detectTemplateTypes(code, templatePath(name), documentFormGrids(), currentTemplate());
        if (result.outcome == DetectionOutcome::Protected)
            return QStringLiteral("Please copy this template (by right clicking the template) in order to detect "
                                  "the soil and sampler types in use. The log is printed with the template as it "
                                  "stands.");
        return result.message;
    };
    return form.returnval(1, blankLogs, title, figure);
}

// The print options as Print All's error message names them: 1 for the key page, plus
// 2 for the log pages, plus 10 for the fit.
int optionsCode(const PrintRequest& request)
{
    return (request.keyPage() ? 1 : 0) + (request.logPages() ? 2 : 0) + (request.fitToOneSheet ? 10 : 0);
}

} // namespace

void frmMain::mnuFilePrint_Click()
{
    const QString name = currentTemplateName();
    const QString file = existingTemplateFile(name);
    if (file.isEmpty()) {
        // A template deleted while the program runs is named, and where it was.
        ui::messageBox(name.isEmpty() ? QStringLiteral("Please choose a valid template.")
                                      : QStringLiteral("The template \"") + name +
                                            QStringLiteral("\" cannot be printed with: its file \"") +
                                            templatePath(name) +
                                            QStringLiteral("\" is gone. Please choose another template."),
                       ui::Buttons::Ok, name.isEmpty() ? ui::Icon::None : ui::Icon::Exclamation);
        return;
    }
    QString figure;
    PrintOptions& options = printOptions();
    readKeyTitle(file, options.keyTitle, figure);
    if (options.keyTitle.isEmpty())
        options.keyTitle = kDefaultKeyTitle;
    const std::optional<PrintRequest> request = askPrintOptions(false, options.keyTitle, figure);
    if (!request)
        return;
    if (request->preview) {
        printLogs(*request);
        return;
    }
    const int copies = printOptions().copies;
    PrintRun run;
    for (int copy = 1; copy <= copies && !run.stopped(); ++copy)
        printLogs(*request, &run);
}

void frmMain::mnuFilePrintPreview_Click()
{
    if (frmDocument* doc = activeDocument) {
        if (QComboBox* input = doc->inputvalue(4)) {
            input->setFocus();
            if (QLineEdit* edit = input->lineEdit())
                edit->setCursorPosition(0);
        }
    }
    printLogs({.pages = PrintPages::Log, .preview = true});
}

bool frmMain::mnuFilePrintAll_Click()
{
    frmDocument* doc = activeDocument;
    if (!doc)
        return false;
    const int shown = tvLogs_->selectedIndex();
    const QString file = doc->boundFile();
    if (doc->changeddata()) {
        const ui::Answer answer = ui::messageBox(QStringLiteral("Save changed data (") + doc->windowTitle() +
                                                     QStringLiteral(")?"),
                                                 ui::Buttons::YesNo, ui::Icon::None, QStringLiteral("Unsaved Data"));
        if (answer == ui::Answer::No)
            return false;
    }
    const std::optional<PrintRequest> chosen = askPrintOptions(false, kDefaultKeyTitle, QString());
    if (!chosen || chosen->preview)
        return true;
    PrintRequest request = *chosen;
    // A save that was refused or failed stops the command with the log still marked.
    auto saveChanges = [&] {
        if (!activeDocument || !activeDocument->changeddata())
            return true;
        return mnuFileSave_Click();
    };
    try {
        const int copies = printOptions().copies;
        PrintRun run;
        for (int copy = 1; copy <= copies && !run.stopped(); ++copy) {
            const int logs = tvLogs_->nodeCount();
            for (int i = 1; i <= logs && !run.stopped(); ++i) {
                // From the second log on the key page is left out.
                if (i > 1 && request.pages == PrintPages::KeyAndLog)
                    request.pages = PrintPages::Log;
                if (!saveChanges())
                    return false;
                const QString logFile = activeDocument ? activeDocument->boundFile() : QString();
                if (logFile.isEmpty() || !showLog(logFile, i - 1))
                    throw std::runtime_error("log not loaded");
                printLogs(request, &run);
            }
            request = *chosen;
        }
        if (!saveChanges())
            return false;
        if (shown > 0 && activeDocument && !activeDocument->boundFile().isEmpty())
            showLog(activeDocument->boundFile(), shown - 1);
        else if (!file.isEmpty() && shown > 0)
            showLog(file, shown - 1);
    } catch (const std::exception&) {
        ui::messageBox(QStringLiteral("There was an error in the printall routine.  Please check your output for "
                                      "errors.  (codetoprint=") +
                       QString::number(optionsCode(request)) + u')');
        return false;
    }
    return true;
}

void frmMain::mnuBlankLogs_Click()
{
    const QString answer = ui::inputBox(QStringLiteral("Maximum Depth to Print"), QStringLiteral("Print Blank Logs"),
                                        QStringLiteral("50"));
    const double depth = leadingNumber(answer);
    if (!(depth > 0))
        return;
    std::optional<PrintRequest> request = askPrintOptions(true, kDefaultKeyTitle, QString());
    if (!request)
        return;
    // Preview is off for blank logs: they go to the printer.
    request->preview = false;
    request->blankLogDepth = depth;
    printLogs(*request);
}

void frmMain::mnuFilePageSetup_Click()
{
    QPrinter printer;
    draw::applyToPrinter(printerChoice(), printer);
    if (ui::printerDialog(printer, QStringLiteral("Page Setup"))) {
        draw::PrinterSettings chosen = draw::settingsFromPrinter(printer);
        chosen.pdfFileName = printerChoice().pdfFileName;
        printerChoice() = chosen;
    }
}

} // namespace stratik
