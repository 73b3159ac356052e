#pragma once
// Sends one e-mail with attachments over SMTP, raising the events the error-report
// form follows. With an account the connection must be encrypted (STARTTLS, or
// SMTPS on port 465): the password never goes out in clear.
#include <QObject>
#include <QStringList>

namespace stratik {

struct MailServer {
    QString host;               // "" means no server is configured
    int port = 25;
    QString account;            // "" sends without logging in
    QString password;
    QString caFile;             // PEM certificates to trust instead of the system's ("" = the system's)
};

struct MailMessage {
    QString fromAddress;        // "" sends with the null sender
    QString fromName;
    QString toAddress;
    QString toName;
    QString replyTo;
    QString subject;
    QString body;
    QStringList attachments;    // paths of files, attached under their own names
};

class MailSender : public QObject {
    Q_OBJECT
public:
    explicit MailSender(QObject* parent = nullptr);

    void setServer(const MailServer& server);

    // Sends message and returns when done: Progress is raised with percentages while
    // it runs, then exactly one of SendFailed (with the reason) or SendSuccesful.
    void send(const MailMessage& message);

signals:
    void Progress(int percentComplete);
    void SendFailed(const QString& explanation);
    void SendSuccesful();

private:
    MailServer server_;
    int lastPercent_ = -1;

    friend struct MailProgress;
};

// "Name" <address> as a header value: quotes, RFC 2047 words for non-ASCII names,
// and no line breaks.
QByteArray mailbox(const QString& name, const QString& address);

} // namespace stratik
