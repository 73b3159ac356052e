// The main window with real document files: open, switch logs, save, save as, the
// recent files, closing with unsaved data, and the template tree.
#include "MainWindowFixture.h"
#include "core/TemplateState.h"

#include "document/WindowLog.h"
#include "main/Startup.h"
#include "render/SheetCount.h"
#include "templates/TemplateCatalog.h"
#include "render/PrintJobState.h"
#include "render/PrintValues.h"

#include <grid/QV_Grid.h>

#include <QAction>
#include <QTest>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>

using namespace stratik;
using ui::Answer;

namespace {

// The number comes from a running count, not from the windows still open: "Document 1" and
// "Document 2" are closed, yet the next is 3. Closed windows stay in documents(), which is why its
// size is 3 as well.
TEST_F(MainWindowTest, NewWindowsAreNumberedWithoutReuse)
{
    EXPECT_EQ(main_->windowTitle(), "Stratik");
    EXPECT_EQ(doc()->Caption(), "Document 1");
    EXPECT_EQ(doc()->Tag(), "1");
    main_->mdiArea()->activeSubWindow()->close();
    main_->LoadNewDoc();
    main_->mdiArea()->activeSubWindow()->close();
    main_->LoadNewDoc();
    EXPECT_EQ(doc()->Caption(), "Document 3");
    EXPECT_EQ(main_->documents().size(), 3u);
    EXPECT_FALSE(doc()->changeddata());
}

TEST_F(MainWindowTest, OpenShowsTheFirstLogAndListsEveryLog)
{
    open(sample_);
    EXPECT_EQ(doc()->Caption(), sample_);
    EXPECT_EQ(doc()->Tag(), "1");
    EXPECT_EQ(input(4), "B-1");
    EXPECT_EQ(input(1), "Riverside Commons Mixed-Use Development");
    EXPECT_EQ(main_->tvLogs()->nodeTexts(), (QStringList{"B-1", "MW-1", "B-2"}));
    EXPECT_EQ(main_->tvLogs()->selectedIndex(), 1);
    // Opening a file stores its folder with a trailing slash, which the next dialog takes as its
    // starting folder.
    EXPECT_EQ(lastPath, home_.path() + "/data/");
    EXPECT_EQ(main_->mnuMRU()[0]->text(), sample_);
    EXPECT_EQ(main_->currentTemplateName(), "Standard Boring Log");
    EXPECT_FALSE(doc()->changeddata());
    // The untitled log was never edited, so opening over it asks nothing and the file dialog is
    // the only prompt.
    ASSERT_EQ(responder_.prompts().size(), 1u);
    EXPECT_EQ(responder_.prompts()[0].title, "Open");
    EXPECT_EQ(responder_.prompts()[0].filter, "Stratik Files (*.stk)|*.stk");
    EXPECT_EQ(responder_.prompts()[0].initialDir, home_.path() + "/data/");
}

// Each log names its own template, so switching logs also switches the current template and the
// captions of the header inputs. None of that may count as an edit by the user.
TEST_F(MainWindowTest, ClickingALogShowsItAndItsTemplate)
{
    open(sample_);
    clickLog(2);
    EXPECT_EQ(input(4), "MW-1");
    EXPECT_EQ(doc()->Tag(), "2");
    EXPECT_EQ(main_->tvLogs()->selectedIndex(), 2);
    EXPECT_EQ(main_->currentTemplateName(), "Standard Well Log");
    EXPECT_EQ(doc()->inputlabel(4)->text(), "Log of Well");
    EXPECT_FALSE(doc()->changeddata());
    clickLog(3);
    EXPECT_EQ(input(4), "B-2");
    EXPECT_EQ(doc()->comboInput()->currentText(), "m/cm");
}

// The other tests call the mouse handlers themselves; this one checks that the trees are really
// connected to them.
TEST_F(MainWindowTest, RealMouseClicksReachBothTrees)
{
    open(sample_);
    IndexedTree* logs = main_->tvLogs();
    // Item views receive mouse events on their viewport, and visualItemRect is in viewport
    // coordinates, so the click has to be sent there.
    QTest::mouseClick(logs->viewport(), Qt::LeftButton, {}, logs->visualItemRect(logs->topLevelItem(2)).center());
    EXPECT_EQ(input(4), "B-2");
    EXPECT_EQ(doc()->Tag(), "3");

    IndexedTree* templates = main_->tvTemplates();
    QTreeWidgetItem* well = templates->topLevelItem(1)->child(0);
    QTest::mouseClick(templates->viewport(), Qt::LeftButton, {}, templates->visualItemRect(well).center());
    EXPECT_EQ(main_->currentTemplateName(), "Standard Well Log");
    // The second lab caption tells the templates apart: "WC %" for the boring log and "n/a  " for
    // the well log.
    EXPECT_EQ(currentTemplate().labCaptions[1], "n/a  ");
}

// An answer to the save question with its outcome: whether the clicked log is shown and whether
// the edit reached the file. Only Yes does both; No switches and loses the edit.
struct TreeClickCase {
    Answer answer;
    bool switched;
    bool saved;
};

class TreeClickWithChangesTest : public MainWindowTest, public ::testing::WithParamInterface<TreeClickCase> {};

TEST_P(TreeClickWithChangesTest, AsksBeforeTheEditedLogIsReplaced)
{
    open(sample_);
    type(1, "Edited project");
    responder_.answerMessage(GetParam().answer);
    // clickLog selects node 2 before the handler runs, so after Cancel the window has to move the
    // selection back to node 1 itself.
    clickLog(2);
    EXPECT_EQ(responder_.messageTexts().last(), "Save changed data (" + sample_ + ")?");
    EXPECT_EQ(responder_.prompts().back().buttons, ui::Buttons::YesNoCancel);
    EXPECT_EQ(input(4), GetParam().switched ? "MW-1" : "B-1");
    EXPECT_EQ(main_->tvLogs()->selectedIndex(), GetParam().switched ? 2 : 1);
    // The edited log is dataset 0. The question is about that log and not the clicked one, so this
    // is where a save has to show up.
    EXPECT_EQ(headerOf(sample_, 0, 1) == "Edited project", GetParam().saved);
    if (!GetParam().switched) {
        EXPECT_EQ(input(1), "Edited project");
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, TreeClickWithChangesTest,
                         ::testing::Values(TreeClickCase{Answer::Yes, true, true}, TreeClickCase{Answer::No, true, false},
                                           TreeClickCase{Answer::Cancel, false, false}));

TEST_F(MainWindowTest, SaveReplacesTheLogsOwnDataset)
{
    open(sample_);
    clickLog(2);
    type(7, "Edited rig");
    ASSERT_TRUE(main_->mnuFileSave_Click());
    EXPECT_EQ(labelsOf(sample_), (QStringList{"B-1", "MW-1", "B-2"}));
    // Node 2 is dataset position 1. Its neighbour at position 0 is checked too, since a save to
    // the wrong position would leave the list of labels unchanged.
    EXPECT_EQ(headerOf(sample_, 1, 7), "Edited rig");
    EXPECT_EQ(headerOf(sample_, 0, 7), "CME-75 truck rig");
    EXPECT_EQ(doc()->Tag(), "2");
    EXPECT_EQ(input(7), "Edited rig");
    EXPECT_FALSE(doc()->changeddata());
    EXPECT_EQ(main_->tvLogs()->selectedIndex(), 2);
}

// The list must not be rebuilt on a click or a save of a log it already shows. A rebuild would
// produce the same texts, so the test compares the item pointers instead.
TEST_F(MainWindowTest, AClickOrASaveKeepsTheListsNodesAndRelabelsOnlyTheSavedLog)
{
    open(sample_);
    QTreeWidget* tree = main_->tvLogs();
    const QList<QTreeWidgetItem*> nodes = {tree->topLevelItem(0), tree->topLevelItem(1), tree->topLevelItem(2)};
    const auto same = [&] {
        return tree->topLevelItemCount() == 3 && tree->topLevelItem(0) == nodes[0] &&
               tree->topLevelItem(1) == nodes[1] && tree->topLevelItem(2) == nodes[2];
    };
    clickLog(2);
    EXPECT_TRUE(same());
    type(4, "MW-1a");
    ASSERT_TRUE(main_->mnuFileSave_Click());
    EXPECT_TRUE(same());
    EXPECT_EQ(main_->tvLogs()->nodeTexts(), (QStringList{"B-1", "MW-1a", "B-2"}));
    // The tooltip repeats the label, so relabelling a node has to change both.
    EXPECT_EQ(nodes[1]->toolTip(0), "MW-1a");
    EXPECT_EQ(main_->tvLogs()->selectedIndex(), 2);
    EXPECT_EQ(tree->selectedItems(), QList<QTreeWidgetItem*>{nodes[1]});
}

// After a save the window shows what was written. With row 1 blanked, the file holds the layers
// from the second one on, so that layer moves up from row 2 to row 1 in the grid.
TEST_F(MainWindowTest, SaveShowsTheLogAsTheFileNowHoldsIt)
{
    open(sample_);
    QV_Grid* layers = doc()->QV_Grid1();
    const QString second = layers->TextMatrix(2, 6);
    ASSERT_FALSE(second.isEmpty());
    // Column 0 is left alone; a row counts as blank when the cells from column 1 on are empty.
    for (int col = 1; col < layers->Cols(); ++col)
        layers->TextMatrix(1, col, QString());  // a blank row is not written
    doc()->modified(true);
    ASSERT_TRUE(main_->mnuFileSave_Click());
    EXPECT_EQ(layers->TextMatrix(1, 6), second);
    EXPECT_FALSE(doc()->changeddata());
    EXPECT_EQ(main_->currentTemplateName(), "Standard Boring Log");
}

TEST_F(MainWindowTest, TheWindowIconIsRedrawnOnlyWhenTheUnsavedStateChanges)
{
    open(sample_);
    // Counts the icon changes that reach the main window. The comparison adds 1 or 0, and
    // returning false lets the window handle the event as usual.
    struct IconChanges : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            count += event->type() == QEvent::WindowIconChange;
            return false;
        }
    } changes;
    main_->installEventFilter(&changes);
    const QIcon saved = main_->windowIcon();
    type(1, "Edited");
    type(1, "Edited again");
    // The first edit turns the log from saved to unsaved and changes the icon. The second finds it
    // unsaved already and must not change it again.
    EXPECT_EQ(changes.count, 1);
    const QIcon unsaved = main_->windowIcon();
    // Cache keys identify the icon's contents, so different keys show that a different icon is in
    // use and not just that an event was sent.
    EXPECT_NE(unsaved.cacheKey(), saved.cacheKey());
    ASSERT_TRUE(main_->mnuFileSave_Click());
    EXPECT_EQ(changes.count, 2);
    EXPECT_FALSE(doc()->changeddata());
    main_->removeEventFilter(&changes);
}

