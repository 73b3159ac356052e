// A new log that exists only in its window: a save without a designation, a click on
// its own node, and deleting it. Each checked in the file and in the window, which
// always shows the log that the list highlights.
#include "MainWindowFixture.h"

#include <QFileInfo>

using namespace stratik;
using ui::Answer;

namespace {

// The log list highlights the log the window shows.
void expectListShowsWindow(frmMain& main, const frmDocument* doc)
{
    EXPECT_EQ(main.tvLogs()->selectedIndex(), doc->Tag().toInt()) << "the list highlights another log";
}

TEST_F(MainWindowTest, CancelOnTheDesignationSavesNothing)
{
    open(sample_);
    const QByteArray before = home_.read("data/sample.stk");
    main_->mnuRecordNew_Click();
    type(2, "Pond site");
    // Cancel, an empty answer and blanks stop the save, each time asked.
    for (const char* answer : {"", "", "   "}) {
        responder_.answerInput(answer);
        EXPECT_FALSE(main_->mnuFileSave_Click()) << '"' << answer << '"';
        EXPECT_EQ(responder_.prompts().back().text, "Please enter a designation for this log.");
        EXPECT_EQ(home_.read("data/sample.stk"), before);
        EXPECT_EQ(main_->tvLogs()->nodeTexts(), (QStringList{"B-1", "MW-1", "B-2", "New"}));
        EXPECT_EQ(input(2), "Pond site");
        EXPECT_EQ(input(4), "");
        EXPECT_TRUE(doc()->changeddata());
        expectListShowsWindow(*main_, doc());
    }
    // A designation given saves the log under it.
    responder_.answerInput("B-4");
    ASSERT_TRUE(main_->mnuFileSave_Click());
    EXPECT_EQ(labelsOf(sample_), (QStringList{"B-1", "MW-1", "B-2", "B-4"}));
    EXPECT_EQ(headerOf(sample_, 3, 2), "Pond site");
    EXPECT_FALSE(doc()->changeddata());
}

TEST_F(MainWindowTest, CancelOnTheDesignationOfAnUntitledLogAsksForNoFile)
{
    type(1, "Unsaved project");
    responder_.answerInput("");
    EXPECT_FALSE(main_->mnuFileSave_Click());
    ASSERT_EQ(responder_.prompts().size(), 1u);  // no save dialog after it
    EXPECT_EQ(doc()->Caption(), "Document 1");
    EXPECT_TRUE(doc()->changeddata());
}

// A click, left or right, on the node of the new log the window shows has nothing to
// load: no question, and the window keeps the log. A click on a saved log loads it
// after No, and the new log is gone from the list too.
TEST_F(MainWindowTest, AClickOnTheNewLogsOwnNodeKeepsIt)
{
    for (bool changed : {false, true}) {
        open(sample_);
        main_->mnuRecordNew_Click();
        ASSERT_EQ(doc()->Tag(), "4");
        if (changed)
            type(1, "Pond site");
        const size_t asked = responder_.prompts().size();
        for (int button : {2, 1}) {
            clickLog(4, button);
            EXPECT_EQ(responder_.prompts().size(), asked) << "a question on a click of button " << button;
            EXPECT_EQ(input(1), changed ? "Pond site" : "") << button;
            EXPECT_EQ(doc()->Tag(), "4");
            EXPECT_EQ(doc()->changeddata(), changed);
            EXPECT_EQ(main_->tvLogs()->nodeCount(), 4);
            expectListShowsWindow(*main_, doc());
        }

        if (changed)
            responder_.answerMessage(Answer::No);
        clickLog(1, 2);
        EXPECT_EQ(input(4), "B-1");
        EXPECT_EQ(doc()->Tag(), "1");
        EXPECT_EQ(main_->tvLogs()->nodeTexts(), (QStringList{"B-1", "MW-1", "B-2"}));
        expectListShowsWindow(*main_, doc());
        EXPECT_FALSE(doc()->changeddata());
        EXPECT_EQ(labelsOf(sample_), (QStringList{"B-1", "MW-1", "B-2"}));
    }
}

TEST_F(MainWindowTest, DeletingANeverSavedLogDropsItFromTheWindowAndTheList)
{
    open(sample_);
    const QByteArray before = home_.read("data/sample.stk");
    clickLog(2);
    main_->mnuRecordUseExistAll_Click();  // MW-1 copied as "New"
    ASSERT_EQ(main_->tvLogs()->nodeCount(), 4);
    responder_.answerMessage(Answer::Yes);
    main_->mnu_trashlog_Click();
    ASSERT_EQ(responder_.messageTexts(), QStringList{"Delete Current Log (New)?"});
    EXPECT_EQ(home_.read("data/sample.stk"), before);
    EXPECT_EQ(main_->tvLogs()->nodeTexts(), (QStringList{"B-1", "MW-1", "B-2"}));
    EXPECT_EQ(input(4), "B-1");
    EXPECT_EQ(doc()->Tag(), "1");
    EXPECT_FALSE(doc()->changeddata());
    expectListShowsWindow(*main_, doc());

    // In a window that has no file the list empties and the log with it.
    main_->LoadNewDoc();
    type(1, "Nowhere");
    responder_.answerMessage(Answer::No);
    main_->mnuRecordNew_Click();
    type(1, "Pond site");
    responder_.answerMessage(Answer::Yes);
    main_->mnu_trashlog_Click();
    EXPECT_EQ(responder_.messageTexts().last(), "Delete Current Log (New)?");
    EXPECT_EQ(main_->tvLogs()->nodeCount(), 0);
    EXPECT_EQ(input(1), "");
    EXPECT_EQ(doc()->Caption(), "Document 2");
    EXPECT_FALSE(doc()->changeddata());
}

} // namespace
