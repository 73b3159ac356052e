#pragma once
// What the error-report form sends: the mail built from its boxes, without a window.
#include "core/MailSender.h"

namespace stratik {

struct ErrorReportInput {
    bool errorMode = true;      // false: a contact request
    QString name;
    QString company;
    QString email;
    QString message;            // what the user wrote
    QString sendFileName;       // ";"-separated files offered by the caller
    bool includeLog = true;     // "Include Error Information"
    bool includeData = true;    // "Data file"
};

// Where reports go, from the settings (section "Stratik").
struct ErrorReportSettings {
    MailServer server;          // MailServer, MailPort (default 25), MailAccount, MailPassword
    QString supportAddress;     // SupportAddress
    QString placeholderSender;  // PlaceholderSender: the sender when the user gave no address
};

// Reads the report settings from the settings store.
ErrorReportSettings loadErrorReportSettings();

// True when name, company or e-mail address is blank after trimming spaces.
bool personalDetailsMissing(const QString& name, const QString& company, const QString& email);

// The "Confirm information" question asked when personal details are missing.
QString confirmInformationText();

// "name, company" as typed; "No Name Entered" when both are empty.
QString senderDisplayName(const QString& name, const QString& company);

// Error mode: logPath when wanted and a regular file (not a link), then every listed file (trimmed,
// absolute) that exists when data files are wanted. Contact mode: nothing.
QStringList reportAttachments(const ErrorReportInput& input, const QString& logPath);

// The mail of the report: sender, support recipient, subject appName + " Bug Report"
// or " Contact Form", the user's text and the attachments.
MailMessage composeReport(const ErrorReportInput& input, const QString& appName,
                          const ErrorReportSettings& settings, const QString& logPath);

} // namespace stratik