// Saving an untitled log into a file that has logs adds it behind them and overwrites none. The
// window then takes on the caption and position 4 of that file, but keeps showing its own log
// instead of the file's first.
TEST_F(MainWindowTest, AnUntitledLogSavedIntoAFileIsAppendedAndShownAsItself)
{
    type(4, "B-9");
    type(1, "Own project");
    responder_.answerFile(sample_);
    ASSERT_TRUE(main_->mnuFileSave_Click());
    EXPECT_EQ(responder_.prompts().back().title, "Save");
    EXPECT_EQ(labelsOf(sample_), (QStringList{"B-1", "MW-1", "B-2", "B-9"}));
    EXPECT_EQ(doc()->Caption(), sample_);
    EXPECT_EQ(doc()->Tag(), "4");
    EXPECT_EQ(input(4), "B-9");
    EXPECT_EQ(input(1), "Own project");
    EXPECT_EQ(main_->tvLogs()->selectedIndex(), 4);
    EXPECT_FALSE(doc()->changeddata());
    // The next save replaces that same log.
    type(1, "Changed again");
    ASSERT_TRUE(main_->mnuFileSave_Click());
    // The count stays at 4: with Tag at "4" the log now has a dataset of its own, so a second save
    // replaces it where the first one appended.
    EXPECT_EQ(labelsOf(sample_).size(), 4);
    EXPECT_EQ(headerOf(sample_, 3, 1), "Changed again");
}

