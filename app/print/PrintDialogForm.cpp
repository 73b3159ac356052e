/*
 * Shows the printing options and turns them into a PrintRequest. A caller runs returnval, which
 * fills the fields, shows the dialog and hands back the request left by the button handlers; an
 * empty one means there is nothing to print. Print and Preview meet in finish, which may first
 * refresh the detected types. Copies, key figure and key title are stored in the shared
 * printOptions, and the printer in the shared printerChoice, so those settings travel outside the
 * request.
 */
#include "print/PrintDialogForm.h"

#include "core/FormUtils.h"
#include "print/PrintJob.h"

#include <draw/PrinterSettings.h>
#include <text/numbers.h>
#include <ui/Dialogs.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace stratik {

namespace {

// Returns the pointer with its own type, so a widget can be created, named and stored in one
// expression. Object names let Qt lookups such as findChild reach it.
template <class W>
W* named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A partially checked box counts as not ticked.
bool ticked(const QCheckBox* box) { return box->checkState() == Qt::Checked; }

} // namespace

// Widgets are made without a parent; the layouts installed on the dialog and its group boxes hand
// them over, and Qt then deletes them with the dialog.
PrintDialogForm::PrintDialogForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PrintDialogForm"));
    setWindowTitle(QStringLiteral("Printing Options"));

    CheckKey_ = named(new QCheckBox(QStringLiteral("Print Key")), "CheckKey");
    CheckLog_ = named(new QCheckBox(QStringLiteral("Print Log of Borings")), "CheckLog");
    CheckLog_->setChecked(true);
    checkFitToPage_ = named(new QCheckBox(QStringLiteral("Fit Log to One Sheet")), "checkFitToPage");
    Label2_ = named(new QLabel(QStringLiteral("Title")), "Label2");
    txtKeyTitle_ = named(new QLineEdit(QStringLiteral("Key to Log of Boring")), "txtKeyTitle");
    Label1_ = named(new QLabel(QStringLiteral("Key Fig. No.")), "Label1");
    textKeyFigure_ = named(new QLineEdit, "textKeyFigure");
    checkAutoSoil_ = named(new QCheckBox(QStringLiteral("Auto- Detect Soil Types")), "checkAutoSoil");
    checkAutoSampler_ = named(new QCheckBox(QStringLiteral("Auto- Detect Sampler Types")), "checkAutoSampler");

    Frame2_ = named(new QGroupBox(QStringLiteral("Copies")), "Frame2");
    cmbNumCopies_ = named(new QComboBox, "cmbNumCopies");
    (new QVBoxLayout(Frame2_))->addWidget(cmbNumCopies_);

    Frame1_ = named(new QGroupBox(QStringLiteral("Printer")), "Frame1");
    lblPrinter_ = named(new QLabel, "lblPrinter");
    lblPaper_ = named(new QLabel, "lblPaper");
    cmdPrinterSetup_ = named(new QPushButton(QStringLiteral("Setup/Change")), "cmdPrinterSetup");
    ComboPrinters_ = named(new QComboBox, "ComboPrinters");
    auto* printerLayout = new QGridLayout(Frame1_);
    printerLayout->addWidget(lblPrinter_, 0, 0);
    printerLayout->addWidget(lblPaper_, 1, 0);
    printerLayout->addWidget(cmdPrinterSetup_, 0, 1, 2, 1, Qt::AlignVCenter);
    printerLayout->addWidget(ComboPrinters_, 0, 2);
    printerLayout->setColumnStretch(0, 1);

    CmdPrint_ = named(new QPushButton(QStringLiteral("Print")), "CmdPrint");
    cmdPreview_ = named(new QPushButton(QStringLiteral("Preview")), "cmdPreview");
    CmdCancel_ = named(new QPushButton(QStringLiteral("Cancel")), "CmdCancel");
    // Enter presses Print unless the focus is on another push button.
    CmdPrint_->setDefault(true);

    // The two inner layouts have no parent yet. Adding them to the dialog's layout further down is
    // what gives them and their widgets an owner.
    auto* keyFields = new QGridLayout;
    keyFields->addWidget(Label2_, 0, 0);
    keyFields->addWidget(txtKeyTitle_, 0, 1);
    keyFields->addWidget(Label1_, 1, 0);
    keyFields->addWidget(textKeyFigure_, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* button : {CmdPrint_, cmdPreview_, CmdCancel_})
        buttons->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    for (QWidget* box : {static_cast<QWidget*>(CheckKey_), static_cast<QWidget*>(CheckLog_),
                         static_cast<QWidget*>(checkFitToPage_)})
        layout->addWidget(box);
    layout->addLayout(keyFields);
    layout->addWidget(checkAutoSoil_);
    layout->addWidget(checkAutoSampler_);
    layout->addWidget(Frame2_);
    layout->addWidget(Frame1_);
    layout->addLayout(buttons);

    // The design state: the key fields and the detection boxes hidden, the printer
    // list never shown (the setup dialog chooses printers).
    for (QWidget* w : {static_cast<QWidget*>(Label1_), static_cast<QWidget*>(Label2_),
                       static_cast<QWidget*>(txtKeyTitle_), static_cast<QWidget*>(textKeyFigure_),
                       static_cast<QWidget*>(checkAutoSoil_), static_cast<QWidget*>(checkAutoSampler_),
                       static_cast<QWidget*>(ComboPrinters_)})
        w->hide();
    // The options shown and hidden keep their place, so nothing moves under the
    // mouse when "Print Key" or "Print Log of Borings" is ticked.
    for (QWidget* w : {static_cast<QWidget*>(Label1_), static_cast<QWidget*>(Label2_),
                       static_cast<QWidget*>(txtKeyTitle_), static_cast<QWidget*>(textKeyFigure_),
                       static_cast<QWidget*>(checkAutoSoil_), static_cast<QWidget*>(checkAutoSampler_),
                       static_cast<QWidget*>(checkFitToPage_)}) {
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
    }

    // clicked fires for the user's clicks but not for setChecked, so the starting state above has
    // to agree with the ticks: the log box is ticked and the fit box is left visible.
    connect(CheckKey_, &QCheckBox::clicked, this, &PrintDialogForm::CheckKey_Click);
    connect(CheckLog_, &QCheckBox::clicked, this, &PrintDialogForm::CheckLog_Click);
    connect(CmdCancel_, &QPushButton::clicked, this, &PrintDialogForm::cmdCancel_Click);
    connect(CmdPrint_, &QPushButton::clicked, this, &PrintDialogForm::CmdPrint_Click);
    connect(cmdPreview_, &QPushButton::clicked, this, &PrintDialogForm::cmdPreview_Click);
    connect(cmdPrinterSetup_, &QPushButton::clicked, this, &PrintDialogForm::cmdPrinterSetup_Click);

    // Loading: the printer's name, the last key figure, copies 1 to 10.
    showPrinter();
    // Only a figure with a value above 0 is offered again. returnval later replaces this text with
    // the one it is given.
    if (text::val(printOptions().keyFigure.toStdString()) > 0)
        textKeyFigure_->setText(printOptions().keyFigure);
    cmbNumCopies_->clear();
    // The entries run upwards from 1 without gaps, because CmdPrint_Click takes the number of
    // copies as the index plus 1.
    for (int n = 1; n <= 10; ++n)
        cmbNumCopies_->addItem(QString::number(n));
    cmbNumCopies_->setCurrentIndex(0);
    // Sized before it is centred, so the position is worked out from the final size.
    adjustSize();
    CenterForm(this);
}

