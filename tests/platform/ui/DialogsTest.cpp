/*
 * Tests the dialog functions without showing real message, input, file or printer dialogs. A
 * scripted responder, installed for as long as it lives, hands out answers queued beforehand and
 * records every prompt for later inspection. Each test therefore queues its answers first, then
 * raises the prompts in the same order, then checks the record. The later tests cover the
 * responder itself: misuse of a script must show up as a test failure, and without a responder or
 * a display the program must stop rather than wait.
 */
#include "ui/Dialogs.h"
#include "ui/ScriptedResponder.h"

#include <QDialog>
#include <QPrinter>
#include <QPushButton>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

struct FilterCase {
    const char* filter;
    const char* expected;
};

class QtFileFilter : public ::testing::TestWithParam<FilterCase> {};

TEST_P(QtFileFilter, ConvertsBarSeparatedPairs)
{
    EXPECT_EQ(ui::qtFileFilter(GetParam().filter).toStdString(), GetParam().expected);
}

// Bars separate label and pattern in turn; on output, pairs are joined by ";;" and semicolons
// inside a pattern become spaces. The pattern is added in parentheses unless the label already
// shows it that way, so "*.jpg" still becomes "*.jpg (*.jpg)". A last label without a pattern,
// such as "Broken", is dropped.
INSTANTIATE_TEST_SUITE_P(
    Filters, QtFileFilter,
    ::testing::Values(FilterCase{"Stratik Files (*.stk)|*.stk", "Stratik Files (*.stk)"},
                      FilterCase{"*.jpg|*.jpg", "*.jpg (*.jpg)"},
                      FilterCase{"Pictures|*.bmp;*.jpg|All Files|*.*", "Pictures (*.bmp *.jpg);;All Files (*.*)"},
                      FilterCase{"Templates|*.tpl|Broken", "Templates (*.tpl)"},
                      FilterCase{"", ""}));

TEST(DialogService, MessageBoxWithoutTitleShowsTheApplicationTitle)
{
    // The title outlives this test as shared state, so each test that relies on it sets it again.
    ui::setApplicationTitle("Stratik");
    ui::ScriptedResponder responder;
    responder.answerMessage(ui::Answer::No);
    responder.answerMessage(ui::Answer::Ok);

    ui::MessageRequest request;
    request.text = "Save changed data (Document 1)?";
    request.title = "Unsaved Data";
    request.buttons = ui::Buttons::YesNoCancel;
    request.icon = ui::Icon::Question;
    request.defaultButton = 2;
    request.systemModal = true;
    EXPECT_EQ(ui::messageBox(request), ui::Answer::No);
    EXPECT_EQ(ui::messageBox("Done."), ui::Answer::Ok);

    // Guards the indexing below, which would run past the end if a prompt had not been recorded.
    ASSERT_EQ(responder.prompts().size(), 2u);
    const ui::Prompt& asked = responder.prompts()[0];
    EXPECT_EQ(asked.kind, ui::Prompt::Kind::Message);
    EXPECT_EQ(asked.title, "Unsaved Data");
    EXPECT_EQ(asked.buttons, ui::Buttons::YesNoCancel);
    EXPECT_EQ(asked.icon, ui::Icon::Question);
    EXPECT_EQ(asked.defaultButton, 2);
    EXPECT_TRUE(asked.systemModal);
    // The second message box was given no title, so it falls back to the application title.
    EXPECT_EQ(responder.prompts()[1].title, "Stratik");
    EXPECT_EQ(responder.messageTexts(), QStringList({"Save changed data (Document 1)?", "Done."}));
}

TEST(DialogService, InputBoxRecordsPromptAndDefaultAndCancelGivesEmptyText)
{
    ui::setApplicationTitle("Stratik");
    ui::ScriptedResponder responder;
    responder.answerInput("B-1");
    responder.answerInput("");
    // The empty second argument is the title, which falls back to the application title; the third
    // is the suggested text.
    EXPECT_EQ(ui::inputBox("Please enter a designation for this log.", {}, "Log"), "B-1");
    // Cancelling is scripted as an empty answer, and the suggested "50" must not be returned in
    // its place.
    EXPECT_EQ(ui::inputBox("Maximum Depth to Print", "Print Blank Logs", "50"), "");
    ASSERT_EQ(responder.prompts().size(), 2u);
    EXPECT_EQ(responder.prompts()[0].title, "Stratik");
    EXPECT_EQ(responder.prompts()[0].defaultText, "Log");
    EXPECT_EQ(responder.prompts()[1].title, "Print Blank Logs");
}

TEST(DialogService, FileDialogsReportCancelAndTheChosenPath)
{
    ui::ScriptedResponder responder;
    responder.answerFile("/home/eng/logs/site 4.stk");
    responder.cancelFile();
    const ui::FileRequest request{"Open", "Stratik Files (*.stk)|*.stk", "/home/eng/logs", ""};
    const ui::FileResult chosen = ui::openFileDialog(request);
    EXPECT_TRUE(chosen.accepted);
    EXPECT_EQ(chosen.path, "/home/eng/logs/site 4.stk");
    // The file title is the last part of the path, with its extension and the space in it kept.
    EXPECT_EQ(chosen.fileTitle, "site 4.stk");
    const ui::FileResult cancelled = ui::saveFileDialog({"Save", "Stratik Files (*.stk)|*.stk", "", ""});
    EXPECT_FALSE(cancelled.accepted);
    EXPECT_TRUE(cancelled.path.isEmpty());
    ASSERT_EQ(responder.prompts().size(), 2u);
    EXPECT_EQ(responder.prompts()[0].kind, ui::Prompt::Kind::OpenFile);
    EXPECT_EQ(responder.prompts()[0].initialDir, "/home/eng/logs");
    EXPECT_EQ(responder.prompts()[1].kind, ui::Prompt::Kind::SaveFile);
    // The record keeps the filter as the caller wrote it, with bars, not in its converted form.
    EXPECT_EQ(responder.prompts()[1].filter, "Stratik Files (*.stk)|*.stk");
}