// The designation is asked for before the file, so the input box is prompt 0. The text entered
// becomes the log's label in the file.
TEST_F(MainWindowTest, AnEmptyDesignationIsAskedFor)
{
    type(1, "Project");
    responder_.answerInput("Log");
    responder_.answerFile(home_.file("data/new.stk"));
    ASSERT_TRUE(main_->mnuFileSave_Click());
    EXPECT_EQ(responder_.prompts()[0].text, "Please enter a designation for this log.");
    EXPECT_EQ(responder_.prompts()[0].defaultText, "Log");
    EXPECT_EQ(labelsOf(home_.file("data/new.stk")), QStringList{"Log"});
}

// Backing out of the dialog leaves no half-finished change: the window stays untitled under its
// old caption, and the log still counts as changed, so closing it would ask again.
TEST_F(MainWindowTest, ACancelledSaveDialogWritesNothingAndKeepsTheLogUnsaved)
{
    type(4, "B-9");
    responder_.cancelFile();
    EXPECT_FALSE(main_->mnuFileSave_Click());
    EXPECT_EQ(doc()->Caption(), "Document 1");
    EXPECT_TRUE(doc()->changeddata());
    EXPECT_TRUE(main_->isUntitled(doc()));
}

TEST_F(MainWindowTest, SaveAsCopiesEveryLogWithTheEditedOne)
{
    open(sample_);
    // Keeps the bytes of the file, since the edit belongs in the copy only and the open file must
    // stay exactly as it was.
    const QByteArray original = home_.read(sample_);
    type(5, "1/1/2025");
    const QString copy = home_.file("data/copy.stk");
    responder_.answerFile(copy);
    ASSERT_TRUE(main_->mnuFileSaveAs_Click());
    EXPECT_EQ(home_.read(sample_), original);
    EXPECT_EQ(labelsOf(copy), (QStringList{"B-1", "MW-1", "B-2"}));
    // The edit shows in dataset 0 of the copy, while dataset 1 has the sample's own date: logs
    // that are not on screen are taken over from the file.
    EXPECT_EQ(headerOf(copy, 0, 5), "1/1/2025");
    EXPECT_EQ(headerOf(copy, 1, 5), "3/20/2024");
    EXPECT_EQ(doc()->Caption(), copy);
    EXPECT_FALSE(doc()->changeddata());
    EXPECT_EQ(main_->mnuMRU()[0]->text(), copy);
}

