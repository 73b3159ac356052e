/*
 * Builds one dialog with two uses: reporting a serious error, or sending the maker a message. The
 * constructor makes the widgets for both; showErrorForm then picks the mode, the captions and the
 * visible boxes, and has to run before the dialog is executed, since the buttons have no text
 * until then. Pressing send checks the personal details, gathers the boxes through reportInput,
 * mails the report and closes the form unless the sending failed. In the paired widget arrays
 * index 0 belongs to the error frame and index 1 to the contact frame.
 */
#include "core/frmErrorHandler.h"

#include "core/FormUtils.h"
#include "core/MailSender.h"
#include "core/globals.h"
#include "core/modErrorHandler.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <ui/Dialogs.h>

namespace stratik {
namespace {

// The widget is made without a parent. It gets one, and with it an owner, once the layout it is
// added to belongs to a widget, so whatever is made here has to end up in a layout.
template <class Widget, class... Args> Widget* named(const QString& name, Args&&... args)
{
    auto* widget = new Widget(std::forward<Args>(args)...);
    widget->setObjectName(name);
    return widget;
}

QLabel* wrappedLabel(const QString& name, const QString& text)
{
    auto* label = named<QLabel>(name, text);
    label->setWordWrap(true);
    return label;
}

} // namespace

frmErrorHandler::frmErrorHandler(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmErrorHandler"));
    setWindowTitle(QStringLiteral("Error Recovery"));
    setModal(true);
    resize(500, 600);

    fraErrorHeader = named<QFrame>(QStringLiteral("fraErrorHeader"));
    fraErrorHeader->setFrameShape(QFrame::StyledPanel);
    lblErrorHeader = wrappedLabel(QStringLiteral("lblErrorHeader"),
                                  QStringLiteral("This application has crashed or caused a serious error."));
    (new QVBoxLayout(fraErrorHeader))->addWidget(lblErrorHeader);

    // The error frame and the contact frame take turns in one place.
    fraMainErrorBlock = named<QFrame>(QStringLiteral("fraMainErrorBlock"));
    auto* errorLayout = new QVBoxLayout(fraMainErrorBlock);
    const char* const descriptions[] = {
        "If you were in the middle of something, the information you were working on may be lost.",
        "Please tell us about this problem.",
        "To help us diagnose the cause of this error and improve this software, please describe what you were "
        "doing when this error occurred, and send this report to us.",
        "Describe what you were doing when the error occurred (optional):"};
    for (int i = 0; i < 4; ++i)
        errorLayout->addWidget(wrappedLabel(indexed("lblErrorDescription", i), QString::fromLatin1(descriptions[i])));
    txtErrorReport[0] = named<QPlainTextEdit>(indexed("txtErrorReport", 0));
    errorLayout->addWidget(txtErrorReport[0]);

    fraContactUs = named<QFrame>(QStringLiteral("fraContactUs"));
    auto* contactLayout = new QVBoxLayout(fraContactUs);
    contactLayout->addWidget(wrappedLabel(QStringLiteral("lblDescribeWhat"), QStringLiteral("Please describe your problem:")));
    txtErrorReport[1] = named<QPlainTextEdit>(indexed("txtErrorReport", 1));
    contactLayout->addWidget(txtErrorReport[1]);

    QVBoxLayout* frameLayouts[] = {errorLayout, contactLayout};
    // Both frames get the same row of boxes. The box for the error information is made only for
    // the error frame, which is why chkIncludeError is a single pointer and not a pair.
    for (int i = 0; i < 2; ++i) {
        chkIncludeData[i] = named<QCheckBox>(indexed("chkIncludeData", i), QStringLiteral("Include Data File"));
        chkIncludeTemplate[i] = named<QCheckBox>(indexed("chkIncludeTemplate", i), QStringLiteral("Include Template"));
        chkIncludeData[i]->setChecked(true);
        chkIncludeTemplate[i]->setChecked(true);
        auto* row = new QHBoxLayout;
        row->addWidget(chkIncludeData[i]);
        row->addWidget(chkIncludeTemplate[i]);
        if (i == 0) {
            chkIncludeError = named<QCheckBox>(QStringLiteral("chkIncludeError"), QStringLiteral("Include Error Information"));
            chkIncludeError->setChecked(true);
            row->addWidget(chkIncludeError);
        }
        row->addStretch();
        frameLayouts[i]->addLayout(row);
    }
    fraContactUs->hide();

    auto* personal = new QGridLayout;
    txtYourName = named<QLineEdit>(QStringLiteral("txtYourName"));
    txtCompanyName = named<QLineEdit>(QStringLiteral("txtCompanyName"));
    txtEmailAddress = named<QLineEdit>(QStringLiteral("txtEmailAddress"));
    personal->addWidget(named<QLabel>(QStringLiteral("lblYourName"), QStringLiteral("Your Name")), 0, 0);
    personal->addWidget(txtYourName, 0, 1);
    personal->addWidget(named<QLabel>(QStringLiteral("lblCompanyName"), QStringLiteral("Company Name")), 1, 0);
    personal->addWidget(txtCompanyName, 1, 1);
    personal->addWidget(named<QLabel>(QStringLiteral("lblEmailAddress"), QStringLiteral("Email Address")), 2, 0);
    personal->addWidget(txtEmailAddress, 2, 1);

    chkIgnoreRemaining = named<QCheckBox>(QStringLiteral("chkIgnoreRemaining"),
                                          QStringLiteral("Ignore remaining errors during this session"));
    progressBar = named<QProgressBar>(QStringLiteral("progressBar"));
    progressBar->setTextVisible(true);
    progressBar->hide();

    cmdSendError = named<QPushButton>(QStringLiteral("cmdSendError"));
    cmdDontSendError = named<QPushButton>(QStringLiteral("cmdDontSendError"));
    // Push buttons in a QDialog are auto-default, and Enter in one of the line edits would then
    // press one of them. With this off, Enter there neither sends nor closes.
    cmdSendError->setAutoDefault(false);
    cmdDontSendError->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSendError);
    buttons->addWidget(cmdDontSendError);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fraErrorHeader);
    // Both frames have the same stretch and a hidden widget takes no room, so whichever one is
    // visible fills the same space.
    layout->addWidget(fraMainErrorBlock, 1);
    layout->addWidget(fraContactUs, 1);
    layout->addLayout(personal);
    layout->addWidget(chkIgnoreRemaining);
    layout->addWidget(progressBar);
    layout->addLayout(buttons);

    connect(cmdSendError, &QPushButton::clicked, this, &frmErrorHandler::cmdSendError_Click);
    connect(cmdDontSendError, &QPushButton::clicked, this, &frmErrorHandler::cmdDontSendError_Click);
}

