/*
 * Builds the mail for a bug report or a contact request; sending it is left to the caller. The
 * settings are loaded first and passed to composeReport together with the form's input, and it
 * draws on the helpers for the sender's name and the attachments. errorMode picks the wording and
 * decides whether files may go along. composeReport does not check for missing personal details,
 * so a caller that wants to ask the user does so beforehand.
 */
#include "core/ErrorReport.h"

#include <QFileInfo>
#include <registry/settings.h>

#include <sys/stat.h>

namespace stratik {
namespace {

QString setting(const char* key)
{
    return QString::fromStdString(registry::getSetting(registry::kSettingsApp, registry::kSettingsSection, key))
        .trimmed();
}

} // namespace

ErrorReportSettings loadErrorReportSettings()
{
    ErrorReportSettings settings;
    settings.server.host = setting("MailServer");
    bool valid = false;
    const int port = setting("MailPort").toInt(&valid);
    // Text that is no number, or one outside 1 to 65535, falls back to 25: "587" is kept, while
    // "0", "70000" and an empty setting give 25.
    settings.server.port = valid && port > 0 && port < 65536 ? port : 25;
    settings.server.account = setting("MailAccount");
    // Read without setting(), whose trimming would strip spaces that belong to the password.
    settings.server.password = QString::fromStdString(
        registry::getSetting(registry::kSettingsApp, registry::kSettingsSection, "MailPassword"));
    settings.supportAddress = setting("SupportAddress");
    settings.placeholderSender = setting("PlaceholderSender");
    return settings;
}

bool personalDetailsMissing(const QString& name, const QString& company, const QString& email)
{
    auto blank = [](const QString& text) { return text.trimmed().isEmpty(); };
    return blank(email) || blank(company) || blank(name);
}

QString confirmInformationText()
{
    return QStringLiteral("You have not filled in one or more of:\r\n(a) your name\r\n(b) company name\r\n"
                          "(c) email address\r\n\r\nQuarne Software may not be able to contact you without this "
                          "information.  Are you sure you would like to proceed?");
}

QString senderDisplayName(const QString& name, const QString& company)
{
    if (name.isEmpty() && company.isEmpty())
        return QStringLiteral("No Name Entered");
    // The separator stays when one part is empty: the name "Ann" without a company gives "Ann, ".
    return name + QStringLiteral(", ") + company;
}

QStringList reportAttachments(const ErrorReportInput& input, const QString& logPath)
{
    QStringList files;
    if (!input.errorMode)
        return files;
    // A link planted in the log's place would mail the file it points to; a hard link
    // is that file under another name.
    const QFileInfo log(logPath);
    struct stat info {};
    // lstat looks at the entry itself, not at a link's target, and a count of 1 means the file has
    // no second name. If lstat fails, the log is left out.
    if (input.includeLog && log.isFile() && !log.isSymLink() &&
        ::lstat(QFile::encodeName(logPath).constData(), &info) == 0 && info.st_nlink == 1)
        files << logPath;
    if (!input.includeData)
        return files;
    // A window never saved is listed by its caption ("Document 1"): only real files go.
    for (const QString& entry : input.sendFileName.split(u';', Qt::SkipEmptyParts)) {
        // Entries are trimmed first, so "/a/x.stk; /a/y.stk" gives two files. A caption is dropped
        // because it is not an absolute path, a folder because it is not a file.
        const QFileInfo file(entry.trimmed());
        if (file.isAbsolute() && file.isFile())
            files << file.filePath();
    }
    return files;
}

MailMessage composeReport(const ErrorReportInput& input, const QString& appName,
                          const ErrorReportSettings& settings, const QString& logPath)
{
    MailMessage mail;
    mail.fromAddress = input.email.trimmed().isEmpty() ? settings.placeholderSender : input.email.trimmed();
    mail.fromName = senderDisplayName(input.name, input.company);
    mail.toAddress = settings.supportAddress;
    mail.toName = input.errorMode ? QStringLiteral("Quarne Software Bug Report")
                                  : QStringLiteral("Quarne Software Contact Form");
    mail.subject = appName + (input.errorMode ? QStringLiteral(" Bug Report") : QStringLiteral(" Contact Form"));
    // Copied after fromAddress is settled, so without an e-mail address replies go to the
    // placeholder sender as well.
    mail.replyTo = mail.fromAddress;
    mail.body = input.message;
    mail.attachments = reportAttachments(input, logPath);
    return mail;
}

} // namespace stratik