// The target has to be recognised as the open file although the path is spelled differently.
// Treated as a plain save it replaces dataset 2 and leaves the other logs in place.
TEST_F(MainWindowTest, SaveAsOntoTheSameFileUnderAnotherSpellingIsAPlainSave)
{
    // The folder must exist, because the file system resolves "sub/.." only through a real folder.
    QDir(home_.path()).mkpath("data/sub");
    open(sample_);
    clickLog(3);
    type(5, "1/1/2025");
    responder_.answerFile(home_.path() + "/data/sub/../sample.stk");
    ASSERT_TRUE(main_->mnuFileSaveAs_Click());
    EXPECT_EQ(labelsOf(sample_), (QStringList{"B-1", "MW-1", "B-2"}));
    EXPECT_EQ(headerOf(sample_, 2, 5), "1/1/2025");
    EXPECT_EQ(headerOf(sample_, 0, 5), "3/18/2024");
}

TEST_F(MainWindowTest, RecentFilesKeepTheirOrderAcrossARestart)
{
    const QString a = home_.write("data/a.stk", documentWithLogs({"A"}));
    const QString b = home_.write("data/b.stk", documentWithLogs({"B"}));
    const QString c = home_.write("data/c.stk", documentWithLogs({"C"}));
    open(a);
    open(b);
    open(c);
    auto captions = [](const frmMain& main) {
        // Menu entries without a file are hidden, so only the visible ones make up the list.
        QStringList list;
        for (QAction* entry : main.mnuMRU())
            if (entry->isVisible())
                list << entry->text();
        return list;
    };
    EXPECT_EQ(captions(*main_), (QStringList{c, b, a}));
    // Entries are 0-based, so 2 is the oldest file, a. Opening a file that is already listed does
    // not move it to the top.
    ASSERT_TRUE(main_->mnuMRU_Click(2));
    EXPECT_EQ(input(4), "A");
    EXPECT_EQ(captions(*main_), (QStringList{c, b, a}));
    // A value that no dialog has set, so finding it again in storedLastPath() shows that closing
    // the window wrote it.
    lastPath = "/last/used/";
    ASSERT_TRUE(main_->close());
    // The new window is built before the old one is destroyed, so the list has to be stored by the
    // time close() returns and cannot wait for the destructor.
    main_ = std::make_unique<frmMain>();
    EXPECT_EQ(captions(*main_), (QStringList{c, b, a}));
    EXPECT_EQ(storedLastPath(), "/last/used/");
}

