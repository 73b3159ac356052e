#pragma once
// The error-report form: tells the user about a serious error (error mode) or takes
// a message to the maker (contact mode), and mails it with the error log and the
// caller's files. Opened modally by showErrorForm (core/modErrorHandler.h).
#include "core/ErrorReport.h"

#include <QDialog>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace stratik {

class MailSender;

class frmErrorHandler : public QDialog {
    Q_OBJECT
public:
    explicit frmErrorHandler(QWidget* parent = nullptr);

    // Sets the form up for one showing (the caller then shows it modally).
    void showErrorForm(const QString& appName, const QString& message, const QString& dataFiles, bool errorMode);

    bool isErrorMode() const { return errorMode_; }
    QString sendFileName() const { return sendFileName_; }

    // The report as the boxes stand now.
    ErrorReportInput reportInput() const;

private:
    void cmdSendError_Click();
    void cmdDontSendError_Click();
    void poSendMail_Progress(int percentComplete);
    void poSendMail_SendFailed(const QString& explanation);
    void poSendMail_SendSuccesful();
    void closeWithButton(int result);
    void setProgress(int percent);

    QString appName_;
    QString sendFileName_;
    bool sendFailed_ = false; // the last send did not go out
    bool errorMode_ = true;
    MailSender* poSendMail = nullptr; // exists only while a mail is being sent

    QFrame* fraErrorHeader;
    QLabel* lblErrorHeader;
    QFrame* fraMainErrorBlock;
    QPlainTextEdit* txtErrorReport[2];
    QFrame* fraContactUs;
    QCheckBox* chkIncludeData[2];
    QCheckBox* chkIncludeTemplate[2];
    QCheckBox* chkIncludeError;
    QLineEdit* txtYourName;
    QLineEdit* txtCompanyName;
    QLineEdit* txtEmailAddress;
    QCheckBox* chkIgnoreRemaining;
    QPushButton* cmdSendError;
    QPushButton* cmdDontSendError;
    QProgressBar* progressBar;
};

} // namespace stratik
