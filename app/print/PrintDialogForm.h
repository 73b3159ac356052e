#pragma once
// "Printing Options": what the print commands ask before a job runs (the key page, the
// log, the log fitted to one sheet), the key page's title and figure number, the
// copies, and the printer. Created per use and shown through the dialog service.
#include "print/PrintRequest.h"

#include <draw/PrinterSettings.h>

#include <QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace stratik {

// The printer after the printer set-up dialog chose `chosen`: a printer name that is
// none of installed (letter case aside) keeps current's printer, the other settings
// are copied, and a PDF file chosen there is the one the next print run writes.
draw::PrinterSettings settingsAfterSetup(const draw::PrinterSettings& current, const draw::PrinterSettings& chosen,
                                         const QStringList& installed);

// The printer as the dialog shows it: its name and, in lblPaper, the paper it prints on.
QString paperCaption(const draw::PrinterSettings& printer);

class PrintDialogForm : public QDialog {
    Q_OBJECT
public:
    explicit PrintDialogForm(QWidget* parent = nullptr);

    // Shows the dialog (Preview disabled for blank logs) with the key title and figure
    // filled in, and returns what Print or Preview asks for: the pages ticked, fitted
    // to one sheet or not; nothing for Cancel, the title bar's close box, or no box
    // ticked. Print sets the copies of the print options; Print and Preview store the
    // key title and figure there.
    std::optional<PrintRequest> returnval(int modal, bool blanklogs, const QString& keyTitle, const QString& keyFigure);

    void CheckKey_Click();
    void CheckLog_Click();
    void cmdCancel_Click();
    void CmdPrint_Click();
    void cmdPreview_Click();
    void cmdPrinterSetup_Click();

    // Detects the log's soil (code 1) and sampler (code 2) types into the current
    // template before the key page prints; returns what to tell the user ("" when
    // nothing). Set by the print commands; without it the boxes detect nothing.
    std::function<QString(int code)> detectTypes;

private:
    // Asks for what the boxes tick, printed or previewed, and closes.
    void finish(bool preview);
    void showPrinter();
    void autoDetectTypes();

    std::optional<PrintRequest> printRequest_;
    QCheckBox *CheckKey_, *CheckLog_, *checkFitToPage_, *checkAutoSoil_, *checkAutoSampler_;
    QLabel *Label1_, *Label2_, *lblPrinter_, *lblPaper_;
    QLineEdit *txtKeyTitle_, *textKeyFigure_;
    QGroupBox *Frame1_, *Frame2_;
    QComboBox *cmbNumCopies_, *ComboPrinters_;
    QPushButton *cmdPrinterSetup_, *CmdPrint_, *cmdPreview_, *CmdCancel_;
};

} // namespace stratik