// The entry outlives its file, so choosing it has to fail with a message that names the path,
// while the log on screen stays.
TEST_F(MainWindowTest, ARecentFileThatIsGoneIsReported)
{
    const QString a = home_.write("data/a.stk", documentWithLogs({"A"}));
    open(a);
    QFile::remove(a);
    responder_.answerMessage(Answer::Ok);
    EXPECT_FALSE(main_->mnuMRU_Click(0));
    EXPECT_TRUE(responder_.messageTexts().last().contains(a));
    EXPECT_EQ(responder_.prompts().back().title, "File Not Found");
    EXPECT_EQ(input(4), "A");
}

TEST_F(MainWindowTest, AFileThatDoesNotParseIsReportedAndTheLogStays)
{
    open(sample_);
    type(1, "Kept");
    const QString junk = home_.write("data/junk.stk", "not a document");
    responder_.answerMessage(Answer::No);   // do not save
    responder_.answerMessage(Answer::No);   // not in a new window
    responder_.answerFile(junk);
    responder_.answerMessage(Answer::Ok);   // the report
    EXPECT_FALSE(main_->mnuFileOpen_Click());
    EXPECT_TRUE(responder_.messageTexts().last().contains("junk.stk"));
    // The window must not be cleared before the new file has been read: the caption and the edit
    // survive the failure, although the user had declined to save them.
    EXPECT_EQ(doc()->Caption(), sample_);
    EXPECT_EQ(input(1), "Kept");
    // The list of recent files takes in a file only once it has opened, so the unreadable one is
    // not at its top.
    EXPECT_EQ(main_->mnuMRU()[0]->text(), sample_);
}

// The answers in the order they are asked for: first whether to save, then, after No, whether to
// open in a new window. Cancel ends the command at the first question, so its list has one entry.
struct OpenCase {
    std::vector<Answer> answers;
    bool opened;
    bool newWindow;
};

class OpenWithChangesTest : public MainWindowTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpenWithChangesTest, AsksFirstAndKeepsOrDropsTheChanges)
{
    type(4, "Unsaved");
    for (Answer a : GetParam().answers)
        responder_.answerMessage(a);
    // Only the file dialog that the case really reaches gets an answer. Yes leads to the save
    // dialog of the untitled log, and cancelling that stops the open as well.
    if (GetParam().opened)
        responder_.answerFile(sample_);
    else if (GetParam().answers.front() == Answer::Yes)
        responder_.cancelFile();   // the save dialog of the untitled log
    // Remembers the window from before the command. With a new window doc() moves on to another
    // one, but the changed log must still be intact in this one.
    frmDocument* before = doc();
    EXPECT_EQ(main_->mnuFileOpen_Click(), GetParam().opened);
    EXPECT_EQ(responder_.messageTexts().first(), "Save changed data (Document 1)?");
    EXPECT_EQ(doc() != before, GetParam().newWindow);
    if (GetParam().opened) {
        EXPECT_EQ(input(4), "B-1");
    }
    // The {No, No} case is left out here because the file is loaded over the unsaved log, and
    // dropping the changes is then the expected result.
    if (GetParam().newWindow || !GetParam().opened) {
        EXPECT_EQ(before->inputvalue(4)->currentText(), "Unsaved");
        EXPECT_TRUE(before->changeddata());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, OpenWithChangesTest,
    ::testing::Values(OpenCase{{Answer::No, Answer::No}, true, false}, OpenCase{{Answer::No, Answer::Yes}, true, true},
                      OpenCase{{Answer::Cancel}, false, false}, OpenCase{{Answer::Yes}, false, false}));

// An answer to the question on closing and what follows. cancelSave matters only with Yes:
// cancelling the save dialog must keep the window open, since closing it would lose the log.
struct CloseCase {
    Answer answer;
    bool cancelSave;
    bool closed;
    bool saved;
};

class CloseWithChangesTest : public MainWindowTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseWithChangesTest, TheWindowAsksAndCancelKeepsIt)
{
    const CloseCase& c = GetParam();
    type(4, "Unsaved");
    responder_.answerMessage(c.answer);
    if (c.answer == Answer::Yes) {
        if (c.cancelSave)
            responder_.cancelFile();
        else
            responder_.answerFile(home_.file("data/closed.stk"));
    }
    EXPECT_EQ(main_->mdiArea()->activeSubWindow()->close(), c.closed);
    // A refused close leaves the window in the area, so the count is 1 then and 0 after a real
    // close.
    EXPECT_EQ(main_->mdiArea()->subWindowList().size(), c.closed ? 0 : 1);
    EXPECT_EQ(QFile::exists(home_.file("data/closed.stk")), c.saved);
}