void frmErrorHandler::showErrorForm(const QString& appName, const QString& message, const QString& dataFiles,
                                    bool errorMode)
{
    appName_ = appName;
    errorMode_ = errorMode;
    fraMainErrorBlock->setVisible(errorMode);
    fraContactUs->setVisible(!errorMode);
    chkIgnoreRemaining->setVisible(errorMode);
    // Ticked beforehand in error mode, so closing with either button silences later errors unless
    // the user clears it. Contact mode unticks the hidden box, because closeWithButton reads it
    // even when it cannot be seen.
    chkIgnoreRemaining->setChecked(errorMode);
    // The title names the program as its windows do, not by the file it runs from.
    if (errorMode) {
        setWindowTitle(QStringLiteral("Stratik Error Handler"));
        cmdSendError->setText(QStringLiteral("Send Error Report"));
        cmdDontSendError->setText(QStringLiteral("Don't Send Error Report"));
    } else {
        setWindowTitle(QStringLiteral("Stratik - Contact Us"));
        cmdSendError->setText(QStringLiteral("Send Email"));
        cmdDontSendError->setText(QStringLiteral("Don't Send Email"));
    }
    // Only the data box is offered, and only when the caller listed files.
    const int mode = errorMode ? 0 : 1;
    chkIncludeTemplate[mode]->hide();
    // A list of nothing but blanks counts as no files. Hiding the box also matters later:
    // reportInput takes a hidden box as a yes.
    chkIncludeData[mode]->setVisible(!dataFiles.trimmed().isEmpty());
    chkIncludeData[mode]->setText(QStringLiteral("Data file"));

    lblErrorHeader->setText(message);
    cmdSendError->show();
    cmdDontSendError->show();
    progressBar->setRange(0, 100);
    progressBar->setValue(0);
    progressBar->hide();
    sendFileName_ = dataFiles;
}

