// The commands of "Log Utilities", merging files, ordering logs, and copying and
// deleting templates.
#include "MainWindowFixture.h"

#include "main/DragList.h"
#include "templates/TemplateCatalog.h"
#include "main/frmOrderLogs.h"

#include <grid/QV_Grid.h>

#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>

using namespace stratik;
using ui::Answer;

namespace {

enum class NewLog { Blank, BasedOnCurrent, Identical };

// One command and the state expected right after it: whether header input 1 and the second layer
// row still hold the sample's text, and whether the log already counts as changed. A blank log
// starts unchanged, while both kinds of copy start as unsaved work.
struct NewLogCase {
    NewLog command;
    bool headerKept;
    bool layersKept;
    bool modified;
};

class NewLogTest : public MainWindowTest, public ::testing::WithParamInterface<NewLogCase> {
protected:
    // Calls the click handlers directly. The sample is unchanged at this point, so no save
    // question comes up and no answer has to be queued.
    void run(NewLog command)
    {
        switch (command) {
        case NewLog::Blank: main_->mnuRecordNew_Click(); break;
        case NewLog::BasedOnCurrent: main_->mnuRecordUseExist_Click(); break;
        case NewLog::Identical: main_->mnuRecordUseExistAll_Click(); break;
        }
    }
};

// The sample holds three logs, so the new one becomes node 4 and Tag reads "4" although the file
// still has only three datasets. The save therefore has nothing to replace at that position and
// appends.
TEST_P(NewLogTest, AddsANodeNewAtTheNextPositionThatTheNextSaveAppends)
{
    const NewLogCase& c = GetParam();
    open(sample_);
    run(c.command);
    EXPECT_EQ(main_->tvLogs()->nodeTexts(), (QStringList{"B-1", "MW-1", "B-2", "New"}));
    EXPECT_EQ(main_->tvLogs()->selectedIndex(), 4);
    EXPECT_EQ(doc()->Tag(), "4");
    EXPECT_EQ(doc()->Caption(), sample_);
    EXPECT_EQ(input(1), c.headerKept ? "Riverside Commons Mixed-Use Development" : "");
    // The node reads "New" for every command, but only the copies carry that text in input 4 as
    // well. A blank log leaves the input empty.
    EXPECT_EQ(input(4), c.command == NewLog::Blank ? "" : "New");
    // Row 2 is the second layer, which the sample fills for its first log, so an empty cell here
    // shows that the layers were dropped.
    EXPECT_EQ(doc()->QV_Grid1()->TextMatrix(2, 6).isEmpty(), !c.layersKept);
    EXPECT_EQ(doc()->changeddata(), c.modified);

    // The designation has to be filled in before the save. A blank log would otherwise bring up
    // the question for one, and no answer to that is queued.
    type(4, "B-10");
    ASSERT_TRUE(main_->mnuFileSave_Click());
    EXPECT_EQ(labelsOf(sample_), (QStringList{"B-1", "MW-1", "B-2", "B-10"}));
    EXPECT_EQ(doc()->Tag(), "4");
}

INSTANTIATE_TEST_SUITE_P(Commands, NewLogTest,
                         ::testing::Values(NewLogCase{NewLog::Blank, false, false, false},
                                           NewLogCase{NewLog::BasedOnCurrent, true, false, true},
                                           NewLogCase{NewLog::Identical, true, true, true}));

// A copy of a changed log is tied to a save: answering No ends the command with a notice and
// leaves the window as it was, while Yes saves first and then copies.
TEST_F(MainWindowTest, CopyingAnUnsavedLogNeedsASaveFirst)
{
    open(sample_);
    type(1, "Edited");
    responder_.answerMessage(Answer::No);
    responder_.answerMessage(Answer::Ok);
    main_->mnuRecordUseExist_Click();
    EXPECT_EQ(responder_.messageTexts(),
              (QStringList{"Save changed data (" + sample_ + ")?", "You must save the data before copying the log."}));
    // Prompt 0 is the dialog of the Open command, so the save question is prompt 1. It offers no
    // Cancel, because No already stops the copy.
    EXPECT_EQ(responder_.prompts()[1].buttons, ui::Buttons::YesNo);
    EXPECT_EQ(main_->tvLogs()->nodeCount(), 3);
    EXPECT_EQ(input(1), "Edited");
    EXPECT_EQ(doc()->Tag(), "1");

    // The refused copy left the log changed, so the same question comes again. This time the edit
    // reaches dataset 0 of the file before node 4 is added.
    responder_.answerMessage(Answer::Yes);
    main_->mnuRecordUseExistAll_Click();
    EXPECT_EQ(headerOf(sample_, 0, 1), "Edited");
    EXPECT_EQ(main_->tvLogs()->nodeCount(), 4);
}

// The edit survives Cancel, which is why the second call asks again. No then discards it, and the
// new log starts empty and unchanged.
TEST_F(MainWindowTest, ABlankNewLogAsksBeforeItClears)
{
    open(sample_);
    type(1, "Edited");
    responder_.answerMessage(Answer::Cancel);
    main_->mnuRecordNew_Click();
    EXPECT_EQ(input(1), "Edited");
    EXPECT_EQ(main_->tvLogs()->nodeCount(), 3);
    responder_.answerMessage(Answer::No);
    main_->mnuRecordNew_Click();
    EXPECT_EQ(input(1), "");
    EXPECT_EQ(main_->tvLogs()->nodeCount(), 4);
    EXPECT_FALSE(doc()->changeddata());
}

TEST_F(MainWindowTest, NewLogInAnUntitledWindowIsSavedThroughTheDialog)
{
    // Typing marks the untitled log as changed. That makes the New command ask, and the No below
    // drops "Only" without a file ever being written.
    type(4, "Only");
    responder_.answerMessage(Answer::No);
    main_->mnuRecordNew_Click();
    type(4, "First");
    responder_.answerFile(home_.file("data/fresh.stk"));
    ASSERT_TRUE(main_->mnuFileSave_Click());
    // One label proves both that the dropped log left nothing behind and that the new one was
    // written as the first dataset of a new file.
    EXPECT_EQ(labelsOf(home_.file("data/fresh.stk")), QStringList{"First"});
}

TEST_F(MainWindowTest, MergeWritesBothFilesLogsToANewFileAndShowsItsFirst)
{
    // The two files hold different numbers of logs, 2 and 3, so the merged list of 5 shows both
    // that nothing is lost and that the open file's logs come first.
    const QString base = home_.write("data/base.stk", documentWithLogs({"B-1", "B-2"}));
    const QString other = home_.write("data/other.stk", documentWithLogs({"C-1", "C-2", "C-3"}));
    open(base);
    responder_.answerFile(other);
    responder_.answerFile(home_.file("data/merged file 1.stk"));
    ASSERT_TRUE(main_->mnuFileMerge_Click());
    // Prompts count from the start of the test: 0 is the Open dialog, 1 picks the second file and
    // 2 asks for the name of the result.
    const ui::Prompt& pick = responder_.prompts()[1];
    const ui::Prompt& save = responder_.prompts()[2];
    EXPECT_EQ(pick.title, "Select file to merge.");
    EXPECT_EQ(save.title, "Enter filename for merged file");
    EXPECT_EQ(save.fileName, "merged file 1.stk");
    const QString merged = home_.file("data/merged file 1.stk");
    EXPECT_EQ(labelsOf(merged), (QStringList{"B-1", "B-2", "C-1", "C-2", "C-3"}));
    // The merge must leave its sources alone. The window moves on to the merged file instead, as
    // the caption below shows.
    EXPECT_EQ(labelsOf(base), (QStringList{"B-1", "B-2"}));
    EXPECT_EQ(doc()->Caption(), merged);
    EXPECT_EQ(input(4), "B-1");
    EXPECT_EQ(main_->tvLogs()->nodeCount(), 5);
    EXPECT_FALSE(doc()->changeddata());
}

// There are two places to back out: the choice of the second file, and the name of the result
// after a file was chosen. Both return false, without a message and without leaving a partial
// file.
TEST_F(MainWindowTest, ACancelledMergeWritesNothingAndSaysNothing)
{
    open(sample_);
    responder_.cancelFile();
    EXPECT_FALSE(main_->mnuFileMerge_Click());
    responder_.answerFile(sample_);
    responder_.cancelFile();
    EXPECT_FALSE(main_->mnuFileMerge_Click());
    EXPECT_TRUE(responder_.messageTexts().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(home_.file("data/merged file 1.stk")));
    EXPECT_EQ(doc()->Caption(), sample_);
}

TEST_F(MainWindowTest, OrderingRewritesTheFileAfterEveryDragAndFollowsTheOwnLog)
{
    const QString file = home_.write("data/four.stk", documentWithLogs({"1", "2", "3", "4"}));
    open(file);
    // Makes log "2" the window's own log. The drags below move it, and the window has to keep
    // pointing at it by its new position.
    clickLog(2);
    QStringList afterEachDrag;
    // The callback works on the order dialog while mnuOrderLogs_Click is still running, so reading
    // the file inside the loop shows that each drag is written at once and not only when the
    // dialog ends.
    responder_.answerDialog([&](QDialog& dialog) {
        auto& order = static_cast<frmOrderLogs&>(dialog);
        EXPECT_EQ(dialog.windowTitle(), "Log Order");
        EXPECT_EQ(order.ccrpDL()->count(), 4);
        // Positions are 0-based and each move starts from the result of the one before: 1234
        // becomes 2341 when 0 goes to 3, 1234 again when 3 goes to 0, and 1342 when 1 goes to 3.
        for (auto [from, to] : {std::pair{0, 3}, std::pair{3, 0}, std::pair{1, 3}}) {
            order.ccrpDL()->moveItem(from, to);
            afterEachDrag << labelsOf(file).join("");
        }
        order.Command1()->click();
    });
    main_->mnuOrderLogs_Click();
    EXPECT_EQ(afterEachDrag, (QStringList{"2341", "1234", "1342"}));
    EXPECT_EQ(main_->tvLogs()->nodeTexts(), (QStringList{"1", "3", "4", "2"}));
    // Log "2" ended up last, so Tag went from "2" to "4". With a stale Tag the save below would
    // overwrite log "3" instead.
    EXPECT_EQ(doc()->Tag(), "4");
    EXPECT_EQ(main_->tvLogs()->selectedIndex(), 4);
    type(1, "Own log");
    ASSERT_TRUE(main_->mnuFileSave_Click());
    EXPECT_EQ(labelsOf(file), (QStringList{"1", "3", "4", "2"}));
    // Dataset positions in headerOf are 0-based, so position 3 is the log that Tag calls "4".
    EXPECT_EQ(headerOf(file, 3, 1), "Own log");
}

TEST_F(MainWindowTest, OrderingAnUntitledLogFindsNoFile)
{
    responder_.answerMessage(Answer::Ok);
    main_->mnuOrderLogs_Click();
    EXPECT_EQ(responder_.messageTexts(), QStringList{"File not found"});
}

// ---- templates ----

TEST_F(MainWindowTest, TemplateCopyAsksUntilTheNameIsFreeAndUnlocksTheCopy)
{
    responder_.answerInput("Standard Well Log");  // taken
    responder_.answerMessage(Answer::Ok);
    responder_.answerInput("../escape");  // would leave the folder
    responder_.answerMessage(Answer::Ok);
    responder_.answerInput("Copy of boring");
    ASSERT_TRUE(main_->templateCopy());
    // Each name refused says why before it is asked for again.
    ASSERT_EQ(responder_.prompts().size(), 5u);
    // Questions and refusals alternate: prompts 0, 2 and 4 ask for a name, while 1 and 3 are the
    // messages.
    EXPECT_EQ(responder_.prompts()[0].text, "Please enter root name (no extension) for new template:");
    EXPECT_EQ(responder_.prompts()[0].title, "New Template Name");
    EXPECT_EQ(responder_.messageTexts(),
              (QStringList{"A template named \"Standard Well Log\" exists already. Please enter another name.",
                           "A template name cannot hold \"/\" or \"\\\": it names a file in the templates folder. "
                           "Please enter another name."}));
    const QString copy = templatePath("Copy of boring");
    ASSERT_TRUE(QFileInfo::exists(copy));
    // From the templates folder, "../escape" would land one level up, directly in the program
    // folder, so that is where a stray file is looked for.
    EXPECT_FALSE(QFileInfo::exists(home_.path() + "/escape.tpl"));
    // The source is protected and stays so; only the copy loses the protection, which is what
    // makes it editable and deletable.
    EXPECT_FALSE(isProtectedTemplate(copy));
    EXPECT_TRUE(isProtectedTemplate(templatePath("Standard Boring Log")));
    IndexedTree* tree = main_->tvTemplates();
    EXPECT_EQ(tree->nodeText(tree->selectedIndex()), "Copy of boring");
    // Top-level item 2 is the "User Templates" root, the place for templates that are not
    // predefined.
    EXPECT_EQ(tree->topLevelItem(2)->child(0)->text(0), "Copy of boring");
}

TEST_F(MainWindowTest, TemplateCopyEndsOnAnEmptyName)
{
    // An empty name is the way out of the question loop. The 5 nodes are the three roots and the
    // two shipped templates, so nothing was added.
    responder_.answerInput("");
    EXPECT_FALSE(main_->templateCopy());
    EXPECT_EQ(main_->tvTemplates()->nodeCount(), 5);
}

// A link of the name whose target is gone is not seen by the check for a free
// name, as another instance's copy made after that check is not: the copy then
// fails, and what stands under the name stays.
TEST_F(MainWindowTest, AFailedTemplateCopyLeavesWhatItDidNotMake)
{
    const QString target = templatePath("Linked");
    // The target does not exist, so this is a dangling link: the name is occupied in the folder
    // although there is no file to open behind it.
    ASSERT_TRUE(QFile::link(home_.file("gone.tpl"), target));
    // The name is refused before any copy; the link stays, and a second empty name ends it.
    responder_.answerInput("Linked");
    responder_.answerMessage(Answer::Ok);
    responder_.answerInput("");
    EXPECT_FALSE(main_->templateCopy());
    // isSymLink looks at the link itself. QFileInfo::exists follows it and would report false here
    // even with the link still in place.
    EXPECT_TRUE(QFileInfo(target).isSymLink());
    ASSERT_EQ(responder_.messageTexts().size(), 1);
    EXPECT_TRUE(responder_.messageTexts()[0].startsWith("A template named \"Linked\" exists already."));
    EXPECT_EQ(main_->tvTemplates()->nodeCount(), 5);
}

// The copy it made goes when it cannot be unlocked.
TEST_F(MainWindowTest, ATemplateCopyThatCannotBeUnlockedIsRemoved)
{
    // These two variables make the rename step fail with an I/O error for the file whose name
    // matches, so the copy itself succeeds and unlocking it does not.
    qputenv("STRATIK_FAIL_FILE_MATCH", "Unlocked");
    qputenv("STRATIK_FAIL_FILE_STEP", "rename:EIO");
    responder_.answerInput("Unlocked");
    responder_.answerMessage(Answer::Ok);
    const bool copied = main_->templateCopy();
    // The environment belongs to the whole process. The result is kept in a variable so that both
    // settings are gone before the checks and before later tests.
    qunsetenv("STRATIK_FAIL_FILE_STEP");
    qunsetenv("STRATIK_FAIL_FILE_MATCH");
    EXPECT_FALSE(copied);
    EXPECT_FALSE(QFileInfo::exists(templatePath("Unlocked")));
    EXPECT_EQ(main_->tvTemplates()->nodeCount(), 5);
}

TEST_F(MainWindowTest, PredefinedTemplatesCannotBeDeleted)
{
    // No selection is needed first: a new window starts with the protected "Standard Boring Log"
    // as its current template.
    responder_.answerMessage(Answer::Ok);
    main_->mnuTemplateDelete_Click();
    EXPECT_EQ(responder_.messageTexts(), QStringList{"You can not delete the predefined templates."});
    EXPECT_TRUE(QFileInfo::exists(templatePath("Standard Boring Log")));
}

TEST_F(MainWindowTest, DeletingAUserTemplateAsksAndSelectsTheFirstTemplate)
{
    responder_.answerInput("Mine");
    // The copy is selected once it is made, so both delete commands below act on "Mine".
    ASSERT_TRUE(main_->templateCopy());
    responder_.answerMessage(Answer::No);
    main_->mnuTemplateDelete_Click();
    EXPECT_TRUE(QFileInfo::exists(templatePath("Mine")));
    EXPECT_EQ(responder_.messageTexts().last(),
              "This will PERMANENTLY delete the 'Mine' template.  Do you really want to delete this file?");
    responder_.answerMessage(Answer::Yes);
    main_->mnuTemplateDelete_Click();
    EXPECT_FALSE(QFileInfo::exists(templatePath("Mine")));
    EXPECT_EQ(main_->tvTemplates()->nodeCount(), 5);
    // Nodes 1 to 3 are the roots, so index 4 is the first real template.
    EXPECT_EQ(main_->tvTemplates()->selectedIndex(), 4);
    EXPECT_EQ(main_->currentTemplateName(), "Standard Boring Log");
}

} // namespace