std::optional<PrintRequest> PrintDialogForm::returnval(int modal, bool blanklogs, const QString& keyTitle,
                                              const QString& keyFigure)
{
    // Blank logs can be printed but not previewed, and the button is set on each call so that a
    // reused dialog gets it back.
    cmdPreview_->setEnabled(!blanklogs);
    txtKeyTitle_->setText(keyTitle);
    textKeyFigure_->setText(keyFigure);
    setModal(modal == 1);
    // Cleared before showing: closing the window without a button would otherwise return the
    // request of an earlier run.
    printRequest_.reset();
    ui::execDialog(*this);
    return printRequest_;
}

void PrintDialogForm::CheckKey_Click()
{
    // The detection boxes are offered with the key fields, as the key page shows the
    // legends they refresh.
    const bool show = ticked(CheckKey_);
    // Only visibility changes. Texts and ticks survive hiding and are back when "Print Key" is
    // ticked again.
    for (QWidget* w : {static_cast<QWidget*>(Label1_), static_cast<QWidget*>(Label2_),
                       static_cast<QWidget*>(txtKeyTitle_), static_cast<QWidget*>(textKeyFigure_),
                       static_cast<QWidget*>(checkAutoSoil_), static_cast<QWidget*>(checkAutoSampler_)})
        w->setVisible(show);
}

// Hiding the fit box does not untick it, and finish still reads it.
void PrintDialogForm::CheckLog_Click() { checkFitToPage_->setVisible(ticked(CheckLog_)); }

// Closes with accept, just as printing does, so the dialog's result code does not tell the two
// apart; the empty request does.
void PrintDialogForm::cmdCancel_Click()
{
    printRequest_.reset();
    accept();
}