INSTANTIATE_TEST_SUITE_P(Answers, CloseWithChangesTest,
                         ::testing::Values(CloseCase{Answer::Yes, false, true, true},
                                           CloseCase{Answer::No, false, true, false},
                                           CloseCase{Answer::Cancel, false, false, false},
                                           CloseCase{Answer::Yes, true, false, false}));

// No does not discard anything here: the new document opens in its own window, and the first keeps
// its text and its changed state.
TEST_F(MainWindowTest, NewAsksAboutTheChangedLogAndCancelStaysThere)
{
    type(4, "Unsaved");
    responder_.answerMessage(Answer::Cancel);
    main_->mnuFileNew_Click();
    EXPECT_EQ(main_->documents().size(), 1u);
    responder_.answerMessage(Answer::No);
    main_->mnuFileNew_Click();
    // The cancelled attempt used up no number, so the new window is "Document 2".
    EXPECT_EQ(doc()->Caption(), "Document 2");
    EXPECT_EQ(main_->documents().front()->inputvalue(4)->currentText(), "Unsaved");
    EXPECT_TRUE(main_->documents().front()->changeddata());
}

// Closing the main window runs into the same question as closing a document. Cancel has to stop
// the whole exit, so close() returns false and the window stays visible.
TEST_F(MainWindowTest, ExitIsStoppedByCancelAndGoesAfterNo)
{
    type(4, "Unsaved");
    responder_.answerMessage(Answer::Cancel);
    EXPECT_FALSE(main_->close());
    EXPECT_TRUE(main_->isVisible());
    responder_.answerMessage(Answer::No);
    main_->mnuFileExit_Click();
    EXPECT_FALSE(main_->isVisible());
}

// Log 2 is on screen, so the question names MW-1 and that dataset goes. Afterwards the window
// shows the first remaining log, unchanged, instead of the one that moved up into position 2.
TEST_F(MainWindowTest, DeletingALogDeletesTheOneAskedAbout)
{
    open(sample_);
    clickLog(2);
    responder_.answerMessage(Answer::Yes);
    main_->mnu_trashlog_Click();
    EXPECT_EQ(responder_.prompts().back().text, "Delete Current Log (MW-1)?");
    EXPECT_EQ(responder_.prompts().back().title, "Log Delete");
    EXPECT_EQ(labelsOf(sample_), (QStringList{"B-1", "B-2"}));
    EXPECT_EQ(doc()->Tag(), "1");
    EXPECT_EQ(input(4), "B-1");
    EXPECT_EQ(main_->tvLogs()->selectedIndex(), 1);
    EXPECT_FALSE(doc()->changeddata());
}

// ---- template tree ----

TEST_F(MainWindowTest, TemplateTreeListsTheShippedTemplatesUnderTheirRoots)
{
    // Node indexes count the three roots first and the templates after them: 1 to 3 are roots, 4
    // and 5 the shipped templates. Selections elsewhere in these tests rely on this order.
    IndexedTree* tree = main_->tvTemplates();
    EXPECT_EQ(tree->nodeTexts(),
              (QStringList{"Boring Logs", "Well Logs", "User Templates", "Standard Boring Log", "Standard Well Log"}));
    EXPECT_EQ(tree->topLevelItem(0)->child(0)->text(0), "Standard Boring Log");
    EXPECT_EQ(tree->topLevelItem(1)->child(0)->text(0), "Standard Well Log");
    EXPECT_EQ(tree->selectedIndex(), 4);
    tree->selectNode(2);
    main_->tvtemplates_Click();
    // A root is no template, so a click on one puts the selection back on the current template.
    EXPECT_EQ(tree->selectedIndex(), 4);
}

