/*
 * Checks that error reports go out by mail with the right content, and that failures are told with
 * a reason. Most tests set a server on a sender, attach Events to collect its signals, call send
 * and compare those signals with what a local mail server received. The TLS cases run a Python
 * server in a child process and look at the bytes that crossed the socket. The last group starts
 * at reportError and works the report form through a scripted responder, whose answers must be set
 * up before the error is raised.
 */
#include "SmtpSink.h"
#include "TestHome.h"
#include "core/MailSender.h"
#include "core/globals.h"
#include "core/modErrorHandler.h"

#include <QDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <registry/settings.h>
#include <ui/ScriptedResponder.h>

namespace {

using stratik::MailMessage;
using stratik::MailSender;

// Collects what a sender raised.
struct Events {
    // The slots keep this pointer, so an Events object must stay where it was made. The tests read
    // it directly after send returns, so they rely on the signals being raised before that.
    explicit Events(MailSender& sender)
    {
        QObject::connect(&sender, &MailSender::Progress, [this](int p) { progress << p; });
        QObject::connect(&sender, &MailSender::SendFailed, [this](const QString& why) { failures << why; });
        QObject::connect(&sender, &MailSender::SendSuccesful, [this] { ++successes; });
    }
    QList<int> progress;
    QStringList failures;
    int successes = 0;
};

void saveSetting(const char* key, const QString& value)
{
    ASSERT_TRUE(registry::saveSetting(registry::kSettingsApp, registry::kSettingsSection, key, value.toStdString()));
}

QList<MimePart> attachments(const QByteArray& data)
{
    QList<MimePart> found;
    for (const MimePart& part : mimeParts(data))
        if (headerValue(part.headers, "Content-Disposition").startsWith("attachment"))
            found << part;
    return found;
}

TEST(MailSender, DeliversSenderRecipientHeadersBodyAndAttachments)
{
    TestHome home;
    const QString log = home.write("Log.txt", "3/7/26 - 2:05:09 PM --- entry\r\n");
    // Because 7 and 256 share no factor, i * 7 runs through all 256 byte values, zero, CR and LF
    // included; at i = 37 it is 259, stored as 3. A transfer that alters such bytes shows in the
    // final comparison.
    QByteArray binary;
    for (int i = 0; i < 300000; ++i) // big enough for several progress steps
        binary += char(i * 7);
    const QString data = home.write("site 4.stk", binary);

    SmtpSink sink;
    MailSender sender;
    sender.setServer({"127.0.0.1", sink.port(), "", ""});
    Events events(sender);
    MailMessage mail;
    mail.fromAddress = "ana@example.com";
    mail.fromName = "Ana Ruiz, Quarne Drilling";
    mail.toAddress = "support@example.com";
    mail.toName = "Quarne Software Bug Report";
    mail.replyTo = "ana@example.com";
    mail.subject = "stratik Bug Report";
    // SMTP ends a mail at a line holding a lone dot, so the sender has to double it on the way.
    // The check below finds the whole text again, with each line break as CR LF.
    mail.body = "Printing B-1 crashed.\nSecond line.\n.\nAfter a lone dot.";
    mail.attachments = {log, data};
    sender.send(mail);

    EXPECT_TRUE(events.failures.isEmpty()) << events.failures.join("; ").toStdString();
    EXPECT_EQ(events.successes, 1);
    ASSERT_FALSE(events.progress.isEmpty());
    EXPECT_EQ(events.progress.last(), 100);
    EXPECT_TRUE(std::is_sorted(events.progress.begin(), events.progress.end()));

    const auto mails = sink.mails();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].mailFrom, "ana@example.com");
    EXPECT_EQ(mails[0].rcptTo, QList<QByteArray>{"support@example.com"});
    const QByteArray headers = mailHeaders(mails[0].data);
    EXPECT_EQ(headerValue(headers, "Subject"), "stratik Bug Report");
    // The comma would split an unquoted name into two addresses, hence the quotes.
    EXPECT_EQ(headerValue(headers, "From"), "\"Ana Ruiz, Quarne Drilling\" <ana@example.com>");
    EXPECT_EQ(headerValue(headers, "To"), "\"Quarne Software Bug Report\" <support@example.com>");
    EXPECT_EQ(headerValue(headers, "Reply-To"), "<ana@example.com>");

    const QList<MimePart> parts = mimeParts(mails[0].data);
    ASSERT_EQ(parts.size(), 3);
    EXPECT_EQ(parts[0].body, "Printing B-1 crashed.\r\nSecond line.\r\n.\r\nAfter a lone dot.");
    const QList<MimePart> files = attachments(mails[0].data);
    ASSERT_EQ(files.size(), 2);
    EXPECT_TRUE(headerValue(files[0].headers, "Content-Disposition").contains("filename=\"Log.txt\""));
    EXPECT_EQ(files[0].body, "3/7/26 - 2:05:09 PM --- entry\r\n");
    EXPECT_TRUE(headerValue(files[1].headers, "Content-Disposition").contains("filename=\"site 4.stk\""));
    EXPECT_EQ(files[1].body, binary);
}