ErrorReportInput frmErrorHandler::reportInput() const
{
    ErrorReportInput input;
    input.errorMode = errorMode_;
    input.name = txtYourName->text();
    input.company = txtCompanyName->text();
    input.email = txtEmailAddress->text();
    input.message = txtErrorReport[errorMode_ ? 0 : 1]->toPlainText();
    input.sendFileName = sendFileName_;
    // This one box serves both modes. In contact mode its frame is hidden, so the user cannot
    // change it and a newly built form gives true.
    input.includeLog = chkIncludeError->isChecked();
    const QCheckBox* dataBox = chkIncludeData[errorMode_ ? 0 : 1];
    // isVisibleTo asks whether the box would show if the form did, so the answer holds even before
    // the dialog is on screen, where isVisible would be false. With no files listed the box is
    // hidden and includeData is true, but sendFileName then names nothing; with files listed, the
    // tick decides.
    input.includeData = !dataBox->isVisibleTo(this) || dataBox->isChecked();
    return input;
}

void frmErrorHandler::cmdSendError_Click()
{
    if (personalDetailsMissing(txtYourName->text(), txtCompanyName->text(), txtEmailAddress->text())) {
        ui::MessageRequest question;
        question.text = confirmInformationText();
        question.title = QStringLiteral("Confirm information");
        question.buttons = ui::Buttons::YesNo;
        question.icon = ui::Icon::Question;
        question.systemModal = true;
        // Only No stops the send; any other answer goes on with the details as they are.
        if (ui::messageBox(question) == ui::Answer::No)
            return; // the form stays open for corrections
    }
    cmdSendError->hide();
    cmdDontSendError->hide();
    progressBar->setRange(0, 100);
    progressBar->setValue(0);
    progressBar->show();

    const ErrorReportSettings settings = loadErrorReportSettings();
    // The sender lives only as long as this call, so poSendMail is cleared before the function
    // ends, and the connections go when the sender is destroyed.
    MailSender sender;
    poSendMail = &sender;
    connect(&sender, &MailSender::Progress, this, &frmErrorHandler::poSendMail_Progress);
    connect(&sender, &MailSender::SendFailed, this, &frmErrorHandler::poSendMail_SendFailed);
    connect(&sender, &MailSender::SendSuccesful, this, &frmErrorHandler::poSendMail_SendSuccesful);
    sender.setServer(settings.server);
    // Cleared before each send, because the failure handler only sets it; otherwise one failed
    // attempt would make a later good one look failed too.
    sendFailed_ = false;
    // The failure flag is read as soon as send returns, so the sender's signals have to arrive
    // during the call. The report is composed from the boxes at this moment, with any corrections
    // made since the last attempt.
    sender.send(composeReport(reportInput(), appName_, settings, errorLogPath()));
    poSendMail = nullptr;
    if (sendFailed_) {
        // Nothing went out: the form stays open with what the user typed.
        progressBar->hide();
        cmdSendError->show();
        cmdDontSendError->show();
        return;
    }
    closeWithButton(QDialog::Accepted);
}

void frmErrorHandler::cmdDontSendError_Click() { closeWithButton(QDialog::Rejected); }

// Only a close through one of the two buttons settles the ignore box.
void frmErrorHandler::closeWithButton(int result)
{
    // The flag is only set here and not cleared, so an unticked box leaves an earlier choice
    // standing. Escape and the window's close button go through QDialog's own handling and do not
    // pass here.
    if (chkIgnoreRemaining->isChecked())
        errorReported = true;
    done(result);
}

void frmErrorHandler::setProgress(int percent)
{
    progressBar->setValue(percent);
    progressBar->setFormat(QStringLiteral("Sending mail: %1% complete").arg(percent));
    // repaint draws at once, where update would wait for the event loop, to which the click
    // handler does not return until send is over. A value of 40 shows as "Sending mail: 40%
    // complete".
    progressBar->repaint();
}

void frmErrorHandler::poSendMail_Progress(int percentComplete) { setProgress(percentComplete); }

void frmErrorHandler::poSendMail_SendFailed(const QString& explanation)
{
    // Tells cmdSendError_Click to bring the buttons back and keep the form open once send returns.
    sendFailed_ = true;
    ui::messageBox(QStringLiteral("We're sorry, but something went wrong.  Please contact Quarne Software for "
                                  "support.\r\n")
                   + explanation);
}

void frmErrorHandler::poSendMail_SendSuccesful()
{
    ui::messageBox(errorMode_ ? QStringLiteral("Thank you for notifying us of this problem!")
                              : QStringLiteral("Thank you for contacting us...we will contact you as soon as possible."));
}

} // namespace stratik