TEST_F(MainWindowTest, ClickingATemplateAppliesItToTheActiveLog)
{
    EXPECT_EQ(currentTemplate().labCaptions[1], "WC %");
    // Node 5 is "Standard Well Log", the second template after the three roots.
    main_->tvTemplates()->selectNode(5);
    main_->tvtemplates_Click();
    EXPECT_EQ(currentTemplate().labCaptions[1], "n/a  ");
    EXPECT_EQ(doc()->inputlabel(4)->text(), "Log of Well");
    EXPECT_EQ(soilClassesBeforeTemplate(), currentTemplate().soilClasses);
}

TEST_F(MainWindowTest, ShiftCtrlAltRightClickTogglesTemplateEditing)
{
    responder_.answerMessage(Answer::Ok);
    responder_.answerMessage(Answer::Ok);
    // The first argument is the right button. The second adds up the modifier bits, 1 + 2 + 4 = 7
    // for all three keys, so the 3 used below lacks one of them and neither toggles the mode nor
    // shows a message.
    main_->tvTemplates_MouseUp(2, 7);
    EXPECT_TRUE(templateEditing);
    main_->tvTemplates_MouseUp(2, 7);
    EXPECT_FALSE(templateEditing);
    EXPECT_EQ(responder_.messageTexts(), (QStringList{"Template editing enabled", "Template Editing Disabled"}));
    EXPECT_EQ(responder_.prompts()[0].title, "Stratik");
    main_->tvTemplates_MouseUp(2, 3);
    EXPECT_FALSE(templateEditing);
}

TEST_F(MainWindowTest, CustomizingAProtectedTemplateOffersACopyFirst)
{
    QString edited;
    // The editor is a static hook shared by all windows, and the replacement refers to a local
    // variable. It has to be put back before the test ends, so nothing in between may return
    // early, as a failed ASSERT would.
    const auto realEditor = frmMain::templateEditor;
    frmMain::templateEditor = [&edited](const QString& file) { edited = file; };
    responder_.answerMessage(Answer::No);
    main_->mnuBasicTemplate_Click();
    EXPECT_EQ(responder_.prompts()[0].text,
              "You must make a copy before editing this template.  Would you like to make a copy now?");
    EXPECT_EQ(responder_.prompts()[0].title, "Protected Template");
    // Answering No must not open the editor on the protected file either.
    EXPECT_TRUE(edited.isEmpty());

    responder_.answerMessage(Answer::Yes);
    responder_.answerInput("My Log");
    main_->mnuBasicTemplate_Click();
    // The editor gets the copy, not the template that was selected when the command started.
    EXPECT_EQ(edited, templatePath("My Log"));
    EXPECT_FALSE(isProtectedTemplate(edited));

    // With editing mode on, a protected template opens without the question.
    main_->tvTemplates()->selectNode(4);
    // The copy had become the selected template, so node 4 is selected again first. The flag is
    // global and stays on here; installAsShipped turns it off for the next test.
    templateEditing = true;
    main_->mnuBasicTemplate_Click();
    EXPECT_EQ(edited, templatePath("Standard Boring Log"));
    frmMain::templateEditor = realEditor;
}

TEST_F(MainWindowTest, SheetCountReadsTheWindowWithoutTouchingIt)
{
    open(sample_);
    QV_Grid* layers = doc()->QV_Grid1();
    const int row = layers->Row(), col = layers->Col();
    PrintJobState job;
    // Column 16 is the header input with the total depth, the same one that is changed to "95
    // feet" below. The first sheet covers 25 and each further one 34.
    job.totalDepthColumn = 16;
    job.firstPageRange = 25;
    job.remainingPageRange = 34;
    // 61.5 - 25 leaves 36.5, which is more than one sheet of 34, so two more are needed and the
    // total is 3.
    EXPECT_EQ(getDepthRange(job), 3);   // 61.5 feet
    // A depth passed in replaces the one from the window. 25 just fills the first sheet and must
    // not start a second.
    EXPECT_EQ(getDepthRange(job, 25), 1);
    doc()->inputvalue(16)->setEditText("95 feet");
    // 95 - 25 leaves 70, just over two sheets of 34, so three more follow the first. The unit
    // behind the number does not disturb the reading.
    EXPECT_EQ(getDepthRange(job), 4);
    // The grid's current cell belongs to the user, so a count that moved it while reading would
    // have to put it back.
    EXPECT_EQ(layers->Row(), row);
    EXPECT_EQ(layers->Col(), col);
    EXPECT_FALSE(doc()->changeddata());
}

} // namespace