TEST(MailSender, TypedLineBreaksCannotAddHeadersOrCommands)
{
    SmtpSink sink;
    MailSender sender;
    sender.setServer({"127.0.0.1", sink.port(), "", ""});
    Events events(sender);
    MailMessage mail;
    // Written as it stands, this value would close the address and add a second recipient command;
    // the name and subject below would each add a Bcc header.
    mail.fromAddress = "ana@example.com>\r\nRCPT TO:<victim@example.com";
    mail.fromName = "Ana\r\nBcc: victim@example.com";
    mail.toAddress = "support@example.com";
    mail.subject = "stratik Bug Report\r\nBcc: victim@example.com";
    sender.send(mail);

    // The mail is still delivered, to the one intended recipient, rather than refused.
    ASSERT_EQ(sink.mails().size(), 1u) << events.failures.join("; ").toStdString();
    const auto received = sink.mails()[0];
    EXPECT_EQ(received.rcptTo, QList<QByteArray>{"support@example.com"});
    EXPECT_TRUE(headerValue(mailHeaders(received.data), "Bcc").isEmpty());
}

TEST(MailSender, NonAsciiNamesAreEncodedWords)
{
    const QByteArray value = stratik::mailbox(QString::fromUtf8("José Peña"), "jose@example.com");
    // A name with non-ASCII letters becomes a base64 encoded word and is not quoted; an ASCII name
    // is quoted, with inner quotes escaped; an empty one leaves just the address in angle
    // brackets.
    EXPECT_EQ(value, "=?UTF-8?B?" + QString::fromUtf8("José Peña").toUtf8().toBase64() + "?= <jose@example.com>");
    EXPECT_EQ(stratik::mailbox("A \"quoted\" name", "a@example.com"), "\"A \\\"quoted\\\" name\" <a@example.com>");
    EXPECT_EQ(stratik::mailbox("", "a@example.com"), "<a@example.com>");
}

TEST(MailSender, RefusedConnectionRaisesSendFailedWithTheReason)
{
    MailSender sender;
    sender.setServer({"127.0.0.1", SmtpSink::closedPort(), "", ""});
    Events events(sender);
    MailMessage mail;
    mail.toAddress = "support@example.com";
    sender.send(mail);
    EXPECT_EQ(events.successes, 0);
    ASSERT_EQ(events.failures.size(), 1);
    EXPECT_TRUE(events.failures[0].contains("connect", Qt::CaseInsensitive)) << events.failures[0].toStdString();
}

// Port 465 speaks TLS from the first byte: a plain smtp:// conversation there waits
// for a greeting that never comes. Said at once, before connecting.
TEST(MailSender, PlainSmtpOnTheSmtpsPortIsRefusedAtOnceNamingSmtps)
{
    // The scheme is recognised in either case, and the message repeats the host as it was given.
    // No server is needed at port 465, as the refusal comes before any progress is raised.
    for (const QString& host : {QStringLiteral("smtp://127.0.0.1"), QStringLiteral("SMTP://127.0.0.1")}) {
        MailSender sender;
        sender.setServer({host, 465, "", ""});
        Events events(sender);
        MailMessage mail;
        mail.toAddress = "support@example.com";
        sender.send(mail);
        EXPECT_EQ(events.successes, 0);
        EXPECT_EQ(events.failures, QStringList{"Port 465 expects smtps://, a connection encrypted from its start, but "
                                               "the mail server is given as " + host + ": write it as "
                                               "smtps://127.0.0.1, or without a scheme."});
        EXPECT_TRUE(events.progress.isEmpty());
    }
}

TEST(MailSender, UnreadableAttachmentFailsBeforeConnecting)
{
    SmtpSink sink;
    MailSender sender;
    sender.setServer({"127.0.0.1", sink.port(), "", ""});
    Events events(sender);
    MailMessage mail;
    mail.toAddress = "support@example.com";
    mail.attachments = {"/no/such/folder/Log.txt"};
    sender.send(mail);
    EXPECT_EQ(events.failures, QStringList{"The attachment /no/such/folder/Log.txt cannot be read."});
    EXPECT_EQ(events.successes, 0);
    // No session at the sink shows that attachments are read before the connection is opened, so a
    // mail missing a file is not half sent.
    EXPECT_EQ(sink.sessions(), 0);
}

