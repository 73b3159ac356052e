/*
 * Writes the program's error and trace log and opens the error form. The three logging entries,
 * reportError, logComponentError and writeLogLine, do nothing once errorReported is set, which the
 * form does when the user chooses to ignore further errors. Their lines pass through appendToLog,
 * and only reportError goes on to the form. showContactForm neither logs nor looks at that flag,
 * so the user can still write to the maker after silencing errors.
 */
#include "core/modErrorHandler.h"

#include "core/ProgramFolder.h"
#include "core/frmErrorHandler.h"
#include "core/globals.h"

#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <file/ReplaceFile.h>
#include <ui/Dialogs.h>

namespace stratik {
namespace {

// An empty function means the system clock; the reference lets setLogClock replace the stored one
// in place.
std::function<QDateTime()>& logClock()
{
    static std::function<QDateTime()> clock;
    return clock;
}

int traceIndent = 0; // spaces before a trace line, 4 per traced level

QString separatorLine()
{
    return QStringLiteral("-*").repeated(24) + u'-';
}

// The locale's long time without the time-zone name Qt adds to it.
QString longTimeFormat(const QLocale& locale)
{
    // Only a run of t standing alone is taken out, with the blanks before it: "h:mm:ss AP t"
    // becomes "h:mm:ss AP".
    static const QRegularExpression zone(QStringLiteral("\\s*\\bt+\\b"));
    return locale.timeFormat(QLocale::LongFormat).remove(zone).trimmed();
}

// Appends lines with CRLF ends; false when the log cannot be written. The log
// stays open between lines: a print traces every hatched box, and opening the
// file for each line cost more than drawing the box.
bool appendToLog(const QStringList& lines)
{
    static platform::file::AppendingLog log;
    QByteArray data;
    for (const QString& line : lines)
        data += line.toUtf8() + "\r\n";
    return log.append(QFile::encodeName(errorLogPath()).toStdString(), data.constData(), size_t(data.size()));
}

QString errorMessage(const QString& appName, int errNumber, const QString& errDescription, const QString& source,
                     int lineNumber)
{
    QString message = appName + QStringLiteral(" has encountered a serious error (") + QString::number(errNumber)
        + QStringLiteral(": ") + errDescription + QStringLiteral(" at ") + source;
    if (lineNumber > 0)
        message += QStringLiteral(", line ") + QString::number(lineNumber);
    return message + u')';
}

} // namespace

QString programName() { return QStringLiteral("stratik"); }

QString errorLogPath() { return programFolder() + QStringLiteral("/Log.txt"); }

void setLogClock(std::function<QDateTime()> clock) { logClock() = std::move(clock); }

QString logTimeStamp()
{
    const QLocale locale;
    const auto stamp = [&locale](const QDateTime& now, const QString& timeFormat) {
        return locale.toString(now.date(), QLocale::ShortFormat) + QStringLiteral(" - ")
            + locale.toString(now.time(), timeFormat) + QStringLiteral(" --- ");
    };
    if (logClock())
        return stamp(logClock()(), longTimeFormat(locale));
    // Traces write many lines a second: the stamp is composed once per second (the
    // local time zone and the locale's formats are costly to look up).
    static QLocale lastLocale;
    static QString timeFormat = longTimeFormat(lastLocale), last;
    static qint64 lastSecond = -1;
    const qint64 second = QDateTime::currentMSecsSinceEpoch() / 1000;
    // A changed locale makes the kept stamp stale even within the same second. No current second
    // equals -1, so the stamp is composed again.
    if (!(locale == lastLocale)) {
        lastLocale = locale;
        timeFormat = longTimeFormat(locale);
        lastSecond = -1;
    }
    if (timeFormat.contains(u'z'))  // milliseconds: a new stamp every time
        return stamp(QDateTime::currentDateTime(), timeFormat);
    if (second != lastSecond) {
        // The time is cut to the second it is kept under: 5001 ms and 5999 ms both count as second
        // 5 and share one text.
        last = stamp(QDateTime::fromMSecsSinceEpoch(second * 1000), timeFormat);
        lastSecond = second;
    }
    return last;
}

void reportError(const QString& appName, int errNumber, const QString& errDescription, const QString& source,
                 int lineNumber, const QString& dataFiles, bool contact)
{
    if (errorReported)
        return;
    // Logged before the form opens, so the entry is tried however the form ends; a log that cannot
    // be written does not keep the form from showing.
    appendToLog({logTimeStamp() + separatorLine(),
                 logTimeStamp() + errDescription + QStringLiteral(" --- in ") + source + QStringLiteral(" / ")
                     + QString::number(lineNumber),
                 logTimeStamp() + separatorLine()});
    if (contact)
        showErrorForm(appName, contactMessage(appName), QString(), false);
    else
        showErrorForm(appName, errorMessage(appName, errNumber, errDescription, source, lineNumber), dataFiles, true);
}

void logComponentError(const QString& source, const QString& text)
{
    const QString trimmed = text.trimmed();
    if (errorReported || trimmed.isEmpty())
        return;
    QString oneLine = trimmed;
    // The CRLF pairs go first; replacing bare line feeds first would leave the carriage returns
    // behind.
    oneLine.replace(QStringLiteral("\r\n"), QStringLiteral(" / ")).replace(u'\n', QStringLiteral(" / "));
    appendToLog({logTimeStamp() + separatorLine(), logTimeStamp() + oneLine + QStringLiteral(" --- in ") + source,
                 logTimeStamp() + separatorLine()});
}

void writeLogLine(const QString& text, bool noStamp, bool leaving)
{
    if (errorReported)
        return;
    QStringList lines;
    // Entering raises the indent before writing and leaving lowers it after, so both ends of a
    // level align: two nested levels write at 4 and 8, then at 8 and 4, and end at 0. A leave
    // without an enter is written at 0 and does not make the indent negative.
    if (!leaving) {
        traceIndent += 4;
        lines << (noStamp ? QString() : logTimeStamp()) + QString(traceIndent, u' ') + QStringLiteral("---");
    }
    lines << (noStamp ? QString() : logTimeStamp()) + QString(traceIndent, u' ') + text;
    appendToLog(lines);
    if (leaving && traceIndent > 0)
        traceIndent -= 4;
}

void showErrorForm(const QString& appName, const QString& message, const QString& dataFiles, bool errorMode)
{
    // Each showing gets a new form, so nothing typed earlier carries over.
    frmErrorHandler form;
    form.showErrorForm(appName, message, dataFiles, errorMode);
    ui::execDialog(form);
}

void showContactForm(const QString& appName) { showErrorForm(appName, contactMessage(appName), QString(), false); }

QString contactMessage(const QString& appName)
{
    return QStringLiteral("For assistance about ") + appName
        + QStringLiteral(", please fill out this form, or visit our website.");
}

} // namespace stratik
