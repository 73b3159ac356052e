/*
 * Checks the error form and the functions that turn its contents into a mail; none of the tests
 * goes as far as sending one. showErrorForm puts the form in error or contact mode, reportInput
 * reads it back, and reportAttachments and composeReport work on that input or on one built by
 * hand. Controls are found by object name, so the names are part of what is tested. One test
 * changes the process-wide errorReported flag and clears it at both ends.
 */
#include "TestHome.h"
#include "core/ErrorReport.h"
#include "core/frmErrorHandler.h"
#include "core/globals.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <gtest/gtest.h>
#include <ui/ScriptedResponder.h>

#include <unistd.h>

namespace {

using stratik::frmErrorHandler;

// Records a missing control by name but still returns the null pointer, so a caller that uses it
// at once crashes after the message. ASSERT_NE cannot stand here, since it needs a function
// returning void.
template <class T> T* child(QWidget& form, const QString& name)
{
    T* widget = form.findChild<T*>(name);
    EXPECT_NE(widget, nullptr) << name.toStdString();
    return widget;
}

// isVisibleTo tells whether the control would be seen if the form were on screen. Most tests here
// never show the form, and isVisible would then be false for every control.
bool shown(QWidget& form, const QString& name) { return child<QWidget>(form, name)->isVisibleTo(&form); }

TEST(frmErrorHandler, HasEveryControlByName)
{
    frmErrorHandler form;
    EXPECT_EQ(form.objectName(), "frmErrorHandler");
    EXPECT_EQ(form.windowTitle(), "Error Recovery");
    // The index in brackets is part of the object name. Looking for a plain QWidget proves
    // presence only; the class is checked where child is called with a specific type.
    for (const char* name :
         {"fraErrorHeader", "lblErrorHeader", "fraMainErrorBlock", "txtErrorReport(0)", "lblErrorDescription(0)",
          "lblErrorDescription(1)", "lblErrorDescription(2)", "lblErrorDescription(3)", "fraContactUs",
          "txtErrorReport(1)", "lblDescribeWhat", "txtYourName", "txtCompanyName", "txtEmailAddress", "lblYourName",
          "lblCompanyName", "lblEmailAddress", "chkIgnoreRemaining", "cmdSendError", "cmdDontSendError",
          "progressBar", "chkIncludeData(0)", "chkIncludeTemplate(0)", "chkIncludeError", "chkIncludeData(1)",
          "chkIncludeTemplate(1)"})
        EXPECT_NE(form.findChild<QWidget*>(name), nullptr) << name;
    EXPECT_EQ(child<QLabel>(form, "lblErrorDescription(3)")->text(),
              "Describe what you were doing when the error occurred (optional):");
    EXPECT_EQ(child<QCheckBox>(form, "chkIgnoreRemaining")->text(), "Ignore remaining errors during this session");
}

// The captions expected in one mode. errorMode serves twice: it is passed to the form and is the
// expected value for what is shown or hidden.
struct ModeCase {
    bool errorMode;
    const char* caption;
    const char* send;
    const char* dontSend;
};

class FormModes : public ::testing::TestWithParam<ModeCase> {};

// The frames exclude each other: with errorMode true the main error block shows and the contact
// frame is hidden, with false the reverse.
TEST_P(FormModes, SetCaptionsFramesAndTheIgnoreBox)
{
    const ModeCase& mode = GetParam();
    frmErrorHandler form;
    form.showErrorForm("stratik", "the message", mode.errorMode ? "Document 1" : "", mode.errorMode);
    EXPECT_EQ(form.windowTitle(), mode.caption);
    EXPECT_EQ(child<QPushButton>(form, "cmdSendError")->text(), mode.send);
    EXPECT_EQ(child<QPushButton>(form, "cmdDontSendError")->text(), mode.dontSend);
    EXPECT_EQ(child<QLabel>(form, "lblErrorHeader")->text(), "the message");
    EXPECT_EQ(shown(form, "fraMainErrorBlock"), mode.errorMode);
    EXPECT_EQ(shown(form, "fraContactUs"), !mode.errorMode);
    EXPECT_EQ(shown(form, "chkIgnoreRemaining"), mode.errorMode);
    // The box starts ticked in error mode, so closing with cmdDontSendError without touching it
    // silences later errors. In contact mode it is both hidden and unticked.
    EXPECT_EQ(child<QCheckBox>(form, "chkIgnoreRemaining")->isChecked(), mode.errorMode);
    EXPECT_TRUE(shown(form, "cmdSendError"));
    EXPECT_TRUE(shown(form, "cmdDontSendError"));
    EXPECT_FALSE(shown(form, "progressBar"));
    EXPECT_EQ(child<QProgressBar>(form, "progressBar")->maximum(), 100);
    EXPECT_EQ(form.isErrorMode(), mode.errorMode);
}

// The lambda ends the test names in "Error" or "Contact". GoogleTest needs these to be unique, so
// a further case with the same errorMode would need another naming rule.
INSTANTIATE_TEST_SUITE_P(Modes, FormModes,
                         ::testing::Values(ModeCase{true, "Stratik Error Handler", "Send Error Report",
                                                    "Don't Send Error Report"},
                                           ModeCase{false, "Stratik - Contact Us", "Send Email", "Don't Send Email"}),
                         [](const auto& info) { return info.param.errorMode ? "Error" : "Contact"; });

TEST(frmErrorHandler, OffersTheDataBoxOnlyWhenFilesAreListed)
{
    frmErrorHandler form;
    // A list of one blank counts as no files. The second call on the same form must work the boxes
    // out again rather than keep them hidden.
    form.showErrorForm("stratik", "m", " ", true);
    EXPECT_FALSE(shown(form, "chkIncludeData(0)"));
    EXPECT_FALSE(shown(form, "chkIncludeTemplate(0)"));
    form.showErrorForm("stratik", "m", "/jobs/site.stk;/opt/stratik/templates/Boring.tpl", true);
    EXPECT_TRUE(shown(form, "chkIncludeData(0)"));
    // The template box stays hidden even though a .tpl file is listed; the data box stands for the
    // whole list.
    EXPECT_FALSE(shown(form, "chkIncludeTemplate(0)"));
    EXPECT_EQ(child<QCheckBox>(form, "chkIncludeData(0)")->text(), "Data file");
    EXPECT_EQ(form.sendFileName(), "/jobs/site.stk;/opt/stratik/templates/Boring.tpl");
}

// Only the company is blank, and it holds three spaces: one missing detail is enough to ask, and
// blanks do not count as filled in.
TEST(frmErrorHandler, MissingDetailsAskToConfirmAndNoKeepsTheFormOpen)
{
    stratik::errorReported = false;
    frmErrorHandler form;
    form.showErrorForm("stratik", "m", "", true);
    // The form is really shown here, because the checks below use isVisible to tell an open form
    // from a closed one.
    form.show();
    child<QLineEdit>(form, "txtYourName")->setText("Ana");
    child<QLineEdit>(form, "txtCompanyName")->setText("   ");
    child<QLineEdit>(form, "txtEmailAddress")->setText("ana@example.com");

    ui::ScriptedResponder responder;
    // The answer is queued before the click, since click() runs the button's handler before it
    // returns and the question comes up inside it.
    responder.answerMessage(ui::Answer::No);
    child<QPushButton>(form, "cmdSendError")->click();

    // ASSERT stops the test here if no question came, as the next line reads the first prompt.
    ASSERT_EQ(responder.prompts().size(), 1u);
    const ui::Prompt& question = responder.prompts()[0];
    EXPECT_EQ(question.title, "Confirm information");
    EXPECT_EQ(question.text, "You have not filled in one or more of:\r\n(a) your name\r\n(b) company name\r\n"
                             "(c) email address\r\n\r\nQuarne Software may not be able to contact you without "
                             "this information.  Are you sure you would like to proceed?");
    EXPECT_EQ(question.buttons, ui::Buttons::YesNo);
    EXPECT_EQ(question.icon, ui::Icon::Question);
    EXPECT_TRUE(question.systemModal);
    // After No the form is back as it was: open, with its send button and without the progress
    // bar, so that the details can be completed.
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(shown(form, "cmdSendError"));
    EXPECT_FALSE(shown(form, "progressBar"));
    EXPECT_FALSE(stratik::errorReported) << "the ignore box counts only when the form closes";

    // Closing is the moment when the box, ticked since showErrorForm, sets errorReported.
    child<QPushButton>(form, "cmdDontSendError")->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(stratik::errorReported);
    stratik::errorReported = false;
}

TEST(ErrorReport, PersonalDetailsAreMissingWhenAnyIsBlank)
{
    EXPECT_FALSE(stratik::personalDetailsMissing("Ana", "Quarne", "ana@example.com"));
    EXPECT_TRUE(stratik::personalDetailsMissing("", "Quarne", "ana@example.com"));
    EXPECT_TRUE(stratik::personalDetailsMissing("Ana", " ", "ana@example.com"));
    EXPECT_TRUE(stratik::personalDetailsMissing("Ana", "Quarne", "  "));
}

// The comma appears as soon as either part is non-empty, so a name alone gives "Ana Ruiz, " with
// the separator left at the end. Blanks are not trimmed: two spaces count as a name and give "  ,
// ", whereas personalDetailsMissing treats them as missing.
TEST(ErrorReport, SenderDisplayName)
{
    const std::tuple<QString, QString, QString> cases[] = {
        {"", "", "No Name Entered"},
        {"Ana Ruiz", "", "Ana Ruiz, "},
        {"", "Quarne Drilling", ", Quarne Drilling"},
        {"Ana Ruiz", "Quarne Drilling", "Ana Ruiz, Quarne Drilling"},
        {"  ", "", "  , "},
    };
    for (const auto& [name, company, display] : cases)
        EXPECT_EQ(stratik::senderDisplayName(name, company), display);
}

class Attachments : public ::testing::Test {
protected:
    void SetUp() override
    {
        logPath = home.write("Log.txt", "entry\r\n");
        // The space in the name shows that the file list is split at semicolons and not at blanks.
        document = home.write("site 4.stk", "<Document/>");
        templ = home.write("Boring.tpl", "<Template/>");
    }
    // Sets the file list alone. The tests rely on the defaults of the other fields: error mode,
    // with log and data included.
    stratik::ErrorReportInput input(const QString& files) const
    {
        stratik::ErrorReportInput in;
        in.sendFileName = files;
        return in;
    }
    TestHome home;
    QString logPath, document, templ;
};

// The log comes first, then the files in list order. "Document 1" and gone.tpl are dropped because
// no such file is there, blanks around an entry are trimmed, and a missing log is left out like
// any other file, which can leave the list empty.
TEST_F(Attachments, LogThenEachListedFileThatExists)
{
    EXPECT_EQ(stratik::reportAttachments(input("Document 1;" + templ), logPath), QStringList({logPath, templ}));
    EXPECT_EQ(stratik::reportAttachments(input("  " + document + " ; " + templ + "  "), logPath),
              QStringList({logPath, document, templ}));
    EXPECT_EQ(stratik::reportAttachments(input(document + ";" + home.file("gone.tpl")), logPath),
              QStringList({logPath, document}));
    EXPECT_EQ(stratik::reportAttachments(input(""), logPath), QStringList({logPath}));
    EXPECT_EQ(stratik::reportAttachments(input(""), home.file("no Log.txt")), QStringList());
}

TEST_F(Attachments, ALinkInTheLogsPlaceIsNotMailed)
{
    const QString secret = home.write("private.key", "not for the maker");
    // SetUp has already written a log, and a link cannot be made under a name that is taken.
    QFile::remove(logPath);
    ASSERT_TRUE(QFile::link(secret, logPath));
    EXPECT_EQ(stratik::reportAttachments(input(document), logPath), QStringList({document}));
    // A hard link is that file under another name: not mailed either.
    QFile::remove(logPath);
    // QFile::link makes symbolic links, so the hard link takes the POSIX call. Both names lie in
    // the same folder, as a hard link cannot cross file systems.
    ASSERT_EQ(::link(QFile::encodeName(secret).constData(), QFile::encodeName(logPath).constData()), 0);
    EXPECT_EQ(stratik::reportAttachments(input(document), logPath), QStringList({document}));
}

// Each input starts afresh and changes one field. Without includeData the template goes as well as
// the document; contact mode sends nothing, although both include fields are still set and the
// files exist.
TEST_F(Attachments, UntickedBoxesAndContactModeSendLess)
{
    stratik::ErrorReportInput noData = input(document + ";" + templ);
    noData.includeData = false;
    EXPECT_EQ(stratik::reportAttachments(noData, logPath), QStringList({logPath}));

    stratik::ErrorReportInput noLog = input(document);
    noLog.includeLog = false;
    EXPECT_EQ(stratik::reportAttachments(noLog, logPath), QStringList({document}));

    stratik::ErrorReportInput contact = input(document);
    contact.errorMode = false;
    EXPECT_EQ(stratik::reportAttachments(contact, logPath), QStringList());
}

TEST_F(Attachments, FormHonoursTheDataBox)
{
    frmErrorHandler form;
    form.showErrorForm("stratik", "m", document + ";" + templ, true);
    EXPECT_TRUE(form.reportInput().includeData);
    // Unticked after showErrorForm, as a user would do it; reportInput must read the box as it
    // stands now.
    child<QCheckBox>(form, "chkIncludeData(0)")->setChecked(false);
    EXPECT_EQ(stratik::reportAttachments(form.reportInput(), logPath), QStringList({logPath}));
}

// With no email given, the placeholder serves as both sender and reply address. The log path names
// no file, so the result does not hang on a log.
TEST(ErrorReport, ComposesTheMailOfEachMode)
{
    stratik::ErrorReportSettings settings;
    settings.supportAddress = "support@example.com";
    settings.placeholderSender = "nobody@example.com";

    stratik::ErrorReportInput report;
    report.message = "It crashed while printing.";
    stratik::MailMessage mail = stratik::composeReport(report, "stratik", settings, "/no/Log.txt");
    EXPECT_EQ(mail.fromAddress, "nobody@example.com");
    EXPECT_EQ(mail.replyTo, "nobody@example.com");
    EXPECT_EQ(mail.fromName, "No Name Entered");
    EXPECT_EQ(mail.toAddress, "support@example.com");
    EXPECT_EQ(mail.toName, "Quarne Software Bug Report");
    EXPECT_EQ(mail.subject, "stratik Bug Report");
    EXPECT_EQ(mail.body, "It crashed while printing.");

    // The same report goes on in contact mode. The company is still empty, hence the sender name
    // "Ana, " with its trailing comma.
    report.errorMode = false;
    report.email = "ana@example.com";
    report.name = "Ana";
    mail = stratik::composeReport(report, "stratik", settings, "/no/Log.txt");
    EXPECT_EQ(mail.fromAddress, "ana@example.com");
    EXPECT_EQ(mail.replyTo, "ana@example.com");
    EXPECT_EQ(mail.fromName, "Ana, ");
    EXPECT_EQ(mail.toName, "Quarne Software Contact Form");
    EXPECT_EQ(mail.subject, "stratik Contact Form");
}

// Both boxes are filled before the form is set up, so showErrorForm must keep their text. Box 0
// belongs to error mode and box 1 to contact mode, also when one form changes mode.
TEST(frmErrorHandler, ReportTakesTheTextBoxOfItsMode)
{
    frmErrorHandler form;
    child<QPlainTextEdit>(form, "txtErrorReport(0)")->setPlainText("what I did");
    child<QPlainTextEdit>(form, "txtErrorReport(1)")->setPlainText("my question");
    form.showErrorForm("stratik", "m", "", true);
    EXPECT_EQ(form.reportInput().message, "what I did");
    form.showErrorForm("stratik", "m", "", false);
    EXPECT_EQ(form.reportInput().message, "my question");
    EXPECT_FALSE(form.reportInput().errorMode);
}

} // namespace