TEST(MailSender, WithoutServerOrRecipientNothingIsSent)
{
    SmtpSink sink;
    // Each pair lacks one thing: the host is empty, or the recipient is a single space, which
    // counts as empty. Both give the same message.
    for (const auto& [host, recipient] : {std::pair<QString, QString>{"", "support@example.com"},
                                          std::pair<QString, QString>{"127.0.0.1", " "}}) {
        MailSender sender;
        sender.setServer({host, sink.port(), "", ""});
        Events events(sender);
        MailMessage mail;
        mail.toAddress = recipient;
        sender.send(mail);
        EXPECT_EQ(events.failures, QStringList{"No mail server is configured for error reports."});
        EXPECT_TRUE(events.progress.isEmpty());
    }
    EXPECT_EQ(sink.sessions(), 0);
}

// The account's password reaches the mail server only inside TLS: a local server
// (tests/app/core/smtp_auth_server.py) records what crossed its socket in clear.
const char* const kAccount = "reports@quarne.example";
const char* const kPassword = "tarmok-7Q";

// What the server saw of one session.
struct Record {
    QByteArray plain;        // client bytes before TLS, as they crossed the socket
    QByteArray insideTls;    // client bytes inside TLS
    QJsonArray credentials;  // {tls, account, password} for each AUTH
    bool mailAccepted = false;
};

// A self-signed certificate for 127.0.0.1, made with openssl in dir.
bool makeCertificate(const QString& dir)
{
    QProcess openssl;
    openssl.start("openssl", {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-days", "1", "-subj", "/CN=127.0.0.1",
                              "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", dir + "/key.pem", "-out",
                              dir + "/cert.pem"});
    return openssl.waitForFinished(60000) && openssl.exitStatus() == QProcess::NormalExit && openssl.exitCode() == 0;
}

class SmtpAuthServer {
public:
    SmtpAuthServer(const QString& dir, bool offerStartTls) : recordPath_(dir + "/record.json")
    {
        QStringList args{STRATIK_SOURCE_DIR "/tests/app/core/smtp_auth_server.py", "--record", recordPath_,
                         "--timeout", "30"};
        if (offerStartTls)
            args << "--cert" << dir + "/cert.pem" << "--key" << dir + "/key.pem";
        // Errors go to the test's own output, so that standard output carries just the port line
        // read below.
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start("python3", args);
        // The server prints its port as the first line. If it does not start, or prints nothing
        // within ten seconds, port_ stays 0, which the test checks before sending.
        if (process_.waitForStarted(10000) && process_.waitForReadyRead(10000))
            port_ = process_.readLine().trimmed().toInt();
    }
    ~SmtpAuthServer()
    {
        // A test that stopped early leaves the server running; it is killed and waited for, so
        // that it does not outlive this object.
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }

    int port() const { return port_; }

    // Waits for the session to end and reads what the server recorded.
    Record record()
    {
        Record result;
        // Waits 40 seconds, longer than the 30 given to the server as its timeout, so the server
        // can end by itself and write its file first.
        if (!process_.waitForFinished(40000))
            return result;
        QFile file(recordPath_);
        if (!file.open(QIODevice::ReadOnly))
            return result;
        const QJsonObject json = QJsonDocument::fromJson(file.readAll()).object();
        result.plain = QByteArray::fromBase64(json["plain"].toString().toLatin1());
        result.insideTls = QByteArray::fromBase64(json["inside_tls"].toString().toLatin1());
        result.credentials = json["credentials"].toArray();
        result.mailAccepted = json["mail_accepted"].toBool();
        return result;
    }

private:
    QString recordPath_;
    QProcess process_;
    int port_ = 0;
};

// Every form the password takes on the wire with AUTH PLAIN or AUTH LOGIN.
QList<QByteArray> passwordForms()
{
    // The length is given because a plain C string would end at the zero byte and leave the array
    // empty.
    const QByteArray nul("\0", 1);
    const QByteArray plain = nul + kAccount + nul + kPassword;
    // AUTH PLAIN sends zero, account, zero, password as one base64 text, sometimes with the
    // account in front as well; AUTH LOGIN sends the password alone in base64. Base64 depends on
    // where a byte falls in its group of three, so each arrangement needs its own search text.
    return {kPassword, QByteArray(kPassword).toBase64(), plain.toBase64(), (kAccount + plain).toBase64()};
}

