// Commands that used to act without a word or show what the print does not: a merge
// that doubles log names, deleting a template that saved logs use, a renamed caption,
// and checking for updates without an updater.
#include "MainWindowFixture.h"

#include "main/Startup.h"
#include "templates/TemplateCatalog.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace stratik;
using ui::Answer;

namespace {

// Runs the same merge twice, first declined and then accepted, so one expected question is checked
// against both outcomes; a last merge with a distinct name shows when no question comes.
TEST_F(MainWindowTest, MergingLogsOfTheSameNamesAsksFirst)
{
    const QString base = home_.write("data/base.stk", documentWithLogs({"B-1", "B-2"}));
    // The shared names stand here in the reverse of their order in base, so the expected text
    // "B-2, B-1" pins the list to the order of the file being merged in.
    const QString other = home_.write("data/other.stk", documentWithLogs({"B-2", "C-1", "B-1"}));
    const QString merged = home_.file("data/merged file 1.stk");
    open(base);
    // No has to come first: the check that the merged file does not exist holds only until the Yes
    // pass writes it.
    for (Answer answer : {Answer::No, Answer::Yes}) {
        responder_.answerFile(other);
        responder_.answerFile(merged);
        responder_.answerMessage(answer);
        EXPECT_EQ(main_->mnuFileMerge_Click(), answer == Answer::Yes);
        // The question is the last prompt in both passes, so it comes after the two file choices
        // and nothing more is asked after a Yes.
        const ui::Prompt& ask = responder_.prompts().back();
        EXPECT_EQ(ask.title, "Merge File Into Current");
        EXPECT_TRUE(ask.text.startsWith("\"" + other + "\" has logs named as logs of this file: B-2, B-1.")) << ask.text.toStdString();
        EXPECT_EQ(ask.buttons, ui::Buttons::YesNo);
        if (answer == Answer::No) {
            EXPECT_FALSE(QFileInfo::exists(merged));
            EXPECT_EQ(doc()->Caption(), base);
        }
    }
    // The merged logs follow the current ones in their own order, and names that occur twice are
    // kept, giving five logs from two and three.
    EXPECT_EQ(labelsOf(merged), (QStringList{"B-1", "B-2", "B-2", "C-1", "B-1"}));

    // Logs of other names merge without a question.
    const QString third = home_.write("data/third.stk", documentWithLogs({"D-1"}));
    const size_t asked = responder_.prompts().size();
    responder_.answerFile(third);
    responder_.answerFile(home_.file("data/merged file 2.stk"));
    EXPECT_TRUE(main_->mnuFileMerge_Click());
    // The two added prompts are the file choices; a question would make it three.
    EXPECT_EQ(responder_.prompts().size(), asked + 2);
}

TEST_F(MainWindowTest, DeletingATemplateThatSavedLogsUseSaysWhichAndTheScreenTakesTheNextTemplate)
{
    responder_.answerInput("Mine");
    ASSERT_TRUE(main_->templateCopy());
    main_->tvtemplates_Click();
    open(sample_);  // B-1 names "Standard Boring Log"; the window takes "Mine" now
    IndexedTree* templates = main_->tvTemplates();
    // indexOf counts from 0 and selectNode from 1, hence the added 1.
    templates->selectNode(templates->nodeTexts().indexOf("Mine") + 1);
    main_->tvTemplates_UserClick();
    type(1, "Riverside Commons");
    // The save makes B-1 in the file name "Mine", which the delete question below relies on.
    ASSERT_TRUE(main_->mnuFileSave_Click());

    // The caption renamed in the template reads whole on screen.
    responder_.answerDialog([](QDialog& d) {
        d.findChild<QLineEdit*>("txtScreen")->setText("Client Project Name:");
        d.findChild<QPushButton*>("cmdOK")->click();
    });
    doc()->inputlabel_DblClick(1);
    // Lets pending layout events run before the widths and positions are measured.
    QTest::qWait(50);
    QLabel* caption = doc()->inputlabel(1);
    ASSERT_EQ(caption->text(), "Client Project Name:");
    EXPECT_GE(caption->width(), caption->sizeHint().width()) << "the caption is cut";
    EXPECT_LE(caption->geometry().right(), doc()->inputvalue(1)->geometry().left());

    responder_.answerMessage(Answer::No);
    main_->mnuTemplateDelete_Click();
    const ui::Prompt& ask = responder_.prompts().back();
    EXPECT_EQ(ask.text, "This will PERMANENTLY delete the 'Mine' template.  Do you really want to delete this "
                        "file?\n\nThese saved logs use it and will open with \"Standard Boring Log\", the first template "
                        "listed, instead:\nB-1 in \"" +
                            sample_ + "\"");
    EXPECT_TRUE(QFileInfo::exists(templatePath("Mine")));

    // Deleted, the window shows the template the log now prints with.
    responder_.answerMessage(Answer::Yes);
    main_->mnuTemplateDelete_Click();
    EXPECT_FALSE(QFileInfo::exists(templatePath("Mine")));
    EXPECT_EQ(main_->currentTemplateName(), "Standard Boring Log");
    // The label fetched before the deletion is read again here: the rename belonged to "Mine"
    // alone, so the caption returns to that of the remaining template.
    EXPECT_EQ(caption->text(), "Project:");
}

TEST_F(MainWindowTest, CheckForUpdatesNowSaysWhenThereIsNoUpdater)
{
    ASSERT_FALSE(QFileInfo::exists(updaterProgram()));
    responder_.answerMessage(Answer::Ok);
    main_->mnuUpdate_Click();
    // Stops the test on any other count, since the checks below index the first prompt.
    ASSERT_EQ(responder_.prompts().size(), 1u);
    EXPECT_EQ(responder_.prompts()[0].text,
              "Updates cannot be checked: the updater \"" + updaterProgram() + "\" is not installed.");
    EXPECT_EQ(responder_.prompts()[0].title, "Check For Updates");
}

} // namespace