// Used on loading and after the setup dialog, so both captions follow the current printerChoice.
void PrintDialogForm::showPrinter()
{
    lblPrinter_->setText(printerChoice().deviceName);
    lblPaper_->setText(paperCaption(printerChoice()));
}

void PrintDialogForm::CmdPrint_Click()
{
    // A printer removed since it was chosen is not swapped for another: the user chooses.
    if (!draw::printerInstalled(printerChoice().deviceName)) {
        ui::messageBox(QStringLiteral("The printer \"%1\" is no longer installed. Please choose another printer "
                                      "with Setup/Change.")
                           .arg(printerChoice().deviceName),
                       ui::Buttons::Ok, ui::Icon::Exclamation);
        // Leaves the dialog open, with no request made and the options unchanged.
        return;
    }
    // Copies are stored on Print only; a preview leaves the earlier number in place.
    printOptions().copies = cmbNumCopies_->currentIndex() + 1;
    finish(false);
}

void PrintDialogForm::cmdPreview_Click() { finish(true); }

// Common end of Print and Preview. Detection runs first, then the request is built, the key fields
// are stored and the dialog closes.
void PrintDialogForm::finish(bool preview)
{
    printRequest_.reset();
    // Ticks left in the hidden detection boxes have no effect unless the key is printed.
    if (ticked(CheckKey_))
        autoDetectTypes();
    const bool key = ticked(CheckKey_), log = ticked(CheckLog_);
    const PrintPages pages = key && log ? PrintPages::KeyAndLog
                             : key      ? PrintPages::Key
                             : log      ? PrintPages::Log
                                        : PrintPages::None;
    // The fit box counts while hidden: ticked alone, the job checks the template and
    // the log and prints nothing.
    if (pages != PrintPages::None || ticked(checkFitToPage_))
        printRequest_ = PrintRequest{pages, ticked(checkFitToPage_), preview, std::nullopt};
    // Stored even when no request was made, so the key figure can be offered again when the next
    // dialog is built.
    printOptions().keyFigure = textKeyFigure_->text();
    printOptions().keyTitle = txtKeyTitle_->text();
    accept();
}

void PrintDialogForm::autoDetectTypes()
{
    // The two boxes form a bit mask: 1 for soil, 2 for samplers, 3 for both.
    const int mode = (ticked(checkAutoSoil_) ? 1 : 0) + (ticked(checkAutoSampler_) ? 2 : 0);
    // detectTypes is a callback that may be unset; detection is then skipped and printing goes on.
    if (mode == 0 || !detectTypes)
        return;
    const QString message = detectTypes(mode);
    // The message only informs. finish continues with the request after it is closed.
    if (!message.isEmpty())
        ui::messageBox(message);
}

// Starts from the current settings and takes over what the setup dialog chose. It works on a copy,
// so the result can be assigned back to the object passed as current.
draw::PrinterSettings settingsAfterSetup(const draw::PrinterSettings& current, const draw::PrinterSettings& chosen,
                                         const QStringList& installed)
{
    draw::PrinterSettings result = current;
    const QString name = chosen.deviceName.toUpper();
    // Names are compared without regard to case, but the spelling of the installed list is stored.
    // A chosen name missing from the list keeps the current printer, while the other chosen
    // settings still apply.
    for (const QString& printer : installed)
        if (printer.toUpper() == name)
            result.deviceName = printer;
    // The file name is taken over only when the resulting printer is the PDF one; for others the
    // earlier file name is kept.
    if (result.deviceName == QLatin1String(draw::kPrintToPdf))
        result.pdfFileName = chosen.pdfFileName;
    result.copies = chosen.copies;
    result.orientation = chosen.orientation;
    result.colorMode = chosen.colorMode;
    result.duplex = chosen.duplex;
    result.paperBin = chosen.paperBin;
    result.paperSize = chosen.paperSize;
    result.userPaper = chosen.userPaper;
    result.printQuality = chosen.printQuality;
    return result;
}

QString paperCaption(const draw::PrinterSettings& printer)
{
    return QStringLiteral("Paper: ") + draw::paperName(printer);
}

void PrintDialogForm::cmdPrinterSetup_Click()
{
    // A reference to the shared choice, so the assignment below changes what the rest of the
    // program prints with.
    draw::PrinterSettings& current = printerChoice();
    QPrinter printer;
    // Loads the current settings into the temporary printer, so the setup dialog opens on them
    // instead of on the defaults.
    draw::applyToPrinter(current, printer);
    // Cancelling the setup leaves the choice and the captions as they were.
    if (!ui::printerDialog(printer))
        return;
    current = settingsAfterSetup(current, draw::settingsFromPrinter(printer), draw::Printers());
    showPrinter();
}

} // namespace stratik