struct TlsCase {
    const char* name;
    bool offerStartTls;
    bool trustCertificate;
    bool delivered;
    const char* failureNames;  // a word of the reason given when it is not delivered
};

class MailTls : public testing::TestWithParam<TlsCase> {};

TEST_P(MailTls, PasswordCrossesOnlyInsideTls)
{
    const TlsCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(makeCertificate(dir.path()));
    SmtpAuthServer server(dir.path(), c.offerStartTls);
    ASSERT_GT(server.port(), 0);

    MailSender sender;
    stratik::MailServer settings{"127.0.0.1", server.port(), kAccount, kPassword};
    // The certificate signs itself, so the client can accept it only when it is handed over as its
    // own authority.
    if (c.trustCertificate)
        settings.caFile = dir.path() + "/cert.pem";
    sender.setServer(settings);
    Events events(sender);
    MailMessage mail;
    mail.fromAddress = "ana@example.com";
    mail.toAddress = "support@example.com";
    mail.subject = "stratik Bug Report";
    mail.body = "I printed log B-1.";
    sender.send(mail);
    const Record record = server.record();

    // These checks hold for the failing cases too: a refused session must not have shown the
    // password either.
    for (const QByteArray& form : passwordForms())
        EXPECT_FALSE(record.plain.contains(form)) << "the password crossed in clear as " << form.constData();
    EXPECT_FALSE(record.plain.toUpper().contains("AUTH "));
    for (const auto& credential : record.credentials)
        EXPECT_TRUE(credential.toObject()["tls"].toBool()) << "an AUTH came before TLS";
    if (c.delivered) {
        EXPECT_TRUE(events.failures.isEmpty()) << events.failures.join("; ").toStdString();
        EXPECT_EQ(events.successes, 1);
        EXPECT_TRUE(record.mailAccepted);
        ASSERT_EQ(record.credentials.size(), 1);
        EXPECT_EQ(record.credentials[0].toObject()["account"].toString(), kAccount);
        EXPECT_EQ(record.credentials[0].toObject()["password"].toString(), kPassword);
        // The request for TLS is itself sent in clear, so it belongs in the plain bytes.
        EXPECT_TRUE(record.plain.toUpper().contains("STARTTLS"));
    } else {
        EXPECT_EQ(events.successes, 0);
        ASSERT_EQ(events.failures.size(), 1);
        EXPECT_TRUE(events.failures[0].contains(c.failureNames, Qt::CaseInsensitive))
            << events.failures[0].toStdString();
        // With an untrusted certificate the server does offer TLS, yet the account must not be
        // sent even inside it.
        EXPECT_TRUE(record.credentials.isEmpty());
        EXPECT_FALSE(record.mailAccepted);
    }
}

// After the name, the values are offered, trusted and delivered. Delivery needs both an offer and
// trust; when either is missing, the reason must name it: STARTTLS or certificate.
INSTANTIATE_TEST_SUITE_P(
    Server, MailTls,
    testing::Values(TlsCase{"WithoutStartTls", false, true, false, "STARTTLS"},
                    TlsCase{"WithStartTls", true, true, true, ""},
                    TlsCase{"WithAnUntrustedCertificate", true, false, false, "certificate"}),
    [](const testing::TestParamInfo<TlsCase>& info) { return std::string(info.param.name); });

// The whole road: an error is reported, the user fills the form and sends it.
class ReportByMail : public ::testing::Test {
protected:
    void SetUp() override
    {
        // errorReported and the log clock are global, so they are set before each test and reset
        // after it; a fixed time makes the log entries repeatable.
        stratik::errorReported = false;
        stratik::setLogClock([] { return QDateTime(QDate(2026, 3, 7), QTime(14, 5, 9)); });
    }
    void TearDown() override
    {
        stratik::setLogClock({});
        stratik::errorReported = false;
    }

    void fillAndSend()
    {
        // This only registers the answer: the lambda runs later, when reportError opens the form,
        // and the click sends the mail before it returns. So fillAndSend must be called before
        // reportError.
        responder.answerDialog([this](QDialog& form) {
            form.findChild<QLineEdit*>("txtYourName")->setText("Ana Ruiz");
            form.findChild<QLineEdit*>("txtCompanyName")->setText("Quarne Drilling");
            form.findChild<QLineEdit*>("txtEmailAddress")->setText("ana@example.com");
            form.findChild<QPlainTextEdit*>("txtErrorReport(0)")->setPlainText("I printed log B-1.");
            progress = form.findChild<QProgressBar*>("progressBar");
            form.findChild<QPushButton*>("cmdSendError")->click();
            // Copied while the form is open, as its widgets may be gone once reportError returns.
            progressText = progress->text();
            sendButtonBack = form.findChild<QPushButton*>("cmdSendError")->isVisibleTo(&form);
            messageKept = form.findChild<QPlainTextEdit*>("txtErrorReport(0)")->toPlainText();
            formResult = form.result();
        });
    }

