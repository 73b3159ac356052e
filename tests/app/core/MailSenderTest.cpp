#include "SmtpSink.h"
#include "TestHome.h"
#include "core/MailSender.h"
#include "core/globals.h"
#include "core/modErrorHandler.h"

#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <gtest/gtest.h>
#include <registry/settings.h>
#include <ui/ScriptedResponder.h>

namespace {

using stratik::MailMessage;
using stratik::MailSender;

// Collects what a sender raised.
struct Events {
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
    mail.fromAddress = "ana@example.com>\r\nRCPT TO:<victim@example.com";
    mail.fromName = "Ana\r\nBcc: victim@example.com";
    mail.toAddress = "support@example.com";
    mail.subject = "stratik Bug Report\r\nBcc: victim@example.com";
    sender.send(mail);

    ASSERT_EQ(sink.mails().size(), 1u) << events.failures.join("; ").toStdString();
    const auto received = sink.mails()[0];
    EXPECT_EQ(received.rcptTo, QList<QByteArray>{"support@example.com"});
    EXPECT_TRUE(headerValue(mailHeaders(received.data), "Bcc").isEmpty());
}

TEST(MailSender, NonAsciiNamesAreEncodedWords)
{
    const QByteArray value = stratik::mailbox(QString::fromUtf8("José Peña"), "jose@example.com");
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
    EXPECT_EQ(sink.sessions(), 0);
}

TEST(MailSender, WithoutServerOrRecipientNothingIsSent)
{
    SmtpSink sink;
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

// The whole road: an error is reported, the user fills the form and sends it.
class ReportByMail : public ::testing::Test {
protected:
    void SetUp() override
    {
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
        responder.answerDialog([this](QDialog& form) {
            form.findChild<QLineEdit*>("txtYourName")->setText("Ana Ruiz");
            form.findChild<QLineEdit*>("txtCompanyName")->setText("Quarne Drilling");
            form.findChild<QLineEdit*>("txtEmailAddress")->setText("ana@example.com");
            form.findChild<QPlainTextEdit*>("txtErrorReport(0)")->setPlainText("I printed log B-1.");
            progress = form.findChild<QProgressBar*>("progressBar");
            form.findChild<QPushButton*>("cmdSendError")->click();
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
    EXPECT_GT(texts[0].size(), 90) << "the reason follows";
    EXPECT_EQ(responder.prompts().back().buttons, ui::Buttons::Ok);
    EXPECT_EQ(responder.prompts().back().title, ui::applicationTitle());
    EXPECT_TRUE(sendButtonBack);
    EXPECT_EQ(messageKept, "I printed log B-1.");
    EXPECT_EQ(formResult, 0) << "the form was not closed";
}

TEST_F(ReportByMail, UnconfiguredServerSendsNothing)
{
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