TEST(DialogService, PrinterDialogAnswersFromTheScript)
{
    ui::ScriptedResponder responder;
    responder.answerPrinter(true);
    responder.answerPrinter(false);
    QPrinter printer;
    EXPECT_TRUE(ui::printerDialog(printer, "Page Setup"));
    EXPECT_FALSE(ui::printerDialog(printer));
    EXPECT_EQ(responder.prompts()[0].title, "Page Setup");
}

TEST(DialogService, ModalFormRunsItsScriptWhichMayRaiseNestedPrompts)
{
    QDialog form;
    form.setObjectName("frmSample");
    form.setWindowTitle("Sample");
    // The form is the button's parent and deletes it, so there is no delete here.
    auto* ok = new QPushButton("OK", &form);
    QObject::connect(ok, &QPushButton::clicked, &form, [&form] {
        if (ui::messageBox("Sure?", ui::Buttons::YesNo) == ui::Answer::Yes)
            form.accept();
    });

    ui::ScriptedResponder responder;
    bool wasVisible = false;
    // Runs while the form is being executed. The click calls the connected handler directly, so
    // the nested message box is raised and answered before this script returns.
    responder.answerDialog([&](QDialog& shown) {
        wasVisible = shown.isVisible();
        ok->click();
    });
    // Queued after the dialog's script because the message box is raised from within it.
    responder.answerMessage(ui::Answer::Yes);
    EXPECT_EQ(ui::execDialog(form), QDialog::Accepted);
    EXPECT_TRUE(wasVisible);
    // Accepting the form must also hide it, although the form object itself lives on.
    EXPECT_FALSE(form.isVisible());
    ASSERT_EQ(responder.prompts().size(), 2u);
    EXPECT_EQ(responder.prompts()[0].kind, ui::Prompt::Kind::Dialog);
    // A form is recorded under its object name, not its window title "Sample".
    EXPECT_EQ(responder.prompts()[0].text, "frmSample");
    EXPECT_EQ(responder.prompts()[1].text, "Sure?");
}

TEST(DialogService, ModalFormLeftOpenByItsScriptIsRejected)
{
    QDialog form;
    ui::ScriptedResponder responder;
    // The script neither accepts nor closes the form, so the call must end it by itself instead of
    // waiting for a user.
    responder.answerDialog([](QDialog&) {});
    EXPECT_EQ(ui::execDialog(form), QDialog::Rejected);
    EXPECT_FALSE(form.isVisible());
}

TEST(ScriptedResponder, UnscriptedPromptFailsTheTestAndCancels)
{
    // The macro demands exactly one non-fatal failure containing the given text. A wrong answer
    // inside the block would add a second failure and so fail this test as well.
    EXPECT_NONFATAL_FAILURE(
        {
            ui::ScriptedResponder responder;
            if (ui::messageBox("Overwrite?", ui::Buttons::YesNoCancel) != ui::Answer::Cancel)
                ADD_FAILURE() << "expected the cancelling answer";
        },
        "unscripted message box \"Overwrite?\"");
}

TEST(ScriptedResponder, AnswerOfAnotherKindFailsTheTest)
{
    // Only one failure is accepted, so the mismatched answer must not be reported a second time as
    // unused when the responder goes out of scope.
    EXPECT_NONFATAL_FAILURE(
        {
            ui::ScriptedResponder responder;
            responder.answerMessage(ui::Answer::Yes);
            if (!ui::inputBox("Name?").isEmpty())
                ADD_FAILURE() << "expected an empty answer";
        },
        "another kind of prompt than the input box \"Name?\"");
}

TEST(ScriptedResponder, AnswersNeverAskedForFailTheTest)
{
    // The responder has to be created inside the block: unused answers are reported when it is
    // destroyed, which must happen while the macro is still collecting failures.
    EXPECT_NONFATAL_FAILURE(
        {
            ui::ScriptedResponder responder;
            responder.answerMessage(ui::Answer::Ok);
        },
        "1 scripted dialog answer(s) were never asked for");
}

TEST(ScriptedResponder, RestoresThePreviousResponder)
{
    ui::ScriptedResponder outer;
    {
        // Responders nest: the newest one is current, and the end of its scope makes the outer one
        // current again.
        ui::ScriptedResponder inner;
        EXPECT_EQ(ui::dialogResponder(), &inner);
    }
    EXPECT_EQ(ui::dialogResponder(), &outer);
}

} // namespace

namespace {

TEST(DialogServiceDeathTest, RealDialogWithoutDisplayStopsInsteadOfBlocking)
{
    // Runs the death test in a freshly started copy of the test program instead of a bare fork,
    // which is unreliable once other threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A responder left installed would handle the prompt, and the expected death would never come.
    ASSERT_EQ(ui::dialogResponder(), nullptr);
    // The expected text is a regular expression, so the question mark has to be escaped.
    EXPECT_DEATH(ui::messageBox("Save changes?", ui::Buttons::YesNo), "message box \"Save changes\\?\" would block");
}

} // namespace