    TestHome home;
    ui::ScriptedResponder responder;
    QProgressBar* progress = nullptr;
    QString progressText;
    bool sendButtonBack = false;
    QString messageKept;
    // The start value -1 tells a form that was never opened from one that stayed open, where the
    // dialog's result is 0.
    int formResult = -1;
};

TEST_F(ReportByMail, ReachesTheSupportMailboxWithLogAndDocument)
{
    SmtpSink sink;
    saveSetting("MailServer", "127.0.0.1");
    saveSetting("MailPort", QString::number(sink.port()));
    saveSetting("SupportAddress", "support@example.com");
    const QString document = home.write("site 4.stk", "<Document/>");

    fillAndSend();
    responder.answerMessage(ui::Answer::Ok);
    // The last argument lists files separated by semicolons. Missing.tpl was never created and is
    // left out, so the mail has three parts: the text, the log and the document.
    stratik::reportError("stratik", 6, "Overflow", "Stratik.printroutines.printLogs", 42,
                         document + ";" + home.file("templates/Missing.tpl"));

    EXPECT_EQ(responder.messageTexts(), QStringList{"Thank you for notifying us of this problem!"});
    EXPECT_EQ(progressText, "Sending mail: 100% complete");
    EXPECT_TRUE(stratik::errorReported);
    const auto mails = sink.mails();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].mailFrom, "ana@example.com");
    EXPECT_EQ(mails[0].rcptTo, QList<QByteArray>{"support@example.com"});
    EXPECT_EQ(headerValue(mailHeaders(mails[0].data), "Subject"), "stratik Bug Report");
    const QList<MimePart> parts = mimeParts(mails[0].data);
    ASSERT_EQ(parts.size(), 3);
    EXPECT_EQ(parts[0].body, "I printed log B-1.");
    EXPECT_EQ(parts[1].body, home.read("Log.txt"));
    EXPECT_TRUE(parts[1].body.contains("Overflow --- in Stratik.printroutines.printLogs / 42"));
    EXPECT_EQ(parts[2].body, "<Document/>");
}

// A report that did not go out keeps the form open with what the user typed, so
// the user can try again or copy the text.
TEST_F(ReportByMail, FailureIsExplainedAndTheFormStaysOpenWithItsText)
{
    saveSetting("MailServer", "127.0.0.1");
    saveSetting("MailPort", QString::number(SmtpSink::closedPort()));
    saveSetting("SupportAddress", "support@example.com");
    fillAndSend();
    responder.answerMessage(ui::Answer::Ok);
    stratik::reportError("stratik", 6, "Overflow", "Stratik.printroutines.printLogs", 42, "");

    const QStringList texts = responder.messageTexts();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].startsWith(
        "We're sorry, but something went wrong.  Please contact Quarne Software for support.\r\n"));
    // The fixed sentence and its line break take 85 characters, so a length above 90 means that
    // more text comes after them.
    EXPECT_GT(texts[0].size(), 90) << "the reason follows";
    EXPECT_EQ(responder.prompts().back().buttons, ui::Buttons::Ok);
    EXPECT_EQ(responder.prompts().back().title, ui::applicationTitle());
    EXPECT_TRUE(sendButtonBack);
    EXPECT_EQ(messageKept, "I printed log B-1.");
    EXPECT_EQ(formResult, 0) << "the form was not closed";
}

TEST_F(ReportByMail, UnconfiguredServerSendsNothing)
{
    // No mail settings are saved in this test, so the sender's own message about the missing
    // server follows the fixed sentence.
    fillAndSend();
    responder.answerMessage(ui::Answer::Ok);
    stratik::reportError("stratik", 6, "Overflow", "Stratik.printroutines.printLogs", 42, "");
    EXPECT_EQ(responder.messageTexts(),
              QStringList{"We're sorry, but something went wrong.  Please contact Quarne Software for support.\r\n"
                          "No mail server is configured for error reports."});
    EXPECT_TRUE(sendButtonBack) << "the form stays open after the no-mail-server message";
    EXPECT_EQ(messageKept, "I printed log B-1.");
}

} // namespace
