#pragma once
// The error log Log.txt and the central error routine. Every procedure that
// reports errors hands them to reportError; the hatch drawing traces itself with
// writeLogLine. Both do nothing once errorReported (core/globals.h) is set.
#include <QDateTime>
#include <QString>
#include <functional>

namespace stratik {

// The program's executable name, "stratik": shown in the report's messages and subject.
QString programName();

// The error log: programFolder() + "/Log.txt".
QString errorLogPath();

// The stamp that starts every log line: short date, " - ", long time, " --- ",
// in the current locale.
QString logTimeStamp();

// Replaces the clock of the time stamps (tests); an empty function restores the real one.
void setLogClock(std::function<QDateTime()> clock);

// Appends the three-line entry for the error to Log.txt and opens the error-report
// form (the contact form when contact is set) modally; returns when it is closed.
// dataFiles: ";"-separated files offered as attachments (the document, the template).
// Does nothing once errorReported is set. Never throws; a log that cannot be
// written does not keep the form from showing.
void reportError(const QString& appName, int errNumber, const QString& errDescription, const QString& source,
                 int lineNumber, const QString& dataFiles, bool contact = false);

// Appends the three-line entry for text (what a component logged about a failure
// the user was told of in words) to Log.txt without opening the report form;
// nothing for an empty text or once errorReported is set.
void logComponentError(const QString& source, const QString& text);
// Traces a procedure: entering (leaving false) deepens the indent by 4 and writes a
// "---" line, then text; leaving writes text, then takes the indent back (never below 0).
void writeLogLine(const QString& text, bool noStamp = false, bool leaving = false);

// Opens the error-report form modally in error mode (errorMode) or contact mode.
void showErrorForm(const QString& appName, const QString& message, const QString& dataFiles, bool errorMode);

// Opens the contact form directly, without a log entry; it works after errorReported is set too.
void showContactForm(const QString& appName);

// The text the contact form opens with.
QString contactMessage(const QString& appName);

} // namespace stratik
